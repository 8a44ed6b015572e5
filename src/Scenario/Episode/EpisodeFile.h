#pragma once
// An episode file of the story mode: the stage name, three name lists (list A, the actor models and
// the animations) and the script commands with their texts. The file comes from outside the program,
// so every count, length and name is checked against the file before anything is kept.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ScriptCommand {
  std::int32_t id = 0;
  std::string text;  // the argument text up to its terminating zero
};

constexpr std::int32_t kScriptTextLine = 65535;
constexpr int kEpisodeHeaderSize = 308;
constexpr int kEpisodeNameSize = 64;
constexpr int kEpisodeMaxListA = 32;
constexpr int kEpisodeMaxModels = 4;
constexpr int kEpisodeMaxAnims = 32;

// Where the parts of a file lie, from its counts.
struct EpisodeLayout {
  std::size_t listA = 0;
  std::size_t models = 0;
  std::size_t anims = 0;
  std::size_t commands = 0;
  std::size_t texts = 0;
};
EpisodeLayout Episode_Layout(std::uint32_t a, std::uint32_t b, std::uint32_t c);

struct EpisodeHeader {
  std::string stage;
  std::vector<std::string> listA;
  std::vector<std::string> models;
  std::vector<std::string> anims;
  std::vector<ScriptCommand> commands;
};

// False, with the reason in why, when the image is not a whole episode file.
bool Episode_Parse(const std::uint8_t* data, std::size_t size, EpisodeHeader* out, const char** why);

// Parsing an episode file.
#include "Scenario/Episode/EpisodeFile.h"

#include <cstring>

namespace {

// Turns an episode image into strings and commands. Episode_Layout works out the block offsets
// from the name counts, and Episode_Parse holds them against the size before reading the blocks.
// The results collect in a local header that replaces the output only at the end, so a failed
// parse leaves the output empty.
std::uint32_t Word(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// A 64-byte name slot; a name without its zero byte ends at the slot's end.
std::string Name(const std::uint8_t* p) {
  const void* zero = std::memchr(p, 0, kEpisodeNameSize);
  const std::size_t n = zero ? static_cast<const std::uint8_t*>(zero) - p : kEpisodeNameSize;
  return std::string(reinterpret_cast<const char*>(p), n);
}

}  // namespace

EpisodeLayout Episode_Layout(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  EpisodeLayout l;
  // Counts of 2, 1 and 3 give listA 372, models 500, anims 564 and commands 756. The texts offset
  // stays 0 here, since it also needs the command count.
  l.listA = kEpisodeHeaderSize + kEpisodeNameSize;
  l.models = l.listA + std::size_t{a} * kEpisodeNameSize;
  l.anims = l.models + std::size_t{b} * kEpisodeNameSize;
  l.commands = l.anims + std::size_t{c} * kEpisodeNameSize;
  return l;
}

bool Episode_Parse(const std::uint8_t* data, std::size_t size, EpisodeHeader* out, const char** why) {
  *out = EpisodeHeader{};
  const char* dummy = nullptr;
  if (!why) why = &dummy;
  if (!data || size < kEpisodeHeaderSize + kEpisodeNameSize) {
    *why = "shorter than its header";
    return false;
  }
  const std::uint32_t a = Word(data + 4), b = Word(data + 8), c = Word(data + 12), n = Word(data + 296);
  // These caps allow at most 68 names, or 4352 bytes, so the layout sums can't overflow.
  if (a > kEpisodeMaxListA || b > kEpisodeMaxModels || c > kEpisodeMaxAnims) {
    *why = "name counts out of range";
    return false;
  }
  EpisodeLayout l = Episode_Layout(a, b, c);
  // The first test keeps the subtraction from wrapping, and dividing avoids an overflow in n * 16.
  // With 1000 bytes and commands at 756, at most 244 / 16 = 15 records fit.
  if (l.commands > size || n > (size - l.commands) / 16) {
    *why = "lists or commands run past the end";
    return false;
  }
  l.texts = l.commands + std::size_t{n} * 16;
  EpisodeHeader h;
  h.stage = Name(data + kEpisodeHeaderSize);
  for (std::uint32_t i = 0; i < a; ++i) h.listA.push_back(Name(data + l.listA + i * kEpisodeNameSize));
  for (std::uint32_t i = 0; i < b; ++i) h.models.push_back(Name(data + l.models + i * kEpisodeNameSize));
  for (std::uint32_t i = 0; i < c; ++i) h.anims.push_back(Name(data + l.anims + i * kEpisodeNameSize));
  h.commands.resize(n);
  std::size_t text = l.texts;
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::uint8_t* record = data + l.commands + std::size_t{i} * 16;
    const std::uint32_t length = Word(record + 4);
    // The text offset never passes size, so this subtraction can't wrap either.
    if (length > size - text) {
      *why = "a command text runs past the end";
      return false;
    }
    ScriptCommand& cmd = h.commands[i];
    cmd.id = static_cast<std::int32_t>(Word(record));
    const char* p = reinterpret_cast<const char*>(data + text);
    const void* zero = std::memchr(p, 0, length);
    cmd.text.assign(p, zero ? static_cast<const char*>(zero) - p : length);
    // Texts lie back to back without offsets, so the step is the full length even when a zero ends
    // the string sooner: a length of 8 holding "MAN" and a zero keeps 3 characters and moves on 8.
    text += length;
  }
  *out = std::move(h);
  return true;
}

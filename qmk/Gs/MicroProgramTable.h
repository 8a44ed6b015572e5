#pragma once
// The micro programs as data: the micro plug-in's eighteen program ids with the program number each
// sends, and, by program number, the layout descriptor, constant set, vertex shader and cull flag
// that stand in for the program.
#include <cstdint>

// The micro plug-in's programs: program number carried by the MPG code, flag word, name.
struct MicroProgramEntry {
  std::uint32_t number;
  std::uint32_t flag;
  const char* name;
};
constexpr int MICRO_PROGRAM_IDS = 18;
extern const MicroProgramEntry g_MicroProgramTable[MICRO_PROGRAM_IDS];

// Per-packet layout descriptor (16 bytes, as unpacked to VU1 address 0x23).
struct Vu1LayoutDescriptor {
  std::uint32_t stride;  // quadwords per vertex
  std::uint32_t kind;    // 2 = untextured
  std::uint32_t layout;  // attribute order for stride 3
  float alpha;           // alpha parameter of the shadow programs
};
static_assert(sizeof(Vu1LayoutDescriptor) == 16);
constexpr int VU1_PROGRAM_NUMBERS = 20;
extern const Vu1LayoutDescriptor g_Vu1LayoutTable[VU1_PROGRAM_NUMBERS];

enum class Vu1ConstantSet { None, Light, Colour, Transform, ShadowVolume, StaticShadow, DynamicShadow };
enum class Vu1DescriptorSource { Unchanged, Table, Block0x23 };

// What stands in for a program number when it starts.
struct Vu1ProgramEntry {
  Vu1ConstantSet constants;
  bool specular;  // the specular set follows the light set
  Vu1DescriptorSource descriptor;
  int shader;        // -1: unchanged
  int offsetShader;  // chosen when the screen offset is not zero; -1: none
  int cull;          // -1: unchanged
};
// The entry of a program number; numbers above 19 answer as the numbers that no builder sends.
const Vu1ProgramEntry& Vu1Program(std::uint32_t number);

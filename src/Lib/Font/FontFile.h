#pragma once
// The layout of the font metrics file (.ffn, little-endian): header, code blocks, page table and
// glyph records.
#include <cstdint>

constexpr int kFontMaxPages = 16;
constexpr std::uint16_t kFontNoGlyph = 0xFFFF;

struct FfnHeader {
  char magic[4];  // "nsgf"
  std::int16_t height;
  std::uint8_t leadMap[256];  // 255 = no code block for that JIS high byte
  std::uint8_t blockCount;
  std::uint8_t reserved;
  std::uint32_t pageCount;
  std::uint8_t reserved2[8];
};
static_assert(sizeof(FfnHeader) == 276);

// One entry of a code block, indexed by the JIS low byte.
struct FfnCodeEntry {
  std::uint16_t reserved;
  std::uint16_t glyph;  // kFontNoGlyph = none; read as signed
};
static_assert(sizeof(FfnCodeEntry) == 4);
constexpr std::uint32_t kFfnBlockBytes = 256 * sizeof(FfnCodeEntry);

// The glyph's cell in its page texture, pixels, inclusive.
struct FfnGlyph {
  std::int16_t reserved[3];
  std::int16_t left;
  std::int16_t right;
  std::int16_t top;
  std::int16_t bottom;
};
static_assert(sizeof(FfnGlyph) == 14);

#pragma once
// The static layout records screens build their 2D items from: sprite, text and glyph-string
// entries, the text entries of panes and result screens, and primitive-item entries.
#include <cstdint>

struct MenuLayoutEntry {
  const char* name;  // null: plain coloured quad; "same": the texture of the nearest earlier named entry
  std::int16_t x, y;
  std::int16_t width, height;
  float depth;  // draw order: priority = depth x 1000
  float inStart, outStart, frames, fourth;
  std::uint8_t color[4];  // menu screens: red, green, blue, alpha; result screens: one word 0xRRGGBBAA
};

struct TextLayoutEntry {
  const char* font;  // null: skip the item; "same": the nearest earlier named font
  float depth;
  std::uint32_t color;  // 0xRRGGBBAA
};

struct PolyLayoutEntry {
  const char* name;
  std::int16_t x, y;
  std::int16_t width, height;
  float depth;
  float inStart, outStart, frames, fourth;
  std::uint32_t color;  // 0xRRGGBBAA
  std::int32_t kind;    // GS primitive kind, 6 = sprites
  std::uint32_t count;  // primitives
};

// The texture name an entry stands for in its run: its own, or for "same" the nearest earlier
// entry's that named one (null when none did).
const char* MenuLayout_ResolveName(const MenuLayoutEntry* first, const MenuLayoutEntry* entry);

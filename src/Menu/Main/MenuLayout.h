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

// An entry that slides in from inStart and out from outStart over ten frames each, tinted grey
// (255: untinted) at the given alpha.
constexpr MenuLayoutEntry MenuLayoutRow(const char* name, int x, int y, int w, int h, float depth,
                                        float inStart, float outStart, std::uint8_t grey = 255,
                                        std::uint8_t alpha = 255) {
  return {name,
          static_cast<std::int16_t>(x),
          static_cast<std::int16_t>(y),
          static_cast<std::int16_t>(w),
          static_cast<std::int16_t>(h),
          depth,
          inStart,
          outStart,
          10,
          0,
          {grey, grey, grey, alpha}};
}

// A run of count sprites that slides as a row does.
constexpr PolyLayoutEntry PolyLayoutRow(const char* name, int x, int y, int w, int h, float depth,
                                        float inStart, float outStart, std::uint32_t color,
                                        std::uint32_t count) {
  return {name,
          static_cast<std::int16_t>(x),
          static_cast<std::int16_t>(y),
          static_cast<std::int16_t>(w),
          static_cast<std::int16_t>(h),
          depth,
          inStart,
          outStart,
          10,
          0,
          color,
          6,
          count};
}

// The texture name an entry stands for in its run: its own, or for "same" the nearest earlier
// entry's that named one (null when none did).
const char* MenuLayout_ResolveName(const MenuLayoutEntry* first, const MenuLayoutEntry* entry);

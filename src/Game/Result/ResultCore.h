#pragma once
// The layout helpers of the result screens, which the head-up display's panes and the in-play menu
// pages share: primitive items and a named sprite built from layout tables, formatted text printed
// by a text entry, and the table of player colour pairs. The result screens' own base comes here
// with them.
#include <cstdint>

#include "Lib/Utillty/Color.h"

class CMenuPoly;
class CMenuSprite;
class CMenuText;
struct MenuLayoutEntry;
struct PolyLayoutEntry;
struct TexRecord;

// One block of printed text of a screen, placed relative to one of its sprites.
struct ResultTextEntry {
  std::int32_t text;    // text item index
  std::int32_t anchor;  // sprite index the text follows, -1 none
  std::uint32_t word2;
  std::int16_t x, y;  // offset from the anchor
  float inStart, outStart, frames;
  std::uint32_t word6;
  std::uint32_t color;  // 0xRRGGBBAA, 0 keeps the item's colour
  std::int32_t align;   // 0 left, 1 centre, 2 right, -1 keep
};

class CResultCore {
 public:
  // Primitive items [first, last): the entry's primitive count and kind, draw order depth x 1000,
  // texture "%s.tm2" of the current pack ("same": the last named entry's, one more holder; none
  // without a name) and the entry's colour on every vertex.
  static void SetupPolys(CMenuPoly* polys, TexRecord** textures, const PolyLayoutEntry* table, int first,
                         int last);
  // Sprite i of a layout table with the texture `name` (".tm2" added) in place of the entry's own.
  static void SetupSprite(CMenuSprite* sprites, TexRecord** textures, const MenuLayoutEntry* table, int i,
                          const char* name);
  // Formats (at most 127 characters), applies the entry's alignment and colour and prints at (x, y).
  static int PrintText(const void* owner, CMenuText* text, const ResultTextEntry* entry, float x, float y,
                       const char* format, ...) __attribute__((format(printf, 6, 7)));
  // Entry p x 2 + v (p 0-6, v 0 dark, 1 light) of the player colour pairs, all with alpha 204.
  static void GetPlayerColorTbl(CColor* out, int p, int v);
};

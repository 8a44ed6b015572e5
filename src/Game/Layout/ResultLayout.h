#pragma once
// The layout helpers the result screens share with the head-up display's panes and the in-play menu
// pages: primitive items and a named sprite built from layout tables, and the player colour pairs.
#include <cstdint>

#include "Lib/Utillty/Color.h"

class CMenuPoly;
class CMenuSprite;
struct MenuLayoutEntry;
struct PolyLayoutEntry;
struct TexRecord;

class CResultLayout {
 public:
  // Primitive items [first, last): the entry's primitive count and kind, draw order depth x 1000,
  // texture "%s.tm2" of the current pack ("same": the last named entry's, one more holder; none
  // without a name) and the entry's colour on every vertex.
  static void SetupPolys(CMenuPoly* polys, TexRecord** textures, const PolyLayoutEntry* table, int first,
                         int last);
  // Sprite i of a layout table with the texture `name` (".tm2" added) in place of the entry's own.
  static void SetupSprite(CMenuSprite* sprites, TexRecord** textures, const MenuLayoutEntry* table, int i,
                          const char* name);
  // Entry p x 2 + v (p 0-6, v 0 dark, 1 light) of the player colour pairs, all with alpha 204.
  static void GetPlayerColorTbl(CColor* out, int p, int v);
};

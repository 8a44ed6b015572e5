#pragma once
// Builds runs [first, last) of items from the entries of a layout table: sprites, primitive items
// and glyph strings, their pictures loaded as "data/<name>.tm2" from the current memory pack and
// shared by name, and text items with their fonts from "menu/font/".
#include <cstdint>

#include "Menu/Main/MenuLayout.h"

class CMenuSprite;
class CMenuPoly;
class CMenuText;
class CMenuFontOut;
struct TexRecord;

// A "same" entry uses the texture of the nearest earlier named entry and takes no reference of its
// own (its slot in textures stays as it was).
void MenuLayout_BuildSprites(CMenuSprite* sprites, TexRecord** textures, const MenuLayoutEntry* table,
                             const char* key, int first, int last);
// Here a "same" entry holds a reference of its own: the owner releases every slot.
void MenuLayout_BuildPolys(CMenuPoly* items, TexRecord** textures, const PolyLayoutEntry* table, int first,
                           int last);
// Each text item loads its own font "menu/font/<name>.lza" (a "same" entry the nearest earlier
// named one's) from the mounted archives, whatever memory pack is current, and takes the entry's
// colour and depth, in fixed pitch.
void MenuLayout_BuildTexts(CMenuText* texts, const MenuLayoutEntry* table, int first, int last);
// Each glyph string gets room for glyphCounts[i] glyphs on "data/<name>.tm2" (textures[i]) and the
// glyph table of "data/<name>.dat" (glyphData[i], in the game heap; the caller frees it with
// MemFree), is centred on the entry's x with its top at y, and takes the colour bytes as they are.
// A "same" entry uses the last named entry's picture and table without storing them in its slots.
// A table that is damaged or missing leaves the built-in one.
void MenuLayout_BuildFontOuts(CMenuFontOut* items, TexRecord** textures, const std::uint32_t* glyphCounts,
                              const MenuLayoutEntry* table, std::uint8_t** glyphData, int first, int last);

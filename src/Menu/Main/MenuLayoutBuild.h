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
// Each sprite of [first, last) takes its entry's colour.
void MenuLayout_ColourSprites(CMenuSprite* sprites, const MenuLayoutEntry* table, int first, int last);
// Here a "same" entry holds a reference of its own: the owner releases every slot.
void MenuLayout_BuildPolys(CMenuPoly* items, TexRecord** textures, const PolyLayoutEntry* table, int first,
                           int last);
// Fonts come from the mounted archives ("menu/font/<name>.lza"), the current memory pack set aside
// meanwhile; every text item loads its own font object, the glyph pages are shared by name.
void MenuLayout_BuildTexts(CMenuText* texts, const MenuLayoutEntry* table, int first, int last);
// Glyph strings of counts[i] glyphs on the texture "data/<name>.tm2" with the glyph table
// "data/<name>.dat" (read into glyphData[i], owned by the caller, released with MemFree); a "same"
// entry uses the last named entry's. A damaged table leaves the built-in one.
void MenuLayout_BuildFontOuts(CMenuFontOut* items, TexRecord** textures, const std::uint32_t* counts,
                              const MenuLayoutEntry* table, void** glyphData, int first, int last);
// Gives back what BuildFontOuts took for count glyph strings: their textures and glyph tables.
void MenuLayout_ReleaseFontOuts(TexRecord** textures, void** glyphData, int count);

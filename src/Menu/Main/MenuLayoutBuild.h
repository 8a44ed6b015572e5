#pragma once
// Builds runs [first, last) of items from the entries of a layout table: sprites and primitive
// items, their pictures loaded as "data/<name>.tm2" from the current memory pack and shared by name.
#include <cstdint>

#include "Menu/Main/MenuLayout.h"

class CMenuSprite;
class CMenuPoly;
struct TexRecord;

// A "same" entry uses the texture of the nearest earlier named entry and takes no reference of its
// own (its slot in textures stays as it was).
void MenuLayout_BuildSprites(CMenuSprite* sprites, TexRecord** textures, const MenuLayoutEntry* table,
                             const char* key, int first, int last);
// Here a "same" entry holds a reference of its own: the owner releases every slot.
void MenuLayout_BuildPolys(CMenuPoly* items, TexRecord** textures, const PolyLayoutEntry* table, int first,
                           int last);

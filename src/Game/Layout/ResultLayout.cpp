// The layout helpers shared by the result screens, the head-up display's panes and the in-play menu.
#include "Game/Layout/ResultLayout.h"

#include <cstdio>
#include <cstring>

#include "Lib/Sprite/Texture.h"
#include "Lib/Texture/TexRecord.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"

namespace {

struct Rgb {
  std::uint8_t r, g, b;
};
// Dark and light shades alternate, two entries to a pair, and GetPlayerColorTbl relies on that
// order: pair 1 is entries 2 and 3.
constexpr Rgb kPlayerColors[14] = {
    {43, 89, 92},   {120, 204, 224}, {150, 63, 98},  {242, 105, 163}, {29, 90, 37},
    {77, 175, 75},  {140, 60, 15},   {249, 107, 25}, {149, 117, 114}, {249, 200, 194},
    {135, 108, 24}, {234, 187, 36},  {129, 43, 36},  {238, 79, 67},
};

// The name serves twice, with ".tm2" as the file to read and bare as the texture's own name. The
// buffer cuts the file name at 63 characters.
TexRecord* LoadNamed(const char* name) {
  char file[64];
  std::snprintf(file, sizeof file, "%s.tm2", name);
  return Texture_Load(file, name);
}

bool IsSame(const char* name) { return name != nullptr && std::strcmp(name, "same") == 0; }

}  // namespace

// The index i is shared by the items, the textures and the table, so all three must reach `last`.
// `textures` may be null, in which case the caller gets no pointers back.
void CResultLayout::SetupPolys(CMenuPoly* polys, TexRecord** textures, const PolyLayoutEntry* table,
                               int first, int last) {
  // This starts empty on every call, so a "same" entry reaches back only within its own range. If
  // no named entry came before it, the item gets no texture.
  TexRecord* named = nullptr;
  for (int i = first; i < last; ++i) {
    const PolyLayoutEntry& entry = table[i];
    CMenuPoly& poly = polys[i];
    poly.Setup(entry.count, static_cast<std::uint32_t>(entry.kind));
    // The fraction is dropped after scaling, so depths less than 0.001 apart can end up with equal
    // priority.
    poly.SetPriority(static_cast<std::int32_t>(entry.depth * 1000.0f));
    TexRecord* texture = nullptr;
    if (IsSame(entry.name)) {
      texture = named;
      // Each item sharing the texture counts as a holder of its own, so releasing one leaves the
      // texture to the others.
      if (texture) ++texture->refCount;
    } else if (entry.name != nullptr) {
      texture = LoadNamed(entry.name);
      named = texture;
    }
    if (textures) textures[i] = texture;
    // The texture first: colours under a texture are stored at half strength.
    poly.SetTexture(texture);
    poly.SetColorAll(entry.color);
  }
}

// Unlike SetupPolys, this needs a real `textures` array, since the sprite is set up from the
// stored pointer. The table supplies only the size and depth; the texture rectangle starts half a
// texel in.
void CResultLayout::SetupSprite(CMenuSprite* sprites, TexRecord** textures, const MenuLayoutEntry* table,
                                int i, const char* name) {
  const MenuLayoutEntry& entry = table[i];
  textures[i] = LoadNamed(name);
  CMenuSprite& sprite = sprites[i];
  sprite.Setup(textures[i], -1.0f, -1.0f, 0);
  const float offset[2] = {0.5f, 0.5f};
  const float size[2] = {static_cast<float>(entry.width), static_cast<float>(entry.height)};
  sprite.SetTexRect(offset, size);
  MenuItem_SetDepth(&sprite, entry.depth);
  sprite.SetPriority(0);
}

// The indexes are not checked, so p must be 0-6 and v 0 or 1. For p 2 and v 1 the entry is 5,
// which is {77, 175, 75}.
void CResultLayout::GetPlayerColorTbl(CColor* out, int p, int v) {
  const Rgb& c = kPlayerColors[p * 2 + v];
  out->SetBytes(c.r, c.g, c.b, 204);
}

// The sprite and primitive layout builders.
#include "Menu/Main/MenuLayoutBuild.h"

#include <cstdio>
#include <cstring>

#include "Lib/Sprite/Texture.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"

namespace {

bool IsSame(const char* name) { return name && std::strcmp(name, "same") == 0; }

TexRecord* LoadPicture(const char* name) {
  char path[160];
  std::snprintf(path, sizeof path, "data/%s.tm2", name);
  return Texture_Load(path, name);
}

}  // namespace

void MenuLayout_BuildSprites(CMenuSprite* sprites, TexRecord** textures, const MenuLayoutEntry* table,
                             const char*, int first, int last) {
  int same = 0;
  for (int i = first; i < last; ++i) {
    const MenuLayoutEntry& e = table[i];
    CMenuSprite& s = sprites[i];
    TexRecord* texture = nullptr;
    bool cut = true;
    if (!e.name) {
      s.Setup(nullptr, e.width, e.height, 65535);
      cut = false;
    } else if (IsSame(e.name)) {
      ++same;
      texture = textures[i - same];
    } else {
      same = 0;
      texture = textures[i] = LoadPicture(e.name);
    }
    if (cut) {
      // A picture that failed to load leaves a plain quad of the entry's size.
      s.Setup(texture, texture ? -1.0f : e.width, texture ? -1.0f : e.height, 65535);
      const float offset[2] = {0.5f, 0.5f}, size[2] = {float(e.width), float(e.height)};
      if (texture)
        s.SetTexRect(offset, size);
      else
        s.SetSize(e.width, e.height);
    }
    MenuItem_SetDepth(&s, e.depth);
    s.SetPriority(0);
  }
}

void MenuLayout_BuildPolys(CMenuPoly* items, TexRecord** textures, const PolyLayoutEntry* table, int first,
                           int last) {
  int same = 0;
  for (int i = first; i < last; ++i) {
    const PolyLayoutEntry& e = table[i];
    CMenuPoly& p = items[i];
    p.Setup(e.count, static_cast<std::uint32_t>(e.kind));
    p.SetPriority(static_cast<int>(e.depth * 1000.0f));
    TexRecord* texture = nullptr;
    if (IsSame(e.name)) {
      ++same;
      texture = textures[i] = textures[i - same];
      if (texture) ++texture->refCount;
    } else if (e.name) {
      same = 0;
      texture = textures[i] = LoadPicture(e.name);
    }
    if (texture) p.SetTexture(texture);
    p.SetColorAll(e.color);
  }
}

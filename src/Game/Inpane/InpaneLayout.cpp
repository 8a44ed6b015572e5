// The layout loaders: sprites and text items built from a run of a static layout table, "same"
// entries sharing the texture (or loading again the font) of the nearest earlier named entry.
#include <cstdio>
#include <cstring>

#include "Game/Inpane/InpaneCore.h"
#include "Lib/Sprite/Texture.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuSprite.h"
#include "Menu/Main/MenuText.h"

namespace {

bool IsSame(const char* name) { return name != nullptr && std::strcmp(name, "same") == 0; }

// The nearest entry before i in [first, i) that names something of its own; -1 when none does.
template <class Entry, class Name>
int NearestNamed(const Entry* table, int first, int i, Name name) {
  for (int j = i - 1; j >= first; --j)
    if (name(table[j]) != nullptr && !IsSame(name(table[j]))) return j;
  return -1;
}

}  // namespace

void CInpaneCore::SetupSprites(CMenuSprite* sprites, TexRecord** textures, const MenuLayoutEntry* table,
                               std::int16_t first, std::int16_t last) {
  for (int i = first; i < last; ++i) {
    const MenuLayoutEntry& entry = table[i];
    CMenuSprite& sprite = sprites[i];
    if (entry.name == nullptr) {
      sprite.Setup(nullptr, entry.width, entry.height, 0);
      MenuItem_SetDepth(&sprite, entry.depth);
      sprite.SetPriority(0);
      continue;
    }
    if (IsSame(entry.name)) {
      const int named = NearestNamed(table, first, i, [](const MenuLayoutEntry& e) { return e.name; });
      TexRecord* shared = named >= 0 ? textures[named] : nullptr;
      if (shared) ++shared->refCount;
      textures[i] = shared;
    } else {
      char file[64];
      std::snprintf(file, sizeof file, "%s.tm2", entry.name);
      textures[i] = Texture_Load(file, entry.name);
    }
    sprite.Setup(textures[i], -1.0f, -1.0f, 0);
    const float offset[2] = {0.5f, 0.5f};
    const float size[2] = {static_cast<float>(entry.width), static_cast<float>(entry.height)};
    sprite.SetTexRect(offset, size);
    MenuItem_SetDepth(&sprite, entry.depth);
    sprite.SetPriority(0);
  }
}

void CInpaneCore::SetupTexts(CMenuText* texts, const TextLayoutEntry* table, std::int16_t first,
                             std::int16_t last) {
  for (int i = first; i < last; ++i) {
    const TextLayoutEntry& entry = table[i];
    if (entry.font == nullptr) continue;
    const char* font = entry.font;
    if (IsSame(font)) {
      const int named = NearestNamed(table, first, i, [](const TextLayoutEntry& e) { return e.font; });
      if (named < 0) continue;
      font = table[named].font;
    }
    CMenuText& text = texts[i];
    // Each item loads its own copy of the font.
    text.Load("", font, false);
    text.SetColor(CColor(entry.color));
    text.SetDepth(entry.depth);
  }
}

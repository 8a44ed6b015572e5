// The sprite and primitive layout builders.
#include "Menu/Main/MenuLayoutBuild.h"

#include <cstdio>
#include <cstring>

#include "Lib/File/FileDevice.h"
#include "Lib/File/ReadWholeFile.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Sprite/Texture.h"
#include "Menu/Main/MenuFontOut.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"
#include "Menu/Main/MenuText.h"
#include "qmk/qmkBase/DebugPrint.h"

namespace {

bool IsSame(const char* name) { return name && std::strcmp(name, "same") == 0; }

TexRecord* LoadPicture(const char* name) {
  char path[160];
  // A name of up to 150 characters fits beside the 9 of the folder and extension; a longer path is
  // cut short.
  std::snprintf(path, sizeof path, "data/%s.tm2", name);
  return Texture_Load(path, name);
}

}  // namespace

void MenuLayout_ColourSprites(CMenuSprite* sprites, const MenuLayoutEntry* table, int first, int last) {
  for (int i = first; i < last; ++i) {
    const std::uint8_t* c = table[i].color;
    sprites[i].SetColor(CColor(int(c[0]), int(c[1]), int(c[2]), int(c[3])));
  }
}

// The counter same holds how many "same" entries have followed the last named one, so i - same
// leads back to its slot: with a name at 3 and "same" at 4 and 5, both read textures[3]. Entry 0
// of a table must not be "same", as there is no slot before it.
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
      // Only named entries write their slot. The others keep what the caller put there, so the
      // array should start out null if it is later released slot by slot.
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
      // The slot now holds the same picture a second time, and the owner releases each slot, so
      // the count has to grow with it. A name followed by two "same" entries fills three slots and
      // adds two references here.
      if (texture) ++texture->refCount;
    } else if (e.name) {
      same = 0;
      texture = textures[i] = LoadPicture(e.name);
    }
    // Without a picture the primitives stay untextured but still get the entry's colour.
    if (texture) p.SetTexture(texture);
    p.SetColorAll(e.color);
  }
}

void MenuLayout_BuildTexts(CMenuText* texts, const MenuLayoutEntry* table, int first, int last) {
  CPackDir* const previous = g_FileDevice.m_pCurPack;
  // The pack is put back after the loop, so an early return added in between would leave file
  // access without its pack.
  g_FileDevice.m_pCurPack = nullptr;
  const char* font = nullptr;
  for (int i = first; i < last; ++i) {
    const MenuLayoutEntry& e = table[i];
    // The font carries over from entry to entry, through "same" and unnamed ones alike. The search
    // starts at first, so entries ahead of the first named one load no font.
    if (e.name && !IsSame(e.name)) font = e.name;
    CMenuText& text = texts[i];
    if (font) text.Load("menu/font/", font, false);
    text.SetColor(CColor(int(e.color[0]), int(e.color[1]), int(e.color[2]), int(e.color[3])));
    text.SetDepth(e.depth);
    text.SetFixedPitch(true);
  }
  g_FileDevice.m_pCurPack = previous;
}

// The texture, table and table size of the last named entry carry over to the entries after it,
// which take no reference and leave their own slots untouched.
void MenuLayout_BuildFontOuts(CMenuFontOut* items, TexRecord** textures, const std::uint32_t* counts,
                              const MenuLayoutEntry* table, void** glyphData, int first, int last) {
  TexRecord* texture = nullptr;
  void* data = nullptr;
  std::size_t dataSize = 0;
  for (int i = first; i < last; ++i) {
    const MenuLayoutEntry& e = table[i];
    if (e.name && !IsSame(e.name)) {
      texture = textures[i] = LoadPicture(e.name);
      char path[160];
      std::snprintf(path, sizeof path, "data/%s.dat", e.name);
      // Cleared before the read, so that a missing file does not pair the new picture with the
      // previous entry's table.
      data = nullptr;
      dataSize = 0;
      if (const std::unique_ptr<std::uint8_t[]> bytes = ReadWholeFile(path, &dataSize)) {
        // The bytes read are freed at the end of this block, while the items go on pointing into
        // the table; hence a copy that lasts until the caller frees it.
        data = MemAlloc(static_cast<std::uint32_t>(dataSize), __FILE__, __LINE__, 16);
        if (data) std::memcpy(data, bytes.get(), dataSize);
      }
      // Stored even when the check below rejects it, so that the caller can still free it.
      glyphData[i] = data;
      if (data && !CMenuFontOut::SpdImageFits(data, dataSize))
        AppLog("menu: \"%s\" is no glyph table, the built-in one is used\n", path);
    }
    CMenuFontOut& item = items[i];
    item.Create(texture, counts[i], 65535);
    // Tested for each item because data still points at a rejected table; "same" entries after a
    // damaged one thus keep the built-in table too.
    if (data && CMenuFontOut::SpdImageFits(data, dataSize)) item.SetFontData(data);
    MenuItem_SetDepth(&item, e.depth);
    // No string has been set yet, so the measured size is 0 and y becomes the string's middle, not
    // its top: with y = 100, a string 16 high set later spans 92 to 108 unless SetPos is called
    // again.
    item.SetPos(e.x, e.y, 1);
    item.SetRGBA(e.color[0], e.color[1], e.color[2], e.color[3]);
  }
}

// Frees the tables the items point into, so the items must not look up glyphs in them afterwards.
// Emptied slots make a second call do nothing, and empty slots of "same" entries are skipped.
void MenuLayout_ReleaseFontOuts(TexRecord** textures, void** glyphData, int count) {
  for (int i = 0; i < count; ++i) {
    if (textures[i]) Texture_Release(textures[i]);
    textures[i] = nullptr;
    if (glyphData[i]) MemFree(glyphData[i]);
    glyphData[i] = nullptr;
  }
}

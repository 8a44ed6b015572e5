// The text and glyph-string layout builders.
#include <cstdio>
#include <cstring>

#include "Lib/File/FileDevice.h"
#include "Lib/File/ReadWholeFile.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Sprite/Texture.h"
#include "Lib/Utillty/Color.h"
#include "Menu/Main/MenuFontOut.h"
#include "Menu/Main/MenuLayoutBuild.h"
#include "Menu/Main/MenuText.h"
#include "qmk/qmkBase/qmkDebug.h"

namespace {

bool IsSame(const char* name) { return name && std::strcmp(name, "same") == 0; }

// The glyph table of "data/<name>.dat" copied into the game heap; null when the file is missing.
std::uint8_t* ReadGlyphData(const char* name, std::size_t* size) {
  char path[160];
  std::snprintf(path, sizeof path, "data/%s.dat", name);
  const std::unique_ptr<std::uint8_t[]> bytes = ReadWholeFile(path, size);
  // Without a file the caller binds no table and the item stays with the built-in one.
  if (!bytes) return nullptr;
  // The buffer just read is freed on return, so the table moves to a block the caller owns and the
  // items can keep pointing into.
  auto* copy = static_cast<std::uint8_t*>(MemAlloc(*size, __FILE__, __LINE__, 16));
  if (copy) std::memcpy(copy, bytes.get(), *size);
  return copy;
}

}  // namespace

void MenuLayout_BuildTexts(CMenuText* texts, const MenuLayoutEntry* table, int first, int last) {
  // Fonts lie in the mounted archives, never in a screen's own pack.
  CPackDir* pack = g_FileDevice.m_pCurPack;
  // Put back after the loop; every path through the loop has to reach that line.
  g_FileDevice.m_pCurPack = nullptr;
  for (int i = first; i < last; ++i) {
    const MenuLayoutEntry& e = table[i];
    CMenuText& text = texts[i];
    // The search goes back to the start of the table, not just to first, so a run may begin with
    // "same": with a font named at 0 and first = 1, entry 1 gets that font. An unnamed entry loads
    // none.
    if (const char* font = MenuLayout_ResolveName(table, &e)) text.Load("menu/font/", font, false);
    text.GetColor() = CColor(e.color[0], e.color[1], e.color[2], e.color[3]);
    text.SetDepth(e.depth);
    text.SetFixedPitch(true);
  }
  g_FileDevice.m_pCurPack = pack;
}

// The current texture and glyph table pass from a named entry to the "same" entries right after
// it. Both start as null, so a run that begins with "same" has no texture and uses the built-in
// table.
void MenuLayout_BuildFontOuts(CMenuFontOut* items, TexRecord** textures, const std::uint32_t* glyphCounts,
                              const MenuLayoutEntry* table, std::uint8_t** glyphData, int first, int last) {
  TexRecord* texture = nullptr;
  const std::uint8_t* glyphs = nullptr;
  for (int i = first; i < last; ++i) {
    const MenuLayoutEntry& e = table[i];
    if (e.name && !IsSame(e.name)) {
      char path[160];
      std::snprintf(path, sizeof path, "data/%s.tm2", e.name);
      texture = textures[i] = Texture_Load(path, e.name);
      std::size_t size = 0;
      // The slot keeps the block even if it is rejected below, since the owner frees it through
      // this array.
      glyphData[i] = ReadGlyphData(e.name, &size);
      glyphs = glyphData[i];
      // A damaged table would be read past its end: the item keeps the built-in one.
      if (glyphs && !CMenuFontOut::SpdImageFits(glyphs, size)) {
        AppLog("menu: \"data/%s.dat\" is no glyph table, the built-in one is used\n", e.name);
        // Clears just the running pointer, so the "same" entries that follow also stay with the
        // built-in table.
        glyphs = nullptr;
      }
    } else if (!e.name) {
      texture = nullptr;
      glyphs = nullptr;
    }
    CMenuFontOut& item = items[i];
    item.Create(texture, glyphCounts[i], 65535);
    // The item keeps a pointer into the block, so glyphData[i] must not be freed while the item
    // can still set strings.
    if (glyphs) item.SetFontData(glyphs);
    MenuItem_SetDepth(&item, e.depth);
    // The item has no string yet, so its half sizes are 0 and the entry's place is taken as the
    // centre in both directions: (320, 224) becomes (0, 0).
    item.SetPos(e.x, e.y, 1);
    // Comes after Create, which sets up the primitives whose vertices are coloured here.
    item.SetRGBA(e.color[0], e.color[1], e.color[2], e.color[3]);
  }
}

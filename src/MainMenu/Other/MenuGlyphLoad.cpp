// Glyph fonts of the menus' glyph strings.
#include "MainMenu/Other/MenuGlyphLoad.h"

#include <cstdio>
#include <cstring>

#include "Lib/File/File.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Sprite/Texture.h"
#include "Menu/Main/MenuFontOut.h"
#include "qmk/qmkBase/DebugPrint.h"

// Loads a glyph font's picture and table, which MenuGlyph_Setup then lends to the strings. The
// table is copied to the heap only after its size check passes. Either half can load without the
// other; the result is then false and the loaded half still has to be released.
bool MenuGlyph_LoadFont(const char* font, MenuGlyphFont* out) {
  char path[96];
  std::snprintf(path, sizeof path, "data/%s.tm2", font);
  out->texture = Texture_Load(path, font);
  std::snprintf(path, sizeof path, "data/%s.dat", font);
  const void* table = nullptr;
  std::uint32_t size = 0;
  if (CFile::OpenFromPack(path, &table, &size) && CMenuFontOut::SpdImageFits(table, size)) {
    out->data = static_cast<std::uint8_t*>(MemAlloc(size, __FILE__, __LINE__, 16));
    if (out->data) std::memcpy(out->data, table, size);
  } else {
    AppLog("menu: glyph table \"%s\" is missing or damaged\n", path);
  }
  return out->texture && out->data;
}

// Clearing both pointers makes a second release do nothing. Strings set up from the font must be
// done with it first.
void MenuGlyph_ReleaseFont(MenuGlyphFont* font) {
  if (font->texture) Texture_Release(font->texture);
  if (font->data) MemFree(font->data);
  *font = MenuGlyphFont{};
}

void MenuGlyph_Setup(CMenuFontOut& item, const MenuGlyphFont& font, std::uint32_t capacity) {
  item.Create(font.texture, capacity, 65535);
  if (font.data) item.SetFontData(font.data);
}

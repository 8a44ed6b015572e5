#pragma once
// Sets a glyph-string item up from a named glyph font of the current memory pack: its picture
// "data/<font>.tm2" and its "SPD" glyph table "data/<font>.dat", which the item keeps using.
#include <cstdint>

class CMenuFontOut;
struct TexRecord;

struct MenuGlyphFont {
  TexRecord* texture = nullptr;
  std::uint8_t* data = nullptr;  // the glyph table, in the game heap
};

// A missing or damaged table leaves the item without glyphs (it draws nothing) and says so once in
// the log; the font is loaded once per owner and shared by its strings.
bool MenuGlyph_LoadFont(const char* font, MenuGlyphFont* out);
void MenuGlyph_ReleaseFont(MenuGlyphFont* font);
void MenuGlyph_Setup(CMenuFontOut& item, const MenuGlyphFont& font, std::uint32_t capacity);

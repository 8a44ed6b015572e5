// Fuzz target: "SPD" glyph tables (the glyph data of glyph strings) taken from an exactly sized copy
// when they fit it, then strings of every kind laid out and placed with each alignment.
#include <cstdint>
#include <cstring>
#include <memory>

#include "Menu/Main/MenuFontOut.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > (1u << 20)) return 0;
  // A copy of exactly the input's size, so that a read past the table is caught.
  std::unique_ptr<std::uint8_t[]> image(new std::uint8_t[size ? size : 1]);
  if (size) std::memcpy(image.get(), data, size);
  CMenuFontOut item;
  item.Create(nullptr, 16, 65535);
  if (CMenuFontOut::SpdImageFits(image.get(), size)) item.SetFontData(image.get());
  static const char* const kTexts[] = {"12.34", "%", "", "\x82\x60\x82\x61", "0123456789.%0123", "x\xff"};
  for (const char* text : kTexts) {
    item.SetString(text);
    for (int alignment = 0; alignment < 4; ++alignment) item.SetPos(320, 100, alignment);
  }
  return 0;
}

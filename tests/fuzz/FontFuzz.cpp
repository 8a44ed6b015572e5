// Fuzz target: font metrics (.ffn) adopted from an exactly sized copy, then texts of every kind of
// code measured with and without line breaks, in both pitches, and queued as prints.
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "Lib/Font/Font.h"
#include "Lib/Memory/MainHeap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    InitMemory();
    return true;
  }();
  (void)ready;
  if (size > (1u << 20)) return 0;
  // A copy of exactly the input's size, so that a read past the metrics is caught.
  std::unique_ptr<std::uint8_t[]> image(new (std::align_val_t(16)) std::uint8_t[size ? size : 1]);
  if (size) std::memcpy(image.get(), data, size);
  {
    CFont font(16 * 1024);
    if (font.SetMetrics(image.get(), static_cast<std::uint32_t>(size))) {
      static const char* const kTexts[] = {"AB C", "\x82\xa0\x82\xa2\n\x88\x9f", "A\nB\n\nC", "\xfc\xfc\xe0",
                                           "\x81"};
      for (bool fixed : {false, true}) {
        font.SetFixedPitch(fixed);
        for (const char* text : kTexts) {
          font.MeasureString(text, nullptr, true);
          font.MeasureString(text, nullptr, false);
          font.Print(10, 10, 0, "%s", text);
        }
      }
      font.PrintBox(0, 0, 100, 100, 0, 2, "A B\n\x82\xa0\n");
      font.SetScale(20);
      font.ClearEntries();
    }
    // The metrics are not the font heap's: ReleasePages leaves them alone.
  }
  return 0;
}

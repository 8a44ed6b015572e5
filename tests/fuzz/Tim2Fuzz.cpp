// Fuzz target: TIM2 images through the header check, then every picture, level and CLUT read as the
// texture table, the texture manager and the Tim2 plug-in read them; and the same bytes as
// CLUT-animation data through its check and every key's palettes.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Lib/HiG/HiTim2.h"
#include "Lib/HiP/HiTim2Data.h"
#include "Lib/Texture/Tim2.h"
#include "Lib/Utillty/HiError.h"

namespace {

volatile std::uint32_t g_sink;

void Touch(const void* data, std::uint64_t bytes) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  std::uint32_t sum = 0;
  for (std::uint64_t i = 0; i < bytes; ++i) sum += p[i];
  g_sink = sum;
}

int ClutColorBytes(int clutType) {
  switch (clutType & 0x3F) {
    case 1:
      return 2;
    case 2:
      return 3;
    default:
      return 4;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool quiet = [] {
    HiSetErrorCallback([](const char*) {});
    return true;
  }();
  (void)quiet;
  // An exact-size copy: a read past the image is past the block.
  auto* image = static_cast<std::uint8_t*>(std::malloc(size ? size : 1));
  if (size) std::memcpy(image, data, size);
  const std::uint32_t size32 = size > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(size);
  const int kind = Tim2CheckFileHeader(image, size32);
  if (kind != 0) {
    const int pictures = reinterpret_cast<const Tim2FileHeader*>(image)->pictures;
    for (int n = 0; n < pictures; ++n) {
      Tim2PictureHeader* picture = Tim2GetPictureHeader(image, n);
      Tim2PictureHeader* same = nullptr;
      if (kind == 1 && HiTim2_GetPicture(image, n, &same) == 0 && same != picture) std::abort();
      for (int level = 0; level < picture->mipMapTextures; ++level) {
        Touch(Tim2GetImageData(picture, level), Tim2LevelSize(picture, level));
      }
      if (kind == 1 && picture->mipMapTextures > 0) {
        // What the texture manager converts: level 0 of width x height pixels.
        const int bits = Tim2BitsPerPixel(picture->imageType);
        Touch(Tim2GetImageData(picture, 0),
              (std::uint64_t{picture->imageWidth} * picture->imageHeight * bits + 7) / 8);
      }
      if (void* clut = Tim2GetClutData(picture)) {
        std::uint64_t colors = picture->clutColors;
        const int bits = Tim2BitsPerPixel(picture->imageType);
        if ((bits == 4 || bits == 8) && colors < (1u << bits)) colors = 1u << bits;
        Touch(clut, colors * ClutColorBytes(picture->clutType));
      }
    }
    if (kind == 1) {
      int w, h, bits;
      Tim2_GetSize(image, &w, &h);
      Tim2_GetInfo(image, &w, &h, &bits);
    }
  }
  ClutAnimeView anime(image, size32);
  if (anime.Check()) {
    g_sink = static_cast<std::uint32_t>(anime.Length());
    for (int i = 0; i < anime.Keys(); ++i) Touch(anime.Palette(anime.Key(i).palette), anime.Colors() * 4ull);
  }
  std::free(image);
  return 0;
}

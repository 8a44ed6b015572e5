// The fit of the drawn shadow and its coverage map.
#include "Lib/HiG/ShadowCoverage.h"

#include <algorithm>
#include <cstring>

// Measures a drawn shadow in its texture and turns its texels into a softened 4-bit image. The fit
// and the conversion both take a non-zero texel as written. The conversion stores levels 0 to 3,
// which the palette turns into 0, 32, 64 and 96 in red and alpha. No state is kept between calls.
int Shadow_SizeField(int size) {
  switch (size) {
    case 64:
      return 6;
    case 128:
      return 7;
    case 256:
      return 8;
    case 512:
      return 9;
    default:
      return 8;
  }
}

int Shadow_FitTexture(const std::uint32_t* texels, int size, float* fx, float* fy) {
  int lowCol = 1000, highCol = -1000, lowRow = 1000, highRow = -1000;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      if (texels[y * size + x] != 0) {
        lowCol = std::min(lowCol, x), highCol = std::max(highCol, x);
        lowRow = std::min(lowRow, y), highRow = std::max(highRow, y);
      }
  const int half = size / 2;
  bool set = false;
  auto fit = [&](int low, int high, float* factor) {
    // An axis already spanning the target keeps its factor: at size 128, low below 5 and high from
    // 124 up.
    if (low < 5 && high >= size - 4) return;
    const int e = std::max(high - half, half - low);
    // Columns 40 to 84 of 128 give e = 24 and a factor of 62 / 24, about 2.58. An empty texture
    // gives e = -936 and leaves the factor untouched.
    if (e > 4) {
      *factor = static_cast<float>(half - 2) / static_cast<float>(e);
      set = true;
    }
  };
  fit(lowCol, highCol, fx);
  fit(lowRow, highRow, fy);
  return set ? -1 : 0;
}

void Shadow_MakePalette(std::uint8_t* palette) {
  std::memset(palette, 0, kShadowPaletteBytes);
  for (int i = 0; i < 16; ++i) {
    const auto k = static_cast<std::uint8_t>(32 * (i % 4));
    palette[4 * i + 0] = k;
    palette[4 * i + 3] = k;
  }
}

void Shadow_ConvertCoverage(const std::uint32_t* texels, int size, std::uint8_t* image) {
  auto written = [&](int x, int y) {
    x = std::clamp(x, 0, size - 1);
    y = std::clamp(y, 0, size - 1);
    return texels[y * size + x] != 0;
  };
  std::memset(image, 0, static_cast<std::size_t>(size) * size / 2);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Clamping makes a border texel its own outside neighbour: written alone, a corner counts 4
      // (level 2), an inner texel 2 (level 1).
      const int count = (written(x, y) ? 2 : 0) + written(x - 1, y) + written(x + 1, y) + written(x, y - 1) +
                        written(x, y + 1);
      const int level = count == 0 ? 0 : count <= 2 ? 1 : count <= 4 ? 2 : 3;
      const int at = (y * size + x) / 2;
      image[at] = static_cast<std::uint8_t>(image[at] | (x % 2 == 0 ? level : level << 4));
    }
}

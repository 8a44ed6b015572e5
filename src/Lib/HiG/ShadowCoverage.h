#pragma once
// The texture shadows' read-back: the fit of the drawn shadow to the target (refinement factors)
// and its conversion into a softened 4-level coverage map with its palette.
#include <cstdint>

constexpr int kShadowTextureSize = 128;
constexpr int kShadowPaletteBytes = 1024;

// log2 of a shadow texture size (64 -> 6 ... 512 -> 9; any other size 8).
int Shadow_SizeField(int size);

// Pass 0: from the written texels (non-zero of size x size), the factors that bring the shadow's
// farthest texel 2 texels inside the border. -1 when a factor was set (the pass is drawn again), else 0.
int Shadow_FitTexture(const std::uint32_t* texels, int size, float* fx, float* fy);
// The 16-entry palette (R, G, B, A), entry i = (32k, 0, 0, 32k), k = i mod 4, in a zeroed 1,024 bytes.
void Shadow_MakePalette(std::uint8_t* palette);
// The 4-bit image (size x size / 2 bytes, even column in the low nibble): a texel counts 2 when
// written and 1 for each written neighbour; levels 0, 1 (1-2), 2 (3-4), 3 (5-6).
void Shadow_ConvertCoverage(const std::uint32_t* texels, int size, std::uint8_t* image);

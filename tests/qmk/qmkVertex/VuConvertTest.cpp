// Vector-unit elements into vertex fields: damaged floats truncate without undefined conversions,
// colours keep their low 8 bits, console alpha scales to 255, and a missing element leaves its
// field as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "qmk/qmkVertex/VuConvert.h"

namespace {

TEST(VuConvert, TruncationSaturatesAndNaNGivesZero) {
  // Fractions drop toward zero, so -3.9 gives -3 and not -4. 2147483648.0f is 2^31, one above
  // INT32_MAX and the smallest positive float that has to saturate, because the next float below
  // it, 2147483520, still fits.
  const struct {
    float in;
    std::int32_t out;
  } rows[] = {
      {3.9f, 3},
      {-3.9f, -3},
      {0.0f, 0},
      {1e10f, INT32_MAX},
      {-1e10f, INT32_MIN},
      {2147483648.0f, INT32_MAX},
      {std::numeric_limits<float>::infinity(), INT32_MAX},
      {-std::numeric_limits<float>::infinity(), INT32_MIN},
      {std::nanf(""), 0},
  };
  for (const auto& row : rows) EXPECT_EQ(TruncateToInt32(row.in), row.out) << row.in;
}

// The factor is 255/128: 1 gives 1.99 and rounds to 2, 64 gives 127.5 and rounds up to 128, and
// 127 gives 253.01 and so 253. From 128 on the result stays at 255; unsaturated, 255 would give
// 508 and spill out of the alpha byte.
TEST(VuConvert, ConsoleAlphaScalesTo255RoundedAndSaturates) {
  const struct {
    std::int32_t alpha;
    std::uint32_t scaled;
  } rows[] = {{0, 0}, {1, 2}, {64, 128}, {127, 253}, {128, 255}, {255, 255}};
  for (const auto& row : rows) EXPECT_EQ(VuScaleAlpha(row.alpha), row.scaled) << row.alpha;
}

TEST(VuConvert, ColoursKeepTheirLowBitsAndAlphaScales) {
  // The diffuse word is alpha, red, green, blue from the top byte down. In the first row 255.9
  // truncates to 0xFF, 128 is 0x80, 0 stays 0 and alpha 128 scales to 0xFF, which gives
  // 0xFFFF8000. In the last row the NaN red becomes 0.
  const struct {
    VuVector colour;
    D3DCOLOR diffuse;
  } rows[] = {
      {{255.9f, 128.0f, 0.0f, 128.0f}, 0xFFFF8000u},
      {{256.0f, -1.0f, 511.0f, 64.0f}, 0x8000FFFFu},  // 256 -> 0, -1 -> 0xFF, 511 -> 0xFF
      {{std::nanf(""), 1.5f, 2.5f, 0.0f}, 0x00000102u},
  };
  for (const auto& row : rows) EXPECT_EQ(VuColorToDiffuse(row.colour), row.diffuse);
  EXPECT_EQ(VuAlphaToDiffuse(64), 0x80808080u);
}

TEST(VuConvert, MissingElementsLeaveTheirFields) {
  // Every field starts with a value of its own, so the whole-vertex memcmp below also catches a
  // write to a field that should have been left alone.
  const VSVERTEX before = {1, 2, 3, 4, 5, 6, 0x12345678u, 7, 8};
  const VuVector normal = {0.5f, -0.5f, 1.0f, 0.0f}, colour = {16, 32, 48, 128}, uv = {0.25f, 0.75f, 1, 0};
  const struct {
    const char* what;
    const VuVector *normal, *colour, *uv;
    VSVERTEX after;
  } rows[] = {
      {"none", nullptr, nullptr, nullptr, before},
      {"all", &normal, &colour, &uv, {1, 2, 3, 0.5f, -0.5f, 1.0f, 0xFF102030u, 0.25f, 0.75f}},
      {"colour only", nullptr, &colour, nullptr, {1, 2, 3, 4, 5, 6, 0xFF102030u, 7, 8}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    VSVERTEX v = before;
    VuFillFields(v, row.normal, row.colour, row.uv);
    EXPECT_EQ(std::memcmp(&v, &row.after, sizeof v), 0);
  }
  // {u, v, -, alpha}: without the element opaque grey and u, v kept; the normal is never written.
  const VuVector uvAlpha = {0.5f, 0.25f, 9.0f, 64.0f};
  // Alpha 64 becomes 0x80 over grey 0x808080, and the 9.0 in the third component must not reach
  // the vertex.
  VSVERTEX v = before;
  VuFillAlphaFields(v, &uvAlpha);
  const VSVERTEX withAlpha = {1, 2, 3, 4, 5, 6, 0x80808080u, 0.5f, 0.25f};
  EXPECT_EQ(std::memcmp(&v, &withAlpha, sizeof v), 0);
  v = before;
  VuFillAlphaFields(v, nullptr);
  const VSVERTEX without = {1, 2, 3, 4, 5, 6, 0xFF808080u, 7, 8};
  EXPECT_EQ(std::memcmp(&v, &without, sizeof v), 0);
}

}  // namespace

/*
 * Tests CColor, which clamps four float channels to the range 0 to 1 and converts them from and to
 * bytes and a packed word. Incoming bytes are scaled by 1/255; on the way out the product with 255
 * is truncated, not rounded. The packed word holds r in its top byte and a in its lowest.
 */
#include "Lib/Utillty/Color.h"

#include <gtest/gtest.h>

namespace {

void ExpectColor(const CColor& c, float r, float g, float b, float a) {
  EXPECT_NEAR(c.r, r, 1e-6f);
  EXPECT_NEAR(c.g, g, 1e-6f);
  EXPECT_NEAR(c.b, b, 1e-6f);
  EXPECT_NEAR(c.a, a, 1e-6f);
}

TEST(Color, ConstructionFromBytesFloatsAndPacked) {
  // Of 256 + 51 the low byte 51 counts, and 51 / 255 is 0.2.
  ExpectColor(CColor(255, 128, 0, 256 + 51), 1.0f, 128 * 0.003921569f, 0, 0.2f);
  ExpectColor(CColor(1.5f, 0.25f, -1.0f, 0.5f), 1, 0.25f, 0, 0.5f);
  ExpectColor(CColor(0xFF800000u), 1.0f, 128 * 0.003921569f, 0, 0);
  EXPECT_NEAR(CColor(0xFF800000u).g, 0.50196f, 1e-5f);
  ExpectColor(CColor(0x00000080u), 0, 0, 0, 128 * 0.003921569f);
  ExpectColor(CColor(), 0, 0, 0, 0);
  CColor c;
  c.SetByteValues(-1, 0, 0, 0);  // only the low 8 bits count
  EXPECT_NEAR(c.r, 1.0f, 1e-6f);
  c.FromPacked(0x11223344u);
  std::uint8_t r, g, b, a;
  c.GetBytes(&r, &g, &b, &a);
  EXPECT_EQ(r, 0x11);
  EXPECT_EQ(g, 0x22);
  EXPECT_EQ(b, 0x33);
  EXPECT_EQ(a, 0x44);
}

TEST(Color, PackedAndBytesTruncate) {
  struct Case {
    float r, g, b, a;
    std::uint32_t packed;
  };
  // 0.999 * 255 = 254.7 gives 0xFE and 0.5 * 255 = 127.5 gives 0x7F. The last row sits on both
  // sides of a step: 0.0039 gives 0.99 and so 0, 0.0040 gives 1.02 and so 1.
  const Case cases[] = {
      {0.999f, 0.5f, 0, 1, 0xFE7F00FFu},
      {1, 1, 1, 1, 0xFFFFFFFFu},
      {0, 0, 0, 0, 0},
      {0.0039f, 0.0040f, 0.5019f, 0.502f, 0x00017F80u},
  };
  for (const auto& c : cases) {
    CColor color(c.r, c.g, c.b, c.a);
    EXPECT_EQ(color.ToPacked(), c.packed) << std::hex << c.packed;
  }
  // Every packed value comes back unchanged.
  for (std::uint32_t v : {0x00000000u, 0x01020304u, 0x7F80FEFFu, 0xFFFFFFFFu}) {
    EXPECT_EQ(CColor(v).ToPacked(), v) << std::hex << v;
  }
  CColor color(0.999f, 0.5f, 0.0f, 1.0f);
  std::uint8_t r, g, b;
  color.GetRgbBytes(&r, &g, &b);
  EXPECT_EQ(r, 254);
  EXPECT_EQ(g, 127);
  EXPECT_EQ(b, 0);
}

TEST(Color, AlphaScaleAndCopy) {
  CColor c(0.5f, 0.25f, 0.75f, 1.0f);
  c.SetAlpha(2.0f);
  EXPECT_EQ(c.a, 1.0f);
  c.SetAlpha(-0.5f);
  EXPECT_EQ(c.a, 0.0f);
  c.SetAlphaByte(51);
  EXPECT_FLOAT_EQ(c.a, 0.2f);
  c.Scale(2.0f);
  // Alpha is scaled too, from 0.2 to 0.4, and blue is clamped after 0.75 * 2 = 1.5.
  ExpectColor(c, 1.0f, 0.5f, 1.0f, 0.4f);
  c.Scale(-1.0f);
  ExpectColor(c, 0, 0, 0, 0);
  CColor d;
  EXPECT_EQ(&d.Copy(CColor(0.1f, 0.2f, 0.3f, 0.4f)), &d);
  float r, g, b, a;
  d.GetFloats(&r, &g, &b, &a);
  EXPECT_FLOAT_EQ(r, 0.1f);
  EXPECT_FLOAT_EQ(a, 0.4f);
  EXPECT_EQ(ClampUnit(1.0001f), 1.0f);
  EXPECT_EQ(ClampUnit(-0.0001f), 0.0f);
  EXPECT_EQ(ClampUnit(0.3f), 0.3f);
}

}  // namespace

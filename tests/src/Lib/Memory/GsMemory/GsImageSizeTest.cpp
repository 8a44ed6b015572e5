#include "Lib/Memory/GsMemoryMgr.h"

#include <gtest/gtest.h>

TEST(GsImageSize, SizesByPixelMode) {
  struct Case {
    int w, h, psm, full;
    std::uint32_t alignment, bytes;
  };
  const Case cases[] = {
      {256, 256, 0, 1, 256, 262144}, {64, 8, 0, 1, 256, 8192},  // a wide 32-bit image is at least 32 lines
      {256, 256, 20, 0, 256, 32768}, {256, 256, 20, 1, 256, 65536},
      {128, 128, 27, 1, 256, 16384},  // upper-byte mode: a quarter of the 32-bit size
      {100, 10, 2, 1, 16, 16384},     // 16-bit: width to 128, wide and short: 64 lines
      {10, 100, 2, 1, 16, 12800},     // not wide: height kept
      {64, 8, 19, 1, 256, 8192},      // 8-bit: 128-pixel pages counted twice, 64 lines
      {32, 8, 20, 0, 256, 8192},      // 4-bit: 128 lines, half
      {16, 16, 0, 1, 8192, 8192},     // rounded up to the alignment
      {256, 256, 5, 1, 256, 0},       // no size for other modes
      {256, 256, 44, 1, 256, 65536},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GsImageSize(c.w, c.h, c.psm, c.full, c.alignment), c.bytes)
        << c.w << "x" << c.h << " psm " << c.psm;
  }
}

TEST(GsImageSize, PagesWideAndLog2Ceil) {
  EXPECT_EQ(GsPagesWide(64, 0), 1);
  EXPECT_EQ(GsPagesWide(65, 0), 2);
  EXPECT_EQ(GsPagesWide(128, 19), 2);
  EXPECT_EQ(GsPagesWide(129, 20), 4);
  const int log2[][2] = {{-3, 0}, {0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {256, 8}, {257, 9}};
  for (const auto& c : log2) EXPECT_EQ(Log2Ceil(c[0]), c[1]) << c[0];
}

TEST(GsImageSize, PixelModeClasses) {
  const int table[][2] = {{0, 2},   {1, 4},    {2, 8},    {10, 16},  {19, 32},
                          {20, 64}, {27, 128}, {36, 256}, {44, 512}, {15, 0}};
  for (const auto& c : table) EXPECT_EQ(GsPsmClass(c[0]), c[1]) << c[0];
}

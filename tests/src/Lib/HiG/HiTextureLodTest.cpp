// Texture level of detail: the K a synthetic triangle gets, strips, tiny texel areas and the
// override.
#include "Lib/HiG/HiTextureLod.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

TEST(HiTextureLod, SyntheticTriangle) {
  HiPMicro_SetLodOverride(false, 0);
  // One strip triangle of world area 0.5 over half of a 64 x 64 texture (2,048 texels); at 60
  // degrees on 640 x 480 the squared focal length is 307,200: sqrt(0.5 * 307200 / 2048) = sqrt(75),
  // K = -log2(sqrt(75)) = -3.11, and K x 16 truncates to -49.
  const std::uint32_t start = 0x8000;
  float positions[16] = {0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 5, 5, 0, 0};
  std::memcpy(&positions[3], &start, 4);
  const float st[8] = {0, 0, 1, 0, 0, 1, 1, 1};
  std::uint64_t tex1 = 0x60ull;
  HiPLodGeometry g{nullptr, positions, st, 2, 3, 64, 64, &tex1};
  HiPMicro_UpdateTextureLodOf(&g, 1, 60, 640, 480);
  EXPECT_EQ(tex1 >> 32, static_cast<std::uint64_t>(-49 & 0xFFF));
  EXPECT_EQ(tex1 & 0xFFFFFFFFu, 0x60u) << "the other fields stay";

  // A fourth vertex that starts a new strip closes no triangle: the same K.
  std::memcpy(&positions[15], &start, 4);
  g.count = 4;
  tex1 = 0;
  HiPMicro_UpdateTextureLodOf(&g, 1, 60, 640, 480);
  EXPECT_EQ(tex1 >> 32, static_cast<std::uint64_t>(-49 & 0xFFF));

  // Texel areas of at most 1 leave K unchanged.
  g.texWidth = g.texHeight = 1;
  tex1 = 0x123ull << 32;
  HiPMicro_UpdateTextureLodOf(&g, 1, 60, 640, 480);
  EXPECT_EQ(tex1, 0x123ull << 32);

  // The override replaces the computed K.
  g.texWidth = g.texHeight = 64;
  HiPMicro_SetLodOverride(true, 2.5f);
  HiPMicro_UpdateTextureLodOf(&g, 1, 60, 640, 480);
  EXPECT_EQ(tex1 >> 32, 40u);
  HiPMicro_SetLodOverride(false, 0);
}

}  // namespace

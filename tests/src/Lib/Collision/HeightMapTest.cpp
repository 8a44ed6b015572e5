#include <gtest/gtest.h>

#include <vector>

#include "CollisionTestUtil.h"
#include "fixtures/CollisionFile.h"
#include "Lib/Collision/Map/HeightMap.h"

namespace {

// A 4 x 3 grid over x in 0..3, z in 0..2 with cell size 1: stored value v stands for v / 2 + 1.
struct SmallMap {
  std::vector<std::uint16_t> grid{0,  2,  4,  6,   //
                                  8,  10, 12, 14,  //
                                  16, 18, 20, 65535};
  CHeightMap map;
  SmallMap() {
    map.m_min = V(0, 1, 0);
    map.m_max = V(3, 9, 2);
    map.m_cellSize = 1;
    map.m_width = 4;
    map.m_depth = 3;
    map.m_base = 1;
    map.m_shift = 1;
    map.m_grid = grid.data();
    map.m_inImage = 1;  // not the map's to free
  }
  float At(float x, float z) {
    Vector4 p = V(x, 100, z);
    map.GetHeight(p);
    return p.y;
  }
};

TEST(HeightMapGet, InterpolatesInsideAndRefusesEdgesAndHoles) {
  SmallMap m;
  struct Case {
    const char* name;
    float x, z, height;
  } cases[] = {
      {"grid point, no interpolation", 1, 1, 10 / 2.0f + 1},
      {"along x", 0.5f, 1, 5.5f},
      {"inside a cell", 0.5f, 0.5f, 3.5f},
      {"last cell", 2.5f, 0.5f, (4 + 0.5f * (6 - 4) + 0.5f * ((12 + 0.5f * 2) - (4 + 0.5f * 2))) / 2 + 1},
      {"minimum x edge", 0, 0.5f, kNoHit},
      {"maximum z edge", 0.5f, 2, kNoHit},
      {"outside", -1, 1, kNoHit},
      {"cell next to a hole", 2.5f, 1.5f, kNoHit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FLOAT_EQ(m.At(c.x, c.z), c.height);
  }
}

TEST(HeightMapSet, StoresAtTheFirstCornerWithinTheTolerance) {
  SmallMap m;
  const Vector4 tol = V(0.3f, 0, 0.3f);
  m.map.SetHeight(V(0, 0, 0.2f), tol, 2.0f);  // on the minimum x edge: accepted, corner (0, 0)
  EXPECT_EQ(m.grid[0], 2);
  m.map.SetHeight(V(0.8f, 0, 1.1f), tol, 3.0f);  // corner (1, 1), the second one within reach
  EXPECT_EQ(m.grid[5], 4);
  m.map.SetHeight(V(0.5f, 0, 0.5f), tol, 5.0f);  // no corner within the tolerance
  EXPECT_EQ(m.grid[0], 2);
  m.map.SetHeight(V(4, 0, 0), tol, 5.0f);  // outside
  EXPECT_EQ(m.grid[2], 4);
}

TEST(HeightMapEncode, ClampsInsteadOfWrapping) {
  SmallMap m;
  EXPECT_EQ(m.map.Encode(1.0f), 0);
  EXPECT_EQ(m.map.Encode(2.0f), 2);
  EXPECT_EQ(m.map.Encode(1.0f + 40000), CHeightMap::kHighestValue);  // 80000 would wrap
  EXPECT_EQ(m.map.Encode(0.0f), 0);                                  // below the base
}

// A component with one flat square part at height y over x, z in 0..10, attribute value 9.
std::vector<std::uint8_t> FlatImage(float y) {
  fixtures::ColFile file;
  fixtures::ColPart part;
  part.name = "flat";
  part.vertices = {{0, y, 0}, {0, y, 10}, {10, y, 0}, {10, y, 10}};
  part.indices = {0, 1, 2, 2, 1, 3};
  part.triAttrs = {0, 0};
  file.parts.push_back(part);
  fixtures::ColAttr attr;
  attr.value = 9;
  file.attrs.push_back(attr);
  return fixtures::BuildCollisionFile(file);
}

TEST(HeightMapBuild, SizesTheGridAndSamplesTheComponent) {
  AlignedImage image(FlatImage(5));
  CCollisionComponent flat;
  ASSERT_TRUE(flat.Parse(image.Data(), image.Size()));

  CHeightMap map;
  map.Build(flat, 1.0f, 1.0f, V(2, -10, 3), V(3, 60, 1), nullptr, 0, true, false);
  EXPECT_EQ(map.m_width, 5);
  EXPECT_EQ(map.m_depth, 3);
  EXPECT_EQ(map.m_shift, 10u);  // n = trunc(65535 / 60) = 1092
  EXPECT_EQ(map.m_base, -10.0f);
  EXPECT_EQ(map.m_grid[0], (5 + 10) * 1024);
  EXPECT_FLOAT_EQ(flat.GetHeightAt(0, 0), kNoHit);  // the part has no map of its own
  Vector4 p = V(3.5f, 0, 3.5f);
  map.GetHeight(p);
  EXPECT_FLOAT_EQ(p.y, 5.0f);

  // An excluded attribute is no ground; with write always the point takes the base height.
  const std::uint32_t excluded[] = {9};
  map.Build(flat, 1.0f, 1.0f, V(2, -10, 3), V(3, 60, 1), excluded, 1, true, false);
  EXPECT_EQ(map.m_grid[0], 0);
  // Not fresh: the grid is kept and only accepted points are written.
  map.Build(flat, 1.0f, 1.0f, V(2, -10, 3), V(3, 60, 1), excluded, 1, false, false);
  EXPECT_EQ(map.m_grid[0], 0);
  map.Build(flat, 1.0f, 1.0f, V(2, -10, 3), V(3, 60, 1), nullptr, 0, false, false);
  EXPECT_EQ(map.m_grid[0], (5 + 10) * 1024);
}

TEST(HeightMapBuild, BlockedPointsStandAboveTheBoxClamped) {
  AlignedImage image(FlatImage(0.5f));
  CCollisionComponent flat;
  ASSERT_TRUE(flat.Parse(image.Data(), image.Size()));
  CHeightMap map;
  // Heights 0..1: shift 15; a blocked point records maximum.y + 10 = 11, far past the stored range.
  map.Build(flat, 1.0f, 1.0f, V(1, 0, 1), V(2, 1, 2), nullptr, 0, true, true);
  EXPECT_EQ(map.m_shift, 15u);
  EXPECT_EQ(map.m_grid[0], CHeightMap::kHighestValue);
  // Outside the part no segment hits: with write always the point is the base height.
  map.Build(flat, 1.0f, 1.0f, V(20, 0, 20), V(2, 1, 2), nullptr, 0, true, true);
  EXPECT_EQ(map.m_grid[0], 0);
}

}  // namespace

// The pieces of the shadows: the light frame, caster grouping (rectangles and boxes), fit factors,
// coverage conversion, receiver drop, split and strips, batches, and the triangle list of a model.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "DebugCapture.h"
#include "Lib/HiG/ShadowCoverage.h"
#include "Lib/HiG/ShadowGroups.h"
#include "Lib/HiG/ShadowLight.h"
#include "Lib/HiG/ShadowMesh.h"
#include "Lib/HiG/ShadowReceivers.h"

namespace {

TEST(ShadowLight, FrameLooksAlongTheDirectionTenUnitsBack) {
  // These are unit vectors, so row 2 of the frame can be compared with them directly. Row 3 is the
  // position: {0.6, -0.8, 0} must put the light at (-6, 8, 0).
  const Vector4 dirs[] = {{0, -1, 0, 0}, {0.6f, -0.8f, 0, 0}, {0, 0, 1, 0}, {-0.48f, -0.6f, -0.64f, 0}};
  for (const Vector4& d : dirs) {
    const Matrix4 f = Shadow_LightFrame(d);
    EXPECT_NEAR(f.m[2][0], d.x, 1e-5f);
    EXPECT_NEAR(f.m[2][1], d.y, 1e-5f);
    EXPECT_NEAR(f.m[2][2], d.z, 1e-5f);
    EXPECT_NEAR(f.m[3][0], -10 * d.x, 1e-5f);
    EXPECT_NEAR(f.m[3][1], -10 * d.y, 1e-5f);
    EXPECT_NEAR(f.m[3][2], -10 * d.z, 1e-5f);
  }
  // With no direction to follow, the frame still has to be usable: the expected z of -10 is the
  // one that direction (0, 0, 1) gives.
  const Matrix4 zero = Shadow_LightFrame(Vector4{0, 0, 0, 0});
  EXPECT_EQ(zero.m[3][2], -10.0f);
}

// The arguments are y, then x. For (1, -1) and (-1, -1) the quotient y/x alone cannot tell the
// quadrant, so the signs have to move the result to 135 and -135 degrees. Both zero must give 0
// and not a NaN.
TEST(ShadowLight, Atan2Quadrants) {
  EXPECT_FLOAT_EQ(Shadow_Atan2(1, 0), 3.14159265f / 2);
  EXPECT_FLOAT_EQ(Shadow_Atan2(-1, 0), -3.14159265f / 2);
  EXPECT_FLOAT_EQ(Shadow_Atan2(0, 0), 0.0f);
  EXPECT_NEAR(Shadow_Atan2(1, -1), 3 * 3.14159265f / 4, 1e-6f);
  EXPECT_NEAR(Shadow_Atan2(-1, -1), -3 * 3.14159265f / 4, 1e-6f);
}

struct GroupCase {
  const char* what;
  ShadowRect a, b;
  bool shared;
};

TEST(ShadowGroups, RectanglesShareWithinTheRatios) {
  // Apart from the touching pair, each case uses two equal squares, so the ratio of the combined
  // diagonal to one square's diagonal is the ratio of the sides: 12/10 = 1.2, 18/10 = 1.8, 160/150
  // = 1.07, 180/150 = 1.2 and 18/15 = 1.2. The last two have the same ratio but different answers,
  // because large rectangles get the tighter limit.
  const GroupCase cases[] = {
      {"overlap, combined diagonal below 1.3", {0, 0, 10, 10}, {2, 2, 12, 12}, true},
      {"overlap, ratio 1.3 or more", {0, 0, 10, 10}, {8, 8, 18, 18}, false},
      {"only touching", {0, 0, 10, 10}, {10, 0, 20, 10}, false},
      {"large: ratio below 1.1", {0, 0, 150, 150}, {10, 10, 160, 160}, true},
      {"large: ratio between 1.1 and 1.3", {0, 0, 150, 150}, {30, 30, 180, 180}, false},
      {"small: same ratio shares", {0, 0, 15, 15}, {3, 3, 18, 18}, true},
  };
  for (const GroupCase& c : cases) {
    // Grouping changes the rectangles in place, widening the root's to cover its members, so it
    // works on copies and the case keeps the original edges for the x1 check.
    ShadowRect r[2] = {c.a, c.b};
    std::int32_t root[2], link[2];
    Shadow_GroupRects(r, 2, root, link);
    EXPECT_EQ(root[1] == 0, c.shared) << c.what;
    if (c.shared) {
      EXPECT_EQ(link[0], 1) << c.what;
      EXPECT_EQ(r[0].x1, std::max(c.a.x1, c.b.x1)) << c.what;
    }
  }
}

// Rectangle 2 with 1 spans 11 x 11, a ratio of 1.1, and rectangle 3 with 0 spans 11 x 10, about
// 1.05, so two groups form. A root value of -1 marks a group's first rectangle, and link leads
// from it to the next member.
TEST(ShadowGroups, SmallestRatioWinsAndJoinsRightBehindTheRoot) {
  ShadowRect r[4] = {{0, 0, 10, 10}, {20, 0, 30, 10}, {21, 1, 31, 11}, {1, 0, 11, 10}};
  std::int32_t root[4], link[4];
  Shadow_GroupRects(r, 4, root, link);
  EXPECT_EQ(root[0], -1);
  EXPECT_EQ(root[1], -1);
  EXPECT_EQ(root[2], 1);
  EXPECT_EQ(root[3], 0);
  EXPECT_EQ(link[0], 3);
  EXPECT_EQ(link[1], 2);
}

TEST(ShadowGroups, TouchingBoxesGroupAndAThirdJoinsThroughTheSecond) {
  Vector4 lo[4], hi[4];
  std::int32_t order[4], next[4], tail[4];
  ShadowEntries e{lo, hi, order, next, tail};
  Shadow_AddEntryBox(e, 0, {0, 0, 0, 1}, {1, 1, 1, 1});
  Shadow_AddEntryBox(e, 1, {1, 0, 0, 1}, {2, 1, 1, 1});  // touches at x = 1
  // This box misses box 0's own x range of 0 to 1. It still joins root 0 because box 1 has already
  // carried that group to x = 2.
  Shadow_AddEntryBox(e, 2, {1.5f, 0, 0, 1}, {3, 1, 1, 1});
  Shadow_AddEntryBox(e, 3, {5, 5, 5, 1}, {6, 6, 6, 1});
  EXPECT_EQ(order[0], -1);
  EXPECT_EQ(order[1], 0);
  EXPECT_EQ(order[2], 0);
  EXPECT_EQ(order[3], -1);
  std::vector<int> chain;
  for (int i = 0; i != -1; i = next[i]) chain.push_back(i);
  // A new member goes in directly behind the root, so 2 comes before 1 and the tail stays 1.
  EXPECT_EQ(chain, (std::vector<int>{0, 2, 1}));
  EXPECT_EQ(tail[0], 1);
  EXPECT_EQ(hi[0].x, 3.0f);
}

TEST(ShadowGroups, ANewBoxBridgingTwoRootsMergesTheirChains) {
  Vector4 lo[3], hi[3];
  std::int32_t order[3], next[3], tail[3];
  ShadowEntries e{lo, hi, order, next, tail};
  Shadow_AddEntryBox(e, 0, {0, 0, 0, 1}, {1, 1, 1, 1});
  Shadow_AddEntryBox(e, 1, {4, 0, 0, 1}, {5, 1, 1, 1});
  // Spanning x 0.5 to 4.5, this box overlaps both roots. It joins root 0 first, giving 0, 2; the
  // chain of root 1 is then appended, so box 1 becomes a member, the tail is 1 and the root's box
  // reaches x = 5.
  Shadow_AddEntryBox(e, 2, {0.5f, 0, 0, 1}, {4.5f, 1, 1, 1});
  EXPECT_EQ(order[2], 0);
  EXPECT_EQ(order[1], 0);
  std::vector<int> chain;
  for (int i = 0; i != -1; i = next[i]) chain.push_back(i);
  EXPECT_EQ(chain, (std::vector<int>{0, 2, 1}));
  EXPECT_EQ(tail[0], 1);
  EXPECT_EQ(hi[0].x, 5.0f);
}

// Builds a 128 x 128 target that is zero except for one rectangle, whose bounds are inclusive at
// both ends.
std::vector<std::uint32_t> Target(int x0, int x1, int y0, int y1) {
  std::vector<std::uint32_t> t(128 * 128, 0);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) t[y * 128 + x] = 0xFF000000;
  return t;
}

// A factor is 62 divided by the largest distance of a drawn texel from the centre, 64. Columns 44
// to 84 lie up to 20 away and give 3.1; rows 2 to 124 lie up to 62 away and give exactly 1.0. The
// result is -1 when at least one factor was refined and 0 when both stay at 1.0.
TEST(ShadowCoverage, FitFactors) {
  struct Case {
    const char* what;
    int x0, x1, y0, y1;
    float fx, fy;
    int result;
  } cases[] = {
      {"small shadow: both axes refined", 44, 84, 54, 74, 62.0f / 20, 62.0f / 10, -1},
      {"within 4 texels of the centre keeps 1.0", 61, 67, 44, 84, 1.0f, 62.0f / 20, -1},
      {"reaching both borders keeps 1.0", 0, 127, 2, 124, 1.0f, 1.0f, 0},
      {"nothing drawn keeps 1.0", -1, -1, -1, -1, 1.0f, 1.0f, 0},
  };
  for (const Case& c : cases) {
    // A negative x0 stands for an empty target. Target cannot build it, since bounds of -1 would
    // make it write at index -129.
    const auto t = c.x0 < 0 ? std::vector<std::uint32_t>(128 * 128, 0) : Target(c.x0, c.x1, c.y0, c.y1);
    float fx = 1.0f, fy = 1.0f;
    EXPECT_EQ(Shadow_FitTexture(t.data(), 128, &fx, &fy), c.result) << c.what;
    EXPECT_FLOAT_EQ(fx, c.fx) << c.what;
    EXPECT_FLOAT_EQ(fy, c.fy) << c.what;
  }
}

// Two texels share a byte, the even column in the low four bits. Texels 10 and 11 of row 10 are
// both in byte 645.
int Level(const std::vector<std::uint8_t>& image, int x, int y) {
  const std::uint8_t b = image[(y * 128 + x) / 2];
  return x % 2 == 0 ? (b & 0xF) : (b >> 4);
}

// A set texel counts 2 and each set neighbour above, below, left or right adds 1, so the count
// runs from 0 to 6. The stored level is half of that rounded up: 1 and 2 give 1, 3 gives 2, 6
// gives 3.
TEST(ShadowCoverage, ConversionCountsTheTexelAndItsNeighbours) {
  std::vector<std::uint32_t> t(128 * 128, 0);
  t[10 * 128 + 10] = 1;  // alone: count 2
  for (auto [x, y] : {std::pair{40, 40}, {39, 40}, {41, 40}, {40, 39}, {40, 41}})
    t[y * 128 + x] = 1;  // count 6
  // The fill reads as level 14, which no count can produce, so the 0 expected at (12, 10) proves
  // that empty texels are written too.
  std::vector<std::uint8_t> image(128 * 64, 0xEE);
  Shadow_ConvertCoverage(t.data(), 128, image.data());
  EXPECT_EQ(Level(image, 10, 10), 1);
  EXPECT_EQ(Level(image, 11, 10), 1);  // unset, one set neighbour: count 1
  EXPECT_EQ(Level(image, 12, 10), 0);
  EXPECT_EQ(Level(image, 40, 40), 3);
  EXPECT_EQ(Level(image, 39, 40), 2);  // set, one neighbour: count 3
  EXPECT_EQ(Level(image, 39, 39), 1);  // unset, two set neighbours: count 2
}

TEST(ShadowCoverage, PaletteHoldsFourLevels) {
  // The non-zero fill shows that the entries after the first 16 are cleared, not just left alone.
  std::vector<std::uint8_t> p(1024, 0x55);
  Shadow_MakePalette(p.data());
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(p[4 * i], 32 * (i % 4));
    EXPECT_EQ(p[4 * i + 1], 0);
    EXPECT_EQ(p[4 * i + 3], 32 * (i % 4));
  }
  EXPECT_EQ(p[64], 0);
  EXPECT_EQ(p[1023], 0);
  // 128 is 2 to the 7th. For 100, which is no power of two, the expected 8 is not the 7 that a
  // rounded-up logarithm would give.
  EXPECT_EQ(Shadow_SizeField(128), 7);
  EXPECT_EQ(Shadow_SizeField(100), 8);
}

// Feeds a triangle of texture coordinates (with depth) as a fresh source strip.
void Feed(CShadowReceiverGather& g, const float (*uv)[2], int n, float depth = 0.0f) {
  // The first two vertices only open the strip and the third completes a triangle, so consecutive
  // calls never join up into one strip.
  for (int i = 0; i < n; ++i)
    g.AddVertex(Vector4{uv[i][0], uv[i][1], 0, 1}, uv[i][0], uv[i][1], 128.0f, depth, i < 2);
}

// The w of a stored position carries a bit pattern, not a number, so its bytes are copied out.
// 0x8000 marks the two opening vertices of a strip.
std::uint32_t Flag(const Vector4& p) {
  std::uint32_t w;
  std::memcpy(&w, &p.w, 4);
  return w;
}

// A triangle is dropped only when its vertices all lie beyond the same side. The spanning case has
// no vertex inside the texture and is still kept, since the triangle may cover it. A dropped
// triangle must take its two opening vertices along, hence 0 and not 2.
TEST(ShadowReceivers, DropRules) {
  struct Case {
    const char* what;
    float uv[3][2];
    float depth;
    int kept;
  } cases[] = {
      {"inside", {{0.2f, 0.2f}, {0.8f, 0.2f}, {0.5f, 0.8f}}, 0.0f, 3},
      {"all left of the texture", {{-0.5f, 0.2f}, {-0.1f, 0.2f}, {-0.3f, 0.8f}}, 0.0f, 0},
      {"all below", {{0.2f, 1.2f}, {0.8f, 1.5f}, {0.5f, 1.1f}}, 0.0f, 0},
      {"spanning the texture", {{-0.5f, 0.5f}, {1.5f, 0.5f}, {0.5f, -0.5f}}, 0.0f, 3},
      {"newest vertex beyond 200 along the light", {{0.2f, 0.2f}, {0.8f, 0.2f}, {0.5f, 0.8f}}, 201.0f, 0},
      {"newest vertex before -5", {{0.2f, 0.2f}, {0.8f, 0.2f}, {0.5f, 0.8f}}, -6.0f, 0},
  };
  for (const Case& c : cases) {
    CShadowReceiverGather g;
    Feed(g, c.uv, 3, c.depth);
    EXPECT_EQ(g.Count(), c.kept) << c.what;
  }
}

TEST(ShadowReceivers, WideTriangleIsSplitAndOutsidePiecesDropped) {
  CShadowReceiverGather g;
  const float uv[3][2] = {{-10, 0.2f}, {10, 0.2f}, {0, 0.8f}};
  Feed(g, uv, 3);
  ASSERT_GT(g.Count(), 0);
  EXPECT_EQ(g.Count() % 3, 0);
  for (int i = 0; i < g.Count(); i += 3) {
    float lo = 1e9f, hi = -1e9f;
    for (int k = 0; k < 3; ++k) {
      lo = std::min(lo, g.TexCoords()[i + k].x);
      hi = std::max(hi, g.TexCoords()[i + k].x);
      EXPECT_EQ(g.TexCoords()[i + k].z, 1.0f);
    }
    EXPECT_LE(lo, 1.0f);  // no piece wholly right of the texture
    EXPECT_GE(hi, 0.0f);  // nor wholly left
    // Each piece is stored as a strip of its own, two flagged vertices and one that draws.
    EXPECT_EQ(Flag(g.Positions()[i]), 0x8000u);
    EXPECT_EQ(Flag(g.Positions()[i + 1]), 0x8000u);
    EXPECT_EQ(Flag(g.Positions()[i + 2]), 0u);
  }
  EXPECT_LT(g.Count(), 3 * 64);
}

TEST(ShadowReceivers, HundredVertexStripGives75AndARestart) {
  CShadowReceiverGather g;
  for (int i = 0; i < 100; ++i) {
    // The zigzag advances once per pair, so u runs from 0.1 to 0.492 and v stays between 0.4 and
    // 0.6. Everything is inside the texture, and the count below depends on the strip cut alone.
    const float u = 0.1f + 0.008f * (i / 2), v = (i % 2) ? 0.6f : 0.4f;
    g.AddVertex(Vector4{u, v, 0, 1}, u, v, 128.0f, 0.0f, i < 2);
  }
  // After 75 vertices the strip starts again by repeating its last two, so that no triangle is
  // lost at the cut: 25 remaining plus 2 repeated make 27.
  ASSERT_EQ(g.Count(), 75 + 27);
  EXPECT_EQ(Flag(g.Positions()[0]), 0x8000u);
  EXPECT_EQ(Flag(g.Positions()[1]), 0x8000u);
  for (int i = 2; i < 75; ++i) EXPECT_EQ(Flag(g.Positions()[i]), 0u) << i;
  EXPECT_EQ(Flag(g.Positions()[75]), 0x8000u);
  EXPECT_EQ(Flag(g.Positions()[76]), 0x8000u);
  const auto batches = Shadow_CutBatches(g.Positions(), g.Count());
  ASSERT_EQ(batches.size(), 2u);
  EXPECT_EQ(batches[0], (std::pair<int, int>{0, 75}));
  EXPECT_EQ(batches[1], (std::pair<int, int>{75, 27}));
  EXPECT_EQ(Shadow_CountPacketRows(g.Positions(), g.Count()), 13);
}

TEST(ShadowReceivers, NeverStoresPastFiveThousandVertices) {
  CShadowReceiverGather g;
  for (int i = 0; i < 3000; ++i) {
    const float uv[3][2] = {{0.2f, 0.2f}, {0.8f, 0.2f}, {0.5f, 0.8f}};
    Feed(g, uv, 3);
  }
  // 1666 whole triangles take 4998 places. The two left over cannot hold another, and its opening
  // vertices must not be stored there.
  EXPECT_EQ(g.Count(), 4998);
  // Wide triangles split into pieces stop adding at the limit too.
  const float wide[3][2] = {{-10, 0.2f}, {10, 0.2f}, {0, 0.8f}};
  for (int i = 0; i < 10; ++i) Feed(g, wide, 3);
  EXPECT_LE(g.Count(), kShadowReceiverVertices);
}

TEST(ShadowReceivers, StripsAreBatchedWholeUpTo75Vertices) {
  std::vector<Vector4> p;
  auto strip = [&](int n) {
    for (int i = 0; i < n; ++i) {
      Vector4 v{0, 0, 0, 0};
      const std::uint32_t f = i < 2 ? 0x8000u : 0u;
      std::memcpy(&v.w, &f, 4);
      p.push_back(v);
    }
  };
  strip(40);
  strip(30);
  strip(10);
  strip(3);
  // 40 + 30 = 70 fits in a batch, but the strip of 10 would make it 80, so a new batch begins
  // there and holds 10 + 3 = 13. Each pair is the first vertex and the vertex count.
  const auto batches = Shadow_CutBatches(p.data(), static_cast<int>(p.size()));
  ASSERT_EQ(batches.size(), 2u);
  EXPECT_EQ(batches[0], (std::pair<int, int>{0, 70}));
  EXPECT_EQ(batches[1], (std::pair<int, int>{70, 13}));
}

// The mesh writes into arrays it is handed as bare pointers, so the fixture allocates them at full
// capacity and the tests read the triangles back from them.
class ShadowMeshTest : public ::testing::Test {
 protected:
  std::vector<Vector4> vertices = std::vector<Vector4>(kShadowMeshVertices);
  std::vector<ObbTriangle> triangles = std::vector<ObbTriangle>(kShadowMeshTriangles);
};

TEST_F(ShadowMeshTest, StripTrianglesFaceOneWayAndCornersAreWelded) {
  CShadowMesh m(vertices.data(), triangles.data());
  m.BeginShape();
  const Vector4 p[5] = {{0, 0, 0, 128}, {0, 1, 0, 128}, {1, 0, 0, 128}, {1, 1, 0, 128}, {0, 0, 0, 128}};
  for (int i = 0; i < 5; ++i) m.AddVertex(p[i], i < 2);
  // Five strip vertices make three triangles. The middle one is stored reversed, as 3, 2, 1,
  // because winding alternates along a strip; the last uses index 0, since its final corner was
  // welded to the first vertex.
  ASSERT_EQ(m.TriangleCount(), 3);
  EXPECT_EQ(m.VertexCount(), 4);  // the fifth equals the first
  EXPECT_EQ(triangles[0].reserved, 1);
  EXPECT_EQ((std::vector<int>{triangles[0].v[0], triangles[0].v[1], triangles[0].v[2]}),
            (std::vector<int>{0, 1, 2}));
  EXPECT_EQ((std::vector<int>{triangles[1].v[0], triangles[1].v[1], triangles[1].v[2]}),
            (std::vector<int>{3, 2, 1}));
  EXPECT_EQ((std::vector<int>{triangles[2].v[0], triangles[2].v[1], triangles[2].v[2]}),
            (std::vector<int>{2, 3, 0}));
  // A new shape welds nothing to the earlier one.
  m.BeginShape();
  for (int i = 0; i < 3; ++i) m.AddVertex(p[i], i < 2);
  // The three points repeat earlier ones but are stored anew, 4 + 3 = 7.
  EXPECT_EQ(m.VertexCount(), 7);
}

TEST_F(ShadowMeshTest, Exactly25000TrianglesPrintOnceAndKeepAll) {
  CShadowMesh m(vertices.data(), triangles.data());
  m.BeginShape();
  const std::string out = CaptureDebug([&] {
    // Strips of 5 vertices over a few distinct points: 3 triangles each.
    int triangles = 0;
    // The row repeats after 7 strips, so at most 35 distinct points exist and the triangle limit
    // is reached long before the vertex limit. The bound of 25002 only ends the loop if AddVertex
    // never returns false.
    for (int s = 0; triangles < 25002; ++s) {
      bool go = true;
      for (int i = 0; i < 5 && go; ++i) {
        go = m.AddVertex(Vector4{float(i), float(s % 7), 0, 128}, i < 2);
        if (i >= 2) ++triangles;
      }
      if (!go) break;
    }
  });
  EXPECT_EQ(m.TriangleCount(), 25000);
  EXPECT_FALSE(m.AddVertex(Vector4{9, 9, 9, 128}, false));
  EXPECT_EQ(m.TriangleCount(), 25000);
  std::size_t n = 0;
  // The first search needs the exact number; later ones match the shorter prefix, so a repeat with
  // a different number would be counted too.
  for (std::size_t at = out.find("!!!polygon over<25000>"); at != std::string::npos;
       at = out.find("!!!polygon over", at + 1))
    ++n;
  EXPECT_EQ(n, 1u);
}

TEST_F(ShadowMeshTest, DistinctVerticesStopAtTheLimitWithoutWritingPast) {
  CShadowMesh m(vertices.data(), triangles.data());
  m.BeginShape();
  // No two points are equal, so welding cannot hold the vertex count down.
  for (int i = 0; i < 20000; ++i) m.AddVertex(Vector4{float(i), 0, 0, 128}, i < 2);
  EXPECT_LE(m.VertexCount(), kShadowMeshVertices);
  EXPECT_GE(m.VertexCount(), kShadowMeshVertexLimit);
  const int triangles = m.TriangleCount();
  // An x of -1 matches no stored vertex, so this one would need a new place and cannot be welded.
  m.AddVertex(Vector4{-1, 0, 0, 128}, false);
  EXPECT_EQ(m.TriangleCount(), triangles);  // further triangles are skipped
}

}  // namespace

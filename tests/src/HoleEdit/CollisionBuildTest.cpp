// The collision of an edited hole: its parts, triangles, trees, height map and attributes as the
// engine's collision reader takes them, and its ground against the builder's.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "EditedHole.h"
#include "HoleEdit/collision/HoleEditCollision.h"
#include "HoleEdit/geom/EditGroundHeight.h"
#include "HoleEdit/geom/HoleEditMakeGeom.h"
#include "HoleEdit/geom/TileTables.h"
#include "Lib/Collision/CollisionComponent.h"
#include "Lib/Memory/MainHeap.h"

namespace {

using fixtures::EditHole;

// Owns the block of a built ModelImage and gives it back through MemFree. The destructor frees
// without counting owners, so one block must have one OwnedImage; BuiltCollision holds each
// through a unique_ptr and never copies it.
struct OwnedImage {
  ModelImage image;
  explicit OwnedImage(ModelImage built) : image(built) {}
  ~OwnedImage() {
    if (image.m_pData) MemFree(image.m_pData);
  }
};

// The images and the collision of a hole built for play, and the collision read by the engine.
struct BuiltCollision {
  // Declared first, so the hole exists before the images and the collision are built from it in
  // the constructor body.
  EditedHole hole;
  std::unique_ptr<OwnedImage> terrain, water;
  HoleEditCollision builder;
  std::uint8_t* image = nullptr;
  std::uint32_t size = 0;
  CCollisionComponent component;
  bool parsed = false;

  // Runs the whole chain in order: analyse the regions, build terrain and water, turn both into
  // one collision image, then let the engine's component parse it. Nothing is asserted here; a
  // test must check parsed (or image) before it reads the component.
  explicit BuiltCollision(const EditHole& bytes) : hole(bytes) {
    hole->AnalyseRegions();
    HoleEditMakeGeom geom;
    terrain = std::make_unique<OwnedImage>(geom.Build(*hole, true, 0, nullptr));
    water = std::make_unique<OwnedImage>(geom.BuildWater(*hole, true));
    image = builder.Build(terrain->image.m_pData, terrain->image.m_uSize, water->image.m_pData,
                          water->image.m_uSize, *hole);
    // Without an image, size stays 0 and parsed stays false, so a test's ASSERT on either one
    // stops it.
    if (image == nullptr) return;
    // The image carries its own byte count in the four bytes at offset 8. It is copied out with
    // memcpy because the buffer is plain bytes, not an array of 32-bit values.
    std::memcpy(&size, image + 8, 4);
    parsed = component.Parse(image, size);
  }
  ~BuiltCollision() {
    // Must come before the delete: the component was parsed from this buffer, and as a member it
    // is destroyed only after this body has ended.
    component.Update();
    // The collision image is released with delete[], unlike the model images, which go back
    // through MemFree. A null image is fine here.
    delete[] image;
  }
  // A copy would share the image pointer and delete it a second time.
  BuiltCollision(const BuiltCollision&) = delete;
  BuiltCollision& operator=(const BuiltCollision&) = delete;

  const CCollisionPart* Part(const char* name) const {
    for (int p = 0; p < component.m_partCount; ++p)
      if (std::strcmp(component.m_parts[p].m_name, name) == 0) return &component.m_parts[p];
    return nullptr;
  }
  // The first triangle a ray straight down meets, or none.
  bool RayDown(float x, float z, CCollisionResult& result) {
    // Puts the result into its starting state before each ray, so nothing from an earlier query is
    // mistaken for a hit. The segment runs from y 100 to y -100, so ground outside that span would
    // not be met.
    CollisionResult_Prepare(result);
    return component.TestRay(CSegment{{x, 100.0f, z, 1.0f}, {x, -100.0f, z, 1.0f}}, result);
  }
};

struct HoleCollision : testing::Test {
  // Runs once before the tests of this suite and sets up the main heap only if no earlier suite in
  // the same program has done so.
  static void SetUpTestSuite() {
    if (!GetMainHeap()) InitMemory();
  }
};

// The pin stands on cell (30, 24), inside the green painted over columns 26 to 36 and rows 20 to
// 30; this is what makes the "cupcap00" part appear. The bunker lies well apart from it.
EditHole GreenWithPin() {
  return EditHole()
      .Paint(26, 20, 36, 30, EditHole::kGreen)
      .Paint(40, 60, 44, 64, EditHole::kBanker)
      .Pin(CellCentre(30, 24).x, 10.0f, CellCentre(30, 24).z);
}

// The parts are compared by index, so their order counts as well as their names: course first,
// then the cup, then the water. Only the course may carry a height map.
TEST_F(HoleCollision, TheReaderTakesThePartsOfAHoleWithAndWithoutPondOrCup) {
  struct Case {
    const char* what;
    EditHole hole;
    std::vector<std::string> parts;
  } const cases[] = {
      {"plain", EditHole(), {"course"}},
      {"pin on a green", GreenWithPin(), {"course", "cupcap00"}},
      {"pond", GreenWithPin().Paint(30, 60, 36, 66, EditHole::kBarepond), {"course", "cupcap00", "water"}},
  };
  for (const Case& c : cases) {
    BuiltCollision built(c.hole);
    ASSERT_NE(built.image, nullptr) << c.what;
    ASSERT_TRUE(built.parsed) << c.what;
    EXPECT_EQ(built.size % 16, 0u);
    ASSERT_EQ(built.component.m_partCount, static_cast<int>(c.parts.size())) << c.what;
    for (std::size_t p = 0; p < c.parts.size(); ++p)
      EXPECT_STREQ(built.component.m_parts[p].m_name, c.parts[p].c_str()) << c.what;
    EXPECT_EQ(built.component.m_attrCount, MATERIAL_COUNT);
    EXPECT_EQ(built.component.m_parts[0].m_hasHeightMap, 1);
    for (int p = 1; p < built.component.m_partCount; ++p)
      EXPECT_EQ(built.component.m_parts[p].m_hasHeightMap, 0);
  }
}

// Compares the complete images, padding included, so a byte left unset by the builder can show up
// as a difference.
TEST_F(HoleCollision, AHoleBuiltTwiceGivesTheSameBytes) {
  BuiltCollision a(GreenWithPin()), b(GreenWithPin());
  ASSERT_TRUE(a.parsed && b.parsed);
  ASSERT_EQ(a.size, b.size);
  EXPECT_EQ(std::memcmp(a.image, b.image, a.size), 0);
}

TEST_F(HoleCollision, NoTriangleIsDegenerateAndEveryOneIsListedInItsBlock) {
  BuiltCollision built(
      GreenWithPin().Paint(30, 60, 36, 66, EditHole::kBarepond).Heights(10, 100, 20, 110, 700));
  ASSERT_TRUE(built.parsed);
  for (const HoleEditCollision::Part& part : built.builder.Parts()) {
    // One flag per triangle, set when some quadrant of some cell names it. A triangle may be
    // listed in several quadrants, so the flag records presence and not a count.
    std::vector<int> listed(part.m_Triangles.size(), 0);
    for (const HoleEditCollision::Cell& cell : part.m_Cells)
      for (const auto& quadrant : cell.m_Quadrant)
        for (const std::uint16_t t : quadrant) listed[t] = 1;
    for (std::size_t t = 0; t < part.m_Triangles.size(); ++t) {
      const auto& tri = part.m_Triangles[t];
      const Vector4& a = part.m_Vertices[tri.m_uVertex[0]].m_vPos;
      const Vector4& b = part.m_Vertices[tri.m_uVertex[1]].m_vPos;
      const Vector4& c = part.m_Vertices[tri.m_uVertex[2]].m_vPos;
      // Cross product of the edges a-b and a-c. Its squared length is zero when two corners
      // coincide or all three lie on one line, which is the degenerate case.
      const float nx = (b.y - a.y) * (c.z - a.z) - (b.z - a.z) * (c.y - a.y);
      const float ny = (b.z - a.z) * (c.x - a.x) - (b.x - a.x) * (c.z - a.z);
      const float nz = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
      EXPECT_GT(nx * nx + ny * ny + nz * nz, 0.0f) << part.m_Name << " triangle " << t;
      EXPECT_EQ(listed[t], 1) << part.m_Name << " triangle " << t;
    }
  }
}

// Cells of known kinds: the triangle straight under their centre has their material's attribute and
// an upward normal, at the builder's height.
TEST_F(HoleCollision, ARayDownMeetsTheBuiltGroundWithItsSurface) {
  BuiltCollision built(EditHole()
                           .Paint(20, 40, 30, 50, EditHole::kFairway)
                           .Paint(36, 40, 44, 50, EditHole::kBanker)
                           .Paint(20, 90, 30, 100, EditHole::kGreen)
                           .Paint(36, 90, 44, 100, EditHole::kCartway)
                           .Heights(20, 120, 26, 130, 700));
  ASSERT_TRUE(built.parsed);
  struct Case {
    int c, r;
    std::uint32_t attribute;
  } const cases[] = {{25, 45, 5}, {40, 45, 11}, {25, 95, 2}, {40, 95, 37}, {10, 20, 8}, {23, 125, 8}};
  for (const Case& c : cases) {
    const Vector4 centre = CellCentre(c.c, c.r);
    CCollisionResult result;
    // The unequal offsets keep the ray inside the 4 m cell but off its centre and both diagonals,
    // where two triangles could meet and either might be reported.
    ASSERT_TRUE(built.RayDown(centre.x + 0.3f, centre.z + 0.7f, result)) << c.c << "," << c.r;
    const Vector4 at = {centre.x + 0.3f, 0, centre.z + 0.7f, 1};
    EXPECT_NEAR(result.m_position.y, GetEditGroundHeight(*built.hole, at, false, nullptr, true), 1e-3f)
        << c.c << "," << c.r;
    EXPECT_EQ(result.m_attribute, c.attribute) << c.c << "," << c.r;
    EXPECT_GT(result.m_normal.y, 0.5f) << c.c << "," << c.r;
  }
}

TEST_F(HoleCollision, TheHeightMapSamplesTheBuiltGroundOfTheDefaultHole) {
  BuiltCollision built(EditHole().Paint(30, 60, 36, 66, EditHole::kBarepond));
  ASSERT_TRUE(built.parsed);
  const CHeightMap& map = built.component.m_parts[0].m_heightMap;
  EXPECT_EQ(map.m_width, 225);
  EXPECT_EQ(map.m_depth, 617);
  EXPECT_EQ(map.m_cellSize, 1.0f);
  // The shift is the largest power of two not above 65535 / range, so that scaled heights fit 16
  // bits. The two checks bracket it from both sides. The range counts as at least 1, which keeps
  // flat ground from dividing by zero.
  const float range = std::max(map.m_max.y - map.m_min.y, 1.0f);
  EXPECT_LE(std::ldexp(1.0f, static_cast<int>(map.m_shift)), std::trunc(65535.0f / range));
  EXPECT_GT(std::ldexp(1.0f, static_cast<int>(map.m_shift) + 1), std::trunc(65535.0f / range));
  // Samples over the ring of "none" around the playable area are 0.
  EXPECT_EQ(map.m_grid[0], 0);
  // Between samples the component's ground follows the builder's within the sampling's error.
  for (const Vector4& p : {CellCentre(10, 20), CellCentre(33, 63), CellCentre(40, 120), GridPoint(33, 63)}) {
    // GetGroundHeight writes its answer into q.y, so the builder is asked with a separate point.
    Vector4 q = {p.x + 0.5f, 0, p.z + 0.5f, 1};
    built.component.GetGroundHeight(q);
    const Vector4 at = {p.x + 0.5f, 0, p.z + 0.5f, 1};
    EXPECT_NEAR(q.y, GetEditGroundHeight(*built.hole, at, true, nullptr, true), 0.05f) << p.x << "," << p.z;
  }
}

// 65535 / 10 truncates to 6553, and 4096 (2^12) fits below it while 8192 does not. The highest
// sample is then about 10 * 4096 = 40960, within 16 bits.
TEST_F(HoleCollision, ARangeOfTenMetresTakesShiftTwelve) {
  BuiltCollision built(EditHole().Heights(20, 40, 30, 50, 1000));
  ASSERT_TRUE(built.parsed);
  const CHeightMap& map = built.component.m_parts[0].m_heightMap;
  EXPECT_NEAR(map.m_max.y - map.m_min.y, 10.0f, 1e-3f);
  EXPECT_EQ(map.m_shift, 12u);
}

TEST_F(HoleCollision, EdgeMaterialsCarryTwoCodeMapsAndChipNamesAreMatchedWhole) {
  BuiltCollision built{EditHole()};
  ASSERT_TRUE(built.parsed);
  struct Case {
    int material;
    std::uint32_t code;  // plain materials
    // A value of 0 marks the row as a plain material, which has a single code and no map; the code
    // column is not read for the others.
    int firstRows;       // edge materials: rows of the first code
  } const cases[] = {{0, 5, 0},  {1, 8, 0},  {2, 11, 0}, {3, 2, 0},  {4, 37, 0}, {5, 13, 0}, {6, 51, 0},
                     {7, 1, 0},  {8, 0, 0},  {9, 24, 0}, {10, 0, 4}, {11, 0, 7}, {12, 0, 4}, {13, 0, 4},
                     {14, 0, 4}, {15, 0, 7}, {16, 0, 4}, {17, 0, 7}, {18, 3, 0}};
  for (const Case& c : cases) {
    const CCollisionAttr& attr = built.component.m_attrs[c.material];
    EXPECT_EQ(HoleEditCollision::MaterialOfTexture(
                  ("he/Chip/" + std::string(MaterialName(c.material)) + ".tm2").c_str()),
              c.material);
    if (c.firstRows == 0) {
      EXPECT_EQ(attr.m_value, c.code) << c.material;
      EXPECT_EQ(attr.m_colourMap, nullptr) << c.material;
      continue;
    }
    ASSERT_EQ(attr.m_width, 16u) << c.material;
    ASSERT_EQ(attr.m_height, 16u) << c.material;
    ASSERT_NE(attr.m_colourMap, nullptr);
    int rows = 0;
    // Index 16 * k is the first texel of row k in the 16 by 16 map. Counting the zeros gives the
    // share of code 0: 4 rows leave 12 for the other code, 7 leave 9.
    for (int k = 0; k < 16; ++k) rows += attr.m_colourMap[16 * k] == 0 ? 1 : 0;
    EXPECT_EQ(rows, c.firstRows) << c.material;
  }
  EXPECT_EQ(HoleEditCollision::MaterialOfTexture("Chip/banker_rough_edge"), 13);
  // "bank" is only the beginning of "banker", so a prefix match would wrongly find a material; an
  // unknown name gives -1.
  EXPECT_EQ(HoleEditCollision::MaterialOfTexture("he/Chip/bank.tm2"), -1);
}

// Chequered kinds draw every cell as an edge: more triangles than a part's 16-bit slots can name.
TEST_F(HoleCollision, ATerrainPastAPartsSlotsIsFiledInFurtherPartsOfItsName) {
  struct Case {
    int a, b;
    const char* last;
  } const cases[] = {{EditHole::kFairway, EditHole::kRough, "course"},
                     {EditHole::kBanker, EditHole::kBarepond, "water"}};
  // The first pair overflows the course alone. The second also has pond cells, so the water part
  // must still come last, after all the course parts.
  for (const Case& c : cases) {
    BuiltCollision built(EditHole::Chequer(c.a, c.b));
    ASSERT_TRUE(built.parsed) << c.a;
    const auto& parts = built.builder.Parts();
    ASSERT_GT(parts.size(), 2u) << c.a;
    EXPECT_EQ(parts[0].m_Name, "course");
    EXPECT_EQ(parts[1].m_Name, "course");
    EXPECT_EQ(parts.back().m_Name, c.last);
    // Running total of shapes over the course parts: each one must start where the previous one
    // ended, so a first part with 100 shapes makes the second start at 100. Water is left out of
    // this numbering.
    std::int32_t shapes = 0;
    for (std::size_t p = 0; p < parts.size(); ++p) {
      EXPECT_LE(parts[p].m_Triangles.size(), static_cast<std::size_t>(HoleEditCollision::kMaxPartTriangles));
      // Further parts share the name "course", but only the first one holds the height map.
      EXPECT_EQ(built.component.m_parts[p].m_hasHeightMap, p == 0 ? 1 : 0);
      if (parts[p].m_Name == "course") {
        EXPECT_EQ(parts[p].m_nFirstShape, shapes);
        shapes += parts[p].m_nShapes;
      }
    }
    // The far end of the hole lies in a later part; a ray finds its ground there.
    const Vector4 far = CellCentre(20, 150);
    CCollisionResult result;
    ASSERT_TRUE(built.RayDown(far.x, far.z, result)) << c.a;
    EXPECT_NE(result.m_part, &built.component.m_parts[0]);
  }
}

}  // namespace

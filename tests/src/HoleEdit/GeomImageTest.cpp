// The model images of an edited hole: the writer's sizes, the image layout the engine's reader
// takes, and the blocks, cup, tints and strips of the built terrain.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include "EditedHole.h"
#include "HoleEdit/geom/EditGroundHeight.h"
#include "HoleEdit/geom/HoleEditMakeGeom.h"
#include "Lib/HiG/HiGData.h"
#include "Lib/Memory/MainHeap.h"

namespace {

using fixtures::EditHole;

struct Image {
  ModelImage image;
  explicit Image(ModelImage built) : image(built) {}
  ~Image() {
    if (image.m_pData) MemFree(image.m_pData);
  }
  const std::uint8_t* Bytes() const { return static_cast<const std::uint8_t*>(image.m_pData); }
  std::uint32_t Word(std::uint32_t offset) const {
    std::uint32_t w;
    std::memcpy(&w, Bytes() + offset, 4);
    return w;
  }
};

struct GeomImage : testing::Test {
  static void SetUpTestSuite() {
    if (!GetMainHeap()) InitMemory();
  }
};

// A green with the pin in it, a bunker and rough elsewhere.
EditHole GreenHole() {
  return EditHole()
      .Paint(26, 20, 36, 30, EditHole::kGreen)
      .Paint(40, 60, 44, 64, EditHole::kBanker)
      .Heights(31, 25, 31, 25, 520)
      .Pin(CellCentre(30, 24).x, 10.0f, CellCentre(30, 24).z);
}

TEST_F(GeomImage, NamesAndStringsTakeWholeFieldsOfTwelveAndSixteen) {
  struct Case {
    const char* text;
    bool name;
    std::uint32_t bytes;
  } const cases[] = {{"Frame", true, 12}, {"ABCDEFGHIJKL", true, 12},     {"ABCDEFGHIJKLM", true, 24},
                     {"", false, 16},     {"ABCDEFGHIJKLMNO", false, 16}, {"ABCDEFGHIJKLMNOP", false, 32}};
  for (const Case& c : cases) {
    HoleEditMakeGeom geom;
    if (c.name) {
      geom.PutName12(c.text);
    } else {
      geom.PutString16(c.text);
    }
    EXPECT_EQ(geom.Position(), c.bytes) << c.text;
  }
}

TEST_F(GeomImage, TheTerrainImageHasItsHeaderPlugsAndWholeRowBlocksAndTheReaderTakesIt) {
  EditedHole hole(GreenHole());
  hole->AnalyseRegions();
  HoleEditMakeGeom geom;
  Image image(geom.Build(*hole, true, 0, nullptr));
  ASSERT_NE(image.Bytes(), nullptr);
  EXPECT_EQ(image.image.m_uSize % 16, 0u);
  EXPECT_EQ(image.Word(0), 1u);
  EXPECT_EQ(image.Word(4), 0u);
  EXPECT_EQ(image.Word(8), 0u);
  EXPECT_EQ(image.Word(12), 6u);
  const char* names[5] = {"Frame", "Micro", "Shape", "Hrchy", "Tim2"};
  for (int k = 0; k < 5; ++k) {
    EXPECT_STREQ(reinterpret_cast<const char*>(image.Bytes() + 16 + 16 * k), names[k]);
  }
  EXPECT_EQ(image.Word(28), 96u) << "the frame plug follows the header";
  // Every plug's references lead to blocks whose size words are their rows.
  std::set<std::uint32_t> data;
  for (int k = 1; k < 5; ++k) {
    const std::uint32_t plug = image.Word(16 + 16 * k + 12);
    const std::uint8_t refs = image.Bytes()[plug + 17];
    for (int r = 0; r < refs; ++r) data.insert(image.Word(plug + 32 + 16 * r + 8));
  }
  EXPECT_EQ(data.size(), 7u);
  std::uint32_t rows = 0;
  for (const std::uint32_t offset : data) rows += image.Word(offset + 12);
  std::uint32_t plugRows = 0;
  for (int k = 0; k < 5; ++k) plugRows += image.Word(image.Word(16 + 16 * k + 12) + 12);
  EXPECT_EQ(6 + plugRows + rows, image.image.m_uSize / 16) << "the blocks fill the image row by row";
  // Paths of the play build.
  const std::string all(reinterpret_cast<const char*>(image.Bytes()), image.image.m_uSize);
  EXPECT_NE(all.find("he/Chip/green.tm2"), std::string::npos);
  EXPECT_NE(all.find("shape_cupcap00"), std::string::npos);
  EXPECT_EQ(HiGCheckData(image.Bytes(), image.image.m_uSize), HIG_OK);

  HoleEditMakeGeom again;
  Image second(again.Build(*hole, true, 0, nullptr));
  ASSERT_EQ(second.image.m_uSize, image.image.m_uSize);
  EXPECT_EQ(std::memcmp(second.Bytes(), image.Bytes(), image.image.m_uSize), 0)
      << "built twice, the same bytes";

  Image editor(again.Build(*hole, false, 0, nullptr));
  const std::string editorBytes(reinterpret_cast<const char*>(editor.Bytes()), editor.image.m_uSize);
  EXPECT_NE(editorBytes.find("Chip/green.tm2"), std::string::npos);
  EXPECT_EQ(editorBytes.find("he/Chip/"), std::string::npos);
  EXPECT_EQ(editorBytes.find("cupcap00"), std::string::npos) << "the editor carves no cup";
  EXPECT_EQ(again.BuildWater(*hole, true).m_pData, nullptr) << "no pond, no water image";
}

TEST_F(GeomImage, APondGivesAWaterImageAndItsTextureScroll) {
  EditedHole hole(EditHole().Paint(30, 60, 36, 66, EditHole::kBarepond));
  hole->AnalyseRegions();
  HoleEditMakeGeom geom;
  Image terrain(geom.Build(*hole, true, 0, nullptr));
  Image water(geom.BuildWater(*hole, true));
  ASSERT_NE(water.Bytes(), nullptr);
  EXPECT_EQ(HiGCheckData(water.Bytes(), water.image.m_uSize), HIG_OK);
  EXPECT_EQ(water.Bytes()[water.Word(28) + 32 + 16 * 4 + 16 * 0], 0x01) << "frame plug references";
  Image anime(geom.BuildUvAnime());
  ASSERT_NE(anime.Bytes(), nullptr);
  EXPECT_EQ(HiGCheckData(anime.Bytes(), anime.image.m_uSize), HIG_OK);
  const std::uint32_t data = anime.Word(32 + 32 + 8);
  const std::uint32_t rows = anime.Word(data + 12);
  EXPECT_LE(anime.Word(data + 52) + 32, 16 * rows) << "the last key lies inside the block";
  EXPECT_EQ(anime.image.m_uSize, data + 16 * rows);
}

// The cells a block lists, as grid columns and rows.
void CellRange(const GeomBlock& block, int* c0, int* c1, int* r0, int* r1) {
  *c0 = *r0 = 1000;
  *c1 = *r1 = -1;
  for (const MaterialRecord& record : block.m_Material) {
    for (std::int32_t listed : record.m_Cells) {
      const std::int32_t n = listed >= 0 ? listed : -listed - 1;
      *c0 = std::min(*c0, n % GRID_COLUMNS);
      *c1 = std::max(*c1, n % GRID_COLUMNS);
      *r0 = std::min(*r0, n / GRID_COLUMNS);
      *r1 = std::max(*r1, n / GRID_COLUMNS);
    }
  }
}

TEST_F(GeomImage, PlainRoughIsOneQuadACellInOneStripABlockCutIntoOverlappingColumns) {
  EditedHole hole;
  hole->AnalyseRegions();
  HoleEditMakeGeom geom;
  geom.Prepare(false, 0, nullptr);
  ASSERT_TRUE(geom.BuildBlocks(*hole, false));
  const auto& blocks = geom.Blocks();
  ASSERT_EQ(blocks.size(), 24u);
  const int columns[3][2] = {{2, 21}, {20, 41}, {40, 59}};
  for (int k = 0; k < 3; ++k) {
    int c0, c1, r0, r1;
    CellRange(blocks[k], &c0, &c1, &r0, &r1);
    EXPECT_EQ(c0, columns[k][0]);
    EXPECT_EQ(c1, columns[k][1]);
    EXPECT_EQ(r0, 2);
    EXPECT_EQ(r1, 21);
  }
  const GeomBlock& first = blocks[0];
  EXPECT_EQ(first.m_Name, "0");
  EXPECT_EQ(first.m_Strips.size(), 1u);
  const StripEntry* rough = first.MaterialStrip(SURFACE_ROUGH);
  ASSERT_NE(rough, nullptr);
  // 18 x 18 drawn cells: rows of 18 quads (2 + 2 * 18 points), each later row after a restart.
  int drawn = 0;
  for (std::size_t k = 2; k < rough->m_Points.size(); ++k) drawn += rough->m_Points[k].m_bNoDraw ? 0 : 1;
  EXPECT_EQ(drawn, 18 * 18 * 2);
  // The texture runs on along a row: u grows by one a cell.
  EXPECT_FLOAT_EQ(rough->m_Points[2 * 18 + 1].m_fU - rough->m_Points[1].m_fU, 18.0f);
}

TEST_F(GeomImage, TheCupIsCarvedUnderThePinAndCappedAtItsRim) {
  EditedHole hole(GreenHole());
  hole->AnalyseRegions();
  HoleEditMakeGeom geom;
  geom.Prepare(true, 0, nullptr);
  ASSERT_TRUE(geom.BuildBlocks(*hole, false));
  const GeomBlock& cap = geom.Blocks().back();
  ASSERT_EQ(cap.m_Name, "cupcap00");
  EXPECT_TRUE(geom.MaterialUsed(MATERIAL_CUP));
  // Corners 10, 10, 10, 10.4: the floor lies 0.135 below their mean.
  float floor = FLT_MAX;
  for (const GeomBlock& block : geom.Blocks()) {
    const StripEntry* cup = block.MaterialStrip(MATERIAL_CUP);
    if (!cup) continue;
    for (const StripPoint& p : cup->m_Points) floor = std::min(floor, block.m_Vertices[p.m_nVertex].m_vPos.y);
  }
  EXPECT_NEAR(floor, 9.965f, 1e-4f);
  EXPECT_EQ(cap.m_Strips[0].m_Points.size(), 25u);

  EditedHole onRough(GreenHole().Pin(CellCentre(45, 90).x, 10.0f, CellCentre(45, 90).z));
  onRough->AnalyseRegions();
  HoleEditMakeGeom other;
  other.Prepare(true, 0, nullptr);
  ASSERT_TRUE(other.BuildBlocks(*onRough, false));
  EXPECT_NE(other.Blocks().back().m_Name, "cupcap00") << "a pin off the green carves nothing";
  EXPECT_FALSE(other.MaterialUsed(MATERIAL_CUP));
}

// Colour of the drawn vertex nearest to (x, z) of a material.
const TerrainVertex* VertexAt(const HoleEditMakeGeom& geom, int material, float x, float z) {
  for (const GeomBlock& block : geom.Blocks()) {
    const StripEntry* strip = block.MaterialStrip(material);
    if (!strip) continue;
    for (const StripPoint& p : strip->m_Points) {
      const TerrainVertex& v = block.m_Vertices[p.m_nVertex];
      if (std::fabs(v.m_vPos.x - x) < 1e-3f && std::fabs(v.m_vPos.z - z) < 1e-3f) return &v;
    }
  }
  return nullptr;
}

TEST_F(GeomImage, GrassGreenAndHardRoughAreTintedBySkyVariant) {
  struct Case {
    int sky, kind;
    int r, g, b;
  } const cases[] = {{0, EditHole::kRough, 80, 160, 80},
                     {0, EditHole::kGreen, 100, 180, 60},
                     {3, EditHole::kHardRough, 145, 147, 91}};
  for (const Case& c : cases) {
    EditedHole hole(EditHole().Paint(20, 40, 40, 80, c.kind));
    hole->AnalyseRegions();
    HoleEditMakeGeom geom;
    geom.Prepare(false, c.sky, nullptr);
    ASSERT_TRUE(geom.BuildBlocks(*hole, false));
    const Vector4 at = GridPoint(30, 60);
    const TerrainVertex* v = VertexAt(geom, c.kind, at.x, at.z);
    ASSERT_NE(v, nullptr) << c.kind;
    EXPECT_EQ(v->m_ucR, c.r) << c.kind;
    EXPECT_EQ(v->m_ucGreen, c.g) << c.kind;
    EXPECT_EQ(v->m_ucB, c.b) << c.kind;
    EXPECT_EQ(v->m_ucAlpha, 128) << c.kind;
  }
}

TEST_F(GeomImage, PondBedAndWaterLieThreeAndPointEightMetresDownAndABunkerPointFour) {
  EditedHole hole(
      EditHole().Paint(30, 60, 36, 66, EditHole::kBarepond).Paint(10, 30, 16, 36, EditHole::kBanker));
  hole->AnalyseRegions();
  HoleEditMakeGeom geom;
  geom.Prepare(true, 0, nullptr);
  ASSERT_TRUE(geom.BuildBlocks(*hole, false));
  const Vector4 bed = GridPoint(33, 63), sand = GridPoint(13, 33);
  ASSERT_NE(VertexAt(geom, SURFACE_BAREPOND, bed.x, bed.z), nullptr);
  EXPECT_NEAR(VertexAt(geom, SURFACE_BAREPOND, bed.x, bed.z)->m_vPos.y, 7.0f, 1e-4f);
  ASSERT_NE(VertexAt(geom, SURFACE_BANKER, sand.x, sand.z), nullptr);
  EXPECT_NEAR(VertexAt(geom, SURFACE_BANKER, sand.x, sand.z)->m_vPos.y, 9.6f, 1e-4f);
  HoleEditMakeGeom water;
  water.Prepare(true, 0, nullptr);
  ASSERT_TRUE(water.BuildBlocks(*hole, true));
  ASSERT_NE(VertexAt(water, MATERIAL_WATER, bed.x, bed.z), nullptr);
  EXPECT_NEAR(VertexAt(water, MATERIAL_WATER, bed.x, bed.z)->m_vPos.y, 9.2f, 1e-4f);
}

// The height where a vertical line meets the drawn triangles of the blocks, or -FLT_MAX.
float DrawnHeight(const HoleEditMakeGeom& geom, float x, float z) {
  for (const GeomBlock& block : geom.Blocks()) {
    if (block.m_Name == "cupcap00") continue;
    for (const StripEntry& strip : block.m_Strips) {
      for (std::size_t k = 2; k < strip.m_Points.size(); ++k) {
        if (strip.m_Points[k].m_bNoDraw) continue;
        const Vector4& a = block.m_Vertices[strip.m_Points[k - 2].m_nVertex].m_vPos;
        const Vector4& b = block.m_Vertices[strip.m_Points[k - 1].m_nVertex].m_vPos;
        const Vector4& c = block.m_Vertices[strip.m_Points[k].m_nVertex].m_vPos;
        const float d = (b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z);
        if (std::fabs(d) < 1e-9f) continue;
        const float s = ((x - a.x) * (c.z - a.z) - (c.x - a.x) * (z - a.z)) / d;
        const float t = ((b.x - a.x) * (z - a.z) - (x - a.x) * (b.z - a.z)) / d;
        if (s < -1e-5f || t < -1e-5f || s + t > 1.0f + 1e-5f) continue;
        return a.y + s * (b.y - a.y) + t * (c.y - a.y);
      }
    }
  }
  return -FLT_MAX;
}

TEST_F(GeomImage, TheGroundHeightIsTheDrawnSurfaceUnderTheVariedHole) {
  EditedHole hole(EditHole::Varied());
  hole->AnalyseRegions();
  HoleEditMakeGeom geom;
  geom.Prepare(false, 0, nullptr);
  ASSERT_TRUE(geom.BuildBlocks(*hole, false));
  int sampled = 0, alongEdges = 0;
  for (float z = -300.3f; z < 300.0f; z += 3.7f) {
    for (float x = -110.1f; x < 110.0f; x += 2.9f) {
      bool inside = false;
      const float ground = GetEditGroundHeight(*hole, {x, 0, z, 1}, false, &inside);
      if (!inside) continue;
      // A sloping plain cell answers bilinearly, its two drawn triangles are planes: the rest must
      // meet exactly.
      const WorkCell& cell =
          hole.At(static_cast<int>((x + 124.0f) / 4.0f), static_cast<int>((z + 320.0f) / 4.0f));
      const WorkCell* corner = &cell;
      const bool flat = corner[0].m_sHeight == corner[1].m_sHeight &&
                        corner[0].m_sHeight == corner[GRID_COLUMNS].m_sHeight &&
                        corner[0].m_sHeight == corner[GRID_COLUMNS + 1].m_sHeight;
      const bool rebuilt =
          cell.Pattern() != 0 && (cell.KindA() == SURFACE_BANKER || cell.KindB() == SURFACE_BANKER ||
                                  cell.KindA() == SURFACE_BAREPOND || cell.KindB() == SURFACE_BAREPOND);
      if (!flat && !rebuilt) continue;
      const float drawn = DrawnHeight(geom, x, z);
      if (drawn == -FLT_MAX) continue;  // none cells are not drawn
      EXPECT_NEAR(ground, drawn, 2e-3f) << x << "," << z;
      ++sampled;
      alongEdges += rebuilt ? 1 : 0;
    }
  }
  EXPECT_GT(sampled, 300);
  EXPECT_GT(alongEdges, 20);
}

}  // namespace

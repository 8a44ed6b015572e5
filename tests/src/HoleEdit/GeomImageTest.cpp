// The model images of an edited hole: the writer's sizes, the image layout the engine's reader
// takes, and the blocks, cup, tints and strips of the built terrain.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "EditedHole.h"
#include "HoleEdit/geom/CellShape.h"
#include "HoleEdit/geom/EditGroundHeight.h"
#include "HoleEdit/geom/HoleEditMakeGeom.h"
#include "Lib/HiG/HiGData.h"
#include "Lib/Memory/MainHeap.h"

namespace {

using fixtures::EditHole;

// Builds edited holes with HoleEditMakeGeom and checks the result at two depths. Build, BuildWater
// and BuildUvAnime return finished images, which are read back as bytes by following their
// offsets. Prepare followed by BuildBlocks leaves the blocks in the builder, where strips and
// vertices can be inspected before they are written. A hole has to go through AnalyseRegions
// before either path. The last two tests derive the expected surface a second way, from the tile
// items and from a vertical line through the drawn triangles. Image owns a built buffer and frees
// it at the end of its scope.
struct Image {
  ModelImage image;
  explicit Image(ModelImage built) : image(built) {}
  ~Image() {
    if (image.m_pData) MemFree(image.m_pData);
  }
  const std::uint8_t* Bytes() const { return static_cast<const std::uint8_t*>(image.m_pData); }
  // The offset counts bytes from the start of the image and is not checked against its size.
  // Copying the four bytes avoids any demand on the alignment of the address.
  std::uint32_t Word(std::uint32_t offset) const {
    std::uint32_t w;
    std::memcpy(&w, Bytes() + offset, 4);
    return w;
  }
};

struct GeomImage : testing::Test {
  // Runs once before the suite's first test. The check keeps a heap that another suite of the same
  // program has already set up.
  static void SetUpTestSuite() {
    if (!GetMainHeap()) InitMemory();
  }
};

// A green with the pin in it, a bunker and rough elsewhere.
EditHole GreenHole() {
  // Heights are stored in steps of 0.02 m, so 520 is 10.4 m. Grid point (31, 25) is the far corner
  // of the pin's cell (30, 24), which makes that one cell uneven under the cup.
  return EditHole()
      .Paint(26, 20, 36, 30, EditHole::kGreen)
      .Paint(40, 60, 44, 64, EditHole::kBanker)
      .Heights(31, 25, 31, 25, 520)
      .Pin(CellCentre(30, 24).x, 10.0f, CellCentre(30, 24).z);
}

// A name may fill its field completely: 12 characters take 12 bytes and the 13th opens a second
// field. A string keeps room for its closing zero, so 15 characters take 16 bytes, 16 take 32, and
// even the empty string takes a whole field.
TEST_F(GeomImage, NamesAndStringsTakeWholeFieldsOfTwelveAndSixteen) {
  struct Case {
    const char* text;
    bool name;
    std::uint32_t bytes;
  } const cases[] = {{"Frame", true, 12}, {"ABCDEFGHIJKL", true, 12},     {"ABCDEFGHIJKLM", true, 24},
                     {"", false, 16},     {"ABCDEFGHIJKLMNO", false, 16}, {"ABCDEFGHIJKLMNOP", false, 32}};
  for (const Case& c : cases) {
    // A new writer for each case, so that Position() is the size of this one field.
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
  // Header sizes count in rows of 16 bytes: one row of header words and five plug entries make 6
  // rows, or 96 bytes, which is where the first plug has to start.
  EXPECT_EQ(image.Word(12), 6u);
  const char* names[5] = {"Frame", "Micro", "Shape", "Hrchy", "Tim2"};
  for (int k = 0; k < 5; ++k) {
    EXPECT_STREQ(reinterpret_cast<const char*>(image.Bytes() + 16 + 16 * k), names[k]);
  }
  EXPECT_EQ(image.Word(28), 96u) << "the frame plug follows the header";
  // Every plug's references lead to blocks whose size words are their rows.
  std::set<std::uint32_t> data;
  // An entry holds its plug's offset in its last word. The plug has its number of references in
  // byte 17 and the references from byte 32 on, 16 bytes each with the block's offset at byte 8.
  // The set keeps a block that several plugs refer to from being counted twice.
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
  // Header, plugs and referenced blocks add up to the whole image. A gap between blocks, an
  // overlap or a block that no plug refers to would break the sum.
  EXPECT_EQ(6 + plugRows + rows, image.image.m_uSize / 16) << "the blocks fill the image row by row";
  // Paths of the play build.
  const std::string all(reinterpret_cast<const char*>(image.Bytes()), image.image.m_uSize);
  EXPECT_NE(all.find("he/Chip/green.tm2"), std::string::npos);
  EXPECT_NE(all.find("shape_cupcap00"), std::string::npos);
  EXPECT_EQ(HiGCheckData(image.Bytes(), image.image.m_uSize), HIG_OK);

  // A second builder has to give identical bytes, so neither leftover memory nor padding without a
  // set value may reach the image.
  HoleEditMakeGeom again;
  Image second(again.Build(*hole, true, 0, nullptr));
  ASSERT_EQ(second.image.m_uSize, image.image.m_uSize);
  EXPECT_EQ(std::memcmp(second.Bytes(), image.Bytes(), image.image.m_uSize), 0)
      << "built twice, the same bytes";

  // The same builder is used again with the play flag off, so this also shows that a new Build
  // does not carry over the cup or the paths of the one before.
  Image editor(again.Build(*hole, false, 0, nullptr));
  const std::string editorBytes(reinterpret_cast<const char*>(editor.Bytes()), editor.image.m_uSize);
  EXPECT_NE(editorBytes.find("Chip/green.tm2"), std::string::npos);
  // The search above would also match inside "he/Chip/green.tm2", so the play prefix has to be
  // ruled out separately.
  EXPECT_EQ(editorBytes.find("he/Chip/"), std::string::npos);
  EXPECT_EQ(editorBytes.find("cupcap00"), std::string::npos) << "the editor carves no cup";
  EXPECT_EQ(again.BuildWater(*hole, true).m_pData, nullptr) << "no pond, no water image";
}

TEST_F(GeomImage, APondGivesAWaterImageAndItsTextureScroll) {
  EditedHole hole(EditHole().Paint(30, 60, 36, 66, EditHole::kBarepond));
  hole->AnalyseRegions();
  HoleEditMakeGeom geom;
  Image terrain(geom.Build(*hole, true, 0, nullptr));
  // The water is built after the terrain on the same builder, and the texture scroll after the
  // water.
  Image water(geom.BuildWater(*hole, true));
  ASSERT_NE(water.Bytes(), nullptr);
  EXPECT_EQ(HiGCheckData(water.Bytes(), water.image.m_uSize), HIG_OK);
  EXPECT_EQ(water.Bytes()[water.Word(28) + 32 + 16 * 4 + 16 * 0], 0x01) << "frame plug references";
  Image anime(geom.BuildUvAnime());
  ASSERT_NE(anime.Bytes(), nullptr);
  EXPECT_EQ(HiGCheckData(anime.Bytes(), anime.image.m_uSize), HIG_OK);
  // This image has a single plug: one header row and one entry put it at byte 32, its first
  // reference follows 32 bytes later, and the block's offset is at byte 8 of that reference.
  const std::uint32_t data = anime.Word(32 + 32 + 8);
  const std::uint32_t rows = anime.Word(data + 12);
  // The word at 52 is an offset from the start of the block. The 32 bytes that begin there must
  // still fit into the block's rows.
  EXPECT_LE(anime.Word(data + 52) + 32, 16 * rows) << "the last key lies inside the block";
  // The data block is the last thing in the image, so its end is the image's end.
  EXPECT_EQ(anime.image.m_uSize, data + 16 * rows);
}

// The cells a block lists, as grid columns and rows.
void CellRange(const GeomBlock& block, int* c0, int* c1, int* r0, int* r1) {
  *c0 = *r0 = 1000;
  *c1 = *r1 = -1;
  // The start values 1000 and -1 give way to the first cell found; a block without cells keeps
  // them and shows an inverted range. Cells of the border ring count as well.
  for (const MaterialRecord& record : block.m_Material) {
    for (std::int32_t listed : record.m_Cells) {
      // A border cell n is listed as -n - 1, which keeps cell 0 distinct: -1 means cell 0 and -8
      // means cell 7.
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
  // Prepare sets the play flag, the sky variant and the sun for the blocks and has to come before
  // BuildBlocks.
  geom.Prepare(false, 0, nullptr);
  ASSERT_TRUE(geom.BuildBlocks(*hole, false));
  const auto& blocks = geom.Blocks();
  ASSERT_EQ(blocks.size(), 24u);
  // The ranges include a ring of one cell that is listed but not drawn. Without it the blocks draw
  // columns 3-20, 21-40 and 41-58, so the overlapping ranges still meet without a gap or a cell
  // drawn twice.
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
  // Point k closes the triangle of points k - 2, k - 1 and k, so the count starts at the third
  // point and leaves out those marked no-draw at a restart.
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
  // The cap is a block of its own, added behind the terrain blocks.
  const GeomBlock& cap = geom.Blocks().back();
  ASSERT_EQ(cap.m_Name, "cupcap00");
  EXPECT_TRUE(geom.MaterialUsed(MATERIAL_CUP));
  // Corners 10, 10, 10, 10.4: the floor lies 0.135 below their mean.
  float floor = FLT_MAX;
  // The cup can lie in whichever block holds the pin's cell, so all are searched for its lowest
  // vertex. If no block had a cup strip, the start value would remain and the check below would
  // fail.
  for (const GeomBlock& block : geom.Blocks()) {
    const StripEntry* cup = block.MaterialStrip(MATERIAL_CUP);
    if (!cup) continue;
    for (const StripPoint& p : cup->m_Points) floor = std::min(floor, block.m_Vertices[p.m_nVertex].m_vPos.y);
  }
  EXPECT_NEAR(floor, 9.965f, 1e-4f);
  EXPECT_EQ(cap.m_Strips[0].m_Points.size(), 25u);

  // The same hole with only the pin moved: cell (45, 90) lies outside the green, which ends at 36
  // and 30.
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
  // Takes the first strip point that lies within 1 mm in both x and z, without comparing heights,
  // and gives nullptr if there is none. The pointer leads into the builder's own blocks, so it
  // holds only until they are built again.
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
    // Ten grid steps or more inside the painted area, so that no neighbouring surface has a part
    // in the colour.
    const Vector4 at = GridPoint(30, 60);
    // The painted kind serves directly as the material number.
    const TerrainVertex* v = VertexAt(geom, c.kind, at.x, at.z);
    ASSERT_NE(v, nullptr) << c.kind;
    EXPECT_EQ(v->m_ucR, c.r) << c.kind;
    EXPECT_EQ(v->m_ucGreen, c.g) << c.kind;
    EXPECT_EQ(v->m_ucB, c.b) << c.kind;
    EXPECT_EQ(v->m_ucAlpha, 128) << c.kind;
  }
}

// A flag fades linearly towards an unflagged vertex within the radius (never to 0), only from the
// buckets next to the unflagged vertex's own, and never rises.
TEST_F(GeomImage, AFlagFadesTowardsAnUnflaggedVertexWithinItsRadius) {
  // Within the radius the limit is 255 * distance / radius, cut to a whole number. At 2 m of 4
  // that is 127.5, stored as 127; at 0.01 m it is 0.6, raised to 1. At 3 m the limit is 191, so a
  // flag of 100 stays. At 1 m it would be 63, but bucket 2 is not next to bucket 0, so 255 stays.
  struct Case {
    float distance;
    int bucket;  // column of the vertex's bucket; the unflagged vertex lies in column 0
    std::uint8_t flag, feathered;
  } const cases[] = {{2.0f, 0, 255, 127}, {0.01f, 1, 255, 1},  {3.99f, 1, 255, 254},
                     {4.0f, 0, 255, 255}, {3.0f, 0, 100, 100}, {1.0f, 2, 255, 255}};
  // Vertex 0 is the unflagged one and vertex k belongs to case k - 1, hence one vertex more than
  // there are cases.
  std::vector<TerrainVertex> vertices(1 + std::size(cases));
  HoleEditMakeGeom::VertexBuckets buckets;
  for (std::size_t k = 0; k < vertices.size(); ++k) {
    vertices[k].Reset();
    const bool unflagged = k == 0;
    vertices[k].m_vPos = {unflagged ? 0.0f : cases[k - 1].distance, 0, 0, 1};
    vertices[k].m_ucE = unflagged ? 0 : cases[k - 1].flag;
    // The bucket is taken from the table and not from the position, which lets the bucket rule be
    // tested apart from the distance.
    buckets[0][unflagged ? 0 : cases[k - 1].bucket].push_back(static_cast<std::int32_t>(k));
  }
  // The member pointer picks the flag that is faded, and the last argument is the radius in
  // metres.
  HoleEditMakeGeom::FeatherFlag(vertices, buckets, &TerrainVertex::m_ucE, 4.0f);
  EXPECT_EQ(vertices[0].m_ucE, 0);
  for (std::size_t k = 1; k < vertices.size(); ++k)
    EXPECT_EQ(vertices[k].m_ucE, cases[k - 1].feathered) << "at " << cases[k - 1].distance << " m";
}

TEST_F(GeomImage, PondBedAndWaterLieThreeAndPointEightMetresDownAndABunkerPointFour) {
  EditedHole hole(
      EditHole().Paint(30, 60, 36, 66, EditHole::kBarepond).Paint(10, 30, 16, 36, EditHole::kBanker));
  hole->AnalyseRegions();
  HoleEditMakeGeom geom;
  geom.Prepare(true, 0, nullptr);
  ASSERT_TRUE(geom.BuildBlocks(*hole, false));
  // Both points are the middle of their painted areas, three grid steps from the edge, where the
  // full depth is reached. The ground around is at 10 m.
  const Vector4 bed = GridPoint(33, 63), sand = GridPoint(13, 33);
  ASSERT_NE(VertexAt(geom, SURFACE_BAREPOND, bed.x, bed.z), nullptr);
  EXPECT_NEAR(VertexAt(geom, SURFACE_BAREPOND, bed.x, bed.z)->m_vPos.y, 7.0f, 1e-4f);
  ASSERT_NE(VertexAt(geom, SURFACE_BANKER, sand.x, sand.z), nullptr);
  EXPECT_NEAR(VertexAt(geom, SURFACE_BANKER, sand.x, sand.z)->m_vPos.y, 9.6f, 1e-4f);
  // The flag of BuildBlocks chooses between ground and water, so the water gets a builder of its
  // own.
  HoleEditMakeGeom water;
  water.Prepare(true, 0, nullptr);
  ASSERT_TRUE(water.BuildBlocks(*hole, true));
  ASSERT_NE(VertexAt(water, MATERIAL_WATER, bed.x, bed.z), nullptr);
  EXPECT_NEAR(VertexAt(water, MATERIAL_WATER, bed.x, bed.z)->m_vPos.y, 9.2f, 1e-4f);
}

// The drawn triangles of built blocks (strip triangles without a no-draw mark), filed by the grid
// cells their boxes touch.
class DrawnTriangles {
 public:
  // Copies the corner positions, so the blocks need not outlive this object.
  explicit DrawnTriangles(const std::vector<const GeomBlock*>& blocks) : m_cells(GRID_CELLS) {
    for (const GeomBlock* block : blocks) {
      for (const StripEntry& strip : block->m_Strips) {
        for (std::size_t k = 2; k < strip.m_Points.size(); ++k) {
          if (strip.m_Points[k].m_bNoDraw) continue;
          const Triangle t = {block->m_Vertices[strip.m_Points[k - 2].m_nVertex].m_vPos,
                              block->m_Vertices[strip.m_Points[k - 1].m_nVertex].m_vPos,
                              block->m_Vertices[strip.m_Points[k].m_nVertex].m_vPos};
          // Shifts the coordinate so that the grid starts at 0 and divides by the 4 m cell size.
          // Rounding down sends a value just outside the grid to -1, where a plain cast would give
          // 0.
          const auto cell = [](float v, float origin) {
            return static_cast<int>(std::floor((v + origin) / 4.0f));
          };
          // The box is widened by 1 cm so that a triangle ending on a cell boundary is also filed
          // in the cell beyond. One from x = -112 to -108 goes into columns 2, 3 and 4, and a line
          // exactly on the boundary finds it from either side.
          const int c0 = cell(std::min({t.a.x, t.b.x, t.c.x}) - 0.01f, 124.0f);
          const int c1 = cell(std::max({t.a.x, t.b.x, t.c.x}) + 0.01f, 124.0f);
          const int r0 = cell(std::min({t.a.z, t.b.z, t.c.z}) - 0.01f, 320.0f);
          const int r1 = cell(std::max({t.a.z, t.b.z, t.c.z}) + 0.01f, 320.0f);
          for (int r = std::max(r0, 0); r <= std::min(r1, GRID_ROWS - 1); ++r)
            for (int c = std::max(c0, 0); c <= std::min(c1, GRID_COLUMNS - 1); ++c)
              m_cells[c + GRID_COLUMNS * r].push_back(t);
        }
      }
    }
  }

  // The highest point where a vertical line meets the triangles, or -FLT_MAX.
  float Height(float x, float z) const {
    // The point must lie over the grid, since the index is not checked. Only the triangles filed
    // under its cell are tested.
    const int c = static_cast<int>((x + 124.0f) / 4.0f), r = static_cast<int>((z + 320.0f) / 4.0f);
    float top = -FLT_MAX;
    for (const Triangle& t : m_cells[c + GRID_COLUMNS * r]) {
      const Vector4 &a = t.a, &b = t.b, &p = t.c;
      // Twice the signed area of the triangle seen from above, worked out in double because the
      // differences are small against the coordinates. Near zero the triangle stands upright, like
      // a wall, and has no single height at the point.
      const double d = (double{b.x} - a.x) * (double{p.z} - a.z) - (double{p.x} - a.x) * (double{b.z} - a.z);
      if (std::fabs(d) < 1e-9) continue;
      // s and u are the shares of corners b and p in the point, as in a + s * (b - a) + u * (p -
      // a). The same shares then blend the heights.
      const double s =
          ((double{x} - a.x) * (double{p.z} - a.z) - (double{p.x} - a.x) * (double{z} - a.z)) / d;
      const double u =
          ((double{b.x} - a.x) * (double{z} - a.z) - (double{x} - a.x) * (double{b.z} - a.z)) / d;
      // The small slack keeps a point on the edge shared by two triangles from being missed by
      // both.
      if (s < -1e-5 || u < -1e-5 || s + u > 1.0 + 1e-5) continue;
      top = std::max(top, static_cast<float>(a.y + s * (b.y - a.y) + u * (p.y - a.y)));
    }
    return top;
  }

 private:
  struct Triangle {
    Vector4 a, b, c;
  };
  // One list per grid cell, at column + GRID_COLUMNS * row. A triangle is repeated in each cell
  // its box touches.
  std::vector<std::vector<Triangle>> m_cells;
};

// Heights that warp nearly every cell, with a bunker, a pond, a green with the pin and the rough's
// edges between them, so that every kind of drawn cell is crossed.
EditHole WarpedHole() {
  EditHole hole;
  // Heights run from 400 to 610, or 8 to 12.2 m. Without the remainder they would lie in one
  // plane; its jumps do the warping. Cell (2, 0) has corners 506, 559, 597 and 439, whose
  // diagonals add up to 945 and 1156, so its two triangles do not share a plane.
  for (int r = 0; r < EditHole::kRows; ++r)
    for (int c = 0; c < EditHole::kColumns; ++c) hole.Heights(c, r, c, r, 400 + (c * 53 + r * 91) % 211);
  return hole.Paint(10, 20, 50, 150, EditHole::kFairway)
      .Paint(14, 30, 22, 44, EditHole::kBanker)
      .Paint(30, 60, 44, 80, EditHole::kBarepond)
      .Paint(36, 68, 38, 70, EditHole::kRough)
      .Paint(20, 110, 34, 124, EditHole::kGreen)
      .Paint(40, 100, 46, 140, EditHole::kCartway)
      .Paint(4, 90, 8, 140, EditHole::kHardRough)
      .Pin(CellCentre(27, 117).x + 0.3f, 10.0f, CellCentre(27, 117).z - 0.2f);
}

// A triangle by its three corners on the builder's 0.1 mm grid, in a fixed order: winding and the
// vertex a corner is drawn from do not matter. Built positions lie on the grid already; item points are
// rounded as the builder rounds them.
using TriangleKey = std::array<std::int64_t, 9>;

// The rounding has to match step for step, and it is not symmetric: 1.23456 becomes 1.2346, but
// -1.23456 becomes -1.2345, because trunc cuts towards zero after the half is added.
Vector4 OnGrid(Vector4 v) {
  const auto round = [](float f) { return std::trunc(f * 10000.0f + 0.5f) * 0.0001f; };
  return {round(v.x), round(v.y), round(v.z), 1.0f};
}

// Whole numbers of 0.1 mm compare exactly, where the floats could differ in their last bits.
TriangleKey KeyOf(const Vector4& a, const Vector4& b, const Vector4& c) {
  const auto grid = [](float v) { return static_cast<std::int64_t>(std::llround(v * 10000.0f)); };
  std::array<std::array<std::int64_t, 3>, 3> p = {{{grid(a.x), grid(a.y), grid(a.z)},
                                                   {grid(b.x), grid(b.y), grid(b.z)},
                                                   {grid(c.x), grid(c.y), grid(c.z)}}};
  std::sort(p.begin(), p.end());
  return {p[0][0], p[0][1], p[0][2], p[1][0], p[1][1], p[1][2], p[2][0], p[2][1], p[2][2]};
}

// The corners in a key are sorted, so equal ones are neighbours and two comparisons are enough.
bool Degenerate(const TriangleKey& t) {
  return std::equal(t.begin(), t.begin() + 3, t.begin() + 3) ||
         std::equal(t.begin() + 3, t.begin() + 6, t.begin() + 6);
}

// Every block's joined strip of each material draws exactly the triangles of the items of its
// interior cells, each once: joining, merging and restarts lose, add or repeat none.
TEST_F(GeomImage, JoinedStripsDrawTheTrianglesOfTheUnjoinedItems) {
  for (const EditHole& bytes : {EditHole::Varied(), WarpedHole()}) {
    EditedHole hole(bytes);
    hole->AnalyseRegions();
    HoleEditMakeGeom geom;
    geom.Prepare(false, 0, nullptr);
    ASSERT_TRUE(geom.BuildBlocks(*hole, false));
    int compared = 0;
    for (const GeomBlock& block : geom.Blocks()) {
      for (std::int32_t m = 0; m < MATERIAL_COUNT; ++m) {
        // Multisets, so that a triangle drawn twice is noticed as well as a missing one.
        std::multiset<TriangleKey> joined, items;
        if (const StripEntry* strip = block.MaterialStrip(m)) {
          for (std::size_t k = 2; k < strip->m_Points.size(); ++k) {
            if (strip->m_Points[k].m_bNoDraw) continue;
            const TriangleKey t = KeyOf(block.m_Vertices[strip->m_Points[k - 2].m_nVertex].m_vPos,
                                        block.m_Vertices[strip->m_Points[k - 1].m_nVertex].m_vPos,
                                        block.m_Vertices[strip->m_Points[k].m_nVertex].m_vPos);
            // Joins and restarts repeat points, which makes triangles with two equal corners. They
            // cover nothing and are dropped on both sides.
            if (!Degenerate(t)) joined.insert(t);
          }
        }
        for (const std::int32_t n : block.m_Material[m].m_Cells) {
          if (n < 0 || m == SURFACE_NONE) continue;  // the border ring draws nothing
          const WorkCell& cell = hole.Grid()[n];
          const CellCorners corners = GetCellCorners(hole.Grid(), n);
          bool onLayer[3];
          // Marks which of the cell's three layers carry this material; items on the other layers
          // belong to another material's strip.
          MaterialLayers(cell, m, onLayer);
          for (const TileItem& item : GetTilePattern(cell.Pattern()).items) {
            if (!onLayer[item.layer]) continue;
            // An item is a short strip itself, so its triangles also start at the third point.
            for (std::size_t k = 2; k < item.points.size(); ++k) {
              const auto at = [&](std::size_t i) {
                return OnGrid(CellPoint(corners, cell.Orientation(), item.points[i], cell.KindA(),
                                        cell.KindB(), false));
              };
              const TriangleKey t = KeyOf(at(k - 2), at(k - 1), at(k));
              if (!Degenerate(t)) items.insert(t);
            }
          }
        }
        EXPECT_TRUE(joined == items) << "block " << block.m_Name << " material " << m << ": " << joined.size()
                                     << " drawn, " << items.size() << " in the items";
        compared += static_cast<int>(items.size());
      }
    }
    // Two empty sets are equal too, so this makes sure that something was compared.
    EXPECT_GT(compared, 10000);
  }
}

// The ground-height query against a vertical line through the drawn triangles: the editor's terrain,
// and a play build with the cup, its cap and the water.
TEST_F(GeomImage, TheGroundHeightIsTheHighestDrawnTriangleEverywhere) {
  struct Case {
    const char* name;
    EditHole bytes;
    bool play;
  } const cases[] = {{"varied", EditHole::Varied(), false},
                     {"varied in play", EditHole::Varied(), true},
                     {"warped", WarpedHole(), false},
                     {"warped in play", WarpedHole(), true}};
  for (const Case& c : cases) {
    EditedHole hole(c.bytes);
    hole->AnalyseRegions();
    HoleEditMakeGeom terrain, water;
    terrain.Prepare(c.play, 0, nullptr);
    water.Prepare(c.play, 0, nullptr);
    ASSERT_TRUE(terrain.BuildBlocks(*hole, false)) << c.name;
    ASSERT_TRUE(water.BuildBlocks(*hole, true)) << c.name;
    std::vector<const GeomBlock*> dry;
    for (const GeomBlock& block : terrain.Blocks()) dry.push_back(&block);
    // The surface with water is the higher of ground and water, so the second set holds the blocks
    // of both.
    std::vector<const GeomBlock*> wet = dry;
    for (const GeomBlock& block : water.Blocks()) wet.push_back(&block);
    const DrawnTriangles drawnDry(dry), drawnWet(wet);
    // Sample points: a sparse net over the hole and a dense one over the pin's cell and its cup. The
    // builder keeps positions to 0.1 mm, which on a pond's steep edge moves the surface by under 2 mm.
    std::vector<std::pair<float, float>> points;
    // The steps do not divide the 4 m cell, so the samples fall on ever different places within
    // the cells.
    for (float z = -300.3f; z < 300.0f; z += 1.37f)
      for (float x = -110.1f; x < 110.0f; x += 1.13f) points.emplace_back(x, z);
    const Vector4 pin = hole->m_vPin;
    for (float dz = -2.0f; dz <= 2.0f; dz += 0.0173f)
      for (float dx = -2.0f; dx <= 2.0f; dx += 0.0191f) points.emplace_back(pin.x + dx, pin.z + dz);
    // Counters for the difficult cases. They show at the end that the samples really met warped
    // cells, the cup's cap and water above the ground.
    int sampled = 0, notBilinear = 0, capped = 0, wetter = 0;
    for (const auto& [x, z] : points) {
      bool inside = false;
      const float ground = GetEditGroundHeight(*hole, {x, 0, z, 1}, false, &inside, c.play);
      if (!inside) continue;
      const float drawn = drawnDry.Height(x, z);
      if (drawn == -FLT_MAX) continue;  // none cells are not drawn
      ASSERT_NEAR(ground, drawn, 2e-3f) << c.name << " at " << x << "," << z;
      const float surface = GetEditGroundHeight(*hole, {x, 0, z, 1}, true, nullptr, c.play);
      ASSERT_NEAR(surface, drawnWet.Height(x, z), 2e-3f) << c.name << " water at " << x << "," << z;
      ++sampled;
      // The cell's bilinear surface, which a warped cell's two triangles leave.
      const int col = static_cast<int>((x + 124.0f) / 4.0f), row = static_cast<int>((z + 320.0f) / 4.0f);
      // The cell's first corner in the grid; the next column is one element on and the next row
      // GRID_COLUMNS elements on.
      const WorkCell* corner = &hole.At(col, row);
      const float fx = std::fmod(x + 124.0f, 4.0f), fz = std::fmod(z + 320.0f, 4.0f);
      // The four weights add up to 16, the cell's area, and 0.02 turns stored heights into metres.
      // Halfway along both sides each weight is 4, which gives the plain mean of the corners.
      const float bilinear =
          ((4 - fx) * (4 - fz) * corner[0].m_sHeight + fx * (4 - fz) * corner[1].m_sHeight +
           (4 - fx) * fz * corner[GRID_COLUMNS].m_sHeight + fx * fz * corner[GRID_COLUMNS + 1].m_sHeight) *
          0.02f / 16.0f;
      notBilinear += corner->Pattern() == 0 && std::fabs(bilinear - drawn) > 0.01f ? 1 : 0;
      capped += std::hypot(x - pin.x, z - pin.z) < 0.05f ? 1 : 0;
      wetter += surface > ground + 0.1f ? 1 : 0;
    }
    EXPECT_GT(sampled, 20000) << c.name;
    EXPECT_GT(wetter, 200) << c.name;
    if (std::string(c.name).rfind("warped", 0) == 0) EXPECT_GT(notBilinear, 5000) << c.name;
    if (c.play) EXPECT_GT(capped, 10) << c.name;
  }
}

}  // namespace

// Editor rebuilds after an edit: the blocks whose cells did not change are copied from the previous
// image, equal to their fresh build, and the rebuilt hole counts the polygons a fresh build counts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "EditedHole.h"
#include "HoleEdit/command/HoleEditCommand.h"
#include "HoleEdit/geom/HoleEditMakeGeom.h"
#include "HoleEdit/geom/TileTables.h"
#include "Lib/Memory/MainHeap.h"

namespace {

using fixtures::EditHole;

// Checks that a rebuild which reuses the previous image gives the same blocks as a build from
// nothing. Each test builds a hole, keeps a copy of its work grid, may paint one cell and then
// builds twice, once fresh and once after UsePrevious with the old image and the old grid. The
// builder needs both: the grid shows which cells changed, the image supplies the blocks that did
// not. Owned keeps that image alive until the rebuild is done and frees it afterwards.
struct Owned {
  ModelImage image;
  explicit Owned(ModelImage built) : image(built) {}
  ~Owned() {
    if (image.m_pData) MemFree(image.m_pData);
  }
};

struct GeomReuse : testing::Test {
  static void SetUpTestSuite() {
    if (!GetMainHeap()) InitMemory();
  }
};

// The drawn content of two blocks: per material the joined strip's points, their positions,
// texture coordinates, no-draw marks, colours and alphas; and the boxes.
void ExpectSameBlock(const GeomBlock& got, const GeomBlock& fresh, bool normals, const std::string& what) {
  // Compares through the strip points, never by vertex index, because a copied block numbers its
  // vertices differently from a fresh one. A failed ASSERT leaves only this function, so the
  // caller goes on to the next block.
  EXPECT_EQ(got.m_Name, fresh.m_Name) << what;
  for (std::int32_t m = 0; m < MATERIAL_COUNT; ++m) {
    const StripEntry* a = got.MaterialStrip(m);
    const StripEntry* b = fresh.MaterialStrip(m);
    // A material without a strip and one with an empty strip both draw nothing and count as equal.
    const bool drawnA = a && !a->m_Points.empty(), drawnB = b && !b->m_Points.empty();
    ASSERT_EQ(drawnA, drawnB) << what << " block " << got.m_Name << " material " << m;
    if (!drawnA) continue;
    ASSERT_EQ(a->m_Points.size(), b->m_Points.size()) << what << " material " << m;
    for (std::size_t k = 0; k < a->m_Points.size(); ++k) {
      const StripPoint& p = a->m_Points[k];
      const StripPoint& q = b->m_Points[k];
      const TerrainVertex& v = got.m_Vertices[p.m_nVertex];
      const TerrainVertex& w = fresh.m_Vertices[q.m_nVertex];
      ASSERT_TRUE(v.m_vPos.x == w.m_vPos.x && v.m_vPos.y == w.m_vPos.y && v.m_vPos.z == w.m_vPos.z)
          << what << " material " << m << " point " << k;
      ASSERT_TRUE(p.m_fU == q.m_fU && p.m_fV == q.m_fV && p.m_bNoDraw == q.m_bNoDraw)
          << what << " point " << k;
      ASSERT_EQ(v.m_ucAlpha, w.m_ucAlpha) << what << " point " << k;
      if (normals) {
        ASSERT_TRUE(v.m_vNormal.x == w.m_vNormal.x && v.m_vNormal.y == w.m_vNormal.y &&
                    v.m_vNormal.z == w.m_vNormal.z)
            << what << " point " << k;
        ASSERT_TRUE(v.m_ucR == w.m_ucR && v.m_ucGreen == w.m_ucGreen && v.m_ucB == w.m_ucB) << what;
      }
    }
  }
}

TEST_F(GeomReuse, UnchangedBlocksAreCopiedAndEqualTheirFreshBuildAfterAOneCellPaint) {
  struct Case {
    const char* what;
    bool water;
    int kind;  // painted into one cell; -1 none
  } const cases[] = {
      {"terrain", false, SURFACE_BANKER}, {"water", true, SURFACE_BAREPOND}, {"no change", false, -1}};
  for (const Case& c : cases) {
    EditedHole hole(EditHole::Varied());
    hole->AnalyseRegions();
    // The water is built on a builder that has already built the terrain. That terrain image is
    // not needed further and is freed when the lambda returns.
    auto build = [&](HoleEditMakeGeom& geom) {
      if (!c.water) return geom.Build(*hole, false, 0, nullptr);
      Owned terrain(geom.Build(*hole, false, 0, nullptr));
      return geom.BuildWater(*hole, false);
    };
    HoleEditMakeGeom first;
    Owned before(build(first));
    ASSERT_NE(before.image.m_pData, nullptr) << c.what;
    const auto counts = first.LastBlockTriangles();
    // The copy has to be made before the paint below changes the grid, or no cell would differ and
    // the edited block would be copied in its old state.
    WorkCell* previous = NewWorkGrid();
    std::memcpy(static_cast<void*>(previous), hole.Grid(), sizeof(WorkCell) * GRID_CELLS);
    if (c.kind >= 0) {
      const Vector4 at = CellCentre(12, 30);
      HoleEditCommandPaint(at, at, c.kind, true).Exec(*hole);
    }
    // The blocks themselves.
    HoleEditMakeGeom fresh, reused;
    fresh.Prepare(false, 0, nullptr);
    ASSERT_TRUE(fresh.BuildBlocks(*hole, c.water));
    reused.Prepare(false, 0, nullptr);
    // The previous state is handed over between Prepare and BuildBlocks.
    reused.UsePrevious(before.image, previous, &counts);
    ASSERT_TRUE(reused.BuildBlocks(*hole, c.water));
    ASSERT_EQ(reused.Blocks().size(), fresh.Blocks().size()) << c.what;
    for (std::size_t b = 0; b < fresh.Blocks().size(); ++b)
      ExpectSameBlock(reused.Blocks()[b], fresh.Blocks()[b], true, c.what);
    // The images and their polygon counts.
    HoleEditMakeGeom freshImage, reusedImage;
    Owned expected(build(freshImage));
    // Only the terrain image is rebuilt with reuse here; the water case holds an empty image. The
    // comma operator makes sure that UsePrevious runs before Build.
    Owned got(c.water ? ModelImage{}
                      : (reusedImage.UsePrevious(before.image, previous, &counts),
                         reusedImage.Build(*hole, false, 0, nullptr)));
    if (!c.water) {
      ASSERT_NE(got.image.m_pData, nullptr);
      EXPECT_EQ(reusedImage.LastTriangles(), freshImage.LastTriangles()) << c.what;
    }
    DeleteWorkGrid(previous);
  }
}

TEST_F(GeomReuse, OnlyTheBlocksOfAChangedCellAreBuiltAgain) {
  EditedHole hole(EditHole::Varied());
  hole->AnalyseRegions();
  HoleEditMakeGeom first;
  Owned before(first.Build(*hole, false, 0, nullptr));
  WorkCell* previous = NewWorkGrid();
  std::memcpy(static_cast<void*>(previous), hole.Grid(), sizeof(WorkCell) * GRID_CELLS);
  // A cell inside block 0 only (columns 2-21, rows 2-21).
  const Vector4 at = CellCentre(10, 10);
  // Cell (10, 10) lies well away from the columns and rows that block 0 shares with its
  // neighbours, so the change does not reach them.
  HoleEditCommandPaint(at, at, SURFACE_CARTWAY, true).Exec(*hole);
  HoleEditMakeGeom reused;
  reused.Prepare(false, 0, nullptr);
  reused.UsePrevious(before.image, previous);
  ASSERT_TRUE(reused.BuildBlocks(*hole, false));
  HoleEditMakeGeom fresh;
  fresh.Prepare(false, 0, nullptr);
  ASSERT_TRUE(fresh.BuildBlocks(*hole, false));
  // Block 0 changed and is built again (its vertices shared between strips); the rest are copies,
  // one vertex per strip point.
  ASSERT_FALSE(reused.Blocks().empty());
  // A copied block 0 would have one vertex per strip point, so the equal vertex count shows that
  // it was built again.
  EXPECT_EQ(reused.Blocks()[0].m_Vertices.size(), fresh.Blocks()[0].m_Vertices.size());
  // Adds up the strip points of every material. Equality with the vertex count is the mark of a
  // copied block.
  for (std::size_t b = 1; b < reused.Blocks().size(); ++b) {
    std::size_t points = 0;
    for (std::int32_t m = 0; m < MATERIAL_COUNT; ++m)
      if (const StripEntry* s = reused.Blocks()[b].MaterialStrip(m)) points += s->m_Points.size();
    EXPECT_EQ(reused.Blocks()[b].m_Vertices.size(), points) << reused.Blocks()[b].m_Name;
  }
  DeleteWorkGrid(previous);
}

}  // namespace

// The blocks of an edited hole and the triangles of their cells.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

#include "HoleEdit/HoleEditData.h"
#include "HoleEdit/SurfaceKind.h"
#include "HoleEdit/geom/CellShape.h"
#include "HoleEdit/geom/HoleEditMakeGeom.h"

namespace {

// A border cell is listed as -(n + 1), so that cell 0 keeps its mark.
std::int32_t ListedCell(std::int32_t n, bool border) { return border ? -(n + 1) : n; }

// Surface flags of an item's vertices by the layer it is taken through.
void SurfaceFlags(std::int32_t layer, std::int32_t a, std::int32_t b, std::uint8_t* e, std::uint8_t* f,
                  std::uint8_t* g, std::uint8_t* h) {
  *e = 0;
  *f = 255;
  *g = 0;
  *h = 0;
  const auto grassy = [](std::int32_t k) {
    return k == SURFACE_FAIRWAY || k == SURFACE_ROUGH || k == SURFACE_GREEN || k == SURFACE_HARD_ROUGH ||
           k == SURFACE_TEEGROUND;
  };
  const auto hard = [](std::int32_t k) {
    return k == SURFACE_BANKER || k == SURFACE_CARTWAY || k == SURFACE_BAREPOND;
  };
  // With a hard own side, layer A keeps the defaults and side b sets the marks: for a bunker
  // against a green, layer B gets e and g at 255 and the blend keeps both at 0.
  if (hard(a)) {
    if (layer == LAYER_EDGE) {
      if (b == SURFACE_NONE) *f = 0;
    } else if (layer == LAYER_B) {
      if (grassy(b) || b == SURFACE_NONE) *e = 255;
      if (b == SURFACE_NONE) *f = 0;
      if (b == SURFACE_HARD_ROUGH) *h = 255;
      if (b == SURFACE_GREEN) *g = 255;
    }
    return;
  }
  // With any other own side, g and h come from side a alone, on its own layer. The value e matters
  // beyond the vertex, since MakeCellItems marks an item plain when e is 0.
  if (layer == LAYER_A) {
    *e = 255;
    if (a == SURFACE_NONE) *f = 0;
    if (a == SURFACE_HARD_ROUGH) *h = 255;
    if (a == SURFACE_GREEN) *g = 255;
  } else if (layer == LAYER_EDGE) {
    if (!hard(b)) *e = 255;
    if (b == SURFACE_NONE) *f = 0;
  } else {
    if (grassy(b)) *e = 255;
    if (b == SURFACE_NONE) {
      *e = 255;
      *f = 0;
    }
  }
}

}  // namespace

// Starting values only: MakeCellItems sets the member count, the plain mark and E to H again for
// each corner it makes.
void TerrainVertex::Reset() {
  m_vNormal = {0, 0, 0, 0};
  m_cMembers = 0;
  m_ucPlain = 0;
  m_ucE = m_ucF = m_ucH = m_ucG = 255;
  m_ucR = m_ucGreen = m_ucB = 0;
  m_ucAlpha = 128;
}

// Points at the first of m_nStrips consecutive entries inside m_Strips, so it is valid only while
// that vector is unchanged. The material indexes the records unchecked.
const StripEntry* GeomBlock::MaterialStrip(std::int32_t material) const {
  const MaterialRecord& record = m_Material[material];
  if (record.m_Cells.empty() || record.m_nStrips <= 0 || record.m_nFirstStrip < 0 ||
      record.m_nFirstStrip >= static_cast<std::int32_t>(m_Strips.size()))
    return nullptr;
  return &m_Strips[record.m_nFirstStrip];
}

// Splits the hole into 4 by 8 blocks and runs each through collecting, triangles and the finishing
// passes. The hole pointer is kept for those steps, so the hole must outlive the build. False
// means there was no work grid; a hole with no drawn block still returns true.
bool HoleEditMakeGeom::BuildBlocks(const HoleEditData& hole, bool water) {
  for (auto& used : m_bUsed) used = 0;
  m_Blocks.clear();
  m_bWater = water;
  m_pHole = &hole;
  m_bCupCarved = false;
  m_nCupCell = -1;
  const WorkCell* grid = hole.GetWork();
  if (!grid) return false;
  // Sizes are in metres and cells are 4 wide; the 2 rounds to the nearest cell, so 200 gives 50.
  const std::int32_t cols = static_cast<std::int32_t>((hole.m_sWidth + 2) * 0.25f);
  const std::int32_t rows = static_cast<std::int32_t>((hole.m_sLength + 2) * 0.25f);
  const std::int32_t gx = hole.m_sGridX, gz = hole.m_sGridZ;
  m_nPinCell = PinCell(hole, m_bPlay);
  for (std::int32_t br = 0; br < 8; ++br) {
    for (std::int32_t bc = 0; bc < 4; ++bc) {
      const std::int32_t c0 = std::max(20 * bc, static_cast<std::int32_t>(gx));
      // Neighbouring blocks overlap by two columns: block 0 spans 0..21 and block 1 spans 20..41.
      // Their outer columns are border cells, so the interiors 1..20 and 21..40 meet without a gap
      // or a cell drawn twice. Rows work the same way.
      std::int32_t c1 = std::min({20 * bc + 21, 61, gx + cols - 1});
      // A block wholly outside the hole would get c1 below c0; raising it to c0 lets the equality
      // test below skip it.
      c1 = std::max(c1, c0);
      const std::int32_t r0 = std::max(20 * br, static_cast<std::int32_t>(gz));
      std::int32_t r1 = std::min({20 * br + 21, 159, gz + rows - 1});
      r1 = std::max(r1, r0);
      if (c0 == c1 || r0 == r1) continue;
      GeomBlock block;
      char name[16];
      std::snprintf(name, sizeof name, water ? "water_%d" : "%d", bc + 4 * br);
      block.m_Name = name;
      if (m_Previous.m_pData && m_pPreviousGrid && IsBlockUnchanged(c0, c1, r0, r1)) {
        // An unchanged block is copied, or stays empty as it was.
        if (ReuseBlock(block)) {
          // The marks were cleared at the start, so a copied block has to set its own again, and
          // before the move empties it.
          for (std::int32_t m = 0; m < MATERIAL_COUNT; ++m)
            if (!block.m_Material[m].m_Cells.empty()) m_bUsed[m] = 1;
          m_Blocks.push_back(std::move(block));
        }
        continue;
      }
      if (water) {
        CollectWaterCells(block, c0, c1, r0, r1);
      } else {
        CollectTerrainCells(block, c0, c1, r0, r1);
      }
      // No strips means nothing to draw, so the block is dropped and its materials stay unmarked.
      if (!MakeTriangles(block)) continue;
      for (std::int32_t m = 0; m < MATERIAL_COUNT; ++m) {
        if (!block.m_Material[m].m_Cells.empty()) m_bUsed[m] = 1;
      }
      // m_Triangles and m_Items are scratch shared by all blocks and cleared by the next
      // MakeTriangles, so whatever this block needs from them must be taken in these passes.
      MergeVertices(block);
      ComputeColours(block);
      JoinStrips(block);
      ComputeNormals(block);
      m_Blocks.push_back(std::move(block));
    }
  }
  // The pin cell can be collected by several overlapping blocks, so the cap waits until the loop
  // is done and is added once.
  if (m_bCupCarved) AddCupCap();
  m_Triangles.clear();
  m_Items.clear();
  return true;
}

void HoleEditMakeGeom::CollectTerrainCells(GeomBlock& block, std::int32_t c0, std::int32_t c1,
                                           std::int32_t r0, std::int32_t r1) {
  const WorkCell* grid = m_pHole->GetWork();
  for (std::int32_t r = r0; r <= r1; ++r) {
    for (std::int32_t c = c0; c <= c1; ++c) {
      // A cell needs its far corners inside the grid; a damaged size could reach past them.
      if (c + 1 >= GRID_COLUMNS || r + 1 >= GRID_ROWS) continue;
      const std::int32_t n = c + GRID_COLUMNS * r;
      // The outermost ring of the block, whose cells give triangles but no strips.
      const bool border = c == c0 || c == c1 || r == r0 || r == r1;
      WorkCell cell = grid[n];
      // The cup is carved into the built copy of the cell; the work grid stays as painted.
      if (CarveCup(cell, n, m_nPinCell)) {
        m_bCupCarved = true;
        // Remembered because the grid is not changed: MakeCellItems reads the cell afresh and must
        // carve it again.
        m_nCupCell = n;
      }
      if (!CellDrawn(cell)) continue;
      std::int32_t materials[3];
      const std::int32_t count = CellMaterials(cell, materials);
      for (std::int32_t k = 0; k < count; ++k)
        block.m_Material[materials[k]].m_Cells.push_back(ListedCell(n, border));
    }
  }
}

// Either side being a pond is enough, so the water also reaches under the shore cells. Nothing is
// carved here, so the cell needs no copy.
void HoleEditMakeGeom::CollectWaterCells(GeomBlock& block, std::int32_t c0, std::int32_t c1, std::int32_t r0,
                                         std::int32_t r1) {
  const WorkCell* grid = m_pHole->GetWork();
  for (std::int32_t r = r0; r <= r1; ++r) {
    for (std::int32_t c = c0; c <= c1; ++c) {
      if (c + 1 >= GRID_COLUMNS || r + 1 >= GRID_ROWS) continue;
      const std::int32_t n = c + GRID_COLUMNS * r;
      const WorkCell& cell = grid[n];
      if (cell.KindA() != SURFACE_BAREPOND && cell.KindB() != SURFACE_BAREPOND) continue;
      const bool border = c == c0 || c == c1 || r == r0 || r == r1;
      block.m_Material[MATERIAL_WATER].m_Cells.push_back(ListedCell(n, border));
    }
  }
}

// Works material by material so that each record owns one unbroken range of triangles and of
// strips. Returns false when no strip was made, as in a block where only border cells are drawn.
bool HoleEditMakeGeom::MakeTriangles(GeomBlock& block) {
  m_Triangles.clear();
  m_Items.clear();
  block.m_Vertices.clear();
  m_bBlockHasCup = false;
  m_nFirstCupTriangle = -1;
  for (std::int32_t m = 0; m < MATERIAL_COUNT; ++m) {
    MaterialRecord& record = block.m_Material[m];
    record.m_nFirstTriangle = static_cast<std::int32_t>(m_Triangles.size());
    record.m_nFirstStrip = static_cast<std::int32_t>(m_Items.size());
    record.m_nTriangles = record.m_nStrips = 0;
    // Cells of SURFACE_NONE are collected but get no triangles; their record keeps a count of 0.
    if (m == SURFACE_NONE || record.m_Cells.empty()) continue;
    if (m == MATERIAL_CUP) {
      m_bBlockHasCup = true;
      m_nFirstCupTriangle = record.m_nFirstTriangle;
    }
    for (const std::int32_t listed : record.m_Cells) {
      const bool interior = listed >= 0;
      // Undoes ListedCell: -1 becomes cell 0 and -6 becomes cell 5.
      MakeCellItems(block, m, interior ? listed : -listed - 1, interior);
    }
    record.m_nTriangles = static_cast<std::int32_t>(m_Triangles.size()) - record.m_nFirstTriangle;
    record.m_nStrips = static_cast<std::int32_t>(m_Items.size()) - record.m_nFirstStrip;
  }
  if (m_Items.empty()) return false;
  block.m_vMin = {FLT_MAX, FLT_MAX, FLT_MAX, 1.0f};
  block.m_vMax = {-FLT_MAX, -FLT_MAX, -FLT_MAX, 1.0f};
  // The bounds follow the strips, not all vertices, so border cells do not widen the box.
  for (const StripEntry& strip : m_Items) {
    for (const StripPoint& point : strip.m_Points) {
      const Vector4& p = block.m_Vertices[point.m_nVertex].m_vPos;
      block.m_vMin = {std::min(block.m_vMin.x, p.x), std::min(block.m_vMin.y, p.y),
                      std::min(block.m_vMin.z, p.z), 1};
      block.m_vMax = {std::max(block.m_vMax.x, p.x), std::max(block.m_vMax.y, p.y),
                      std::max(block.m_vMax.z, p.z), 1};
    }
  }
  return true;
}

// Turns one cell, as drawn in material m, into separate triangles with three vertices of their own
// each. An interior cell also gets strips that refer back to those vertices.
void HoleEditMakeGeom::MakeCellItems(GeomBlock& block, std::int32_t m, std::int32_t n, bool interior) {
  const WorkCell* grid = m_pHole->GetWork();
  WorkCell cell = grid[n];
  // Uses the cell that was really carved while collecting, not the pin cell; it is -1 when there
  // was none.
  CarveCup(cell, n, m_nCupCell);
  const CellCorners corners = GetCellCorners(grid, n);
  const std::int32_t a = cell.KindA(), b = cell.KindB();
  const bool water = m == MATERIAL_WATER;
  // Water ignores the edge pattern and covers the whole cell with pattern 0.
  const std::int32_t patternNumber = water ? 0 : cell.Pattern();
  const std::int32_t o = water ? 0 : cell.Orientation();
  bool onLayer[3];
  MaterialLayers(cell, m, onLayer);
  const bool flipBlend = patternNumber != 0 && MixMaterial(a, b) < 0;
  for (const TileItem& item : GetTilePattern(patternNumber).items) {
    if (!onLayer[item.layer]) continue;
    const std::int32_t count = static_cast<std::int32_t>(item.points.size());
    if (count < 3) continue;
    std::vector<std::int32_t> points = item.points;
    std::vector<float> us = item.u, vs = item.v;
    bool winding = false;
    // Orientations from 4 up need the opposite facing. Reversing a strip flips it only for an odd
    // number of points: 3 points reversed turn the triangle over, but 4 reversed begin with the
    // last triangle in its old facing. An even strip therefore keeps its order and starts with the
    // other winding.
    if (o >= 4) {
      if (count % 2 == 0) {
        winding = true;
      } else {
        std::reverse(points.begin(), points.end());
        std::reverse(us.begin(), us.end());
        std::reverse(vs.begin(), vs.end());
      }
    }
    // Saved now, because the triangle loop toggles winding as it goes.
    const bool firstWinding = winding;
    std::vector<Vector4> at(count);
    for (std::int32_t k = 0; k < count; ++k) at[k] = CellPoint(corners, o, points[k], a, b, water);
    std::uint8_t e, f, g, h;
    SurfaceFlags(item.layer, a, b, &e, &f, &g, &h);
    if (water) e = g = h = 0;
    // Water has e at 0 as well but is never plain.
    const std::uint8_t plain = water ? 0 : (e == 0 ? 1 : 0);
    // Inner points belong to several triangles and get a vertex in each; this keeps the last one
    // made. Four points give two triangles and six vertices, and the strip takes points 1 and 2
    // from the second triangle.
    std::vector<std::int32_t> madeFor(count, 0);
    for (std::int32_t t = 0; t + 2 < count; ++t) {
      const std::int32_t triangle = static_cast<std::int32_t>(m_Triangles.size());
      TerrainTriangle tri{};
      // Swapping the outer corners on every other triangle keeps the strip facing one way: with
      // winding set, t = 1 gives 3, 2, 1.
      const std::int32_t order[3] = {winding ? t + 2 : t, t + 1, winding ? t : t + 2};
      for (std::uint8_t corner = 0; corner < 3; ++corner) {
        TerrainVertex v{};
        v.Reset();
        v.m_vPos = at[order[corner]];
        v.m_nTriangle = triangle;
        v.m_ucCorner = corner;
        v.m_cMembers = 1;
        v.m_ucPlain = plain;
        v.m_ucE = e;
        v.m_ucF = f;
        v.m_ucG = g;
        v.m_ucH = h;
        v.m_nOriginal = static_cast<std::int32_t>(block.m_Vertices.size());
        tri.m_nVertex[corner] = v.m_nOriginal;
        madeFor[order[corner]] = v.m_nOriginal;
        block.m_Vertices.push_back(v);
      }
      m_Triangles.push_back(tri);
      winding = !winding;
    }
    if (!interior) continue;
    StripEntry strip;
    strip.m_bWinding = firstWinding ? 1 : 0;
    strip.m_bPlain = plain;
    const bool twice = m == SURFACE_GREEN || m == SURFACE_TEEGROUND;
    for (std::int32_t k = 0; k < count; ++k) {
      float u = us[k], v = vs[k];
      // Flipped before the doubling below: v 0.25 becomes 0.75 and then 1.5, while the other order
      // would give 0.5.
      if (item.layer == LAYER_EDGE && flipBlend) v = 1.0f - v;
      if (twice) {
        u *= 2.0f;
        v *= 2.0f;
      }
      strip.m_Points.push_back({madeFor[k], 0, u, v});
    }
    m_Items.push_back(std::move(strip));
  }
}

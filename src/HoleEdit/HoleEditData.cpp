// The hole record: defaults, sizes, the ring of the playable area, height and surface queries, the
// route length, the undo grid, the height normalisation, expansion and packing.
#include "HoleEdit/HoleEditData.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <iterator>

#include "HoleEdit/GridCoords.h"

namespace {

// Width and length of the playable area by par 3, 4, 5: every row alike.
constexpr std::int16_t kSizeForPar[3][2] = {{232, 624}, {232, 624}, {232, 624}};

constexpr Vector4 kUnset{FLT_MAX, 0.0f, 0.0f, 1.0f};

// Only x carries the mark, so a position with any other x counts as set.
bool IsSet(const Vector4& v) { return v.x != FLT_MAX; }

}  // namespace

HoleEditData::HoleEditData() {
  // Zeroes the reserved bytes too, so two new records are equal byte for byte when they are
  // written to a file.
  std::memset(static_cast<void*>(this), 0, sizeof *this);
  // A record made where an earlier one lived starts unattached.
  Detach();
  m_sWidth = 232;
  m_sLength = 624;
  m_nPar = 4;
  m_sGridX = 2;
  m_sGridZ = 2;
  m_vTee = m_vPin = kUnset;
  for (Vector4& target : m_vTarget) target = kUnset;
  std::fill(std::begin(m_usCell), std::end(m_usCell), HOLE_DEFAULT_CELL);
  std::int16_t width, length;
  // SetSize derives the first playable column and row again: 232 x 624 gives 58 x 156 cells,
  // starting at column 2 and row 2. With no grid attached at this point, no ring is marked.
  GetSizeForPar(4, &width, &length);
  SetSize(width, length);
}

void HoleEditData::GetSizeForPar(std::int32_t par, std::int16_t* width, std::int16_t* length) {
  // A par outside 3-5 takes the nearest row: 2 reads row 0, 7 reads row 2.
  const std::int32_t row = std::clamp(par, 3, 5) - 3;
  *width = kSizeForPar[row][0];
  *length = kSizeForPar[row][1];
}

// Adding 2 before the division rounds to the nearest whole cell of 4 metres: 232 gives 234 / 4 =
// 58.
std::int32_t HoleEditData::GetPlayableColumns() const { return (m_sWidth + 2) / 4; }
std::int32_t HoleEditData::GetPlayableRows() const { return (m_sLength + 2) / 4; }

bool HoleEditData::PlayableAreaFits() const {
  const std::int32_t nc = GetPlayableColumns(), nr = GetPlayableRows();
  // The strict comparison keeps one column and one row free for the ring on the far side, as the
  // tests for 1 do on the near side. For the par sizes 2 + 58 = 60 is below 62 and 2 + 156 = 158
  // below 160.
  return nc > 0 && nr > 0 && m_sGridX >= 1 && m_sGridZ >= 1 && m_sGridX + nc < GRID_COLUMNS &&
         m_sGridZ + nr < GRID_ROWS;
}

void HoleEditData::SetSize(std::int16_t width, std::int16_t length) {
  m_sWidth = width;
  m_sLength = length;
  // Reads the size just stored, so the two assignments above must come first. The offsets then
  // centre the area in the grid.
  const std::int32_t nc = GetPlayableColumns(), nr = GetPlayableRows();
  m_sGridX = static_cast<std::int16_t>((GRID_COLUMNS - nc) / 2);
  m_sGridZ = static_cast<std::int16_t>((GRID_ROWS - nr) / 2);
  WorkCell* grid = GetWork();
  if (!grid) return;
  // The ring around the playable area, corners included; a size too large for the grid marks only
  // the ring cells that lie in it.
  const std::int32_t c0 = m_sGridX - 1, c1 = m_sGridX + nc, r0 = m_sGridZ - 1, r1 = m_sGridZ + nr;
  for (std::int32_t r = std::max(r0, 0); r <= std::min(r1, GRID_ROWS - 1); ++r) {
    for (std::int32_t c = std::max(c0, 0); c <= std::min(c1, GRID_COLUMNS - 1); ++c) {
      // For the par sizes the ring is columns 1 and 60 and rows 1 and 158. Cells inside it keep
      // their kind.
      if (r == r0 || r == r1 || c == c0 || c == c1) grid[c + GRID_COLUMNS * r].SetKind(SURFACE_NONE);
    }
  }
}

float HoleEditData::GetHeight(const Vector4& point) const {
  const float x = point.x, z = point.z;
  const std::int32_t halfWidth = m_sWidth / 2, halfLength = m_sLength / 2;
  // Written as a negated range test so that a NaN coordinate, which fails every comparison, also
  // returns 0. The borders themselves count as inside.
  if (!(x >= static_cast<float>(-halfWidth) && x <= static_cast<float>(halfWidth) &&
        z >= static_cast<float>(-halfLength) && z <= static_cast<float>(halfLength)))
    return 0.0f;
  // 124 and 320 are 31 and 80 cells of 4 metres, the distance from the first grid point to the
  // origin. For x = 5, 129 / 4 gives column 32, and fx below is 1.
  const std::int32_t c = TruncIndex((x + 124.0f) * 0.25f), r = TruncIndex((z + 320.0f) * 0.25f);
  // A damaged size could reach past the grid; the par sizes never do.
  if (!IsGridCell(c, r) || !IsGridCell(c + 1, r + 1)) return 0.0f;
  const float fx = std::fmod(x + 124.0f, 4.0f), fz = std::fmod(z + 320.0f, 4.0f);
  const std::int32_t i = c + GRID_COLUMNS * r;
  const std::int32_t at[4] = {i, i + 1, i + GRID_COLUMNS, i + GRID_COLUMNS + 1};
  float h[4];
  const WorkCell* grid = GetWork();
  // Without a work grid the heights come from the record's own cells, so the ground can be queried
  // for a hole that is not being edited.
  for (int k = 0; k < 4; ++k)
    h[k] = static_cast<float>(grid ? grid[at[k]].m_sHeight : static_cast<std::int32_t>(m_usCell[at[k]] >> 4));
  if (h[0] == h[1] && h[0] == h[2] && h[0] == h[3]) return h[0] * 0.02f;
  // The four weights add up to 16, hence 0.0625, and one height step is 0.02 m. With fx = fz = 1
  // and heights 500, 500, 600, 600 the sum is 8400, which gives 525 and so 10.5 m.
  return ((4.0f - fx) * (4.0f - fz) * h[0] + fx * (4.0f - fz) * h[1] + (4.0f - fx) * fz * h[2] +
          fx * fz * h[3]) *
         0.0625f * 0.02f;
}

namespace {

// The work cell under (x, z) when it is a playable cell of an attached grid, else null.
const WorkCell* PlayableCellAt(const HoleEditData& hole, const Vector4& point) {
  const WorkCell* grid = hole.GetWork();
  if (!grid) return nullptr;
  const std::int32_t c = CellColumn(point.x), r = CellRow(point.z);
  // The range comes from the record's size and offsets, so IsGridCell is still needed to keep the
  // index inside the grid when those are damaged.
  if (c < hole.m_sGridX || c >= hole.m_sGridX + hole.GetPlayableColumns() || r < hole.m_sGridZ ||
      r >= hole.m_sGridZ + hole.GetPlayableRows() || !IsGridCell(c, r))
    return nullptr;
  return &grid[c + GRID_COLUMNS * r];
}

}  // namespace

std::int32_t HoleEditData::GetKind(const Vector4& point) const {
  const WorkCell* cell = PlayableCellAt(*this, point);
  return cell ? cell->Kind() : -1;
}

// Expand rewrites each cell's word with the kind alone, so a pattern means something only after
// AnalyseRegions has run on the grid.
std::int32_t HoleEditData::GetEdgePattern(const Vector4& point) const {
  const WorkCell* cell = PlayableCellAt(*this, point);
  return cell ? cell->Pattern() : -1;
}

float HoleEditData::GetRouteLength() const {
  // Room for the longest route: tee, four targets and pin.
  const Vector4* points[6];
  int count = 0;
  if (IsSet(m_vTee)) points[count++] = &m_vTee;
  for (const Vector4& target : m_vTarget) {
    // A target after the first unset one is ignored, even when it is set.
    if (!IsSet(target)) break;
    points[count++] = &target;
  }
  if (IsSet(m_vPin)) points[count++] = &m_vPin;
  if (count == 0) return FLT_MAX;
  float length = 0.0f;
  // A single point gives 0. Tee (0, -300), target (0, 0) and pin (30, 40) give 300 + 50 = 350 m;
  // height differences do not count.
  for (int i = 1; i < count; ++i) {
    const float dx = points[i]->x - points[i - 1]->x, dz = points[i]->z - points[i - 1]->z;
    length += std::sqrt(dx * dx + dz * dz);
  }
  return length;
}

std::int32_t HoleEditData::GetShownLength(float metres, bool yards) {
  const float shown = yards ? metres * 1.0936133f : metres;
  // Half is added because TruncIndex cuts: 350 m is 382.76 yards and shows as 383. TruncIndex also
  // caps the result, so the FLT_MAX of a route without points shows as 100000.
  return TruncIndex(shown + 0.5f);
}

// To be called before the work grid is changed, since it keeps the state as it is now. Without
// both grids nothing is copied and m_bUndo stays as it was.
void HoleEditData::SaveUndo() {
  WorkCell* work = GetWork();
  WorkCell* undo = GetUndo();
  if (!work || !undo) return;
  std::memcpy(static_cast<void*>(undo), work, sizeof(WorkCell) * GRID_CELLS);
  m_bUndo = 1;
}

void HoleEditData::Undo() {
  WorkCell* work = GetWork();
  WorkCell* undo = GetUndo();
  if (!m_bUndo || !work || !undo) return;
  // m_bUndo stays set after the exchange, which is what lets the next call swap the newer state
  // back.
  std::swap_ranges(work, work + GRID_CELLS, undo);
}

void HoleEditData::NormalizeHeights() {
  WorkCell* grid = GetWork();
  if (!grid || !PlayableAreaFits()) return;
  const std::int32_t nc = GetPlayableColumns(), nr = GetPlayableRows();
  // PlayableAreaFits guarantees at least one cell, so both start values are replaced by real
  // heights. The ring and the cells beyond it take no part.
  std::int32_t lo = 10000, hi = 0;
  for (std::int32_t r = m_sGridZ; r < m_sGridZ + nr; ++r) {
    for (std::int32_t c = m_sGridX; c < m_sGridX + nc; ++c) {
      const std::int32_t h = grid[c + GRID_COLUMNS * r].m_sHeight;
      lo = std::min(lo, h);
      hi = std::max(hi, h);
    }
  }
  // Puts a third of the unused height range below the terrain and two thirds above. With a maximum
  // of 3750, heights 2000 to 2750 give a target of 1000 and end up at 1000 to 1750.
  const std::int32_t target = (lo - hi + GRID_HEIGHT_MAX) / 3;
  // Terrain already at or below the target stays where it is; it is never raised.
  if (target >= lo) return;
  const std::int32_t drop = lo - target;
  for (std::int32_t r = m_sGridZ; r < m_sGridZ + nr; ++r)
    for (std::int32_t c = m_sGridX; c < m_sGridX + nc; ++c)
      grid[c + GRID_COLUMNS * r].m_sHeight =
          static_cast<std::int16_t>(grid[c + GRID_COLUMNS * r].m_sHeight - drop);
}

bool HoleEditData::Expand(WorkCell* grid) const {
  const bool sound = CheckRecord();
  for (std::int32_t i = 0; i < GRID_CELLS; ++i) {
    const std::uint16_t cell = sound ? m_usCell[i] : HOLE_DEFAULT_CELL;
    // Sets the whole word, so results of an earlier region analysis are wiped. A cell of 8001
    // splits into kind 1 and height 500.
    grid[i].m_uWord = cell & 15u;
    grid[i].m_sHeight = static_cast<std::int16_t>(cell >> 4);
  }
  return sound;
}

void HoleEditData::Pack(const WorkCell* grid) {
  for (std::int32_t i = 0; i < GRID_CELLS; ++i) {
    // The height has 12 bits in the cell, so a negative or too large one would spill into other
    // bits or be cut. Only kind and height are kept: height 500 with kind 1 packs to 8001.
    const std::int32_t height = std::clamp<std::int32_t>(grid[i].m_sHeight, 0, GRID_HEIGHT_MAX);
    m_usCell[i] = static_cast<std::uint16_t>(height << 4 | grid[i].Kind());
  }
}

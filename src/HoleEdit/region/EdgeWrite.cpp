// Writing an edge into a cell: kind B from the class's neighbour list, and the edge priority.
#include "HoleEdit/region/EdgeWrite.h"

#include "HoleEdit/SurfaceKind.h"
#include "HoleEdit/region/RegionTables.h"

namespace {

// The kind of the cell at grid index i; outside the grid there is no ground.
std::int32_t KindAt(const WorkCell* grid, std::int32_t i) {
  return i >= 0 && i < GRID_CELLS ? grid[i].Kind() : SURFACE_NONE;
}

// Finds the kind on the other side of an edge in three steps: the cell's own kind if it differs,
// else the most frequent foreign kind among the class's listed neighbours, else the first foreign
// kind in the 3 x 3 block.
std::int32_t KindB(const WorkCell* grid, std::int32_t i, std::int32_t cls, std::int32_t o,
                   std::int32_t kind) {
  std::int32_t seen[9], count[9], distinct = 0;
  const char* list = kKindBNeighbours[cls];
  for (std::int32_t n = 0; list[n]; ++n) {
    const std::int32_t k = list[n] - '0';
    // The list is written for one orientation; kNeighbourTurn maps each entry to the neighbour it
    // means under orientation o, so one list serves them all.
    const std::int32_t other = KindAt(grid, i + kNeighbourOffset[kNeighbourTurn[o][k]]);
    if (other == kind) continue;
    // The cell itself (always listed first) of another kind decides at once.
    if (n == 0) return other;
    std::int32_t d = 0;
    while (d < distinct && seen[d] != other) ++d;
    if (d == distinct) {
      seen[distinct] = other;
      count[distinct++] = 0;
    }
    ++count[d];
  }
  if (distinct > 0) {
    // The comparison is strict, so a tie goes to the kind met first: counts 2 and 2 pick the
    // first, 1 and 2 the second.
    std::int32_t best = 0;
    for (std::int32_t d = 1; d < distinct; ++d)
      if (count[d] > count[best]) best = d;
    return seen[best];
  }
  for (std::int32_t k = 0; k < 9; ++k) {
    const std::int32_t other = KindAt(grid, i + kNeighbourOffset[k]);
    if (other != kind) return other;
  }
  // No foreign kind nearby: both sides of the edge get the same kind.
  return kind;
}

}  // namespace

// Needs an index inside the grid, as the cell is accessed unchecked; only the neighbours are
// range-tested.
void WriteEdge(WorkCell* grid, RegionLabel& label, std::int32_t i, std::int32_t cls, std::int32_t o,
               std::int32_t kind, std::int32_t priority) {
  WorkCell& cell = grid[i];
  const std::int32_t b = KindB(grid, i, cls, o, kind);
  // With priority 1 a kind that outranks its neighbour gets no edge. The label is left untouched,
  // so an unowned cell stays open to a later match. Priority 0 skips this test.
  if (priority == 1 && KindPriority(kind) > KindPriority(b)) {
    cell.MakePlain();
    return;
  }
  // Patterns are stored as class + 1, so class 2 reads back as pattern 3.
  cell.SetEdge(cls + 1, o, kind, b);
  // The owner is kind + 1 because 0 means unowned.
  label.m_sOwner = static_cast<std::int16_t>(kind + 1);
}

// Combines a new edge (class n, orientation v) with the one already in the cell. n and the result
// are classes, while pattern is the stored class + 1, so the two numberings must not be mixed when
// adding a case.
bool MergeEdges(std::int32_t n, std::int32_t v, std::int32_t pattern, std::int32_t o, std::int32_t* cls,
                std::int32_t* orientation) {
  // Orientations hold quarter turns in bits 0 and 1 and mirroring in bit 2: v = 6 is two turns,
  // mirrored.
  const std::int32_t qv = v & 3, mv = v >> 2 & 1, qo = o & 3, mo = o >> 2 & 1;
  // The mask wraps negative differences: qv 0 and qo 3 give 1.
  const std::int32_t delta = (qv - qo) & 3;
  // The same mirroring and no turn between them, or opposite mirroring and turns that cancel.
  const bool facing = (mv == mo && delta == 0) || (mv != mo && ((qv + qo) & 3) == 0);
  std::int32_t result = -1, turn = v;
  // The merged edge takes the new edge's orientation with keep, the stored edge's with present.
  const auto keep = [&](std::int32_t c) { result = c, turn = v; };
  const auto present = [&](std::int32_t c) { result = c, turn = o; };
  // Classes 2 and 27 as stored; ClassifyBorder swaps 27 in for 2 at some cells, so both are
  // handled alike here.
  const bool straight = pattern == 3 || pattern == 28;
  switch (n) {
    case 1:
      if (pattern == 2) {
        if (delta == 2) keep(16);
        if (delta == 3) keep(21);
        if (delta == 1) result = 21, turn = (qv - 1) & 3;
      } else if (straight) {
        // For example v = 3 and o = 1 give delta 2, hence class 11 with turn (1 | 4) = 5, a
        // mirrored orientation.
        if (delta == 2) result = 11, turn = ((2 - qo) & 3) | 4;
        if (delta == 1) present(11);
        if (delta == 0 || delta == 3) present(2);
      } else if (pattern == 10) {
        present(42);
      } else if (pattern == 14) {
        if (delta == 0) present(35);
        if (delta == 2) present(mo == 0 ? 12 : 35);
        if (delta == 1 || delta == 3) present(mo == 0 ? 35 : 12);
      } else if (pattern == 15) {
        keep(41);
      } else if (pattern == 24) {
        present(49);
      } else if (pattern == 25) {
        present(47);
      } else if (pattern == 26) {
        present(45);
      } else if (pattern == 27) {
        present(delta == 0 || delta == 2 ? 52 : 36);
      } else if (pattern == 30) {
        if (delta != 0) present(39);
      } else if (pattern == 33) {
        present(43);
      } else if (pattern == 34) {
        present(mv != mo && delta == 2 ? 53 : 38);
      }
      break;
    case 2:
    case 27:
      if (pattern == 2) {
        if (delta == 2) result = 11, turn = ((2 - qv) & 3) | 4;
        if (delta == 3) keep(11);
      } else if (straight) {
        if (delta == 2) keep(7);
      } else if (pattern == 8) {
        keep(7);
      } else if (pattern == 14) {
        present(37);
      } else if (pattern == 26) {
        present(48);
      } else if (pattern == 27) {
        if (facing) present(46);
      } else if (pattern == 34) {
        if ((mv == mo && delta == 2) || (mv != mo && ((qv + qo) & 3) == 0)) present(44);
      }
      break;
    // The same pair as pattern 10 under case 1 in the other order: both give 42 with the
    // orientation of class 9.
    case 9:
      if (pattern == 2) keep(42);
      break;
    case 10:
    case 34:
      if (pattern == 11 && delta == 2) keep(50);
      if (pattern == 15 && delta == 2) present(51);
      break;
    case 13:
      if (pattern == 2) {
        // An unmirrored new edge merges only at delta 2 or 3, a mirrored one at every delta.
        if ((mv == 0 && delta == 3) || (mv == 1 && (delta == 0 || delta == 2))) keep(35);
        if ((mv == 0 && delta == 2) || (mv == 1 && (delta == 1 || delta == 3))) keep(12);
      } else if (straight) {
        keep(37);
      } else if (pattern == 14) {
        if (delta != 0) keep(17);
      }
      break;
    case 14:
      if (pattern == 2) keep(41);
      if (pattern == 11 && delta == 2) present(51);
      break;
    case 23:
      if (pattern == 2) keep(49);
      break;
    case 24:
      if (pattern == 2) keep(47);
      break;
    case 25:
      if (pattern == 2) keep(45);
      if (pattern == 3) keep(48);
      break;
    case 26:
      if (pattern == 2) keep(36);
      if (pattern == 3 && facing) keep(46);
      if (pattern == 8) keep(46);
      if (pattern == 12) keep(36);
      break;
    case 29:
      if (pattern == 2) keep(39);
      break;
    case 32:
      if (pattern == 2) keep(43);
      break;
    case 33:
      if (pattern == 2) keep(38);
      if (pattern == 3 && delta != 0) keep(44);
      break;
    default:
      break;
  }
  // The outputs stay unwritten when no rule applied; the caller must test the return value before
  // using them.
  if (result < 0) return false;
  *cls = result;
  *orientation = turn;
  return true;
}

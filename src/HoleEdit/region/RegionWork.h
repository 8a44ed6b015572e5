#pragma once
// The working storage of one region analysis: the label map, the region table, the outline list and
// the start index of each region's outline. Made for the call and freed at its end; nothing of it
// survives but the cell words of the work grid. Columns and rows here count from the playable area's
// first cell; outline points are cell corners (point (c, r) is the top-left corner of cell (c, r)).
#include <cstdint>
#include <vector>

// One entry per grid cell (indexed by the grid's cell index).
struct RegionLabel {
  std::uint8_t m_bLabelled;
  std::int16_t m_sOwner;    // 0 no edge decided; k + 1 an edge of kind k placed; 0xFF interior
  std::int16_t m_sRegion;   // region number + 1 (0 none)
  std::uint16_t m_usSides;  // sides the outline tracing passed: 1 top, 2 bottom, 4 right, 8 left
};

constexpr std::int16_t REGION_OWNER_INTERIOR = 0xFF;
constexpr std::uint16_t SIDE_TOP = 1, SIDE_BOTTOM = 2, SIDE_RIGHT = 4, SIDE_LEFT = 8;

struct RegionRecord {
  std::int16_t m_sX, m_sY;  // bounding box's top-left cell
  std::int16_t m_sW, m_sH;  // in cells
  std::uint32_t m_uKind;
  std::uint8_t m_bSurrounded;     // every side seen so far borders one kind
  std::uint8_t m_ucSurroundKind;  // that kind; 0xFF none seen yet
  std::uint8_t m_bIsland;         // a hole in a pond or bunker, held in an island map
};

struct OutlinePoint {
  std::int16_t c, r;
};

struct RegionWork {
  RegionWork(std::int32_t gridX, std::int32_t gridZ, std::int32_t columns, std::int32_t rows)
      : m_nGridX(gridX), m_nGridZ(gridZ), m_nColumns(columns), m_nRows(rows), m_Main(9920) {
    // Room for an ordinary hole's regions and outlines; a finer surface grows the lists.
    m_Regions.reserve(1024);
    m_Outline.reserve(40000);
  }

  // The grid's cell index of (c, r); -1 outside the grid.
  std::int32_t Index(std::int32_t c, std::int32_t r) const {
    const std::int32_t gc = c + m_nGridX, gr = r + m_nGridZ;
    return gc >= 0 && gc < 62 && gr >= 0 && gr < 160 ? gc + 62 * gr : -1;
  }
  bool IsPlayable(std::int32_t c, std::int32_t r) const {
    return c >= 0 && c < m_nColumns && r >= 0 && r < m_nRows;
  }

  std::int32_t m_nGridX, m_nGridZ;   // first playable column and row of the grid
  std::int32_t m_nColumns, m_nRows;  // playable cells
  std::vector<RegionLabel> m_Main;
  bool m_bKindPresent[16] = {};
  std::vector<RegionRecord> m_Regions;
  std::vector<OutlinePoint> m_Outline;
  // Region k's outline runs from m_Starts[k] to m_Starts[k + 1] - 1.
  std::vector<std::int32_t> m_Starts;
  // The label map of the islands of one pond or bunker (its holes), while they are found and traced.
  std::vector<RegionLabel> m_Island;
};

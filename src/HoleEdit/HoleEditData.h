#pragma once
// One hole of an edit course: the 24,800-byte record kept byte for byte in the course-edit save file
// (terrain grid of kind and height per grid point, tee, pin, four targets, up to 75 placed objects),
// and what works on it directly: defaults, sizes, height and surface queries, the route length, the
// validation, the undo grid, the height normalisation, the region analysis and the out-of-bounds
// areas. While a hole is edited or built, a work grid (and in the editor an undo grid) is attached to
// the record; the attachment is kept beside the record, never in its bytes.
#include <bit>
#include <cstddef>
#include <cstdint>

#include "HoleEdit/SurfaceKind.h"
#include "HoleEdit/WorkCell.h"
#include "qmk/console/VuMath.h"

class CHep;
struct RegionWork;

static_assert(std::endian::native == std::endian::little, "the record is stored little-endian");

// A placed object of the record (64 bytes).
struct HoleEditObject {
  std::int32_t m_nKind;            // ObjectKind 0-25
  std::uint8_t m_aucReserved[12];  // carried along unchanged
  Vector4 m_vPos;                  // hole coordinates, w = 1
  Vector4 m_vRot;                  // degrees about x, y, z, w = 1
  Vector4 m_vScale;                // w = 1
};
static_assert(sizeof(HoleEditObject) == 64);
static_assert(offsetof(HoleEditObject, m_vPos) == 16);
static_assert(offsetof(HoleEditObject, m_vRot) == 32);
static_assert(offsetof(HoleEditObject, m_vScale) == 48);

// Validation errors: 0 = the hole can be played.
enum HoleEditError : std::uint32_t {
  HOLE_ERROR_NO_TEE = 1,
  HOLE_ERROR_TEE_GROUND = 2,
  HOLE_ERROR_NO_PIN = 4,
  HOLE_ERROR_PIN_GREEN = 8,
  HOLE_ERROR_PIN_EDGE = 16,
  HOLE_ERROR_POLYGONS = 32,
  HOLE_ERROR_TEE_LEVEL = 64,
  HOLE_ERROR_TREE_NEAR_TEE = 128,
};

constexpr std::int32_t HOLE_MAX_OBJECTS = 75;
constexpr std::int32_t HOLE_MAX_POLYGONS = 35000;
constexpr std::uint16_t HOLE_DEFAULT_CELL = 8001;  // kind 1 (rough), height 500 (10 m)

class HoleEditData {
 public:
  // The defaults of an empty hole, sized for par 4.
  HoleEditData();

  // (width, length) in metres of the playable area for a par of 3-5: 232 x 624.
  static void GetSizeForPar(std::int32_t par, std::int16_t* width, std::int16_t* length);
  // Stores the size and the first playable column and row; with a work grid attached, the ring of
  // cells just outside the playable area becomes kind none.
  void SetSize(std::int16_t width, std::int16_t length);
  // Playable cells across and along: trunc((size + 2) / 4).
  std::int32_t GetPlayableColumns() const;
  std::int32_t GetPlayableRows() const;
  // The playable area and its ring lie inside the grid (always so for the par sizes).
  bool PlayableAreaFits() const;

  // Ground height of the grid at (x, z) in metres, bilinear in the cell; 0 outside the playable area.
  float GetHeight(const Vector4& point) const;
  // Surface kind or edge pattern of the cell under (x, z); -1 outside or without a work grid.
  std::int32_t GetKind(const Vector4& point) const;
  std::int32_t GetEdgePattern(const Vector4& point) const;
  // Tee, the set targets and the pin joined by horizontal distances; FLT_MAX with none of them set.
  float GetRouteLength() const;
  // A route length as the pages show it: metres, or yards, rounded.
  static std::int32_t GetShownLength(float metres, bool yards);
  // HoleEditError bits.
  std::uint32_t Validate() const;

  // The undo grid takes a copy of the work grid; Undo exchanges the two (a second undo redoes).
  void SaveUndo();
  void Undo();
  // After a generation: lowers the playable heights so that the terrain fits the height range.
  void NormalizeHeights();

  // True when the record can be edited or built: kinds 0-9, heights up to 3750, at most 75 objects of
  // kinds 0-25, par 3-5 with its size, finite positions. Otherwise one log line; the hole then counts
  // as empty.
  bool CheckRecord() const;
  // The record's cells into a work grid (kind and height); a refused record gives the empty hole's
  // terrain and false.
  bool Expand(WorkCell* grid) const;
  // The grid's kinds and heights back into the record's cells.
  void Pack(const WorkCell* grid);

  // Attachments beside the record (its two attachment words stay 0).
  void AttachWork(WorkCell* grid);
  void AttachUndo(WorkCell* grid);
  // Drops both attachments.
  void Detach();
  WorkCell* GetWork() const;
  WorkCell* GetUndo() const;

  // The region analysis of the attached work grid: edge pattern, orientation and kinds A and B of
  // every playable cell.
  void AnalyseRegions();
  // Appends the out-of-bounds point lists of the hard rough areas to a course description.
  void BuildOBAreas(CHep& hep) const;

  // Steps of the region analysis, on one analysis's working storage (region/RegionWork.h).
  std::int32_t LabelRegions(RegionWork& work, const WorkCell* grid, bool hardRoughOnly) const;
  void TraceOutlines(RegionWork& work, const WorkCell* grid, std::int32_t last, std::int32_t first) const;
  bool IsEnclosed(RegionWork& work, std::int32_t enclosing, std::int32_t candidate,
                  std::int32_t island) const;
  bool MatchSmallRegion(RegionWork& work, WorkCell* grid, std::int32_t region, std::int32_t kind,
                        std::int32_t priority) const;
  void ClassifyBorder(RegionWork& work, WorkCell* grid, std::int32_t first, std::int32_t last,
                      std::int32_t kind, std::int32_t priority) const;

  std::uint8_t m_bCreated;   // the hole has been laid out
  std::uint8_t m_bValid;     // it passed validation at its last store
  std::uint8_t m_bModified;  // changed since it was loaded into the editor
  std::uint8_t m_ucReserved0;
  std::int16_t m_sWidth;   // playable width, metres
  std::int16_t m_sLength;  // playable length, metres
  std::int32_t m_nPar;
  std::int16_t m_sGridX;  // first playable column
  std::int16_t m_sGridZ;  // first playable row
  Vector4 m_vTee;         // x = FLT_MAX: not set
  Vector4 m_vPin;
  Vector4 m_vTarget[4];                // used in order; the first unset one ends the list
  std::uint16_t m_usCell[GRID_CELLS];  // bits 0-3 surface kind, 4-15 height
  std::int32_t m_nObjectCount;
  std::uint8_t m_aucReserved1[12];
  HoleEditObject m_Object[HOLE_MAX_OBJECTS];
  std::uint8_t m_ucDate[3];  // BCD year - 2000, month, day of the last change
  std::uint8_t m_ucReserved2;
  // The attachment words of the stored record: never read, 0 in memory and in the file.
  std::uint32_t m_pWork;
  std::uint32_t m_pUndo;
  std::uint8_t m_bUndo;  // the undo grid holds a state to go back to
  std::uint8_t m_aucReserved3[15];
  std::int32_t m_nPolygonCount;  // terrain and water polygons at the last rebuild
};
static_assert(sizeof(HoleEditData) == 24800);
static_assert(offsetof(HoleEditData, m_bCreated) == 0x0000);
static_assert(offsetof(HoleEditData, m_bValid) == 0x0001);
static_assert(offsetof(HoleEditData, m_bModified) == 0x0002);
static_assert(offsetof(HoleEditData, m_sWidth) == 0x0004);
static_assert(offsetof(HoleEditData, m_sLength) == 0x0006);
static_assert(offsetof(HoleEditData, m_nPar) == 0x0008);
static_assert(offsetof(HoleEditData, m_sGridX) == 0x000C);
static_assert(offsetof(HoleEditData, m_sGridZ) == 0x000E);
static_assert(offsetof(HoleEditData, m_vTee) == 0x0010);
static_assert(offsetof(HoleEditData, m_vPin) == 0x0020);
static_assert(offsetof(HoleEditData, m_vTarget) == 0x0030);
static_assert(offsetof(HoleEditData, m_usCell) == 0x0070);
static_assert(offsetof(HoleEditData, m_nObjectCount) == 0x4DF0);
static_assert(offsetof(HoleEditData, m_Object) == 0x4E00);
static_assert(offsetof(HoleEditData, m_ucDate) == 0x60C0);
static_assert(offsetof(HoleEditData, m_pWork) == 0x60C4);
static_assert(offsetof(HoleEditData, m_pUndo) == 0x60C8);
static_assert(offsetof(HoleEditData, m_bUndo) == 0x60CC);
static_assert(offsetof(HoleEditData, m_nPolygonCount) == 0x60DC);

// The hole record: its layout and defaults, sizes and the ring of the playable area, the height and
// surface queries, the route, the validation, the height normalisation and the check of records
// taken from outside.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

#include "EditedHole.h"
#include "HoleEdit/BuiltGroundHeight.h"
#include "HoleEdit/EditCourse.h"
#include "Lib/Memory/MainHeap.h"

namespace {

using fixtures::EditHole;
using Bytes = std::vector<std::uint8_t>;

struct HoleRecord : testing::Test {
  static void SetUpTestSuite() {
    if (!GetMainHeap()) InitMemory();
  }
};

Bytes BytesOf(const void* p, std::size_t size) {
  const auto* b = static_cast<const std::uint8_t*>(p);
  return Bytes(b, b + size);
}

// A default record is, byte for byte, the fixture's empty hole: par 4, 232 x 624 from column and row
// 2, tee, pin and targets unset (x = FLT_MAX, w = 1), every cell word 8001, everything else 0.
TEST_F(HoleRecord, DefaultsMatchTheFileLayout) {
  const auto hole = std::make_unique<HoleEditData>();
  EXPECT_EQ(BytesOf(hole.get(), sizeof *hole), EditHole().Bytes());
  EXPECT_EQ(hole->m_usCell[0], 8001);
  EXPECT_EQ(hole->m_vTee.x, FLT_MAX);
  EXPECT_EQ(hole->m_vTarget[3].w, 1.0f);
  EXPECT_EQ(hole->GetRouteLength(), FLT_MAX);
  EXPECT_EQ(hole->Validate(), HOLE_ERROR_NO_TEE | HOLE_ERROR_NO_PIN);
  // A course image: its Shift-JIS name, its number as setting, 18 default holes.
  const auto course = std::make_unique<EditCourse>(1);
  EXPECT_EQ(BytesOf(course.get(), sizeof *course), fixtures::EditCourseImage(1).Bytes());
  EXPECT_EQ(std::string(course->m_szName), "エディットコース２");
}

TEST_F(HoleRecord, SizeForEveryParAndTheRingOfNone) {
  for (int par = 3; par <= 5; ++par) {
    std::int16_t width = 0, length = 0;
    HoleEditData::GetSizeForPar(par, &width, &length);
    EXPECT_EQ(width, 232);
    EXPECT_EQ(length, 624);
  }
  EditedHole hole;
  hole->SetSize(232, 624);
  EXPECT_EQ(hole->m_sGridX, 2);
  EXPECT_EQ(hole->m_sGridZ, 2);
  EXPECT_EQ(hole->GetPlayableColumns(), 58);
  EXPECT_EQ(hole->GetPlayableRows(), 156);
  int none = 0;
  for (int i = 0; i < GRID_CELLS; ++i) none += hole.Grid()[i].Kind() == SURFACE_NONE;
  EXPECT_EQ(none, 432);
  // Corners and sides of the ring; inside and outside it stays rough, heights untouched.
  for (auto [c, r] : {std::pair{1, 1}, {60, 1}, {1, 158}, {60, 158}, {30, 1}, {1, 80}, {60, 80}, {30, 158}}) {
    EXPECT_EQ(hole.At(c, r).Kind(), SURFACE_NONE) << c << "," << r;
    EXPECT_EQ(hole.At(c, r).m_sHeight, 500);
  }
  for (auto [c, r] : {std::pair{0, 0}, {2, 2}, {59, 157}, {61, 159}, {0, 80}})
    EXPECT_EQ(hole.At(c, r).Kind(), SURFACE_ROUGH);
  // Without a work grid only the fields change.
  EditedHole bare(EditHole(), false);
  bare->SetSize(232, 624);
  EXPECT_EQ(bare.At(1, 1).Kind(), SURFACE_ROUGH);
}

TEST_F(HoleRecord, HeightIsBilinearInTheCell) {
  // Cell (40, 90) rising from 10 m on its left corners to 12 m on its right ones.
  EditHole bytes;
  bytes.Heights(41, 90, 41, 91, 600);
  EditedHole hole(bytes);
  const Vector4 corner = GridPoint(40, 90);
  EXPECT_FLOAT_EQ(hole->GetHeight({corner.x + 1.0f, 0, corner.z, 1}), 10.5f);
  EXPECT_FLOAT_EQ(hole->GetHeight({corner.x + 2.0f, 0, corner.z + 3.0f, 1}), 11.0f);
  EXPECT_FLOAT_EQ(hole->GetHeight(GridPoint(30, 30)), 10.0f);
  // The record's own cells answer without a work grid.
  EditedHole bare(bytes, false);
  EXPECT_FLOAT_EQ(bare->GetHeight({corner.x + 1.0f, 0, corner.z, 1}), 10.5f);
  // Outside the playable area: 0.
  for (const Vector4& p : {Vector4{116.5f, 0, 0, 1}, Vector4{0, 0, -312.5f, 1}, Vector4{FLT_MAX, 0, 0, 1}})
    EXPECT_EQ(hole->GetHeight(p), 0.0f);
  EXPECT_FLOAT_EQ(hole->GetHeight({116.0f, 0, 312.0f, 1}), 10.0f);
}

TEST_F(HoleRecord, KindAndPatternNeedTheWorkGrid) {
  EditHole bytes;
  bytes.Paint(40, 90, 40, 90, EditHole::kGreen);
  EditedHole hole(bytes);
  hole.At(40, 90).SetEdge(23, 0, SURFACE_GREEN, SURFACE_ROUGH);
  EXPECT_EQ(hole->GetKind(CellCentre(40, 90)), SURFACE_GREEN);
  EXPECT_EQ(hole->GetEdgePattern(CellCentre(40, 90)), 23);
  EXPECT_EQ(hole->GetKind(CellCentre(1, 90)), -1);  // the ring
  EXPECT_EQ(hole->GetKind({FLT_MAX, 0, 0, 1}), -1);
  EXPECT_EQ(hole->GetEdgePattern({0, 0, 400, 1}), -1);
  EditedHole bare(bytes, false);
  EXPECT_EQ(bare->GetKind(CellCentre(40, 90)), -1);
}

TEST_F(HoleRecord, RouteRunsFromTeeOverTheTargetsToThePin) {
  EditHole bytes;
  bytes.Tee(0, 5, -200).Target(0, 120, 0, -40).Pin(120, 9, 164);
  EditedHole hole(bytes);
  EXPECT_FLOAT_EQ(hole->GetRouteLength(), 404.0f);
  EXPECT_EQ(HoleEditData::GetShownLength(hole->GetRouteLength(), false), 404);
  EXPECT_EQ(HoleEditData::GetShownLength(hole->GetRouteLength(), true), 442);
  // The first unset target ends the list: a third target after an unset second is not used.
  hole->m_vTarget[2] = {500, 0, 500, 1};
  EXPECT_FLOAT_EQ(hole->GetRouteLength(), 404.0f);
  // A single point: 0.
  EditedHole pinOnly(EditHole().Pin(3, 0, 3));
  EXPECT_EQ(pinOnly->GetRouteLength(), 0.0f);
}

// A green of 5 x 5 cells around grid cell (31, 130), a tee ground at grid cell (31, 20), both
// analysed; tee and pin on their interiors.
EditHole PlayableHole() {
  EditHole bytes;
  bytes.Paint(29, 128, 33, 132, EditHole::kGreen)
      .Paint(29, 18, 33, 22, EditHole::kTeeground)
      .Tee(CellCentre(31, 20).x, 10, CellCentre(31, 20).z)
      .Pin(CellCentre(31, 130).x, 10, CellCentre(31, 130).z);
  return bytes;
}

float g_teeHeights[4];
int g_teeAsks = 0;
float ScriptedGround(const HoleEditData&, const Vector4&) { return g_teeHeights[g_teeAsks++ % 4]; }

TEST_F(HoleRecord, EachValidationBitAtItsEdge) {
  EditedHole hole(PlayableHole());
  hole->AnalyseRegions();
  EXPECT_EQ(hole->Validate(), 0u);

  // The pin on the green's border cell, then back on an inner one.
  const Vector4 inner = hole->m_vPin;
  hole->m_vPin = CellCentre(29, 130);
  ASSERT_NE(hole->GetEdgePattern(hole->m_vPin), 0);
  EXPECT_EQ(hole->Validate(), HOLE_ERROR_PIN_EDGE);
  hole->m_vPin = CellCentre(40, 130);
  EXPECT_EQ(hole->Validate(), HOLE_ERROR_PIN_GREEN);
  hole->m_vPin = inner;
  hole->m_vTee = CellCentre(40, 20);
  EXPECT_EQ(hole->Validate(), HOLE_ERROR_TEE_GROUND);
  hole->m_vTee = CellCentre(31, 20);

  hole->m_nPolygonCount = 35000;
  EXPECT_EQ(hole->Validate(), 0u);
  hole->m_nPolygonCount = 35001;
  EXPECT_EQ(hole->Validate(), HOLE_ERROR_POLYGONS);
  hole->m_nPolygonCount = 0;

  // A tree 4.0 m from the tee passes, 3.99 m does not; a marker that close does not count.
  hole->m_nObjectCount = 2;
  hole->m_Object[0].m_nKind = 24;
  hole->m_Object[0].m_vPos = hole->m_vTee;
  hole->m_Object[1].m_nKind = 21;
  hole->m_Object[1].m_vPos = {hole->m_vTee.x, 0, hole->m_vTee.z + 4.0f, 1};
  EXPECT_EQ(hole->Validate(), 0u);
  hole->m_Object[1].m_vPos.z = hole->m_vTee.z + 3.99f;
  EXPECT_EQ(hole->Validate(), HOLE_ERROR_TREE_NEAR_TEE);
  hole->m_nObjectCount = 0;

  // The built ground 2 m around the tee varying by 0.49 m passes, by 0.5 m does not.
  const BuiltGroundHeightQuery previous = SetBuiltGroundHeightQuery(&ScriptedGround);
  const float small[4] = {10.0f, 10.49f, 10.2f, 10.0f}, large[4] = {10.0f, 10.0f, 10.5f, 10.1f};
  std::memcpy(g_teeHeights, small, sizeof small);
  g_teeAsks = 0;
  EXPECT_EQ(hole->Validate(), 0u);
  EXPECT_EQ(g_teeAsks, 4);
  std::memcpy(g_teeHeights, large, sizeof large);
  EXPECT_EQ(hole->Validate(), HOLE_ERROR_TEE_LEVEL);
  SetBuiltGroundHeightQuery(previous);

  // Without a work grid tee and pin have no kind.
  hole->Detach();
  EXPECT_EQ(hole->Validate(), HOLE_ERROR_TEE_GROUND | HOLE_ERROR_PIN_GREEN);
}

TEST_F(HoleRecord, NormalizeHeightsLowersOnlyWhatDoesNotFit) {
  struct Case {
    int lo, hi, drop;
  } const cases[] = {{0, 3750, 0}, {1000, 1300, 0}, {3000, 3600, 1950}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lo);
    EditHole bytes;
    bytes.Heights(2, 2, 59, 157, c.lo).Heights(30, 60, 30, 60, c.hi);
    EditedHole hole(bytes);
    hole.At(0, 0).m_sHeight = 3000;  // outside the playable cells: neither measured nor moved
    hole->NormalizeHeights();
    EXPECT_EQ(hole.At(2, 2).m_sHeight, c.lo - c.drop);
    EXPECT_EQ(hole.At(30, 60).m_sHeight, c.hi - c.drop);
    EXPECT_EQ(hole.At(0, 0).m_sHeight, 3000);
  }
}

// Records from outside that break the format are refused with one log line and expand as the empty
// hole's terrain.
TEST_F(HoleRecord, BrokenRecordsAreRefused) {
  struct Case {
    const char* what;
    EditHole bytes;
  } const cases[] = {
      {"kind 10", EditHole().Paint(30, 30, 30, 30, 10)},
      {"height 3751", EditHole().Heights(30, 30, 30, 30, 3751)},
      {"76 objects", EditHole().PutI32(EditHole::kObjectCount, 76)},
      {"negative object count", EditHole().PutI32(EditHole::kObjectCount, -1)},
      {"object kind 26", EditHole().Object(26, 0, 0, 0)},
      {"par 6", EditHole().PutI32(EditHole::kPar, 6)},
      {"par 2", EditHole().PutI32(EditHole::kPar, 2)},
      {"width not the par's", EditHole().PutU16(EditHole::kWidth, 236)},
      {"first column not the size's", EditHole().PutU16(EditHole::kGridX, 40)},
      {"NaN tee", EditHole().Tee(std::nanf(""), 0, 0)},
      {"infinite target", EditHole().Target(2, 0, 0, -INFINITY)},
      {"NaN object", EditHole().Object(3, 0, std::nanf(""), 0)},
  };
  TestLog log;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditedHole hole(c.bytes);
    EXPECT_FALSE(hole->CheckRecord());
    EXPECT_EQ(log.Take().size(), 2u);  // the check and the expansion: one line each
    for (int i = 0; i < GRID_CELLS; i += 97) {
      EXPECT_EQ(hole.Grid()[i].Kind(), SURFACE_ROUGH);
      EXPECT_EQ(hole.Grid()[i].m_sHeight, 500);
    }
  }
  // The limits themselves pass.
  EditHole edge;
  edge.Paint(30, 30, 30, 30, 9).Heights(31, 31, 31, 31, 3750).PutI32(EditHole::kPar, 5).Object(25, 0, 0, 0);
  EditedHole fine(edge);
  EXPECT_TRUE(fine->CheckRecord());
  EXPECT_TRUE(log.Take().empty());
  EXPECT_EQ(fine.At(31, 31).m_sHeight, 3750);
}

}  // namespace

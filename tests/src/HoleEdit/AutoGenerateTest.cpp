// The automatic hole generation: its draws and layout from a known state, the drawing helpers on the
// grid, the relief, pond and clean-up rules, and a sweep over many states and every par.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "EditedHole.h"
#include "Game/GameData/GameState.h"
#include "HoleEdit/EditCourseSet.h"
#include "HoleEdit/HoleEditPlacedObject.h"
#include "HoleEdit/camera/HoleEditCamera.h"
#include "HoleEdit/generate/AutoGeneMath.h"
#include "HoleEdit/geom/HoleEditMakeGeom.h"
#include "HoleEdit/generate/HoleEditCommandAutoGene.h"
#include "HoleEdit/menu/HoleEditServices.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Scene/DeferredDelete.h"

namespace {

using Cell = std::pair<int, int>;  // column, row

// The holder with its work and undo grids and the current hole (0, 0) attached to them, as the edit
// page keeps it while a hole is edited.
struct GenerateTest : testing::Test {
  void SetUp() override {
    if (!GetMainHeap()) InitMemory();
    m_state = std::make_unique<CGameState>();
    g_pGameState = m_state.get();
    m_state->m_pEditCourseSet = m_set = new EditCourseSet;
    m_set->CreateCourses();
    m_set->m_pWork = NewWorkGrid();
    m_set->m_pUndo = NewWorkGrid();
    Open(4);
  }
  void TearDown() override {
    delete m_set;
    for (int frame = 0; frame < 5; ++frame) CDeferredDeleteList::Get()->Update();
    g_pGameState = nullptr;
  }
  // An empty hole of a par, created, with its default terrain expanded into the work grid.
  void Open(int par) {
    m_set->LoadHole();
    HoleEditData& hole = Hole();
    hole.m_nPar = par;
    hole.m_bCreated = 1;
    hole.m_bModified = 1;
    hole.AttachWork(m_set->m_pWork);
    hole.AttachUndo(m_set->m_pUndo);
    hole.Expand(m_set->m_pWork);
  }
  HoleEditData& Hole() { return *m_set->GetCurrentHole(); }
  WorkCell& At(int c, int r) { return m_set->m_pWork[c + GRID_COLUMNS * r]; }
  int KindAt(int c, int r) { return At(c, r).Kind(); }
  // Every cell of a kind.
  std::set<Cell> CellsOf(int kind) {
    std::set<Cell> cells;
    for (int r = 0; r < GRID_ROWS; ++r)
      for (int c = 0; c < GRID_COLUMNS; ++c)
        if (KindAt(c, r) == kind) cells.insert({c, r});
    return cells;
  }
  void FillKind(int kind) {
    for (int i = 0; i < GRID_CELLS; ++i) m_set->m_pWork[i].SetKind(kind);
  }
  // A command on the current hole with its first draw (the side) made, as a run starts.
  std::unique_ptr<HoleEditCommandAutoGene> Started(std::uint32_t state, int relief = 1, int pond = 1,
                                                   int spread = 1) {
    auto gen = std::make_unique<HoleEditCommandAutoGene>(relief, pond, spread, 0, state);
    gen->m_pTrace = &m_trace;
    gen->Begin(Hole());
    gen->m_nSide = gen->Rand() % 2;
    return gen;
  }

  std::unique_ptr<CGameState> m_state;
  EditCourseSet* m_set = nullptr;
  std::vector<std::int32_t> m_trace;
};

// The first state after `state` whose next draws satisfy test (the tests look for the state that
// gives the case they need instead of hard-coding it).
template <typename Test>
std::uint32_t FindState(Test test) {
  for (std::uint32_t state = 1; state < 200000; ++state) {
    HoleEditRand rand(state);
    if (test(rand)) return state;
  }
  ADD_FAILURE() << "no state found";
  return 1;
}

TEST_F(GenerateTest, FromStateOneAParFourHoleStartsWithItsKnownDrawsAndLayout) {
  HoleEditCommandAutoGene gen(1, 1, 1, 0, 1);
  gen.m_pTrace = &m_trace;
  gen.Exec(Hole());
  ASSERT_GE(m_trace.size(), 5u);
  EXPECT_EQ(std::vector<std::int32_t>(m_trace.begin(), m_trace.begin() + 4),
            (std::vector<std::int32_t>{41, 18467, 6334, 26500}));
  EXPECT_EQ(gen.m_nSide, 1);
  const HoleEditData& hole = Hole();
  EXPECT_FLOAT_EQ(hole.m_vTee.x, 14.0f);
  EXPECT_FLOAT_EQ(hole.m_vTee.z, 179.5f);
  EXPECT_FLOAT_EQ(hole.m_vPin.x, -6.4f);
  EXPECT_FLOAT_EQ(hole.m_vPin.z, -176.0f);
  EXPECT_FLOAT_EQ(hole.m_vTarget[0].x, -12.6f);
  EXPECT_FLOAT_EQ(hole.m_vTarget[0].z, -94.0f);
  for (int t = 1; t < 4; ++t) EXPECT_EQ(hole.m_vTarget[t].x, FLT_MAX) << t;
  EXPECT_EQ(hole.GetKind(hole.m_vTee), SURFACE_TEEGROUND);
  EXPECT_EQ(hole.GetKind(hole.m_vPin), SURFACE_GREEN);
}

TEST_F(GenerateTest, TheQuarterTurnPointsToTheLeftOfTheRoute) {
  const Vector4 left = autogene::Perp({0.0f, 0.0f, -1.0f, 1.0f});
  EXPECT_NEAR(left.x, -1.0f, 1e-6f);
  EXPECT_NEAR(left.z, 0.0f, 1e-6f);
}

TEST_F(GenerateTest, TheSecondTargetLiesAtLeastTwentyMetresBeyondTheFirst) {
  // Par 4 with the two-target layout: draws side, pin distance, pin x, then z and x of each target.
  Open(4);
  bool pulled = false, moved = false, kept = false;
  for (std::uint32_t state = 1; state <= 300; ++state) {
    m_trace.clear();
    auto gen = Started(state, 1, 1, 2);
    gen->LayOut();
    ASSERT_EQ(m_trace.size(), 7u);
    const HoleEditData& hole = Hole();
    ASSERT_NE(hole.m_vTarget[1].x, FLT_MAX);
    EXPECT_EQ(hole.m_vTarget[2].x, FLT_MAX);
    const float z0 = 102.0f + static_cast<float>(m_trace[3] % 100 - 50);
    const float z1 = 12.0f + static_cast<float>(m_trace[5] % 100 - 50);
    const float gap = hole.m_vTarget[0].z - hole.m_vTarget[1].z;
    EXPECT_GE(gap, 20.0f - 1e-3f) << state;
    if (z1 > z0 - 20.0f) {
      pulled = true;
      EXPECT_NEAR(gap, 20.0f, 1e-3f) << state;
    } else if (std::fabs(gap - (z0 - z1)) > 1e-3f) {
      moved = true;
      EXPECT_NEAR(gap, z0 - z1 + 30.0f, 1e-3f) << state;
    } else {
      kept = true;
    }
  }
  EXPECT_TRUE(pulled);
  EXPECT_TRUE(moved);
  EXPECT_TRUE(kept);
}

TEST_F(GenerateTest, TheTeeSnapsTowardZeroOntoTheTeeGroundGrid) {
  // The layout is centred; find a state whose centred tee lies left of the middle.
  Open(5);
  bool negative = false;
  for (std::uint32_t state = 1; state <= 200 && !negative; ++state) {
    auto gen = Started(state);
    gen->LayOut();
    const Vector4 tee = Hole().m_vTee;
    EXPECT_EQ(std::fmod(tee.x - 2.0f, 4.0f), 0.0f) << tee.x;
    EXPECT_EQ(std::fmod(tee.z - 3.5f, 4.0f), 0.0f) << tee.z;
    negative = tee.x < 0.0f;
  }
  EXPECT_TRUE(negative);
  // The rule on its own values: x = x - fmod(x, 4) + 2, z = z - fmod(z, 4) + 3.5.
  struct Case {
    float centred, offset, snapped;
  };
  for (const Case& c : {Case{-5.3f, 2.0f, -2.0f}, Case{12.6f, 2.0f, 14.0f}, Case{176.0f, 3.5f, 179.5f},
                        Case{-1.0f, 3.5f, 3.5f}, Case{-9.0f, 2.0f, -6.0f}})
    EXPECT_FLOAT_EQ(c.centred - std::fmod(c.centred, 4.0f) + c.offset, c.snapped) << c.centred;
}

TEST_F(GenerateTest, DrawLineWritesOneCellPerStepOfTheLongerExtentAndStaysInTheGrid) {
  struct Case {
    Cell from, to;
    std::set<Cell> cells;
  };
  const Case cases[] = {
      {{0, 0}, {5, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
      {{5, 2}, {0, 0}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},  // either end gives the same line
      {{10, 10}, {12, 12}, {{10, 10}, {11, 11}, {12, 12}}},                // a tie steps along rows
      {{20, 30}, {21, 34}, {{20, 30}, {20, 31}, {20, 32}, {21, 33}, {21, 34}}},
      {{-3, 5}, {3, 5}, {{0, 5}, {1, 5}, {2, 5}, {3, 5}}},  // off the grid: nothing wraps into row 4
      {{58, 157}, {64, 163}, {{58, 157}, {59, 158}, {60, 159}}},
  };
  for (const Case& c : cases) {
    FillKind(SURFACE_ROUGH);
    auto gen = Started(1);
    gen->DrawLine(CellCentre(c.from.first, c.from.second), CellCentre(c.to.first, c.to.second),
                  SURFACE_CARTWAY);
    EXPECT_EQ(CellsOf(SURFACE_CARTWAY), c.cells) << c.from.first << "," << c.from.second;
  }
}

TEST_F(GenerateTest, TheFourBunkerOrientationsTurnTheMaskAboutItsCell) {
  // Shape 0 (rows 0000/0100/0110/0110) with its mask cell (1, 1) on (20, 40), as (column, row).
  const std::set<Cell> expected[4] = {
      {{20, 40}, {20, 41}, {21, 41}, {20, 42}, {21, 42}},
      {{20, 41}, {21, 41}, {21, 40}, {22, 41}, {22, 40}},
      {{21, 41}, {21, 40}, {20, 40}, {21, 39}, {20, 39}},
      {{21, 40}, {20, 40}, {20, 41}, {19, 40}, {19, 41}},
  };
  for (int orientation = 0; orientation < 4; ++orientation) {
    FillKind(SURFACE_ROUGH);
    auto gen = Started(1);
    gen->StampBunker(20, 40, 0, orientation);
    EXPECT_EQ(CellsOf(SURFACE_BANKER), expected[orientation]) << orientation;
  }
  // At the grid's corners a stamp is clipped: the largest shape in every orientation.
  for (int orientation = 0; orientation < 4; ++orientation) {
    for (const Cell& base : {Cell{61, 0}, Cell{0, 159}, Cell{61, 159}, Cell{0, 0}}) {
      FillKind(SURFACE_ROUGH);
      auto gen = Started(1);
      gen->StampBunker(base.first, base.second, 5, orientation);
      for (const Cell& cell : CellsOf(SURFACE_BANKER)) {
        EXPECT_LE(std::abs(cell.first - base.first), 2) << "wrapped into another row";
        EXPECT_LE(std::abs(cell.second - base.second), 2);
      }
    }
  }
}

TEST_F(GenerateTest, ReliefProfileZeroAtScaleOneFallsFromSixteenToSixMetres) {
  // Profile r & 3 = 0, scale (r % 200 + 100) / 100 = 1 at relief 1.
  const std::uint32_t state =
      FindState([](HoleEditRand& rand) { return (rand.Next() & 3) == 0 && rand.Next() % 200 == 0; });
  auto gen = Started(state);
  gen->m_Rand.m_uState = state;
  m_trace.clear();
  gen->MakeRelief();
  EXPECT_EQ(m_trace.size(), 2u);
  for (int c = 2; c <= 61; ++c) {
    EXPECT_EQ(At(c, 158).m_sHeight, 800) << c;  // the first strip, at the tee end
    EXPECT_EQ(At(c, 157).m_sHeight, 800) << c;
    EXPECT_EQ(At(c, 3).m_sHeight, 300) << c;  // the last strip, at the far end
    EXPECT_EQ(At(c, 2).m_sHeight, 300) << c;
  }
}

TEST_F(GenerateTest, APondAtSettingTwoAlwaysComesAtZeroItIsSkippedOnOneDrawInThree) {
  const std::uint32_t skip0 = FindState([](HoleEditRand& rand) { return rand.Next() % 3 == 0; });
  const std::uint32_t keep0 = FindState([](HoleEditRand& rand) { return rand.Next() % 3 != 0; });
  const std::uint32_t skip1 = FindState([](HoleEditRand& rand) { return rand.Next() % 5 == 0; });
  struct Case {
    int pond;
    std::uint32_t state;
    bool made;
  };
  std::vector<Case> cases = {{0, skip0, false}, {0, keep0, true}, {1, skip1, false}};
  for (std::uint32_t state : {1u, 2u, 3u, 7u, skip0, skip1}) cases.push_back({2, state, true});
  for (const Case& c : cases) {
    Open(4);
    auto gen = Started(1, 1, c.pond);
    gen->ClearGround();
    gen->LayOut();
    gen->m_Rand.m_uState = c.state;
    m_trace.clear();
    gen->MakePond();
    EXPECT_EQ(!CellsOf(SURFACE_BAREPOND).empty(), c.made) << c.pond << " " << c.state;
    if (!c.made) {
      EXPECT_EQ(m_trace.size(), 1u) << "a skipped pond spends one draw";
    } else if (c.pond == 2) {
      EXPECT_EQ(m_trace.size(), 5u) << "no draw decides on the pond; size, style, place and angle";
    }
  }
}

TEST_F(GenerateTest, CleanUpGivesALoneCellTheMostFrequentNeighbourAndTheFirstMetOnATie) {
  // Neighbours up, left, right, down, each backed by one more cell of its kind so that it stays.
  struct Case {
    int up, left, right, down, result;
  };
  const Case cases[] = {
      {SURFACE_GREEN, SURFACE_FAIRWAY, SURFACE_GREEN, SURFACE_FAIRWAY, SURFACE_GREEN},
      {SURFACE_FAIRWAY, SURFACE_GREEN, SURFACE_FAIRWAY, SURFACE_GREEN, SURFACE_FAIRWAY},
      {SURFACE_CARTWAY, SURFACE_GREEN, SURFACE_FAIRWAY, SURFACE_HARD_ROUGH, SURFACE_CARTWAY},
      {SURFACE_GREEN, SURFACE_FAIRWAY, SURFACE_FAIRWAY, SURFACE_GREEN, SURFACE_GREEN},
      {SURFACE_GREEN, SURFACE_FAIRWAY, SURFACE_CARTWAY, SURFACE_FAIRWAY, SURFACE_FAIRWAY},
  };
  for (const Case& c : cases) {
    FillKind(SURFACE_ROUGH);
    At(30, 49).SetKind(c.up), At(30, 48).SetKind(c.up);
    At(29, 50).SetKind(c.left), At(28, 50).SetKind(c.left);
    At(31, 50).SetKind(c.right), At(32, 50).SetKind(c.right);
    At(30, 51).SetKind(c.down), At(30, 52).SetKind(c.down);
    auto gen = Started(1);
    gen->CleanUp();
    EXPECT_EQ(KindAt(30, 50), c.result) << c.up << c.left << c.right << c.down;
  }
  // A bunker cell with exactly one bunker neighbour grows: below it when that one is its left
  // neighbour, else to its left. The pair on a row: the left one grows left, the right one down.
  FillKind(SURFACE_ROUGH);
  At(10, 20).SetKind(SURFACE_BANKER), At(9, 20).SetKind(SURFACE_BANKER);
  At(40, 20).SetKind(SURFACE_BANKER), At(40, 21).SetKind(SURFACE_BANKER);
  auto gen = Started(1);
  gen->CleanUp();
  EXPECT_EQ(CellsOf(SURFACE_BANKER),
            (std::set<Cell>{{8, 20}, {9, 20}, {10, 20}, {10, 21}, {39, 20}, {40, 20}, {40, 21}}));
}

TEST_F(GenerateTest, PlacementRefusesGroundThatCannotHoldAnObjectAndStopsAtSeventyThree) {
  struct Case {
    int ground, placed;
    bool done;
  };
  const Case cases[] = {{SURFACE_ROUGH, 0, true},    {SURFACE_HARD_ROUGH, 72, true},
                        {SURFACE_CARTWAY, 0, false}, {SURFACE_BAREPOND, 0, false},
                        {SURFACE_NONE, 0, false},    {SURFACE_ROUGH, 73, false}};
  for (const Case& c : cases) {
    m_set->ClearObjects();
    FillKind(SURFACE_ROUGH);
    // The ground under a neighbour 4 m away is enough to refuse.
    At(30, 81).SetKind(c.ground);
    auto gen = Started(1);
    gen->m_nPlaced = c.placed;
    m_trace.clear();
    gen->PlaceObject(CellCentre(30, 80), 6, 0.5f);
    EXPECT_EQ(m_set->m_nObjectCount, c.done ? 1 : 0) << c.ground << " " << c.placed;
    EXPECT_EQ(m_trace.size(), c.done ? 1u : 0u) << "only a placed tree draws its yaw";
    if (!c.done) continue;
    const auto* object = static_cast<HoleEditPlacedObject*>(m_set->m_Objects.GetHead());
    EXPECT_FLOAT_EQ(object->m_Object.m_vScale.y, 0.5f);
    EXPECT_FLOAT_EQ(object->m_Object.m_vRot.y,
                    static_cast<float>(m_trace[0]) * (1.0f / 32767.0f) * 360.0f - 180.0f);
  }
  // Outside the playable area.
  m_set->ClearObjects();
  FillKind(SURFACE_ROUGH);
  auto gen = Started(1);
  gen->PlaceObject(CellCentre(1, 80), 6, 1.0f);
  EXPECT_EQ(m_set->m_nObjectCount, 0);
}

TEST_F(GenerateTest, SettingFourAimsTheFreeCameraFromTheTeeAtTheFirstTargetButLeavesTheTurntable) {
  HoleEditViewCtrl view(nullptr);
  HoleEditGetServices().view = &view;
  // The turntable is current: no camera changes.
  HoleEditCommandAutoGene(1, 1, 1, 1, 1).Exec(Hole());
  EXPECT_EQ(view.m_nCurrent, 1);
  EXPECT_FLOAT_EQ(view.Free()->m_vTarget.x, 0.001f);
  EXPECT_FLOAT_EQ(view.Free()->m_fYaw, 0.0f);

  view.SelectCamera(0);
  view.Free()->m_nBlend = 3;
  Open(4);
  HoleEditCommandAutoGene(1, 1, 1, 1, 1).Exec(Hole());
  const HoleEditData& hole = Hole();
  const HoleEditFreeCamera& free = *view.Free();
  EXPECT_FLOAT_EQ(free.m_vTarget.x, hole.m_vTee.x);
  EXPECT_FLOAT_EQ(free.m_vTarget.z, hole.m_vTee.z);
  EXPECT_EQ(free.m_nBlend, HoleEditFreeCamera::kNoBlend);
  // From the tee (14, 179.5) toward the first target (-12.6, -94).
  const float yaw = (std::atan2(-12.6f - 14.0f, -94.0f - 179.5f) + 3.14159265f) * 57.29578f;
  EXPECT_NEAR(free.m_fYaw, yaw, 1e-3f);
  EXPECT_NEAR(free.m_fYaw, 5.55f, 0.01f);
  HoleEditGetServices().view = nullptr;
}

TEST_F(GenerateTest, AGeneratedHoleBuildsItsTerrainAndPondWithinThePolygonLimit) {
  for (int par = 3; par <= 5; ++par) {
    Open(par);
    HoleEditCommandAutoGene(2, 2, 2, 0, 11u * static_cast<std::uint32_t>(par)).Exec(Hole());
    HoleEditMakeGeom geom;
    const ModelImage terrain = geom.Build(Hole(), false, 0, nullptr);
    const std::int32_t triangles = geom.LastTriangles();
    const ModelImage water = geom.BuildWater(Hole(), false);
    const std::int32_t all = triangles + geom.LastTriangles();
    EXPECT_NE(terrain.m_pData, nullptr) << par;
    EXPECT_NE(water.m_pData, nullptr) << "pond setting 2 always makes a pond";
    EXPECT_GT(triangles, 0);
    EXPECT_LE(all, HOLE_MAX_POLYGONS) << par;
    for (const ModelImage& image : {terrain, water})
      if (image.m_pData) MemFree(image.m_pData);
  }
}

struct Layout {
  std::vector<std::uint16_t> cells;
  std::vector<HoleEditObject> objects;
  Vector4 tee, pin, targets[4];
};

TEST_F(GenerateTest, ManyStatesAndEveryParGiveAPlayableRecordAndOneStateOneHole) {
  int ponds = 0, bunkers = 0, trees = 0;
  for (int par = 3; par <= 5; ++par) {
    for (std::uint32_t state : {1u, 2u, 99u, 1234u, 40000u, 123456789u, 0xFFFFFFFFu, 77u, 5u, 31337u}) {
      const int relief = static_cast<int>(state % 3), pond = static_cast<int>((state / 3) % 3),
                spread = static_cast<int>((state / 9) % 3);
      Layout runs[2];
      for (Layout& run : runs) {
        Open(par);
        HoleEditCommandAutoGene(relief, pond, spread, 0, state).Exec(Hole());
        const HoleEditData& hole = Hole();
        ASSERT_EQ(hole.GetKind(hole.m_vTee), SURFACE_TEEGROUND) << par << " " << state;
        ASSERT_EQ(hole.GetKind(hole.m_vPin), SURFACE_GREEN) << par << " " << state;
        ASSERT_LE(m_set->m_nObjectCount, 73);
        for (int i = 0; i < GRID_CELLS; ++i) {
          ASSERT_GE(m_set->m_pWork[i].m_sHeight, 0);
          ASSERT_LE(m_set->m_pWork[i].m_sHeight, GRID_HEIGHT_MAX);
        }
        ponds += !CellsOf(SURFACE_BAREPOND).empty();
        bunkers += !CellsOf(SURFACE_BANKER).empty();
        // The record stored from the editor loads back with the same objects.
        m_set->StoreHole(0, 0);
        ASSERT_TRUE(hole.CheckRecord()) << par << " " << state;
        EXPECT_EQ(hole.m_bValid, 1) << "a generated hole can be played at once: " << hole.Validate();
        EXPECT_EQ(hole.m_nObjectCount, m_set->m_nObjectCount);
        run.cells.assign(std::begin(hole.m_usCell), std::end(hole.m_usCell));
        run.objects.assign(hole.m_Object, hole.m_Object + hole.m_nObjectCount);
        run.tee = hole.m_vTee, run.pin = hole.m_vPin;
        std::memcpy(run.targets, hole.m_vTarget, sizeof run.targets);
        trees += hole.m_nObjectCount;
      }
      EXPECT_EQ(runs[0].cells, runs[1].cells) << par << " " << state;
      ASSERT_EQ(runs[0].objects.size(), runs[1].objects.size());
      EXPECT_EQ(std::memcmp(runs[0].objects.data(), runs[1].objects.data(),
                            runs[0].objects.size() * sizeof(HoleEditObject)),
                0);
      EXPECT_EQ(std::memcmp(&runs[0].tee, &runs[1].tee, sizeof(Vector4)), 0);
      EXPECT_EQ(std::memcmp(&runs[0].pin, &runs[1].pin, sizeof(Vector4)), 0);
      EXPECT_EQ(std::memcmp(runs[0].targets, runs[1].targets, sizeof runs[0].targets), 0);
      if (par == 3) {
        EXPECT_EQ(runs[0].targets[0].x, FLT_MAX);
      }
    }
  }
  EXPECT_GT(ponds, 0);
  EXPECT_GT(bunkers, 0);
  EXPECT_GT(trees, 0);
}

}  // namespace

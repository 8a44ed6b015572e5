// The edit page on a new hole: its set-up (par, generation settings, generate, start editing or
// leave) and the par and generation windows that the main wheel opens later.
#include <cfloat>

#include "EditPageEnv.h"
#include "HoleEdit/command/HoleEditCommand.h"
#include "HoleEdit/generate/HoleEditCommandAutoGene.h"

namespace {

// A job that only occupies the job thread's slot.
class IdleJob : public CJob {
 public:
  void Exec() override {}
};

struct SetupPageTest : EditPageTest {
  // An empty hole of par `par`, opened: the set-up's par window.
  void OpenNew(std::int32_t par = 4) {
    PutHole(fixtures::EditHole());
    Hole()->m_nPar = par;
    Open();
  }
  // The region update that the opening queued has run, and no job is installed.
  void Settle() {
    if (g_JobThread.GetJob()) m_queue.Exec();
  }
  // Frames until the step is even (a slide has ended), at most n.
  int SlideEnds(int n = 40) {
    int frames = 0;
    while (m_page->m_nStep % 2 == 1 && frames < n) Frame(), ++frames;
    return frames;
  }
  // From the par window to the generation window.
  void ToGeneration() {
    Press(PAD_CIRCLE);
    SlideEnds();
    ASSERT_EQ(m_page->m_nStep, 2);
  }
  void SetPoints() {
    HoleEditData& hole = *Hole();
    hole.m_vTee = Vector4{2, 0, 250, 1};
    hole.m_vPin = Vector4{0, 0, -80, 1};
    hole.m_vTarget[0] = Vector4{-4, 0, 40, 1};
  }
  bool PointsUnset() {
    HoleEditData& hole = *Hole();
    bool unset = hole.m_vTee.x == FLT_MAX && hole.m_vPin.x == FLT_MAX;
    for (const Vector4& t : hole.m_vTarget) unset = unset && t.x == FLT_MAX;
    return unset;
  }
};

TEST_F(SetupPageTest, ANewHoleIsCreatedAndOpensOnTheParWindowWithItsRegionsQueued) {
  OpenNew(5);
  EXPECT_EQ(m_page->m_nStep, 0);
  EXPECT_EQ(m_page->m_bNewHole, 1);
  EXPECT_EQ(Hole()->m_bCreated, 1);
  EXPECT_EQ(Hole()->m_bModified, 1);
  EXPECT_EQ(Hole()->m_nPar, 5) << "the set-up keeps the hole's par";
  EXPECT_TRUE(m_queue.ReattachPending());
  EXPECT_NE(Queued<HoleEditCommandUpdateRegion>(), nullptr);
  EXPECT_EQ(m_view.m_nCurrent, 0);
}

TEST_F(SetupPageTest, ParWrapsBetweenThreeAndFiveInTheSetUpAndInTheParWindow) {
  const struct {
    bool setup;
    int par, button, expected;
  } cases[] = {
      {true, 5, PAD_RIGHT, 3},  {true, 3, PAD_LEFT, 5},  {true, 4, PAD_RIGHT, 5},  {true, 4, PAD_LEFT, 3},
      {false, 5, PAD_RIGHT, 3}, {false, 3, PAD_LEFT, 5}, {false, 3, PAD_RIGHT, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.setup << " " << c.par << " " << c.button);
    if (c.setup) {
      OpenNew(c.par);
    } else {
      PutHole(fixtures::EditHole::Varied());
      Hole()->m_nPar = c.par;
      Open();
      m_page->m_nMenuCursor = 1;
      Press(PAD_CIRCLE);
      SlideEnds();
      ASSERT_EQ(m_page->m_nStep, 22);
    }
    const int sounds = m_page->m_nSounds;
    Press(c.button);
    EXPECT_EQ(Hole()->m_nPar, c.expected);
    EXPECT_EQ(m_page->m_nSounds, sounds + 1);
    CPriorityList::Unlink(m_page);
    delete m_page;
    m_page = nullptr;
    Settle();
  }
}

// A par changed in the par window of a laid-out hole marks the hole changed: leaving it stores the
// record and the course set asks to be saved.
TEST_F(SetupPageTest, AParChangedOnALaidOutHoleIsStoredAndLeftUnsaved) {
  const struct { int button, expected; } cases[] = {{PAD_RIGHT, 5}, {PAD_LEFT, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    PutHole(fixtures::EditHole::Varied());
    Hole()->m_bValid = 0;
    Open();
    Settle();
    m_set->m_bUnsaved = 0;
    ASSERT_EQ(Hole()->m_bModified, 0);
    m_page->m_nMenuCursor = 1;
    Press(PAD_CIRCLE);
    SlideEnds();
    ASSERT_EQ(m_page->m_nStep, 22);
    Press(c.button);
    EXPECT_EQ(Hole()->m_nPar, c.expected);
    EXPECT_EQ(Hole()->m_bModified, 1);
    // Cross closes the window, a second cross leaves the hole for the hole select.
    Press(PAD_CROSS);
    SlideEnds();
    ASSERT_EQ(m_page->m_nStep, 4);
    Press(PAD_CROSS);
    ASSERT_NE(m_page->m_pNext, nullptr);
    EXPECT_EQ(m_set->m_bUnsaved, 1);
    EXPECT_EQ(Hole()->m_bValid, 1) << "the store checked the hole again";
    EXPECT_EQ(Hole()->m_nPar, c.expected);
    CPriorityList::Unlink(m_page);
    delete m_page;
    m_page = nullptr;
  }
}

TEST_F(SetupPageTest, SettingsWrapOverThreeValuesAndTheCameraAimTogglesOnBothKeys) {
  OpenNew();
  ToGeneration();
  const struct {
    int row, from, button, expected;
  } cases[] = {
      {0, 2, PAD_RIGHT, 0}, {0, 0, PAD_LEFT, 2},  {1, 1, PAD_RIGHT, 2}, {2, 1, PAD_LEFT, 0},
      {3, 0, PAD_RIGHT, 1}, {3, 1, PAD_RIGHT, 0}, {3, 0, PAD_LEFT, 1},  {3, 1, PAD_LEFT, 0},
  };
  for (const auto& c : cases) {
    while (m_page->m_nGenRow != c.row) Press(PAD_DOWN);
    m_set->m_anGenerate[c.row] = c.from;
    Press(c.button);
    EXPECT_EQ(m_set->m_anGenerate[c.row], c.expected) << c.row << " " << c.from << " " << c.button;
  }
  // The rows wrap both ways.
  m_page->m_nGenRow = 0;
  Press(PAD_UP);
  EXPECT_EQ(m_page->m_nGenRow, 3);
  Press(PAD_DOWN);
  EXPECT_EQ(m_page->m_nGenRow, 0);
}

TEST_F(SetupPageTest, TriangleClearsThePointsAndQueuesAGenerationOnlyWhileNoJobRuns) {
  OpenNew();
  ToGeneration();
  m_set->m_anGenerate[0] = 2;
  m_set->m_anGenerate[1] = 0;
  m_set->m_anGenerate[2] = 1;
  m_set->m_anGenerate[3] = 1;
  // The opening's region update is still the job: the press clears the points and queues nothing.
  ASSERT_EQ(g_JobThread.GetJob(), &m_queue);
  SetPoints();
  int sounds = m_page->m_nSounds;
  Press(PAD_TRIANGLE);
  EXPECT_TRUE(PointsUnset());
  EXPECT_EQ(Queued<HoleEditCommandAutoGene>(), nullptr);
  EXPECT_EQ(m_page->m_nSounds, sounds) << "no sound for a refused press";

  // Any job counts.
  Settle();
  IdleJob idle;
  g_JobThread.SetJob(&idle);
  SetPoints();
  Press(PAD_TRIANGLE);
  EXPECT_TRUE(PointsUnset());
  EXPECT_EQ(m_queue.QueuedCount(), 0);
  g_JobThread.SetJob(nullptr);

  // With the thread free, the press queues the run with the course set's four settings as the job.
  sounds = m_page->m_nSounds;
  Press(PAD_TRIANGLE);
  HoleEditCommandAutoGene* run = Queued<HoleEditCommandAutoGene>();
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(m_page->m_nSounds, sounds + 1);
  EXPECT_EQ(g_JobThread.GetJob(), &m_queue);
  EXPECT_EQ(run->m_nRelief, 2);
  EXPECT_EQ(run->m_nPond, 0);
  EXPECT_EQ(run->m_nSpread, 1);
  EXPECT_EQ(run->m_bAimCamera, 1);
  m_queue.Exec();
  const HoleEditData& hole = *Hole();
  EXPECT_EQ(hole.GetKind(hole.m_vTee), SURFACE_TEEGROUND);
  EXPECT_EQ(hole.GetKind(hole.m_vPin), SURFACE_GREEN);
  EXPECT_EQ(m_page->m_nStep, 2) << "the set-up stays for another try";
}

TEST_F(SetupPageTest, CircleWithoutAGenerationEditsTheDefaultTerrainAfterThirtyOneFrames) {
  OpenNew();
  ToGeneration();
  Settle();
  Hold(PAD_CIRCLE);
  Frame();
  Frame();
  Let(PAD_CIRCLE);
  ASSERT_EQ(m_page->m_nStep, 3);
  EXPECT_EQ(m_page->m_bNewHole, 0);
  EXPECT_EQ(m_page->m_nWheelTurn, 0);
  int frames = 0;
  while (m_page->m_nStep == 3 && frames < 60) Frame(), ++frames;
  EXPECT_EQ(frames, 31);
  EXPECT_EQ(m_page->m_nStep, 4);
  EXPECT_EQ(m_queue.QueuedCount(), 0);
  EXPECT_TRUE(PointsUnset());
  EXPECT_EQ(Cell(31, 80).Kind(), SURFACE_ROUGH);
  EXPECT_EQ(Cell(31, 80).m_sHeight, 500);
}

TEST_F(SetupPageTest, CrossInTheParWindowStoresTheNewHoleAndReturnsToTheHoleSelect) {
  OpenNew(3);
  Settle();
  m_set->m_bUnsaved = 0;
  Press(PAD_CROSS);
  ASSERT_NE(m_page->m_pNext, nullptr);
  EXPECT_EQ(m_page->m_pNext->m_nId, HOLE_EDIT_PAGE_HOLE_SELECT);
  EXPECT_EQ(m_set->m_bUnsaved, 1);
  EXPECT_EQ(Hole()->m_bCreated, 1) << "the hole stays created on its default terrain";
  EXPECT_EQ(Hole()->m_nPar, 3);
  EXPECT_EQ(Hole()->m_usCell[31 + GRID_COLUMNS * 80] >> 4, 500);
}

TEST_F(SetupPageTest, CrossStepsBackOneWindowAndTheMainWheelWindowsCloseToIt) {
  OpenNew();
  ToGeneration();
  // Each slide takes 11 frames; the press's release frame is the first.
  Press(PAD_CROSS);
  EXPECT_EQ(m_page->m_nStep, 1);
  EXPECT_EQ(SlideEnds(), 10);
  EXPECT_EQ(m_page->m_nStep, 0);
  EXPECT_EQ(m_page->m_bNewHole, 1);

  // Outside the set-up, entries 1 and 2 open the windows; circle does nothing there, cross closes.
  const struct { int entry, open; } cases[] = {{1, 22}, {2, 24}};
  for (const auto& c : cases) {
    m_page->m_bNewHole = 0;
    m_page->m_nStep = 4;
    m_page->m_nMenuCursor = c.entry;
    Press(PAD_CIRCLE);
    EXPECT_EQ(SlideEnds(), 10) << c.entry;
    EXPECT_EQ(m_page->m_nStep, c.open);
    Press(PAD_CIRCLE);
    EXPECT_EQ(m_page->m_nStep, c.open);
    EXPECT_EQ(m_page->m_bNewHole, 0);
    Press(PAD_CROSS);
    SlideEnds();
    EXPECT_EQ(m_page->m_nStep, 4) << c.entry;
  }
}

TEST_F(SetupPageTest, TheGenerationWindowOfTheMainWheelKeepsThePointsUntilTheRunReplacesThem) {
  PutHole(fixtures::EditHole::Varied());
  Open();
  Settle();
  const Vector4 tee = Hole()->m_vTee;
  m_page->m_nMenuCursor = 2;
  Press(PAD_CIRCLE);
  SlideEnds();
  ASSERT_EQ(m_page->m_nStep, 24);
  Press(PAD_TRIANGLE);
  ASSERT_NE(Queued<HoleEditCommandAutoGene>(), nullptr);
  EXPECT_EQ(Hole()->m_vTee.x, tee.x);
  EXPECT_EQ(Hole()->m_vTee.z, tee.z);
  m_queue.Exec();
  EXPECT_EQ(Hole()->GetKind(Hole()->m_vTee), SURFACE_TEEGROUND);
}

TEST_F(SetupPageTest, TheHolePanelsLengthIsRoundedWithoutACap) {
  const struct {
    float metres;
    bool yards;
    int shown;
  } cases[] = {{400.0f, true, 437}, {1500.0f, false, 1500}, {913.6f, true, 999}, {1000.0f, true, 1094}};
  for (const auto& c : cases)
    EXPECT_EQ(HoleEditPageEdit::PanelLength(c.metres, c.yards), c.shown) << c.metres << " " << c.yards;
  EXPECT_FLOAT_EQ(HoleEditPageEdit::LargeNumberWidth("5"), 11.0f);
  EXPECT_FLOAT_EQ(HoleEditPageEdit::LargeNumberWidth("1%"), 25.0f) << "a cell of 11, one between, 13 wide %";
}

}  // namespace

// The edit page's terrain tools and surface painting: their bounds, the commands they queue, the
// level tool's height, and the polygon check after a paint.
#include "EditPageEnv.h"
#include "HoleEdit/BuiltGroundHeight.h"
#include "HoleEdit/command/HoleEditCommand.h"

namespace {

// Brush size runs from 1 to 9 in steps of 1, the height step from 5 to 3750 in steps of 5. A step
// that would pass a bound is cut to the bound and stays silent, even where the value still moves:
// 3748 plus 5 would be 3753, so it ends at 3750 without a sound, while 3745 takes its full step
// and sounds.
TEST_F(EditPageTest, BrushSizeAndHeightStepStopSilentlyAtTheirBounds) {
  Open();
  OpenTool(0);
  const struct {
    bool brush;
    int start, button, expected;
    bool sound;
  } cases[] = {
      {true, 8, PAD_RIGHT, 9, true},      {true, 9, PAD_RIGHT, 9, false},
      {true, 2, PAD_LEFT, 1, true},       {true, 1, PAD_LEFT, 1, false},
      {false, 3745, PAD_UP, 3750, true},  {false, 3748, PAD_UP, 3750, false},
      {false, 3750, PAD_UP, 3750, false}, {false, 10, PAD_DOWN, 5, true},
      {false, 5, PAD_DOWN, 5, false},     {false, 7, PAD_DOWN, 5, false},
  };
  for (const auto& c : cases) {
    std::int32_t& value = c.brush ? m_page->m_nBrushSize : m_page->m_nHeightStep;
    value = c.start;
    // The page's sound counter keeps running from case to case, so the difference is compared.
    const std::int32_t sounds = m_page->m_nSounds;
    Hold(c.button);
    Frame();
    // The key is let go and one more frame run, so that the next case counts as a fresh press even
    // on the same button.
    Let(c.button);
    Frame();
    EXPECT_EQ(value, c.expected) << c.start << " " << c.button;
    EXPECT_EQ(m_page->m_nSounds - sounds, c.sound ? 1 : 0) << c.start << " " << c.button;
  }
}

TEST_F(EditPageTest, RaiseAndLowerQueueTheBrushRadiusAndTheHeightStep) {
  Open();
  OpenTool(0);
  ASSERT_EQ(m_page->m_nBrushSize, 3);
  ASSERT_EQ(m_page->m_nHeightStep, 200);
  // The height of this point, 7.5, is what the balloon shows as text; the command takes x and z
  // from it.
  const Vector4 at{12.0f, 7.5f, -40.0f, 1};
  SetCursor(at);
  Frame();
  EXPECT_TRUE(m_page->Markers().brush.shown);
  EXPECT_EQ(m_page->Markers().brush.radius, 3);
  EXPECT_STREQ(m_page->Markers().balloon.text, "7.5m");
  for (int button : {PAD_CIRCLE, PAD_TRIANGLE}) {
    Hold(button);
    Frame();
    Frame();
    auto* raise = Queued<HoleEditCommandRaise>();
    ASSERT_NE(raise, nullptr) << button;
    // The marker's radius is in cells but the command's is in metres: a brush of 3 cells at 4 m
    // each gives 12.
    EXPECT_FLOAT_EQ(raise->m_fRadius, 12.0f);
    EXPECT_FLOAT_EQ(raise->m_fAmount, button == PAD_CIRCLE ? 200.0f : -200.0f);
    EXPECT_FLOAT_EQ(raise->m_vCentre.x, at.x);
    EXPECT_FLOAT_EQ(raise->m_vCentre.z, at.z);
    Let(button);
    Frame();
    // The frame after the release leaves the queue empty, so the command read for the second
    // button cannot be the first one's.
    EXPECT_EQ(m_queue.QueuedCount(), 0);
  }
}

TEST_F(EditPageTest, CirclePressedAndReleasedOnOneCellLevelsThatCell) {
  Open();
  OpenTool(2);
  ASSERT_EQ(m_page->m_nStep, 12);
  m_page->m_nLevelHeight = 1000;
  SetCursor(CellCentre(10, 50));
  Hold(PAD_CIRCLE);
  Frame();
  Frame();
  EXPECT_TRUE(m_page->Markers().cells.shown);
  EXPECT_EQ(m_page->Markers().cells.color[0], 255);
  EXPECT_EQ(m_page->Markers().cells.color[3], 96);
  EXPECT_EQ(m_page->Markers().cells.priority, 131);
  Let(PAD_CIRCLE);
  Frame();
  Frame();
  // Heights belong to grid points, and cell (10, 50) has its corners at columns 10 to 11 and rows
  // 50 to 51. The loop also takes in the ring of 12 points around them, to show that levelling one
  // cell leaves its neighbours' far corners alone.
  for (int c = 9; c <= 12; ++c)
    for (int r = 49; r <= 52; ++r) {
      const bool corner = c >= 10 && c <= 11 && r >= 50 && r <= 51;
      EXPECT_EQ(Cell(c, r).m_sHeight == 1000, corner) << c << " " << r;
    }
}

float Ground12345(const HoleEditData&, const Vector4&) { return 12.345f; }
float GroundOutside(const HoleEditData&, const Vector4&) { return 0.0f; }

// A height unit is 2 cm, so metres are multiplied by 50 and kept within 0 to 3750: 12.345 gives
// 617.25 and becomes 617, 80 would give 4000 and stops at 3750, and -3 becomes 0. The result is
// not rounded to the 5 units that the up key moves by.
TEST_F(EditPageTest, TriangleTakesTheLevelHeightFromTheGround) {
  const struct {
    float metres;
    int height;
  } heights[] = {{12.345f, 617}, {0.0f, 0}, {-3.0f, 0}, {80.0f, 3750}, {74.99f, 3749}};
  for (const auto& h : heights) EXPECT_EQ(HoleEditPageEdit::HeightFromGround(h.metres), h.height) << h.metres;

  Open();
  OpenTool(2);
  const struct {
    BuiltGroundHeightQuery query;
    int height;
  } cases[] = {{Ground12345, 617}, {GroundOutside, 0}};
  for (const auto& c : cases) {
    // The ground query is a global hook, so the former one goes back right after the press and
    // later tests do not measure this fake ground.
    const BuiltGroundHeightQuery previous = SetBuiltGroundHeightQuery(c.query);
    Press(PAD_TRIANGLE);
    SetBuiltGroundHeightQuery(previous);
    EXPECT_EQ(m_page->m_nLevelHeight, c.height);
  }
}

// The key fires on counter 0, pauses, then fires on 12, 16 and so on up to 60, and on each frame
// from 64. Over counters 0 to 80 that is 1 + 13 + 17 = 31 steps of 5, which takes the height from
// 100 to 255.
TEST_F(EditPageTest, HeldUpTheLevelHeightRepeatsAndRunsEveryFrameFrom64) {
  Open();
  OpenTool(2);
  m_page->m_nLevelHeight = 100;
  Hold(PAD_UP);
  for (int counter = 0; counter <= 80; ++counter) {
    const std::int32_t before = m_page->m_nLevelHeight;
    Frame();
    ASSERT_EQ(m_pad.buttons[PAD_UP], counter);
    const bool fires = counter == 0 || (counter > 8 && counter % 4 == 0) || counter >= 64;
    EXPECT_EQ(m_page->m_nLevelHeight - before, fires ? 5 : 0) << counter;
  }
  Let(PAD_UP);
}

// 45849 polygons are the most a hole may have. The count is known after the rebuild, so a paint
// that is too costly is first carried out, then refused, and undone once the player has dismissed
// the message.
TEST_F(EditPageTest, APaintOverTheBudgetIsTakenBackForGood) {
  const struct {
    int polygons;
    bool refused;
  } cases[] = {{45849, false}, {45850, true}};
  for (const auto& c : cases) {
    // The hole is laid afresh for each case, since the accepted paint of the first leaves the cell
    // as banker and the second expects rough again.
    PutHole(fixtures::EditHole::Varied());
    Open();
    OpenTool(5);
    ASSERT_EQ(m_page->m_nStep, 16);
    m_rebuilder.polygons = c.polygons;
    m_page->m_nSurfaceChoice = SURFACE_BANKER;
    SetCursor(CellCentre(10, 50));
    ASSERT_EQ(Cell(10, 50).Kind(), SURFACE_ROUGH);
    Press(PAD_CIRCLE);
    EXPECT_EQ(m_page->m_bCheckPolygons, 1);
    Frame();  // the paint and its rebuild, then the check
    EXPECT_EQ(Cell(10, 50).Kind(), SURFACE_BANKER);
    EXPECT_EQ(Hole()->m_nPolygonCount, c.polygons);
    if (!c.refused) {
      EXPECT_EQ(m_page->m_nStep, 16) << c.polygons;
      EXPECT_EQ(m_page->m_bCheckPolygons, 0);
    } else {
      EXPECT_EQ(m_page->m_nStep, 17) << c.polygons;
      while (m_page->m_nStep == 17) Frame();
      ASSERT_EQ(m_page->m_nStep, 18);
      Press(PAD_CROSS);
      EXPECT_EQ(Cell(10, 50).Kind(), SURFACE_ROUGH);
      EXPECT_EQ(Hole()->m_bUndo, 0);
      while (m_page->m_nStep == 17) Frame();
      EXPECT_EQ(m_page->m_nStep, 16);
      EXPECT_EQ(m_page->m_bCheckPolygons, 0);
      Press(PAD_SELECT);
      EXPECT_EQ(Cell(10, 50).Kind(), SURFACE_ROUGH) << "the taken-back paint cannot be redone";
    }
    // The page leaves the priority list before it is deleted, or the list would keep a dangling
    // node; the next case opens a new one.
    CPriorityList::Unlink(m_page);
    delete m_page;
    m_page = nullptr;
  }
}

TEST_F(EditPageTest, ThePolygonCheckWaitsWhileThePaintRunsAsTheJob) {
  Open();
  OpenTool(5);
  // This stale count is over the limit. A check made before the new build finishes would read it
  // and move the page to step 17, so staying on 16 proves that the check waited.
  Hole()->m_nPolygonCount = 60000;  // the count of an earlier build
  m_rebuilder.polygons = 30000;
  SetCursor(CellCentre(10, 50));
  Hold(PAD_CIRCLE);
  Frame();
  Frame();
  Let(PAD_CIRCLE);
  g_JobThread.SetJob(&m_queue);  // the job thread holds the queue
  Frame();
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(m_page->m_nStep, 16);
  EXPECT_EQ(m_page->m_bCheckPolygons, 1);
  // Run by hand here in place of the job thread. The pass paints, rebuilds to 30000 polygons and
  // takes the queue off the job thread, which lets the next frame's check go through.
  m_queue.Exec();
  EXPECT_EQ(g_JobThread.GetJob(), nullptr);
  Frame();
  EXPECT_EQ(m_page->m_nStep, 16);
  EXPECT_EQ(m_page->m_bCheckPolygons, 0);
}

TEST_F(EditPageTest, TriangleTakesTheSurfaceUnderTheCursorEvenNone) {
  Open();
  OpenTool(5);
  const struct { int kind; } cases[] = {{SURFACE_NONE}, {SURFACE_GREEN}, {SURFACE_FAIRWAY}};
  for (const auto& c : cases) {
    // The kind is written straight into the work grid, without a command or a rebuild, because the
    // pick reads the cell.
    Cell(10, 50).SetKind(c.kind);
    SetCursor(CellCentre(10, 50));
    m_page->m_nSurfaceChoice = 4;
    Hold(PAD_TRIANGLE);
    Frame();
    Let(PAD_TRIANGLE);
    EXPECT_EQ(m_page->m_nSurfaceChoice, c.kind);
    Frame();
    ASSERT_TRUE(m_page->Markers().icon.shown);
    // The icon textures follow one another in the order of the surface kinds, beginning at 178.
    EXPECT_EQ(m_page->Markers().icon.texture, 178 + c.kind);
    EXPECT_EQ(m_page->Markers().icon.offsetY, -35);
  }
}

}  // namespace

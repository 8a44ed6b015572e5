// The edit page's frame: opening, wheels, slides back, undo and redo by select, storing by cross, the
// header's read-outs and the markers it asks for.
#include <cfloat>

#include "EditPageEnv.h"
#include "HoleEdit/command/HoleEditCommand.h"
#include "HoleEdit/menu/HoleEditMenuHoleSelect.h"
#include "HoleEdit/menu/HoleEditPageEdit.h"

namespace {

// Even step numbers take input and odd ones are slides between them. Open() runs one frame after
// OnEnter, so the page must settle on step 4 within that frame, with slide 3 left as the previous
// step.
TEST_F(EditPageTest, ALaidOutHoleOpensOnTheMainWheelWithTheFreeCamera) {
  Open();
  EXPECT_EQ(m_page->m_nStep, 4);
  EXPECT_EQ(m_page->m_nPrevStep, 3);
  EXPECT_EQ(m_view.m_nCurrent, 0);
  EXPECT_EQ(m_queue.QueuedCount(), 0);
  EXPECT_EQ(Hole()->m_bModified, 0);
}

TEST_F(EditPageTest, CircleOnTheHoleSelectOpensThePageOnItsMainWheel) {
  auto* select = new HoleEditMenuHoleSelect;
  select->m_nId = HOLE_EDIT_PAGE_HOLE_SELECT;
  select->m_nState = HoleEditMenuCore::kOpen;
  m_list.Insert(select, 1);
  // Frame() cannot be used yet, since it updates m_page, which is still null. A count of 1 is what
  // it would give a button on its second held frame, the one on which a press fires; -1 below is
  // the first released frame.
  m_pad.buttons[PAD_CIRCLE] = 1;
  select->Update();
  m_pad.buttons[PAD_CIRCLE] = -1;
  ASSERT_NE(select->m_pNext, nullptr);
  ASSERT_EQ(select->m_pNext->m_nId, HOLE_EDIT_PAGE_EDIT);
  auto* edit = static_cast<HoleEditPageEdit*>(select->m_pNext);
  for (int i = 0; i < 100 && m_list.GetFirst() == select; ++i) select->Update();
  ASSERT_EQ(m_list.GetFirst(), edit);
  EXPECT_EQ(m_view.m_nCurrent, 0);
  // Frame() drives m_page, so the page made by the hole select has to be stored there before the
  // loop below.
  m_page = edit;
  int frames = 0;
  while (edit->m_nStep != 4 && frames < 40) Frame(), ++frames;
  EXPECT_EQ(edit->m_nStep, 4);
  EXPECT_EQ(edit->m_nState, HoleEditMenuCore::kOpen);
  EXPECT_EQ(frames, 20) << "the main wheel takes input once the page has opened";
}

TEST_F(EditPageTest, AWheelTurnsInEightFramesWrappingAtBothEndsAndIgnoresInputMeanwhile) {
  Open();
  // The main wheel (step 4) has entries 0 to 3 and the tool wheel (step 6) 0 to 5. L1 and left
  // count down, R1 and right count up, so 0 goes to 3 or 5 and the last entry goes to 0.
  const struct {
    int step, cursor, button, other, expected;
  } cases[] = {
      {4, 0, PAD_L1, PAD_R1, 3},      {4, 3, PAD_R1, PAD_L1, 0},      {4, 1, PAD_LEFT, PAD_RIGHT, 0},
      {6, 0, PAD_LEFT, PAD_RIGHT, 5}, {6, 5, PAD_RIGHT, PAD_LEFT, 0}, {6, 2, PAD_R1, PAD_L1, 3},
  };
  for (const auto& c : cases) {
    m_page->m_nStep = c.step;
    (c.step == 6 ? m_page->m_nToolCursor : m_page->m_nMenuCursor) = c.cursor;
    const std::int32_t& cursor = c.step == 6 ? m_page->m_nToolCursor : m_page->m_nMenuCursor;
    const std::int32_t turn = m_page->m_nWheelTurn;
    EXPECT_EQ(turn, 0);
    Hold(c.button);
    Frame();
    Let(c.button);
    const std::int32_t direction = m_page->m_nWheelTurn;
    EXPECT_NE(direction, 0) << c.step << " " << c.cursor;
    // The frame that started the turn is the first of the eight.
    int frames = 1;
    while (cursor == c.cursor && frames < 20) {
      // The other way, pressed during the turn, is not taken.
      Hold(c.other);
      // No frame runs between letting go and holding again, so the page sees the other button held
      // throughout: its count climbs from 0 to 6 over frames 2 to 8.
      Frame();
      Let(c.other);
      ++frames;
      if (cursor == c.cursor) EXPECT_EQ(m_page->m_nWheelTurn, direction);
    }
    EXPECT_EQ(frames, 8) << c.step << " " << c.cursor;
    EXPECT_EQ(cursor, c.expected) << c.step << " " << c.cursor;
    EXPECT_EQ(m_page->m_nWheelTurn, 0);
    // This frame shows that the other button was not saved up for a later turn. It also releases
    // that button: R1 is the other button of the first case and the turning button of the second,
    // where its count has to start from 0 again.
    Frame();
    EXPECT_EQ(cursor, c.expected);
  }
}

TEST_F(EditPageTest, ClosingSlidesReturnToTheirWheelOrWindow) {
  // The target does not follow from the number: 9 returns to 6, not 8. Only 7, 17, 5 and 1 go to
  // the step just below them.
  const struct {
    int step, back;
  } cases[] = {{7, 6},  {9, 6},  {11, 6}, {13, 6}, {15, 6}, {19, 6}, {17, 16},
               {21, 4}, {23, 4}, {25, 4}, {27, 4}, {5, 4},  {1, 0}};
  for (const auto& c : cases) EXPECT_EQ(HoleEditPageEdit::BackStep(c.step), c.back) << c.step;
}

TEST_F(EditPageTest, AToolOpensAndClosesInElevenFramesEach) {
  Open();
  m_page->m_nStep = 6;
  m_page->m_nToolCursor = 0;
  // Press() would add a release frame, which would use up one of the slide's eleven frames before
  // the count begins.
  Hold(PAD_CIRCLE);
  Frame();
  Frame();
  Let(PAD_CIRCLE);
  ASSERT_EQ(m_page->m_nStep, 7);
  int frames = 0;
  while (m_page->m_nStep == 7 && frames < 30) Frame(), ++frames;
  EXPECT_EQ(frames, 11);
  EXPECT_EQ(m_page->m_nStep, 8);
  Hold(PAD_CROSS);
  Frame();
  Frame();
  Let(PAD_CROSS);
  // Opening and closing share step 7; only the step reached afterwards, 8 or 6, tells them apart.
  ASSERT_EQ(m_page->m_nStep, 7);
  frames = 0;
  while (m_page->m_nStep == 7 && frames < 30) Frame(), ++frames;
  EXPECT_EQ(frames, 11);
  EXPECT_EQ(m_page->m_nStep, 6);
}

TEST_F(EditPageTest, SelectUndoesAndRedoesUntilAnotherToolButTheObjectToolOpens) {
  Open();
  OpenTool(0);
  ASSERT_EQ(m_page->m_nStep, 8);
  SetCursor(GridPoint(31, 80));
  const std::int16_t before = Cell(31, 80).m_sHeight;
  Press(PAD_CIRCLE);
  const std::int16_t raised = Cell(31, 80).m_sHeight;
  ASSERT_EQ(raised, before + 200);
  ASSERT_EQ(Hole()->m_bUndo, 1);
  // The press fires on its second frame, and the third gives the queue its turn, because Frame()
  // updates the queue before the page.
  Press(PAD_SELECT);
  EXPECT_EQ(Cell(31, 80).m_sHeight, before);
  Press(PAD_SELECT);
  EXPECT_EQ(Cell(31, 80).m_sHeight, raised) << "a second select redoes";

  // Closed, the tool's last change can still be taken back from the tool wheel.
  Press(PAD_CROSS);
  while (m_page->m_nStep == 7) Frame();
  ASSERT_EQ(m_page->m_nStep, 6);
  Press(PAD_SELECT);
  EXPECT_EQ(Cell(31, 80).m_sHeight, before);
  Press(PAD_SELECT);
  EXPECT_EQ(Cell(31, 80).m_sHeight, raised);

  // The object tool keeps it.
  m_page->m_nToolCursor = 3;
  Press(PAD_CIRCLE);
  EXPECT_EQ(Hole()->m_bUndo, 1);

  // The smooth tool forgets it.
  OpenTool(1);
  ASSERT_EQ(m_page->m_nStep, 10);
  EXPECT_EQ(Hole()->m_bUndo, 0);
  Press(PAD_SELECT);
  EXPECT_EQ(m_queue.QueuedCount(), 0);
  EXPECT_EQ(Cell(31, 80).m_sHeight, raised);
}

TEST_F(EditPageTest, CrossStoresTheHoleEvenUnchangedAndReturnsToTheHoleSelect) {
  // The fresh hole is not yet created and is left untouched; the other is already created and gets
  // changed by the raise tool.
  const struct { bool fresh, raise; } cases[] = {{true, false}, {false, true}};
  for (const auto& c : cases) {
    PutHole(c.fresh ? fixtures::EditHole() : fixtures::EditHole::Varied());
    m_set->m_bUnsaved = 0;
    Open();
    if (c.raise) {
      OpenTool(0);
      SetCursor(GridPoint(31, 80));
      Press(PAD_CIRCLE);
      Press(PAD_CROSS);
      while (m_page->m_nStep != 6) Frame();
      Press(PAD_CROSS);
      while (m_page->m_nStep != 4) Frame();
    }
    // Read from the work grid before the store, to compare with the packed record.
    const std::int16_t height = Cell(31, 80).m_sHeight;
    Hold(PAD_CROSS);
    Frame();
    Frame();
    Let(PAD_CROSS);
    ASSERT_NE(m_page->m_pNext, nullptr);
    EXPECT_EQ(m_page->m_pNext->m_nId, HOLE_EDIT_PAGE_HOLE_SELECT);
    EXPECT_EQ(Hole()->m_bCreated, 1);
    EXPECT_EQ(m_set->m_bUnsaved, 1) << "the store marks the course set unsaved";
    // A packed cell holds the height above four kind bits: a height of 500 is stored as 8000 plus
    // the kind, and shifting right by 4 gives 500 again.
    EXPECT_EQ(Hole()->m_usCell[31 + GRID_COLUMNS * 80] >> 4, height);
    // TearDown deletes what is still in the list, so the page has to leave it before being deleted
    // here.
    CPriorityList::Unlink(m_page);
    delete m_page;
    m_page = nullptr;
    // A job still set after the page closes is run on this thread, so that the next case does not
    // begin with it pending.
    if (g_JobThread.GetJob()) m_queue.Exec();
  }
}

TEST_F(EditPageTest, HoleNumbersAndLengthsOfTheHeader) {
  // Widths are not sums of single digits: 1 is 19 wide, but 11 is 45 rather than 38.
  const struct { int number, width; } widths[] = {{7, 32}, {11, 45}, {18, 49}, {1, 19}, {10, 49}};
  for (const auto& w : widths) EXPECT_EQ(HoleEditPageEdit::HoleNumberWidth(w.number), w.width) << w.number;
  // Lengths are rounded, then held to three digits. 400 m is 437.4 yards, shown as 437; 998.6
  // reaches 999 by rounding, 1500 by the limit.
  const struct {
    float metres;
    bool yards;
    int shown;
  } lengths[] = {{400.0f, true, 437},   {400.0f, false, 400}, {913.6f, true, 999},
                 {1500.0f, false, 999}, {998.6f, false, 999}, {100.5f, false, 101}};
  for (const auto& l : lengths)
    EXPECT_EQ(HoleEditPageEdit::ShownLength(l.metres, l.yards), l.shown) << l.metres << " " << l.yards;
}

TEST_F(EditPageTest, MarkersStandOnTheGroundAndStartTogglesTheAreaGuide) {
  Open();
  // A reference, so the checks after each press see the markers as the page last set them.
  const HoleEditMarkers& m = m_page->Markers();
  const HoleEditData& hole = *Hole();
  EXPECT_TRUE(m.points[0].shown) << "the edit cursor";
  const struct {
    int index;
    Vector4 at;
    bool shown;
  } points[] = {{1, hole.m_vPin, true},       {2, hole.m_vTee, true},        {3, hole.m_vTarget[0], true},
                {4, hole.m_vTarget[1], true}, {5, hole.m_vTarget[2], false}, {6, hole.m_vTarget[3], false}};
  for (const auto& p : points) {
    EXPECT_EQ(m.points[p.index].shown, p.shown) << p.index;
    if (!p.shown) continue;
    EXPECT_FLOAT_EQ(m.points[p.index].pos.x, p.at.x);
    EXPECT_FLOAT_EQ(m.points[p.index].pos.z, p.at.z);
    // The height comes from the terrain under the point, not from the point's own y.
    EXPECT_FLOAT_EQ(m.points[p.index].pos.y, hole.GetHeight(p.at)) << p.index;
  }
  EXPECT_FALSE(m.areaGuide.shown);
  SetCursor(Vector4{10.0f, 3.0f, -50.0f, 1});
  Press(PAD_START);
  EXPECT_EQ(m_set->m_aucHeader[EDIT_HEADER_AREA_GUIDE], 1);
  ASSERT_TRUE(m.areaGuide.shown);
  // The guide reaches 20 to each side of the cursor: 10 - 20 = -10 for the low x, -50 + 20 = -30
  // for the high z.
  EXPECT_FLOAT_EQ(m.areaGuide.a.x, -10.0f);
  EXPECT_FLOAT_EQ(m.areaGuide.b.z, -30.0f);
  EXPECT_EQ(m.areaGuide.color[3], 64);
  EXPECT_EQ(m.areaGuide.priority, 130);
  Press(PAD_START);
  EXPECT_FALSE(m.areaGuide.shown);
}

// The main wheel's test-play entry stores and checks the hole: a playable one asks the question, one
// without its tee lists why; either window closes back to the main wheel.
TEST_F(EditPageTest, TestPlayAsksForAPlayableHoleAndListsWhyAnotherCannotBePlayed) {
  const struct {
    bool tee;
    int opened;
    int close;
  } cases[] = {{true, 28, PAD_CROSS}, {false, 26, PAD_CIRCLE}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tee);
    // FLT_MAX in x marks the tee as unset. The hole is laid out once for both cases, so the one
    // that removes the tee has to come last.
    if (!c.tee) Hole()->m_vTee.x = FLT_MAX;
    Open();
    m_page->m_nMenuCursor = 3;
    Press(PAD_CIRCLE);
    for (int i = 0; i < 12 && m_page->m_nStep % 2 == 1; ++i) Frame();
    EXPECT_EQ(m_page->m_nStep, c.opened);
    // Error bits are set exactly when the tee is missing, which also decides between window 28 and
    // window 26.
    EXPECT_EQ(m_page->m_nErrorBits != 0, !c.tee);
    Press(c.close);
    for (int i = 0; i < 12 && m_page->m_nStep % 2 == 1; ++i) Frame();
    EXPECT_EQ(m_page->m_nStep, 4);
    CPriorityList::Unlink(m_page);
    delete m_page;
  }
}

}  // namespace

// The course select's logic and presentation without the scene: step ranges, the edit tab, the
// course search, the decision paths, what the finish writes, the edit course load's two endings, and
// the flag marks, pictures, tabs and texts.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "DataSets.h"
#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "HoleEdit/EditCourseSet.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Utillty/PadManager.h"
#include "MainMenu/Main/CourseSelect.h"
#include "MainMenu/Main/MenuIds.h"
#include "MainMenu/OtherTask/MenuGuideState.h"
#include "MainMenu/OtherTask/MenuSharedState.h"

namespace {

// Indices into CPad::buttons, where these tests hold 1 for a button that is down and -1 for one
// that is up.
constexpr int kUp = 0, kLeft = 2, kRight = 3, kBack = 5, kConfirm = 7;

// Owns the state, shared and guide objects that the game reaches through global pointers, and
// drives one screen by calling Exec frame by frame. No task list or drawing runs here, so whatever
// another task would do has to be written into the fields by the test.
class CourseSelectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!GetMainHeap()) InitMemory();
    state_ = std::make_unique<CGameState>();
    g_pGameState = state_.get();
    shared_ = std::make_unique<MenuSharedState>();
    g_pMenuSharedState = shared_.get();
    guide_ = std::make_unique<CMenuGuideState>();
    g_pMenuGuideState = guide_.get();
    // The pad manager is a global, so every pad is put to rest first. Only pad 0 then gets a
    // nonzero state, and Press writes to that one.
    for (CPad& pad : g_PadManager.pads) {
      pad.state = 0;
      for (std::int32_t& b : pad.buttons) b = -1;
      for (auto& axis : pad.sticks) axis[0] = axis[1] = -1;
    }
    g_PadManager.pads[0].state = 64;
    for (std::uint8_t& b : MenuPadEnable) b = 1;
    Open({0});
  }
  // The screen goes first, while the globals still point at live objects. The edit course set is
  // deleted here because a load can leave one behind, and its pointer is cleared so that nothing
  // can reach the freed set through the game state.
  void TearDown() override {
    screen_.reset();
    if (state_->m_pEditCourseSet) delete state_->m_pEditCourseSet;
    state_->m_pEditCourseSet = nullptr;
    for (CPad& pad : g_PadManager.pads) pad.state = 0;
    g_pGameState = nullptr;
    g_pMenuSharedState = nullptr;
    g_pMenuGuideState = nullptr;
    MenuReturnPoint = MenuReturnPointRecord{};
  }
  // Bits 30 to 36 of the save data open courses 0 to 6. All seven are cleared first, so exactly
  // the listed ones are open afterwards. Course 7 is the edit course and depends on MarkEdit
  // instead.
  void Open(std::initializer_list<int> courses) {
    for (int c = 0; c < 7; ++c) state_->m_SaveData.SetBit(30 + c, 0);
    for (int c : courses) state_->m_SaveData.SetBit(30 + c, 1);
  }
  // Header bytes 0 and 1 tell whether edit courses A and B exist. Their 32-bit mark numbers start
  // at bytes 4 and 8 and are copied with memcpy because the header is a plain byte array.
  void MarkEdit(bool a, bool b, std::uint32_t markA = 0, std::uint32_t markB = 1) {
    state_->m_aucEditHeader[0] = a;
    state_->m_aucEditHeader[1] = b;
    std::memcpy(state_->m_aucEditHeader + 4, &markA, 4);
    std::memcpy(state_->m_aucEditHeader + 8, &markB, 4);
  }
  // The screen made current and run through its entry.
  CCourseSelect& Enter(int mode = GAMEMODE_STROKE, int style = 0, int players = 1) {
    // The round settings have to be in place before the screen is built and run, since the edit
    // tab and the step ranges depend on them.
    state_->m_Round.m_nGameMode = mode;
    state_->m_Round.m_nPlayStyle = style;
    state_->m_Round.m_ucPlayerCount = static_cast<std::uint8_t>(players);
    // The assignment destroys the previous screen, so a reference from an earlier Enter dangles
    // from here on.
    screen_ = std::make_unique<CCourseSelect>();
    // Phase 0 is the slide-in and phase 1 takes input. The limit of 200 frames turns an entry that
    // never ends into a failed check instead of a hang.
    for (int f = 0; f < 200 && screen_->m_nPhase == 0; ++f) screen_->Exec();
    EXPECT_EQ(screen_->m_nPhase, 1);
    return *screen_;
  }
  // One press of a button: a frame with it down, a frame with it up.
  void Press(int button) {
    // The second Exec sees the button up again, so that two presses of the same button in a row
    // count as two. Each press therefore also advances the screen's animations by two frames.
    g_PadManager.pads[0].buttons[button] = 1;
    screen_->Exec();
    g_PadManager.pads[0].buttons[button] = -1;
    screen_->Exec();
  }

  std::unique_ptr<CGameState> state_;
  std::unique_ptr<MenuSharedState> shared_;
  std::unique_ptr<CMenuGuideState> guide_;
  std::unique_ptr<CCourseSelect> screen_;
};

// SetStepRange is called on a screen that never ran Exec, so its result depends only on the
// fields, the header and the round written for each row.
TEST_F(CourseSelectTest, StepRangesByStepCourseModeAndEditCourses) {
  struct Case {
    int step, mode, course, players;
    bool editTab, a, b;
    int low, high, cursor;  // cursor -1: not forced
  };
  // Example: {1, 0, 7, 1, true, true, false, 0, 0, 0} is the variant step on the edit course with
  // only A present, so the range shrinks to 0..0 and the cursor is forced from 5 to 0. With only B
  // it becomes 1..1. In the last row, three players give the handicap step the range 0..2.
  const Case cases[] = {
      {0, 0, 0, 1, false, false, false, 0, 6, -1}, {0, 0, 0, 1, true, true, false, 0, 7, -1},
      {1, 0, 0, 1, false, false, false, 0, 1, -1}, {1, 0, 7, 1, true, true, true, 0, 1, -1},
      {1, 0, 7, 1, true, true, false, 0, 0, 0},    {1, 0, 7, 1, true, false, true, 1, 1, 1},
      {2, 0, 0, 1, false, false, false, 0, 1, -1}, {2, 1, 0, 1, false, false, false, 0, 1, -1},
      {2, 2, 0, 1, false, false, false, 0, 1, -1}, {2, 3, 0, 1, false, false, false, 0, 1, -1},
      {2, 5, 0, 1, false, false, false, 0, 1, -1}, {2, 9, 0, 1, false, false, false, 0, 1, -1},
      {2, 0, 7, 1, true, true, false, 0, 0, 0},    {2, 4, 0, 1, false, false, false, 1, 1, 1},
      {2, 6, 0, 1, false, false, false, 1, 1, 1},  {2, 7, 0, 1, false, false, false, 1, 1, 1},
      {2, 8, 0, 1, false, false, false, 1, 1, 1},  {3, 0, 0, 3, false, false, false, 0, 2, -1},
  };
  CCourseSelect screen;
  for (const Case& c : cases) {
    MarkEdit(c.a, c.b);
    state_->m_Round.m_nGameMode = c.mode;
    state_->m_Round.m_ucPlayerCount = static_cast<std::uint8_t>(c.players);
    screen.m_bEditTab = c.editTab;
    screen.m_nStep = c.step;
    screen.m_anCursor[0] = static_cast<std::uint16_t>(c.course);
    // 5 lies outside every range expected for steps 1 and 2, so a forced cursor cannot match by
    // chance.
    screen.m_anCursor[1] = screen.m_anCursor[2] = 5;
    screen.SetStepRange();
    EXPECT_EQ(screen.m_nRangeLow, c.low) << c.step << " " << c.mode << " " << c.course;
    EXPECT_EQ(screen.m_nRangeHigh, c.high) << c.step << " " << c.mode << " " << c.course;
    if (c.cursor >= 0) EXPECT_EQ(screen.m_anCursor[c.step], c.cursor) << c.step << " " << c.mode;
  }
}

TEST_F(CourseSelectTest, EditTabOnlyOutsideTrainingWithAnEditCourseAndOnlyBForcesVariant1) {
  struct Case {
    int mode;
    bool a, b, tab;
  };
  // The last case is training: both edit courses exist and the tab still stays away.
  for (const Case c : {Case{0, true, false, true}, Case{0, false, true, true}, Case{0, false, false, false},
                       Case{9, true, true, false}}) {
    MarkEdit(c.a, c.b);
    CCourseSelect& screen = Enter(c.mode);
    EXPECT_EQ(screen.m_bEditTab, c.tab ? 1u : 0u) << c.mode << c.a << c.b;
    EXPECT_EQ(screen.m_abCourseOpen[7], c.tab ? 1 : 0);
    // Tab sprites are indexed by slot, not by course number: course 7 sits in slot 3.
    EXPECT_EQ(screen.m_aSprite[CCourseSelect::kTab + MasterData::GetCourseSlot(7)].IsVisible(),
              c.tab ? 1 : 0);
    EXPECT_EQ(screen.m_nRangeHigh, c.tab ? 7 : 6);
  }
  MarkEdit(false, true);
  CCourseSelect& screen = Enter();
  Press(kLeft);  // 0 -> the edit course, the search's first stop to the left
  ASSERT_EQ(screen.m_anCursor[0], 7);
  // The variant cursor already moves to 1 when the cursor lands on the edit course, before the
  // variant step is entered.
  EXPECT_EQ(screen.m_anCursor[1], 1);
  Press(kConfirm);
  EXPECT_EQ(screen.m_nStep, COURSE_STEP_VARIANT);
  EXPECT_EQ(screen.m_nRangeLow, 1);
  Press(kLeft);  // one value only: stays
  EXPECT_EQ(screen.m_anCursor[1], 1);
}

TEST_F(CourseSelectTest, CourseSearchStopsOnOpenCoursesAndAfterOnePass) {
  // From 0, right skips the closed courses 1 to 3 and stops on 4. The next right finds 5 and 6
  // closed and no edit course, and wraps to 0.
  Open({0, 4});
  CCourseSelect& screen = Enter();
  EXPECT_EQ(screen.m_anCursor[0], 0);
  Press(kRight);
  EXPECT_EQ(screen.m_anCursor[0], 4);
  Press(kRight);
  EXPECT_EQ(screen.m_anCursor[0], 0);
  Press(kLeft);
  EXPECT_EQ(screen.m_anCursor[0], 4);
  screen_.reset();
  // With a single open course the search comes round to where it started and has to end there
  // instead of looping on.
  Open({0});
  CCourseSelect& alone = Enter();
  Press(kRight);
  EXPECT_EQ(alone.m_anCursor[0], 0);
  Press(kLeft);
  EXPECT_EQ(alone.m_anCursor[0], 0);
}

TEST_F(CourseSelectTest, LeavingAndComingBackSlidesInAgain) {
  CCourseSelect& screen = Enter();
  Press(kBack);
  for (int f = 0; f < 100 && !screen.m_bEnd; ++f) screen.Exec();
  ASSERT_EQ(screen.m_bEnd, 1);
  EXPECT_FLOAT_EQ(screen.m_afOffsetX[0], CourseSelectSlide(0));  // the title out at its distance
  // Reset reuses the same object, so the step and the phase left over from leaving must be put
  // back by it; a new screen would hide a field it forgets.
  screen.Reset();
  for (int f = 0; f < 200 && screen.m_nPhase == 0; ++f) screen.Exec();
  EXPECT_EQ(screen.m_nPhase, 1);
  EXPECT_EQ(screen.m_nStep, COURSE_STEP_COURSE);
  for (int i = 0; i < CCourseSelect::kItems; ++i) EXPECT_NEAR(screen.m_afOffsetX[i], 0.0f, 0.01f) << i;
}

TEST_F(CourseSelectTest, AClosedCourseIsNotConfirmedAndBackLeavesForTheGolferSelect) {
  CCourseSelect& screen = Enter();
  // The cursor is written directly because the course search never stops on a closed course.
  screen.m_anCursor[0] = screen.m_anPreviousCursor[0] = 1;  // present in no edition here: never open
  Press(kConfirm);
  EXPECT_EQ(screen.m_nStep, COURSE_STEP_COURSE);
  EXPECT_EQ(screen.m_nPhase, 1);
  // When going back, the next menu follows the top menu's item: 0 gives id 13, 1 gives id 14, and
  // 2 gives -1.
  for (const auto [item, next] : {std::pair{0, 13}, std::pair{1, 14}, std::pair{2, -1}}) {
    shared_->m_nTopItem = static_cast<std::int16_t>(item);
    screen.m_nStep = COURSE_STEP_BACK;
    EXPECT_EQ(screen.GetNextMenu(), next);
  }
  // The loop above left the step at BACK, so it is put back before the real key press is tried.
  screen.m_nStep = COURSE_STEP_COURSE;
  shared_->m_nTopItem = 1;
  Press(kBack);
  EXPECT_EQ(screen.m_nStep, COURSE_STEP_BACK);
  EXPECT_EQ(screen.m_nPhase, 2);
}

TEST_F(CourseSelectTest, SuddenDeathOnTheEditCourseGoesFromTheVariantToTheDecisionAndTheLoad) {
  MarkEdit(true, true);
  CCourseSelect& screen = Enter(GAMEMODE_SUDDENDEATH);
  Press(kLeft);
  ASSERT_EQ(screen.m_anCursor[0], 7);
  Press(kConfirm);
  // The first confirm takes the course and the second the variant. The options step is skipped, as
  // there is nothing to choose there for this mode on the edit course.
  Press(kConfirm);
  EXPECT_EQ(screen.m_nStep, COURSE_STEP_DECIDED);
  // The end waits for the edit course's load, which has started.
  EXPECT_EQ(screen.m_nPhase, 1);
  EXPECT_EQ(screen.m_bEditLoadActive, 1);
  // A stock course in sudden death has only the round option: straight to the decision from step 2.
  screen_.reset();
  CCourseSelect& stock = Enter(GAMEMODE_SUDDENDEATH);
  Press(kConfirm);
  Press(kConfirm);
  EXPECT_EQ(stock.m_nStep, COURSE_STEP_OPTIONS);
  // The option step's range is 1..1 in this mode, so the cursor is forced onto the round option
  // and left or right changes m_nOption at once.
  EXPECT_EQ(stock.m_anCursor[2], 1);
  Press(kRight);
  EXPECT_EQ(stock.m_nOption, 1u);
  Press(kConfirm);
  EXPECT_EQ(stock.m_nStep, COURSE_STEP_DECIDED);
  // A stock course has nothing to load, so the screen starts leaving in the same press, unlike the
  // edit course above.
  EXPECT_EQ(stock.m_nPhase, 2);
}

TEST_F(CourseSelectTest, FinishWritesTheRoundRecordAndTheNextMenu) {
  struct Case {
    int mode, style, choice, step, topItem;
    int holes, first, next;
  };
  // Outside training the choice sets the hole count: 0, 1, 2 and 3 give 3, 6, 9 and 18 holes,
  // starting from hole 0. In training (mode 9) the choice is the first hole instead, so 5 gives 18
  // holes from hole 5. The two rows that go back show that the round record is written then as
  // well.
  const Case cases[] = {
      {0, 0, 3, COURSE_STEP_DECIDED, 0, 18, 0, 27}, {0, 0, 1, COURSE_STEP_DECIDED, 0, 6, 0, 27},
      {0, 0, 0, COURSE_STEP_DECIDED, 0, 3, 0, 27},  {9, 0, 5, COURSE_STEP_DECIDED, 0, 18, 5, 27},
      {1, 0, 2, COURSE_STEP_DECIDED, 0, 9, 0, 31},  {0, 0, 3, COURSE_STEP_BACK, 0, 18, 0, 13},
      {0, 1, 3, COURSE_STEP_BACK, 1, 18, 0, 14},
  };
  for (const Case& c : cases) {
    state_->m_Round.m_nGameMode = c.mode;
    state_->m_Round.m_nPlayStyle = c.style;
    // 9 matches no expected first hole, so the check of m_ucHole proves that Finish wrote it.
    state_->m_Round.m_ucHole = 9;
    shared_->m_nTopItem = static_cast<std::int16_t>(c.topItem);
    CCourseSelect screen;
    screen.m_anCursor[0] = 4;
    screen.m_anCursor[1] = 1;
    screen.m_nOption = 1;
    screen.m_nHoleChoice = static_cast<std::uint32_t>(c.choice);
    screen.m_nStep = c.step;
    // Set again for each case, so that the id left by the previous case cannot pass for this one's
    // result.
    MenuCurrentId = 21;
    screen.Finish();
    const CRoundState& r = state_->m_Round;
    EXPECT_EQ(r.m_ucHoleCount, c.holes) << c.mode << " " << c.choice;
    EXPECT_EQ(r.m_ucFirstHole, c.first) << c.mode << " " << c.choice;
    EXPECT_EQ(r.m_ucHole, c.first);
    EXPECT_EQ(r.m_ucCourse, 4);
    EXPECT_EQ(r.m_ucCourseVariant, 1);
    EXPECT_EQ(r.m_ucByte8, 1);  // the round option
    EXPECT_EQ(MenuCurrentId, c.next) << c.mode << " " << c.step;
    EXPECT_EQ(MenuReturnPoint.m_nCourse, 4);
  }
  // Handicaps only in multi-player stroke play.
  for (const auto [mode, style, written] :
       {std::tuple{0, 1, true}, std::tuple{0, 0, false}, std::tuple{2, 1, false}}) {
    for (CPlayerState& p : state_->m_aPlayer) p.m_sAfterTotal = 0;
    state_->m_Round.m_nGameMode = mode;
    state_->m_Round.m_nPlayStyle = style;
    // Two players but three handicaps: the third value, 5, must not reach player 2's record.
    state_->m_Round.m_ucPlayerCount = 2;
    CCourseSelect screen;
    screen.m_anHandicap[0] = 3;
    screen.m_anHandicap[1] = 7;
    screen.m_anHandicap[2] = 5;
    screen.m_nStep = COURSE_STEP_DECIDED;
    screen.Finish();
    EXPECT_EQ(state_->m_aPlayer[0].m_sAfterTotal, written ? 3 : 0);
    EXPECT_EQ(state_->m_aPlayer[1].m_sAfterTotal, written ? 7 : 0);
    EXPECT_EQ(state_->m_aPlayer[2].m_sAfterTotal, 0);
  }
  // TearDown does not reset this global, so it is cleared here for the tests that follow.
  MenuCurrentId = 0;
}

TEST_F(CourseSelectTest, HandicapsWrapAndOnePlayerCannotMoveTheCursor) {
  // Style 1 adds the handicap step after the options, so the third confirm leads there instead of
  // to the decision. With one player its range is 0..0, which is why up leaves the cursor alone.
  CCourseSelect& screen = Enter(GAMEMODE_STROKE, 1, 1);
  Press(kConfirm);
  Press(kConfirm);
  Press(kConfirm);
  ASSERT_EQ(screen.m_nStep, COURSE_STEP_HANDICAP);
  Press(kUp);
  EXPECT_EQ(screen.m_anCursor[3], 0);
  Press(kLeft);
  // Handicaps run from 0 to 9 and wrap: left from 0 gives 9, and right from 9 gives 0.
  EXPECT_EQ(screen.m_anHandicap[0], 9);
  Press(kRight);
  EXPECT_EQ(screen.m_anHandicap[0], 0);
  Press(kBack);
  EXPECT_EQ(screen.m_nStep, COURSE_STEP_OPTIONS);
}

TEST_F(CourseSelectTest, EditLoadCreatesTheSetThenKeepsTheChosenCourseOrRemovesEverything) {
  MarkEdit(true, true);
  CCourseSelect& screen = Enter();
  screen.m_anCursor[0] = 7;
  screen.m_anCursor[1] = 1;
  screen.m_nStep = COURSE_STEP_DECIDED;
  screen.m_bEditLoadActive = 1;
  // The load is a small state machine with one step per call: state 0 creates the set and the card
  // task, state 1 waits for the card's state to reach 0, and state 2 acts on m_bLoaded.
  screen.LoadEditCourse();
  EditCourseSet* set = state_->m_pEditCourseSet;
  ASSERT_NE(set, nullptr);
  EXPECT_NE(set->m_pCourse[0], nullptr);
  EXPECT_NE(set->m_pCourse[1], nullptr);
  ASSERT_NE(screen.m_pCard, nullptr);
  EXPECT_EQ(screen.m_pCard->m_Card.m_nDataMask, 128);
  EXPECT_EQ(screen.m_pCard->m_Card.m_nRequiredCourses, 2);
  EXPECT_EQ(screen.m_pCard->GetPriority(), 99999);
  EXPECT_EQ(screen.m_nEditLoadState, 1u);
  // The card task never runs here, so the test plays its part by writing the finished state and,
  // below, the result.
  screen.m_pCard->m_Card.m_nState = 0;
  screen.LoadEditCourse();
  EXPECT_EQ(screen.m_nEditLoadState, 2u);
  // Loaded: edit course B stays, A goes, and the end step follows.
  screen.m_pCard->m_Card.m_bLoaded = true;
  screen.LoadEditCourse();
  EXPECT_EQ(state_->m_pEditCourseSet, set);
  EXPECT_EQ(set->m_pCourse[0], nullptr);
  EXPECT_NE(set->m_pCourse[1], nullptr);
  EXPECT_EQ(screen.m_nPhase, 2);
  EXPECT_EQ(screen.m_bEditLoadActive, 0);
  EXPECT_EQ(screen.m_pCard, nullptr);

  // Not loaded: the set goes, the header copy is cleared and the screen is back on course 0.
  screen.m_nPhase = 1;
  // The first load is over, so the active flag and the load state are set back by hand to start a
  // second one from its first step.
  screen.m_bEditLoadActive = 1;
  screen.m_nEditLoadState = 0;
  screen.LoadEditCourse();
  screen.m_pCard->m_Card.m_nState = 0;
  screen.m_pCard->m_Card.m_bLoaded = false;
  screen.LoadEditCourse();
  // This third call takes the failed result; the one before it only notices that the card has
  // finished.
  screen.LoadEditCourse();
  EXPECT_EQ(state_->m_pEditCourseSet, nullptr);
  for (std::uint8_t b : state_->m_aucEditHeader) ASSERT_EQ(b, 0);
  EXPECT_EQ(screen.m_nStep, COURSE_STEP_COURSE);
  EXPECT_EQ(screen.m_anCursor[0], 0);
  EXPECT_EQ(screen.m_anPreviousCursor[0], 0);
  EXPECT_EQ(screen.m_bEditTab, 0u);
  EXPECT_EQ(screen.m_abCourseOpen[7], 0);
  EXPECT_EQ(screen.m_aSprite[CCourseSelect::kTabFrame].IsVisible(), 0);
  EXPECT_EQ(screen.m_aMarkFade[0].direction, 1);
  EXPECT_EQ(screen.m_nPhase, 1);
}

TEST_F(CourseSelectTest, MarksSwingShadeAndFade) {
  CCourseSelect& screen = Enter();
  screen.m_fSwingAngle = 0.0f;
  screen.m_nSwingDirection = 1;
  // Half a degree per frame: 60 frames go from 0 to 30, where the direction flips, and 120 more go
  // down to -30. The next frame already moves back up, to -29.5.
  for (int i = 0; i < 60; ++i) screen.SwingMarks();
  EXPECT_FLOAT_EQ(screen.m_fSwingAngle, 30.0f);
  EXPECT_EQ(screen.m_nSwingDirection, 0);
  for (int i = 0; i < 120; ++i) screen.SwingMarks();
  EXPECT_FLOAT_EQ(screen.m_fSwingAngle, -30.0f);
  EXPECT_EQ(screen.m_nSwingDirection, 1);
  screen.SwingMarks();
  EXPECT_FLOAT_EQ(screen.m_fSwingAngle, -29.5f);
  // Shading of the lower corners by the angle.
  for (const auto [angle, d] :
       {std::pair{20.0f, 120}, std::pair{30.0f, 160}, std::pair{-10.0f, 0}, std::pair{-20.0f, 0}})
    EXPECT_EQ(CCourseSelect::MarkShade(angle), d) << angle;
  // A course that is not open keeps its mark still.
  screen.m_anCursor[0] = 1;
  // The angle drops from -29.5 to 0 in a single call; it does not swing back by half degrees.
  screen.SwingMarks();
  EXPECT_FLOAT_EQ(screen.m_fSwingAngle, 0.0f);
  // Fades take 16 frames.
  screen.m_nFrame = 0;
  screen.m_anMarkAlpha[2] = 0;
  screen.m_anMarkAlpha[3] = 255;
  // Mark 3 fades out while mark 2 fades in. After 15 steps both must still be short of their ends,
  // and the sixteenth has to land exactly on 255 and 0.
  screen.FadeMarks(3, 2, 0);
  for (int f = 0; f < 15; ++f) screen.StepMarkFades();
  EXPECT_LT(screen.m_anMarkAlpha[2], 255);
  EXPECT_GT(screen.m_anMarkAlpha[3], 0);
  screen.StepMarkFades();
  EXPECT_EQ(screen.m_anMarkAlpha[2], 255);
  EXPECT_EQ(screen.m_anMarkAlpha[3], 0);
}

TEST_F(CourseSelectTest, PicturesFallBy16AndTheCurrentRisesBy30) {
  Open({0, 4});
  CCourseSelect& screen = Enter();
  for (int& a : screen.m_anPictureAlpha) a = 100;
  screen.m_anCursor[0] = 4;
  screen.m_anCursor[1] = 1;
  screen.FadePictures();
  // Pictures are numbered course * 2 + variant, so course 4 with variant 1 is picture 9. It takes
  // the common fall of 16 as well as its rise of 30: 100 - 16 + 30 = 114, while the others go to
  // 84.
  EXPECT_EQ(screen.m_anPictureAlpha[9], 114);
  EXPECT_EQ(screen.m_anPictureAlpha[8], 84);
  EXPECT_EQ(screen.m_anPictureAlpha[0], 84);
  // Long enough to reach both limits: the current picture would pass 255 and the others would drop
  // below 0, so the values must be clamped.
  for (int f = 0; f < 20; ++f) screen.FadePictures();
  EXPECT_EQ(screen.m_anPictureAlpha[9], 255);
  EXPECT_EQ(screen.m_anPictureAlpha[0], 0);
  EXPECT_EQ(screen.PictureOf(4, 1), 9);
  EXPECT_EQ(screen.PictureOf(1, 0), -1);  // not open: no picture
}

TEST_F(CourseSelectTest, TabsBySlotAndEditMarksByTheirNumber) {
  CCourseSelect& screen = Enter();
  // The courses present here, 0, 4, 6 and 7, fill slots 0 to 3, so the remaining four tabs have
  // nothing to show.
  for (int s = 4; s < 8; ++s) EXPECT_EQ(screen.m_aSprite[CCourseSelect::kTab + s].IsVisible(), 0) << s;
  EXPECT_EQ(MasterData::GetCourseSlot(0), 0);
  EXPECT_EQ(MasterData::GetCourseSlot(4), 1);
  EXPECT_EQ(MasterData::GetCourseSlot(6), 2);
  EXPECT_EQ(MasterData::GetCourseSlot(7), 3);
  struct Case {
    std::uint32_t mark;
    const char* name;
  };
  // The number in the name is the mark plus 41, in three digits: 0 gives 041, 958 gives 999, and
  // 959 no longer fits and gives no name. For 0xFFFFFFFF the 32-bit sum would wrap to 40, so the
  // limit has to hold for the mark itself and not for the sum.
  for (const Case c :
       {Case{0, "29_041_bmark"}, Case{958, "29_999_bmark"}, Case{959, ""}, Case{0xFFFFFFFFu, ""}}) {
    MarkEdit(true, false, c.mark);
    // Entry has already built the marks once. Clearing the flag lets the check below show that
    // this call set it.
    screen.m_bMarksLoaded = 0;
    screen.BuildMarks();
    EXPECT_STREQ(screen.m_aszEditMark[0], c.name) << c.mark;
    EXPECT_STREQ(screen.m_aszEditMark[1], "");
    EXPECT_EQ(screen.m_bMarksLoaded, 1);
  }
}

TEST_F(CourseSelectTest, EditCourseNamesAreReadFromAtMost64Bytes) {
  // The names lie at bytes 12 and 76 of the header, 64 bytes each. Name A fills its field with no
  // terminator, so a read without a limit would run on into name B.
  std::memset(state_->m_aucEditHeader + 12, 'x', 64);
  state_->m_aucEditHeader[76] = 0x82;  // a lead byte with its second byte
  state_->m_aucEditHeader[77] = 0xA0;
  std::memset(state_->m_aucEditHeader + 78, 'y', 61);
  state_->m_aucEditHeader[139] = 0x82;  // a lead byte cut off at the end of the 64
  char name[65];
  CCourseSelect::EditCourseName(0, name, sizeof name);
  EXPECT_EQ(std::string(name), std::string(64, 'x'));
  CCourseSelect::EditCourseName(1, name, sizeof name);
  // Name B is 2 + 61 + 1 = 64 bytes long. Its last byte is half a character, so it is dropped and
  // the name ends on the last y.
  EXPECT_EQ(std::strlen(name), 63u);
  EXPECT_EQ(static_cast<std::uint8_t>(name[0]), 0x82);
  EXPECT_EQ(name[62], 'y');
}

TEST(CourseSelectText, TheEightCourseDescriptions) {
  const char* const expected[8] = {
      "海岸線を巧みに利用して作られた日本\nのコース。全体的に起伏は少なく、ラ\nウンド前半は澄んだ湖を望みなが"
      "らの\nんびりとプレイできますが、後半にな\nると海から吹き付ける風がプレイヤー\nの手を焼くやっかいなコー"
      "スです。\n",
      "アメリカ・アリゾナの広大な砂漠地帯\nに作られたコースです。今にも崩れ落\nちそうな赤茶色の砂岩や巨大な岩"
      "に囲\nまれたダイナミックな景色の続くコー\nスです。\n",
      "アメリカのラスベガス近郊に作られた\n夕方とロストボールしやすい夜間だけ\nオープンしている一風変わったコ"
      "ース\nです。ホテルやカジノのネオンサイン\nを背景に昼間とは一味違った趣向でプ\nレイすることができます。"
      "\n",
      "イギリスの昔ながらの建物が並んだ海\n岸線に作られたリンクスコース。\n「王様のコブ」と呼ばれる起伏と、常"
      "\nにフェアウェイに吹き付ける強い風が\n特徴です。また、このコース独特のラ\nフもプレイヤーを困らせます。"
      "\n",
      "とあるテーマパークに期間限定で設置\nされた特別なコースです。様々なアト\nラクションが動き回る中でのプレ"
      "イな\nので、タイミングを見てショットしな\nければならない場面が続出します。\n",
      "アメリカの高級住宅街の近郊に作られ\nたコースです。起伏が激しく、川や池\nが縦横無尽にコースに配置されて"
      "いま\nす。芝の手入れが行き届いており、グ\nリーンの芝は短く刈られているために\nボールが止まりにくいのが"
      "特徴です。\n",
      "原始の姿をとどめる、ギアナ高地に作\nられたコースです。自然の地形を利用\nした切り立つ崖だらけの上にある"
      "フェ\nアウェイ、海に囲まれた島を渡ってい\nく等、常識では考えられないような作\nりが特徴です。\n",
      "自分の作ったゴルフコースに挑戦しよ\nう。どんなコースが作れたかな？\n素敵なコースができたら友達と一緒に"
      "\nエンジョイしてみよう！\n"};
  // The line breaks are part of the texts, so moving one in a description fails here just like a
  // changed word.
  for (int c = 0; c < 8; ++c) EXPECT_STREQ(CourseSelectDescription[c], expected[c]) << c;
}

// The demo folder's course font is drawn for the descriptions of the courses it holds.
TEST(CourseSelectText, TheDemoFontCoversTheDescriptionsOfThePresentCourses) {
  // Listed in the order of kCourseSelectTexts. A description changed for one of these courses has
  // to be changed in the demo texts too, or its new characters may be missing from the font.
  const int courses[4] = {0, 4, 6, 7};
  for (int i = 0; i < 4; ++i)
    EXPECT_STREQ(demo::kCourseSelectTexts[i], CourseSelectDescription[courses[i]]) << i;
}

}  // namespace

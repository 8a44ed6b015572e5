// The hole settings: the option page's cursor and values written into the hole at once, the
// accelerating wind direction and how it is shown, the page switch, the course row's search, the
// selection applied to the round, and the wind arrow.
#include <cmath>

#include "Game/GameData/SaveData.h"
#include "Lib/Utillty/MathUtil.h"
#include "TrainingPaneFixture.h"

namespace {

// Feeds the hole setting pane pad input one frame at a time and checks the values it keeps, the
// texts it queues and what reaches the hole and the round. The option page writes its changes
// straight into the current hole, while the selection page's choice is checked in the round after
// it is confirmed. Button 0 is up, 1 down, 2 left, 3 right, 7 confirm and 14 cancel. Calls into
// the rest of the game are recorded by the seam, which also supplies the pin distance and the
// loader's busy state.
class HoleSettingPane : public TrainingPanes {
 protected:
  void SetUp() override {
    TrainingPanes::SetUp();
    Mode(GAMEMODE_TRAINING);
    ASSERT_NE(mgr_->m_pHoleSetting, nullptr);
    // Holes count from 0, so this is the third hole, and the option tests look for their changes
    // in Hole(2).
    Round().m_ucHole = 2;
  }
  HoleInfo& Hole(int h) { return state_->m_aHole[h]; }
  void OpenSettings() { OpenFully(Settings()); }
  // Moves the cursor of the page down to row r.
  void CursorTo(int r) {
    CInpaneHoleSetting& s = Settings();
    std::int32_t& cursor = s.m_nPage == 0 ? s.m_nOptionCursor : s.m_nSelectCursor;
    for (int i = 0; i < 6 && cursor != r; ++i) Tap(s, 1);
    ASSERT_EQ(cursor, r);
  }
  // The value printed in value row k (centred on x 228, right of the labels).
  static std::string Value(const std::vector<QueuedText>& texts, int k) {
    for (const QueuedText& t : texts)
      if (t.x > 150.0f && t.y == 146.0f + 28.0f * k) return t.text;
    return "";
  }
  static void OpenCourses(std::initializer_list<int> courses) {
    // Clears the bits of all seven courses, 30 to 36, first, so that a test may call this again
    // with a smaller set.
    for (int c = 0; c < 7; ++c) g_pGameState->m_SaveData.SetBit(30 + c, 0);
    for (int c : courses) g_pGameState->m_SaveData.SetBit(30 + c, 1);
  }
};

TEST_F(HoleSettingPane, TheOptionCursorWrapsBothWays) {
  OpenSettings();
  CInpaneHoleSetting& s = Settings();
  Tap(s, 0);
  EXPECT_EQ(s.m_nOptionCursor, 5);
  EXPECT_TRUE(Heard(0));
  Tap(s, 1);
  EXPECT_EQ(s.m_nOptionCursor, 0);
}

TEST_F(HoleSettingPane, WindStrengthWrapsAndReachesTheHoleAtTheEndOfTheFrame) {
  // Set before opening, because the pane starts from the strength stored in the hole. One step up
  // from 10 wraps to 0, and one down from 0 returns to 10.
  Hole(2).m_ucWindSpeed = 10;
  OpenSettings();
  CInpaneHoleSetting& s = Settings();
  CursorTo(1);
  auto texts = Tap(s, 3);
  EXPECT_EQ(s.m_nWindSpeed, 0);
  EXPECT_EQ(Hole(2).m_ucWindSpeed, 0);
  EXPECT_TRUE(Heard(4));
  Tap(s, 2);
  EXPECT_EQ(s.m_nWindSpeed, 10);
  texts = Frame(s);
  EXPECT_EQ(Value(texts, 1), "10m");
}

TEST_F(HoleSettingPane, AWeatherChangeIsWrittenAtOnceAndRelightsOnlyTheSecondAimingView) {
  OpenSettings();
  CInpaneHoleSetting& s = Settings();
  CursorTo(2);
  Hole(2).m_nWeather = 0;
  Tap(s, 3);
  EXPECT_EQ(Hole(2).m_nWeather, 1);
  EXPECT_TRUE(seam_.Called("change-player"));
  EXPECT_FALSE(seam_.Called("lighting:1")) << "camera 2";
  EXPECT_EQ(Value(Frame(s), 2), "くもり");
  // Camera 8 is the view that needs relighting. From weather 1, two steps left go through 0 to 3,
  // the last of the four values.
  camera_.SetIdWord(8);
  Tap(s, 2);
  Tap(s, 2);
  EXPECT_EQ(Hole(2).m_nWeather, 3) << "below fine wraps to rain";
  EXPECT_TRUE(seam_.Called("lighting:1"));
}

TEST_F(HoleSettingPane, ACupChangeMovesTheCapsAndPicksTheClubForTheNewDistance) {
  OpenSettings();
  CInpaneHoleSetting& s = Settings();
  CursorTo(3);
  Hole(2).m_ucPin = 2;
  // The pane is already open and holds its own cup position, so it is set along with the hole's.
  s.m_nCupPos = 2;
  seam_.distance = 37.5f;
  // The expected club comes from the round's own choice on a copy taken before the change, so the
  // test does not depend on which club suits 37.5.
  CGameState copy = *state_;
  copy.m_Round.SelectClubForDistance(37.5f);
  Tap(s, 3);
  EXPECT_EQ(Hole(2).m_ucPin, 0) << "C wraps to A";
  EXPECT_TRUE(seam_.Called("cup-caps"));
  EXPECT_FLOAT_EQ(Round().GetCurrentPlayer().m_fPinDistance, 37.5f);
  EXPECT_EQ(Round().m_nClub, copy.m_Round.m_nClub);
  EXPECT_EQ(Value(Frame(s), 3), "Ａ");
}

TEST_F(HoleSettingPane, HoldingTheDirectionAcceleratesUpToFivePointOneDegrees) {
  Hole(2).m_fWindDir = 0.0f;
  OpenSettings();
  CInpaneHoleSetting& s = Settings();
  g_PadManager.pads[0].buttons[3] = 64;  // held long: the repeat fires every frame
  float before = s.m_fWindDir;
  for (float step : {0.1f, 0.11f, 0.12f}) {
    Frame(s);
    EXPECT_NEAR(s.m_fWindDir - before, step, 1e-4f);
    before = s.m_fWindDir;
  }
  // The step grows by 0.01 a frame from 0.1, so it needs 500 frames to reach 5.1; 600 more show
  // that it stops there.
  for (int i = 0; i < 600; ++i) Frame(s);
  before = s.m_fWindDir;
  Frame(s);
  // The direction may pass the half turn within this frame, which would put the plain difference
  // off by 360 degrees.
  EXPECT_NEAR(WrapAngleDeg(s.m_fWindDir - before), 5.1f, 1e-3f);
  EXPECT_NEAR(Hole(2).m_fWindDir, s.m_fWindDir * 0.0174533f, 1e-5f);
  // Let go: the next turn starts slow again.
  Release(3);
  // The step goes back to 0 in a frame without the button, so one has to pass before the next tap.
  Frame(s);
  EXPECT_FLOAT_EQ(s.m_fDirStep, 0.0f);
  before = s.m_fWindDir;
  Tap(s, 2);
  EXPECT_NEAR(before - s.m_fWindDir, 0.1f, 1e-4f);
}

TEST_F(HoleSettingPane, TheDirectionIsShownHalfATurnOn) {
  // The shown angle is the stored one plus 180, with a full turn shown as 0: -90 gives 90, and 180
  // gives 360, so 0.0.
  for (auto [stored, shown] : {std::pair{0.0f, "180.0°"}, {-90.0f, "90.0°"}, {180.0f, "0.0°"}}) {
    Hole(2).m_fWindDir = stored * 0.0174533f;
    OpenSettings();
    EXPECT_EQ(Value(Frame(Settings()), 0), shown) << stored;
  }
  // 359.96 would be printed as 360.0 with one decimal, so it has to become 0 before printing.
  EXPECT_FLOAT_EQ(CInpaneHoleSetting::ShownDirection(179.96f), 0.0f);
}

TEST_F(HoleSettingPane, HoleSelectionSwitchesThePageByACloseAndAReopen) {
  OpenSettings();
  CInpaneHoleSetting& s = Settings();
  s.m_nSelectCursor = 2;
  CursorTo(4);
  auto texts = PressOnce(s, 7);
  EXPECT_EQ(s.m_nState, CInpaneCore::STATE_CLOSING);
  EXPECT_TRUE(Heard(1));
  // The page changes after the closing slide has ended, not at the press. The limit of 80 steps
  // makes a pane that never switches fail instead of hanging.
  for (int i = 0; i < 80 && s.m_nPage == 0; ++i) Step(&s);
  EXPECT_EQ(s.m_nPage, 1);
  EXPECT_EQ(s.m_nState, CInpaneCore::STATE_OPENING) << "slides in again";
  EXPECT_FALSE(s.m_bClosed);
  for (int i = 0; i < 80 && s.m_nState != CInpaneCore::STATE_OPEN; ++i) Step(&s);
  EXPECT_EQ(s.m_nSelectCursor, 2) << "where it was left";
  texts = Frame(s);
  EXPECT_NE(Find(texts, "シチュエーション"), nullptr);
  EXPECT_TRUE(Shown(s.m_pSprite[1]));
  EXPECT_FALSE(Shown(s.m_pSprite[0]));
  EXPECT_FALSE(Shown(s.m_pPoly[CInpaneHoleSetting::POLY_WIND]));
}

TEST_F(HoleSettingPane, TheCourseRowSkipsClosedCoursesAndKeepsALoneOne) {
  OpenCourses({0, 4, 6});
  // From 6 the search wraps past the end to 0, and from 0 it passes over 1 to 3 to reach 4. With
  // no course open it must stop after one round and return the course it began with.
  EXPECT_EQ(CInpaneHoleSetting::StepCourse(6, 1), 0);
  EXPECT_EQ(CInpaneHoleSetting::StepCourse(0, -1), 6);
  EXPECT_EQ(CInpaneHoleSetting::StepCourse(0, 1), 4);
  OpenCourses({4});
  EXPECT_EQ(CInpaneHoleSetting::StepCourse(4, 1), 4);
  OpenCourses({});
  EXPECT_EQ(CInpaneHoleSetting::StepCourse(0, 1), 0) << "the search ends";
  // On the page: the course shows its slot number.
  OpenCourses({0, 4, 6});
  Round().m_ucCourse = 0;
  OpenSettings();
  CInpaneHoleSetting& s = Settings();
  // Setting the page directly avoids the close and reopen that the option page's row 4 would
  // start.
  s.m_nPage = 1;
  Tap(s, 3);
  EXPECT_EQ(s.m_nCourse, 4);
  EXPECT_EQ(Value(Frame(s), 0), "2");
}

TEST_F(HoleSettingPane, ApplyingWritesTheRoundSetsTheFlagAndQuits) {
  OpenCourses({0, 4, 6});
  OpenSettings();
  CInpaneHoleSetting& s = Settings();
  s.m_nPage = 1;
  Tap(s, 3);  // course 4
  CursorTo(1);
  Tap(s, 3);  // hole 4
  s.m_nWindSpeed = 7;
  CursorTo(3);
  Tap(s, 3);  // the back tee
  PressOnce(s, 7);
  EXPECT_EQ(Round().m_ucCourse, 4);
  EXPECT_EQ(Round().m_ucHole, 3);
  EXPECT_EQ(Round().m_ucTeeChoice, 1);
  // The wind goes to the newly chosen hole, index 3, not to hole 2 where the pane was opened.
  EXPECT_EQ(Hole(3).m_ucWindSpeed, 7);
  EXPECT_TRUE(seam_.Called("reset-balls"));
  EXPECT_TRUE(Heard(6));
  // The flag is set at the press, before the pane has slid out, and stays set until the caller
  // clears it.
  EXPECT_TRUE(mgr_->GetHoleSettingFlag());
  StepUntilClosed(s);
  EXPECT_TRUE(mgr_->IsHoleSettingClosed());
  EXPECT_EQ(s.m_nMessage, -1);
  mgr_->SetHoleSettingFlag(false);
  EXPECT_FALSE(mgr_->GetHoleSettingFlag());
}

TEST_F(HoleSettingPane, ABusyPictureLoaderKeepsThePaneOpenAndHoldsTheNextOpening) {
  OpenSettings();
  CInpaneHoleSetting& s = Settings();
  s.m_nPage = 1;
  seam_.busy = true;
  // While the loader is busy the press applies nothing: the pane stays open and notes that it is
  // waiting.
  PressOnce(s, 7);
  EXPECT_EQ(s.m_nState, CInpaneCore::STATE_OPEN);
  EXPECT_TRUE(s.m_bWaitPicture);
  EXPECT_FALSE(mgr_->GetHoleSettingFlag());
  s.Show();
  Step(&s, 30);
  EXPECT_EQ(s.m_nState, CInpaneCore::STATE_OPENING) << "waits for the loader";
  seam_.busy = false;
  for (int i = 0; i < 80 && s.m_nState != CInpaneCore::STATE_OPEN; ++i) Step(&s);
  EXPECT_FALSE(s.m_bWaitPicture);
}

TEST_F(HoleSettingPane, TheArrowHidesInACalmWhileTheStrengthStillShows) {
  Hole(2).m_ucWindSpeed = 0;
  OpenSettings();
  CInpaneHoleSetting& s = Settings();
  const auto texts = Frame(s);
  // The printed value is padded to two places, while the wind label draws "0m" without the space,
  // hence its two glyphs.
  EXPECT_EQ(Value(texts, 1), " 0m");
  EXPECT_EQ(s.m_WindModel.m_bVisible, 0);
  EXPECT_EQ(s.m_pPoly[CInpaneHoleSetting::POLY_WIND].m_nDrawCount, 2) << "\"0m\" in the wind label";
  CursorTo(1);
  Tap(s, 3);
  Frame(s);
  EXPECT_EQ(s.m_WindModel.m_bVisible, 1);
}

TEST_F(HoleSettingPane, CancellingQuitsWithoutChange) {
  OpenSettings();
  CInpaneHoleSetting& s = Settings();
  PressOnce(s, 14);
  EXPECT_TRUE(Heard(2));
  StepUntilClosed(s);
  EXPECT_TRUE(mgr_->IsHoleSettingClosed());
  // Both ways out close the pane, so this flag is what tells a cancel from an applied selection.
  EXPECT_FALSE(mgr_->GetHoleSettingFlag());
}

}  // namespace

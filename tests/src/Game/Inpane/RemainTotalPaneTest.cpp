// The remaining-distance box (its side by the ball's point, docking, the distance measured once and
// its units, its done count and the hidden lie), the rising total and the shot warning's modes.
#include <cstring>

#include "Game/GameData/MasterData.h"
#include "Game/Inpane/Sub/InpaneEasyDisp.h"
#include "Game/Inpane/Sub/InpaneRemain.h"
#include "Game/Inpane/Sub/InpaneTotal.h"
#include "MessagePaneFixture.h"

namespace {

class RemainPane : public MessagePanes {
 protected:
  void SetUp() override {
    MessagePanes::SetUp();
    // The pane belongs to mgr_ and is cast without a check of its type, which holds because the
    // base fixture registers the real maker.
    pane_ = static_cast<CInpaneRemain*>(mgr_->m_pRemain);
    ASSERT_NE(pane_, nullptr);
  }
  // The ball at centre-origin screen point (bx, 2y) of the test camera.
  void BallAt(float bx, float y) { ball_->m_vPosition = Vector4{bx, y, 0.0f, 1.0f}; }
  // This formats the distance the pane has stored, as a full shot, and not the glyphs it drew; the
  // drawn count is checked separately.
  std::string Text() const {
    char text[24];
    CInpaneRemain::FormatDistance(text, sizeof text, pane_->m_fDistance, false);
    return text;
  }
  CInpaneRemain* pane_ = nullptr;
};

TEST_F(RemainPane, TheBoxSideFollowsTheBallsScreenX) {
  const struct {
    float bx;
    int side;
  } cases[] = {{0, 1}, {320, 1}, {-160, 1}, {-161, 2}, {-200, 2}, {-320, 2}, {-321, 0}, {321, 0}};
  // Sides are 0 docked, 1 left and 2 right of the ball. The box changes sides between -160 and
  // -161, and a ball more than 320 from the centre docks it.
  for (const auto& c : cases) EXPECT_EQ(CInpaneRemain::SideFor(c.bx, 0, 1), c.side) << c.bx;
  EXPECT_EQ(CInpaneRemain::SideFor(0, 201, 1), 0);
  EXPECT_EQ(CInpaneRemain::SideFor(0, -201, 1), 0);
  EXPECT_EQ(CInpaneRemain::SideFor(0, 0, 0), 0);  // behind the camera
}

TEST_F(RemainPane, BesideTheBallFromThe30thFrameAndDockedOnceDocked) {
  BallAt(0, 0);
  mgr_->ShowRemain(true);
  // The side is already chosen in the first step, although the box stays hidden until the delay
  // has run.
  Step(pane_);
  EXPECT_EQ(pane_->m_nSide, CInpaneRemain::SIDE_LEFT);
  EXPECT_FALSE(Shown(pane_->m_pSprite[CInpaneRemain::SPRITE_BOTTOM]));
  while (pane_->m_nDelay < 30) Step(pane_);
  Step(pane_);
  EXPECT_TRUE(Shown(pane_->m_pSprite[CInpaneRemain::SPRITE_BOTTOM]));
  // Left edge 200 pixels left of the ball, the reference line 32 above it (ball at top-left y 224).
  EXPECT_NEAR(Left(pane_->m_pSprite[CInpaneRemain::SPRITE_BOTTOM]), 120.0f, 0.01f);
  EXPECT_NEAR(Top(pane_->m_pSprite[CInpaneRemain::SPRITE_BOTTOM]), 208.0f - 23.0f, 0.01f);
  EXPECT_TRUE(Shown(pane_->m_pSprite[CInpaneRemain::SPRITE_ARROW]));
  BallAt(-200, 0);
  Step(pane_);
  EXPECT_EQ(pane_->m_nSide, CInpaneRemain::SIDE_RIGHT);
  BallAt(-321, 0);
  Step(pane_);
  EXPECT_EQ(pane_->m_nSide, CInpaneRemain::SIDE_DOCKED);
  EXPECT_NEAR(Left(pane_->m_pSprite[CInpaneRemain::SPRITE_BOTTOM]), 228.0f, 0.01f);
  EXPECT_FALSE(Shown(pane_->m_pSprite[CInpaneRemain::SPRITE_ARROW]));
  // Docking holds: once the ball has left the screen, its return to the centre does not bring the
  // box back beside it.
  BallAt(0, 0);
  Step(pane_);
  EXPECT_EQ(pane_->m_nSide, CInpaneRemain::SIDE_DOCKED);
}

TEST_F(RemainPane, TheCupCameraDocksTheBoxAtOnce) {
  ScreenCamera cup(26);
  world_.camera = &cup;
  BallAt(0, 0);
  mgr_->ShowRemain(true);
  // The ball is in mid-screen, where camera 2 would put the box beside it after the delay. Camera
  // 26 docks it and shows it in the first step.
  Step(pane_);
  EXPECT_EQ(pane_->m_nSide, CInpaneRemain::SIDE_DOCKED);
  EXPECT_TRUE(Shown(pane_->m_pSprite[CInpaneRemain::SPRITE_BOTTOM]));
  // The local camera is destroyed before TearDown runs, so the world must not keep pointing at it.
  world_.camera = &camera_;
}

TEST_F(RemainPane, TheDistanceIsMeasuredOnceAndShownInTheOptionsUnit) {
  // The distance is capped at 999 and ignores height. In the second case 10.26 is cut to 10.2, and
  // the 7 units of height would otherwise make it over 12.
  EXPECT_NEAR(CInpaneRemain::MeasureDistance(Vector4{1234.5f, 50, 0, 1}, Vector4{0, 0, 0, 1}), 999.0f, 1e-3f);
  EXPECT_NEAR(CInpaneRemain::MeasureDistance(Vector4{0, 0, 10.26f, 1}, Vector4{0, 7, 0, 1}), 10.2f, 1e-4f);
  const struct {
    float metres;
    bool putt;
    int shotUnit, puttUnit;
    const char* text;
  } cases[] = {
      {999.0f, false, 1, 1, "999.0m"}, {999.0f, false, 0, 1, "1092.5y"}, {10.2f, true, 1, 2, "33.5f"},
      {10.2f, true, 1, 1, "10.2m"},    {50.0f, false, 7, 1, ""},         {5.0f, true, 1, 0, ""},
  };
  // Shots know units 0 (yards) and 1 (metres), putts 1 (metres) and 2 (feet). 10.2 metres are
  // 33.46 feet, shown as 33.5; putt unit 0 gives no text.
  for (const auto& c : cases) {
    state_->m_SaveData.m_Options.m_ucShotUnit = static_cast<std::uint8_t>(c.shotUnit);
    state_->m_SaveData.m_Options.m_ucPuttUnit = static_cast<std::uint8_t>(c.puttUnit);
    char text[24];
    CInpaneRemain::FormatDistance(text, sizeof text, c.metres, c.putt);
    EXPECT_STREQ(text, c.text);
  }
  // In the pane: measured in the first frame that draws, kept while the ball moves; no unit, no text.
  state_->m_SaveData.m_Options.m_ucShotUnit = 1;
  world_.cup = Vector4{0, 0, 1234.5f, 1};
  // A ball off the screen docks the box, so it draws, and therefore measures, in the first step
  // without the wait.
  BallAt(-321, 0);
  mgr_->ShowRemain(true);
  Step(pane_);
  EXPECT_EQ(Text(), "999.0m");
  EXPECT_EQ(pane_->m_pPoly[0].m_nDrawCount, 6);
  // A new measurement would give about 323 here, so the unchanged 999.0 shows that the stored
  // value is kept.
  ball_->m_vPosition.z = 1200.0f;
  Step(pane_);
  EXPECT_EQ(Text(), "999.0m");
  state_->m_SaveData.m_Options.m_ucShotUnit = 7;
  Step(pane_);
  EXPECT_EQ(pane_->m_pPoly[0].m_nDrawCount, 0);
}

TEST_F(RemainPane, DoneAfter60TicksOr30AfterAPress) {
  for (bool press : {false, true}) {
    mgr_->ShowRemain(true);
    Step(pane_);
    // The opening frame is counted but is no tick, so the full wait ends at 1 + 60. With a press
    // the frame of the press is the first of 30, which gives 31.
    int frames = 1;
    if (press) {
      g_PadManager.pads[0].buttons[7] = 1;
      Step(pane_);
      g_PadManager.pads[0].buttons[7] = -1;
      ++frames;
    }
    while (!mgr_->IsRemainDone()) {
      Step(pane_);
      ++frames;
    }
    EXPECT_EQ(frames, press ? 31 : 61) << press;  // the opening frame, then the ticks
  }
  // A hidden box reports done, so a caller waiting on it is not held up.
  mgr_->ShowRemain(false);
  EXPECT_TRUE(mgr_->IsRemainDone());
}

TEST_F(RemainPane, TheHiddenLieHidesTheBoxAndCountsAsDone) {
  int attribute = -1;
  // The attribute is looked up in the master data by the lie it maps to, and the test is skipped
  // when none maps to 19.
  for (int a = 0; a < 256 && attribute < 0; ++a)
    if (MasterData::MapAttributeToLie(a) == 19) attribute = a;
  if (attribute < 0) GTEST_SKIP() << "no attribute lies as 19";
  state_->m_aPlayer[0].m_nAttribute = attribute;
  // Docked like this the box would draw at once and need 61 frames, so being done after one step
  // comes from the lie alone.
  BallAt(-321, 0);
  mgr_->ShowRemain(true);
  Step(pane_);
  EXPECT_TRUE(mgr_->IsRemainDone());
}

using TotalPane = MessagePanes;

TEST_F(TotalPane, RisesFromBelowTheScreenAndShiftsForItsWidth) {
  auto* total = static_cast<CInpaneTotal*>(mgr_->m_pTotal);
  ASSERT_NE(total, nullptr);
  mgr_->ShowTotal(true);
  Step(total);
  const struct {
    int clock;
    float top;
  } rise[] = {{0, 512}, {10, 432}, {29, 352.25f}, {30, 352}, {60, 352}};
  // The heights follow a quarter sine, 512 - 160 x sin(90 x clock / 30 degrees): clock 10 is 30
  // degrees, half the rise, so 432. The rows must ascend, as the clock only runs forward.
  for (const auto& r : rise) {
    while (total->m_nClock < r.clock) Step(total);
    EXPECT_NEAR(Top(total->m_pSprite[0]), r.top, 0.1f) << r.clock;
  }
  const struct {
    int v;
    const char* text;
    float left;
  } cases[] = {{0, "@0", 224},     {5, "+5", 224},           {-1, "-1", 229},          {12, "+12", 210},
               {111, "+111", 201}, {1500, "+999", 224 - 38}, {-2000, "-999", 224 - 38}};
  // Totals are capped at three digits, 1500 becoming +999. The picture's left edge moves with the
  // text's width: 14 pixels left of 224 for +12, but 5 to the right for -1. Zero has "@" in the
  // sign's place.
  for (const auto& c : cases) {
    char text[8];
    CInpaneTotal::FormatTotal(text, sizeof text, c.v);
    EXPECT_STREQ(text, c.text);
    // The pane takes the total from the manager's snapshot and reads it again at each step, so no
    // reopening is needed between cases.
    mgr_->m_Snapshot[0].m_sPrevTotal = static_cast<std::int16_t>(c.v);
    Step(total);
    EXPECT_NEAR(Left(total->m_pSprite[0]), c.left, 0.01f) << c.v;
    EXPECT_EQ(total->m_pPoly[0].m_nDrawCount, static_cast<int>(std::strlen(c.text))) << c.v;
  }
  // +12: three glyphs 74 pixels wide from 352 - 0.65 x 14.
  mgr_->m_Snapshot[0].m_sPrevTotal = 12;
  Step(total);
  EXPECT_NEAR(support::PrimVertex(total->m_pPoly[0], 0).x, 352.0f - 9.1f - 320.0f, 0.1f);
  // Vertex 5 is the right corner of the third glyph, two vertices to each.
  EXPECT_NEAR(support::PrimVertex(total->m_pPoly[0], 5).x, 352.0f - 9.1f - 320.0f + 74.0f + 8.0f, 0.1f);
  Round().m_nGameMode = GAMEMODE_MATCH;
  // Match play hides the picture and the number, but the clock goes on counting.
  const int clock = total->m_nClock;
  Step(total);
  EXPECT_FALSE(Shown(total->m_pSprite[0]));
  EXPECT_FALSE(Shown(total->m_pPoly[0]));
  EXPECT_EQ(total->m_nClock, clock + 1);
}

using EasyDispPane = MessagePanes;

TEST_F(EasyDispPane, TheWarningShowsOnlyUnderTheRequestedAimingModes) {
  CInpaneCore* pane = mgr_->m_pEasyDisp;
  ASSERT_NE(pane, nullptr);
  const CMenuSprite& warning = pane->m_pSprite[0];
  // The warning shows in modes 1, 4, 9, 13 and 14. It may still be up from the mode before, so in
  // the other modes the call itself has to take it down.
  for (int mode = 0; mode <= 14; ++mode) {
    mgr_->SetDispMode(mode);
    pane->ShowMessage(0, 1);
    EXPECT_EQ(Shown(warning), mode == 1 || mode == 4 || mode == 9 || mode > 12) << mode;
  }
  mgr_->SetDispMode(13);
  pane->ShowMessage(0, 1);
  mgr_->SetDispMode(3);
  EXPECT_TRUE(Shown(warning));  // not looked at again until the next call
  // Message 1 leaves the warning as it is; only message 0 with a zero second argument hides it.
  pane->ShowMessage(1, 0);
  EXPECT_TRUE(Shown(warning));
  pane->ShowMessage(0, 0);
  EXPECT_FALSE(Shown(warning));
}

}  // namespace

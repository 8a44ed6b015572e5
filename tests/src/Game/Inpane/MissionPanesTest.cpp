// The mission window (its title and explanation, the fade as it closes, the buttons that dismiss it,
// the two-way question and the inert message) and the mission pane (the try column with its signs,
// the second column of a long mission, and the clock).
#include <cstring>
#include <tuple>

#include "Game/GameData/MasterData.h"
#include "Game/GameData/MissionText.h"
#include "Game/Inpane/Ex/InpaneMissionWin.h"
#include "Game/Inpane/InpaneMain.h"
#include "Game/Inpane/Sub/InpaneMission.h"
#include "TrainingPaneFixture.h"

namespace {

// The training panes' fixture with the mission panes made for a mission round.
class MissionPanes : public TrainingPanes {
 protected:
  // The base set-up runs first and the two makers go into the table after it, since Window() and
  // Pane() cast whatever those slots produced straight to the mission types. With another maker
  // left in a slot, the casts would read the wrong class.
  void SetUp() override {
    TrainingPanes::SetUp();
    InpaneMakers_Set(PANE_MISSION_WIN, InpaneMissionWin_Make);
    InpaneMakers_Set(PANE_MISSION, InpaneMission_Make);
    Mode(GAMEMODE_MISSION);
  }
  // Tests edit the mission master data in place through EditMission, so it is put back here;
  // otherwise a changed try limit would carry over into the next test of the process.
  void TearDown() override {
    MasterData::ResetMissions();
    TrainingPanes::TearDown();
  }
  CInpaneMissionWin& Window() { return *static_cast<CInpaneMissionWin*>(mgr_->m_pMissionWin); }
  // The slot is used without a null check, so a test that is unsure of the pane asserts on
  // m_pSub[SUB_MISSION] before calling this.
  CInpaneMission& Pane() {
    return *static_cast<CInpaneMission*>(mgr_->GetContainer()->m_pSub[CInpaneMain::SUB_MISSION]);
  }
  std::vector<QueuedText> Frame() { return TrainingPanes::Frame(Window()); }
  std::vector<QueuedText> PressOnce(int button) { return TrainingPanes::PressOnce(Window(), button); }
  // The explanation's alpha as the frame printed it; -1 when it printed nothing.
  static int TextAlpha(const std::vector<QueuedText>& texts) {
    // Alpha is the low byte of the colour, so 0xFFFFFFFF reads as 255. The -1 for an empty frame
    // lies outside 0 to 255 and tells "not printed" from "printed fully transparent".
    return texts.empty() ? -1 : static_cast<int>(texts[0].colour & 0xFF);
  }
};

TEST_F(MissionPanes, TheTitleNamesTheGroupAndTheMissionFromOne) {
  // Ids count from zero in groups of ten: 23 / 10 + 1 is group 3 and 23 % 10 + 1 is mission 4,
  // while 99 gives the two-digit 10-10.
  for (auto [id, title] : {std::pair{23, "MISSION 3-4"}, {0, "MISSION 1-1"}, {99, "MISSION 10-10"}}) {
    char text[32];
    CInpaneMissionWin::FormatTitle(id, text, sizeof text);
    EXPECT_STREQ(text, title) << id;
  }
  Round().SetMission(23);
  CInpaneMissionWin& window = Window();
  mgr_->SetMissionWinMessage(0);
  const auto texts = Frame();
  // Eleven big letters, the space one of them, and the mission's explanation under them.
  EXPECT_EQ(window.m_pPoly[0].m_nDrawCount, 11);
  EXPECT_TRUE(Shown(window.m_pPoly[0]));
  EXPECT_TRUE(Shown(window.m_pSprite[CInpaneMissionWin::SPRITE_EXPLAIN]));
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_LT(texts[0].x, 320.0f) << "centred on 320";
  EXPECT_GT(texts[0].x, 200.0f);
  EXPECT_FLOAT_EQ(texts[0].y, 192.0f);
  EXPECT_EQ(texts[0].colour, 0xFFFFFFFFu);
  EXPECT_EQ(texts[0].text, Mission_BuildText(23));
  // From SPRITE_NEXT on the pictures belong to the question, so all of them must stay hidden under
  // an explanation.
  for (int s = CInpaneMissionWin::SPRITE_NEXT; s < CInpaneMissionWin::kSprites; ++s)
    EXPECT_FALSE(Shown(window.m_pSprite[s])) << s;
}

TEST_F(MissionPanes, TheExplanationFadesOverThirtyFramesOfClosing) {
  // The values fit 255 x (30 - frame) / 30 with the fraction dropped: frame 1 gives 246.5, hence
  // 246, and frame 29 gives 8.5, hence 8.
  for (auto [frame, alpha] : {std::pair{0, 255}, {1, 246}, {29, 8}, {30, 0}})
    EXPECT_EQ(CInpaneMissionWin::ExplanationAlpha(frame), alpha) << frame;
  CInpaneMissionWin& window = Window();
  mgr_->SetMissionWinMessage(0);
  // The limit of 30 frames turns a window that never opens into a failed assertion below instead
  // of an endless loop.
  for (int i = 0; i < 30 && window.m_nState != CInpaneCore::STATE_OPEN; ++i) Frame();
  ASSERT_EQ(window.m_nState, CInpaneCore::STATE_OPEN);
  // Closing frame 0 is the frame of the press.
  EXPECT_EQ(TextAlpha(PressOnce(7)), 255);
  EXPECT_EQ(window.m_nState, CInpaneCore::STATE_CLOSING);
  EXPECT_TRUE(Heard(2));
  EXPECT_EQ(TextAlpha(Frame()), 246);
  // These are closing frames 2 to 28, so the next call prints frame 29 and the one after it is
  // frame 30, where no text is queued at all.
  for (int f = 2; f < 29; ++f) Frame();
  EXPECT_EQ(TextAlpha(Frame()), 8);
  EXPECT_FALSE(mgr_->IsMissionWinIdle());
  // At 30 it has faded out and the round sees it idle.
  EXPECT_EQ(TextAlpha(Frame()), -1);
  EXPECT_TRUE(mgr_->IsMissionWinIdle());
  EXPECT_TRUE(window.m_bClosed);
}

TEST_F(MissionPanes, TheExplanationIsDismissedInItsOpeningFrameByEveryDismissButtonButTheOneThatOpensIt) {
  CInpaneMissionWin& window = Window();
  for (int button : {7, 18, 19, 17, 16, 15, 5}) {
    // Message -1 hides the window and 0 opens it afresh, so each button meets a window in its very
    // first opening frame and not one still closing from the button before.
    mgr_->SetMissionWinMessage(-1);
    mgr_->SetMissionWinMessage(0);
    PressOnce(button);
    EXPECT_EQ(window.m_nState, CInpaneCore::STATE_CLOSING) << button;
  }
  mgr_->SetMissionWinMessage(-1);
  mgr_->SetMissionWinMessage(0);
  // Button 14 is the exception: it is ignored while the window opens and dismisses it only once
  // STATE_OPEN is reached, so both halves are pressed against the same window.
  PressOnce(14);
  EXPECT_NE(window.m_nState, CInpaneCore::STATE_CLOSING) << "14 while opening";
  for (int i = 0; i < 30 && window.m_nState != CInpaneCore::STATE_OPEN; ++i) Frame();
  ASSERT_EQ(window.m_nState, CInpaneCore::STATE_OPEN);
  PressOnce(14);
  EXPECT_EQ(window.m_nState, CInpaneCore::STATE_CLOSING) << "14 once open";
}

TEST_F(MissionPanes, TheQuestionWrapsItsAnswerAndClosesIdleWithIt) {
  CInpaneMissionWin& window = Window();
  for (int message : {CInpaneMissionWin::MESSAGE_NEXT, CInpaneMissionWin::MESSAGE_RETRY}) {
    mgr_->SetMissionWinMessage(message);
    for (int i = 0; i < 30 && window.m_nState != CInpaneCore::STATE_OPEN; ++i) Frame();
    ASSERT_EQ(window.m_nState, CInpaneCore::STATE_OPEN);
    const int picture = message == CInpaneMissionWin::MESSAGE_NEXT ? CInpaneMissionWin::SPRITE_NEXT
                                                                   : CInpaneMissionWin::SPRITE_RETRY;
    EXPECT_TRUE(Shown(window.m_pSprite[picture]));
    EXPECT_FALSE(Shown(window.m_pSprite[CInpaneMissionWin::SPRITE_EXPLAIN]));
    EXPECT_FALSE(Shown(window.m_pPoly[0]));
    // The result is the chosen answer, 0 for the upper and 1 for the lower, and it starts at 0
    // again when the second message opens, although the first pass ended on 1.
    EXPECT_EQ(window.GetResult(), 0);
    Tap(window, 0);
    EXPECT_EQ(window.GetResult(), 1) << "up from the upper answer";
    Tap(window, 1);
    EXPECT_EQ(window.GetResult(), 0) << "down from the lower answer";
    // Button 23 moves the choice down just as button 1 does, which leaves the lower answer
    // selected for the confirmation below.
    Tap(window, 23);
    EXPECT_EQ(window.GetResult(), 1);
    EXPECT_FLOAT_EQ(Top(window.m_pSprite[CInpaneMissionWin::SPRITE_HIGHLIGHT]), 236.0f);
    EXPECT_TRUE(Heard(0));
    // Button 14, which dismisses an open explanation, has no effect on a question; an answer has
    // to be confirmed with 7.
    PressOnce(14);
    EXPECT_EQ(window.m_nState, CInpaneCore::STATE_OPEN) << "no cancel";
    PressOnce(7);
    // The choice must outlive the closing, because it is read through the manager only after the
    // window has become idle.
    for (int i = 0; i < 30 && !window.m_bClosed; ++i) Frame();
    EXPECT_TRUE(mgr_->IsMissionWinIdle());
    EXPECT_EQ(mgr_->GetMissionWinResult(), 1);
    EXPECT_TRUE(Heard(1));
  }
}

TEST_F(MissionPanes, MessageOneOpensAnInertWindowThatStaysBusyUntilHidden) {
  CInpaneMissionWin& window = Window();
  mgr_->SetMissionWinMessage(1);
  for (int i = 0; i < 60; ++i) {
    // The buttons go down before every frame and up after it, so all 60 frames see them, those
    // while the window opens as well as those once it is open.
    for (int button : {7, 14, 5, 0, 1}) Press(button);
    EXPECT_TRUE(Frame().empty());
    for (int button : {7, 14, 5, 0, 1}) Release(button);
  }
  EXPECT_FALSE(mgr_->IsMissionWinIdle());
  EXPECT_EQ(window.m_nState, CInpaneCore::STATE_OPEN);
  // The window is open with nothing on it: neither a picture nor the title may show, and message
  // -1 is what makes it idle again.
  for (int s = 0; s < CInpaneMissionWin::kSprites; ++s) EXPECT_FALSE(Shown(window.m_pSprite[s])) << s;
  EXPECT_FALSE(Shown(window.m_pPoly[0]));
  mgr_->SetMissionWinMessage(-1);
  EXPECT_TRUE(mgr_->IsMissionWinIdle());
}

// Where the pane's string j put glyph g (its top-left corner) and the u of its first texel.
struct Glyph {
  float x, y, u;
};
Glyph GlyphAt(const CMenuPoly& poly, int g) {
  // A glyph takes two vertices, its opposite corners, so glyph g starts at vertex 2g. Adding 320
  // and 224 moves the centre-origin position to one measured from the top-left of the screen; u
  // stays a fraction of the page width.
  const support::PrimVertexValue v = support::PrimVertex(poly, static_cast<std::uint32_t>(2 * g));
  return {v.x + 320.0f, v.y + 224.0f, v.s};
}

TEST_F(MissionPanes, TheTryColumnSignsTheTriesMadeAndSplitsLongMissionsIntoColumns) {
  ASSERT_NE(mgr_->GetContainer()->m_pSub[CInpaneMain::SUB_MISSION], nullptr);
  CInpaneMission& pane = Pane();
  // Without a result table the sign falls back to the one for a try not yet made.
  EXPECT_STREQ(CInpaneMission::TrySign(nullptr, 0, 0), "X");
  Round().SetMission(0);
  MasterData::EditMission(0)->m_nTryMax = 5;
  // State 2 means two tries are made: their results 0 and 1 give N and Y, and the three remaining
  // tries show X whatever the result table holds for them.
  Round().SetMissionState(2);
  Round().m_anTryResult[0] = 0;
  Round().m_anTryResult[1] = 1;
  pane.Show();
  for (int i = 0; i < 40 && pane.m_nState != CInpaneCore::STATE_OPEN; ++i) Step(&pane);
  ASSERT_EQ(pane.m_nState, CInpaneCore::STATE_OPEN);
  Step(&pane);
  const CMenuPoly& frames = pane.m_pPoly[CInpaneMission::POLY_FRAMES];
  const CMenuPoly& signs = pane.m_pPoly[CInpaneMission::POLY_SIGNS];
  EXPECT_EQ(frames.m_nDrawCount, 5);
  EXPECT_EQ(signs.m_nDrawCount, 5);
  EXPECT_EQ(pane.m_pPoly[CInpaneMission::POLY_DIGITS].m_nDrawCount, 10) << "two digits a try, no clock";
  // Signs N, Y, X, X, X by their cells (Y at u 0, N at 20, X at 40 of a 64-texel page).
  const float u[5] = {20.5f, 0.5f, 40.5f, 40.5f, 40.5f};
  // Multiplying u by the 64-texel page width gives the cell's left edge plus half a texel. A
  // single column stands 32 pixels right of 512, with rows 25 pixels apart.
  for (int i = 0; i < 5; ++i) {
    const Glyph f = GlyphAt(frames, i), s = GlyphAt(signs, i);
    EXPECT_FLOAT_EQ(f.x, 512.0f + 32.0f) << i;
    EXPECT_FLOAT_EQ(f.y, 72.0f + 25.0f * i) << i;
    EXPECT_NEAR(s.u * 64.0f, u[i], 0.01f) << i;
    EXPECT_FLOAT_EQ(s.x, f.x + 26.0f) << i;
  }

  // The limit is read again at each step, so the open pane changes layout without being shown
  // anew. Ten rows fill a column: try 9 ends the first at 72 + 9 x 25 = 297, and try 10 starts the
  // second 64 pixels to the right, at the top.
  MasterData::EditMission(0)->m_nTryMax = 12;
  Step(&pane);
  EXPECT_EQ(frames.m_nDrawCount, 12);
  for (auto [i, x, y] :
       {std::tuple{0, 512.0f, 72.0f}, {9, 512.0f, 297.0f}, {10, 576.0f, 72.0f}, {11, 576.0f, 97.0f}}) {
    EXPECT_FLOAT_EQ(GlyphAt(frames, i).x, x) << i;
    EXPECT_FLOAT_EQ(GlyphAt(frames, i).y, y) << i;
  }
}

TEST_F(MissionPanes, TheClockShowsMinutesSecondsAndHundredthsOnlyWhileTimeIsLeft) {
  char m[3], s[3], h[3];
  // The time is in milliseconds: 83456 is one minute and 23456 left over, so 23 seconds and 456,
  // which is cut to 45 hundredths and not rounded to 46.
  CInpaneMission::FormatClock(83456, m, s, h);
  EXPECT_STREQ(m, "01");
  EXPECT_STREQ(s, "23");
  EXPECT_STREQ(h, "45");
  CInpaneMission& pane = Pane();
  Round().SetMission(0);
  MasterData::EditMission(0)->m_nTryMax = 1;
  Round().SetMissionState(0);
  pane.Show();
  // Right after opening the frame stands above the screen and the column 300 pixels right.
  Step(&pane);
  Round().m_nGatedValue = 83456;
  for (int i = 0; i < 40 && pane.m_nState != CInpaneCore::STATE_OPEN; ++i) Step(&pane);
  Step(&pane);
  const CMenuPoly& digits = pane.m_pPoly[CInpaneMission::POLY_DIGITS];
  EXPECT_TRUE(Shown(pane.m_pSprite[0]));
  EXPECT_FLOAT_EQ(Top(pane.m_pSprite[0]), 16.0f);
  // One try gives two digits and the clock adds six, two each for minutes, seconds and hundredths,
  // in the same polygon behind the try's number.
  ASSERT_EQ(digits.m_nDrawCount, 2 + 6);
  // After "01" of the try: 0 1 2 3 4 5 by their cells 11 texels apart on a 128-texel page.
  const int expect[6] = {0, 1, 2, 3, 4, 5};
  for (int g = 0; g < 6; ++g)
    EXPECT_NEAR(GlyphAt(digits, 2 + g).u * 128.0f, 11.0f * expect[g] + 0.5f, 0.01f) << g;
  // Zero and a negative time are both treated as no time left: the clock's frame goes and its six
  // digits leave the count, while the try's two stay.
  for (int t : {0, -1}) {
    Round().m_nGatedValue = t;
    Step(&pane);
    EXPECT_FALSE(Shown(pane.m_pSprite[0])) << t;
    EXPECT_EQ(digits.m_nDrawCount, 2) << t;
  }
}

TEST_F(MissionPanes, RightAfterOpeningTheClockIsAboveTheScreenAndTheColumnToTheRight) {
  CInpaneMission& pane = Pane();
  Round().SetMission(0);
  Round().m_nGatedValue = 5000;
  pane.Show();
  // Refresh lays the pane out without the frame step, so the positions are those of the very start
  // of the opening.
  pane.Refresh();
  // The settled top is 16, so the clock starts 100 pixels higher. The column's position is
  // centre-origin, hence the 320 taken off.
  EXPECT_FLOAT_EQ(Top(pane.m_pSprite[0]), -84.0f);
  EXPECT_FLOAT_EQ(pane.m_pPolyPos[CInpaneMission::POLY_FRAMES].x, 512.0f + 300.0f - 320.0f);
}

}  // namespace

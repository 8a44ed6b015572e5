// The result screens: the base's slide and controller test, the big-letter strings, the manager's
// screens per mode and its switching, the acquisition lists and the acquired-items screen, and the
// survival and mission screens, run frame by frame without a window.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CameraRoundStub.h"
#include "FileDeviceScope.h"
#include "Game/GameData/GameState.h"
#include "Game/Inpane/InpaneCore.h"
#include "Game/Result/ResultGet.h"
#include "Game/Result/ResultMgr.h"
#include "Game/Result/ResultMission.h"
#include "Game/Result/ResultSurvival.h"
#include "Game/Sound/RoundSoundServices.h"
#include "Lib/Form/TaskList.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Sprite/Texture.h"
#include "Lib/Texture/TexRecord.h"
#include "Lib/Utillty/PadManager.h"
#include "LogTail.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"
#include "PrimVertex.h"
#include "fixtures/DiskArchive.h"
#include "qmk/qmkBase/qmkDebug.h"

#include "ResultScreenEnv.h"

namespace {

// A screen of one sprite and the standard bodies, for the slide.
class SlideScreen : public CResultCore {
 public:
  // AllocItems gets pointers to entry_ and start_, which are members and so are initialised before
  // this body runs. The start offset of -600 is where the slide begins, and `frames` is the
  // duration that the slide test varies.
  explicit SlideScreen(float frames)
      : entry_{nullptr, 100, 50, 8, 8, 1.0f, 0, 0, frames, 0, {255, 255, 255, 255}} {
    Layout layout;
    layout.sprites = &entry_;
    layout.spriteStart = &start_;
    layout.spriteCount = 1;
    AllocItems(layout);
    CInpaneCore::SetupSprites(m_pSprite, m_pSpriteTex, &entry_, 0, 1);
  }
  void Show() override { StandardShow(); }
  void Hide() override { StandardHide(); }
  void Open() override { StandardOpen(); }
  void Close() override { StandardClose(); }
  void Animate(int d) override { StandardAnimate(d); }
  bool IsAnimDone() override { return StandardIsAnimDone(); }
  // The first open frame already turns the screen to closing, so a test needs no button. The
  // screen named here reaches ResultRequestedScreen through the closing.
  void OpenTick() override {
    m_nState = STATE_CLOSING;
    Close();
    m_nNextScreen = RESULT_GET;
  }

  MenuLayoutEntry entry_;
  InpaneVec2 start_{-600.0f, 0.0f};
};

// Samples after each Update, so the first value is the offset one frame into the slide and the
// starting -600 itself is never in the list.
std::vector<float> Offsets(SlideScreen& s, int frames) {
  std::vector<float> out;
  for (int i = 0; i < frames; ++i) {
    s.Update();
    out.push_back(s.m_pSpriteOfs[0].x);
  }
  return out;
}

}  // namespace

// The expected offsets are -6 times the square of a counter that runs from 10 down to 0. Over 10
// frames it loses 1 a frame, so the first sample is -6 * 81 = -486. Over 5 frames it loses 2 a
// frame: 8, 6, 4, 2, 0 give -384, -216, -96, -24 and 0.
TEST_F(ResultScreens, SlideEasesByDuration) {
  {
    SlideScreen s(10.0f);
    s.Show();
    const std::vector<float> in = Offsets(s, 10);
    const std::vector<float> want = {-486, -384, -294, -216, -150, -96, -54, -24, -6, 0};
    for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(in[i], want[i]) << i;
    EXPECT_EQ(s.m_nState, CResultCore::STATE_OPEN);
    // This frame runs OpenTick and is not sampled; the ten samples that follow are the closing
    // alone.
    s.Update();  // open: asks to close
    const std::vector<float> out = Offsets(s, 10);
    // Back out the same way: -6, -24 ... -600.
    for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(out[i], -6.0f * (i + 1) * (i + 1)) << i;
    EXPECT_TRUE(s.m_bClosed);
    EXPECT_FALSE(s.m_bFirstShow);
    // The screen picked in OpenTick has become the global request by the time the screen is
    // closed.
    EXPECT_EQ(ResultRequestedScreen, RESULT_GET);
  }
  {
    SlideScreen s(5.0f);
    s.Show();
    const std::vector<float> in = Offsets(s, 5);
    const std::vector<float> want = {-384, -216, -96, -24, 0};
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(in[i], want[i]) << i;
  }
  {
    SlideScreen s(20.0f);
    s.Show();
    const std::vector<float> in = Offsets(s, 20);
    // The counter loses half a step a frame, truncated: 9, 8 ... 0, then ten frames at 0.
    for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(in[i], -6.0f * (9 - i) * (9 - i)) << i;
    for (int i = 10; i < 20; ++i) EXPECT_FLOAT_EQ(in[i], 0.0f) << i;
    // The screen opens on the twentieth frame and not when the sprite comes to rest on the tenth.
    // Had it opened sooner, the next Update would have run OpenTick and the state would now be
    // closing.
    EXPECT_EQ(s.m_nState, CResultCore::STATE_OPEN);
  }
}

// A screen that was never shown starts in the closing state with its closed flag set. Updating it
// must neither advance its frame counter nor touch the request, or an idle screen could redirect
// the results.
TEST_F(ResultScreens, ClosedScreenOnlyRefreshesAndShowRestarts) {
  SlideScreen s(10.0f);
  EXPECT_EQ(s.m_nState, CResultCore::STATE_CLOSING);
  EXPECT_TRUE(s.m_bClosed);
  // A request set by hand shows whether the five updates below overwrite it.
  ResultRequestedScreen = RESULT_SURVIVAL;
  for (int i = 0; i < 5; ++i) s.Update();
  EXPECT_EQ(ResultRequestedScreen, RESULT_SURVIVAL);
  EXPECT_EQ(s.m_nFrame, 0);
  s.Show();
  EXPECT_EQ(s.m_nState, CResultCore::STATE_OPENING);
  EXPECT_FALSE(s.m_bClosed);
  // Show links the sprite and the end layer under the begin layer; Hide takes the sprite out
  // again, which leaves it without a parent.
  EXPECT_EQ(s.m_LayerBegin.GetPriority(), 4000);
  EXPECT_EQ(s.m_LayerEnd.GetParent(), &s.m_LayerBegin);
  EXPECT_EQ(s.m_pSprite[0].GetParent(), &s.m_LayerBegin);
  s.Hide();
  EXPECT_EQ(s.m_pSprite[0].GetParent(), nullptr);
  // Index -1 has a colour of its own, while 4 falls back to opaque white.
  EXPECT_EQ(s.GetPlayerColor(-1), 0xED4822A0u);
  EXPECT_EQ(s.GetPlayerColor(0), 0xC21114A0u);
  EXPECT_EQ(s.GetPlayerColor(4), 0xFFFFFFFFu);
}

// The result is the hold count of a ready pad, with 0 for no press. A button's count is -1 while
// up, 0 on the press frame and positive after it, so a press is first reported at count 1. That is
// why Hold(7, 1) stands for a press in these tests.
TEST_F(ResultScreens, AnyPadPressedSkipsPadsNotReady) {
  g_PadManager.pads[0].buttons[7] = 1;  // not ready
  g_PadManager.pads[2].state = 64;
  g_PadManager.pads[2].buttons[7] = 0;  // the press frame
  EXPECT_EQ(AnyPadPressed(7), 0);
  g_PadManager.pads[3].state = 64;
  g_PadManager.pads[3].buttons[7] = -1;  // up
  EXPECT_EQ(AnyPadPressed(7), 0);
  g_PadManager.pads[5].state = 64;
  g_PadManager.pads[5].buttons[7] = 1;
  EXPECT_EQ(AnyPadPressed(7), 1);
  g_PadManager.pads[2].buttons[7] = 4;
  // Pad 2 now holds 4 and pad 5 still holds 1. The answer is 4 and not the sum.
  EXPECT_EQ(AnyPadPressed(7), 4);
  // A button number outside the pad's range reads as not pressed.
  EXPECT_EQ(AnyPadPressed(99), 0);
}

// Both functions take the first glyph slot to write and return the next free one, so strings can
// be chained in one item. A glyph uses two vertices: slot n owns vertices 2n and 2n + 1. Alignment
// 2 ends the string at the given x, so "10", 55 wide and placed at 0, starts at -55.
TEST_F(ResultScreens, BigLetterStrings) {
  TexRecord atlas{};
  TexRecord_Init(&atlas);
  atlas.picture.width = 512;
  atlas.picture.height = 256;
  CMenuPoly prim;
  // Eight glyph slots, so that the nine letters at the end of the test do not fit.
  prim.Setup(8, 6);
  prim.SetTexture(&atlas);
  // "1" draws I's cell with its own spacing of 10: 19 + 36 = 55.
  EXPECT_EQ(CInpaneCore::PutGlyphText(&prim, 0.0f, 0.0f, "10", 0, 2, 1.0f, 0.0f), 2);
  EXPECT_FLOAT_EQ(support::PrimVertex(prim, 0).x, -55.0f);
  EXPECT_FLOAT_EQ(support::PrimVertex(prim, 2).x, -55.0f + 19.0f);
  EXPECT_FLOAT_EQ(support::PrimVertex(prim, 0).s, 382.5f / 512.0f);
  // Without the glyphs' spacing only the extra comes off: "AB" at scale 1, extra 2 is 92 wide.
  EXPECT_EQ(CResultCore::PutGlyphText2(&prim, 100.0f, 8.0f, "AB", 3, 2, 1.0f, 2.0f), 5);
  EXPECT_FLOAT_EQ(support::PrimVertex(prim, 6).x, 8.0f);
  // Each letter advances 48 - 2 = 46, so B starts at 8 + 46 = 54. Its cell is still 48 wide and
  // ends at 102, which is 2 past the aligned edge of 100.
  EXPECT_FLOAT_EQ(support::PrimVertex(prim, 8).x, 54.0f);
  EXPECT_FLOAT_EQ(support::PrimVertex(prim, 9).x, 102.0f);
  // The draw count follows the end of the last string, slot 5, and not the number of glyphs that
  // call wrote.
  EXPECT_EQ(prim.m_nDrawCount, 5);
  // More glyphs than the item holds write nothing.
  EXPECT_EQ(CResultCore::PutGlyphText2(&prim, 0.0f, 0.0f, "ABCDEFGHI", 0, 0, 1.0f, 0.0f), 0);
  prim.Release();
}

// Each row gives mode, course and play style, then the screens expected in order and the one shown
// first. In stroke play, course 7 loses screen 4 and style 1 loses screen 14. Skins starts on 11
// although 10 is listed before it, so `first` can not be taken from the head of the list.
TEST_F(ResultScreens, ManagerCreatesTheScreensOfEachMode) {
  struct Row {
    int mode, course, style;
    std::vector<int> ids;
    int first;
  } rows[] = {
      {GAMEMODE_STROKE, 2, 0, {0, 5, 4, 3, 14}, 0},
      {GAMEMODE_STROKE, 7, 0, {0, 5, 3, 14}, 0},
      {GAMEMODE_STROKE, 2, 1, {0, 5, 4, 3}, 0},
      {GAMEMODE_TOURNAMENT, 2, 0, {0, 1, 2, 4, 3, 14}, 0},
      {GAMEMODE_MATCH, 2, 0, {0, 6, 3}, 0},
      {GAMEMODE_FINAL_TOURNAMENT, 2, 0, {0, 6, 3}, 0},
      {GAMEMODE_BESTBALL, 2, 0, {0, 7, 3}, 0},
      {GAMEMODE_FOURSOME, 2, 0, {0, 8, 3}, 0},
      {GAMEMODE_SUDDENDEATH, 2, 0, {0, 9, 3}, 0},
      {GAMEMODE_SKINS, 2, 0, {10, 11, 3}, 11},
      {GAMEMODE_MISSION, 2, 0, {13, 3}, 13},
      {GAMEMODE_SURVIVAL, 2, 0, {12, 3}, 12},
      {GAMEMODE_TRAINING, 2, 0, {}, 15},
      {GAMEMODE_REPLAY, 2, 0, {}, 15},
      {GAMEMODE_TESTPLAY, 2, 0, {}, 15},
  };
  for (const Row& r : rows) {
    const ResultScreenSet set = ResultMgr_ScreensForMode(r.mode, r.course, r.style);
    EXPECT_EQ(std::vector<int>(set.ids, set.ids + set.count), r.ids) << r.mode << " " << r.course;
    EXPECT_EQ(set.first, r.first) << r.mode;
  }
  EXPECT_STREQ(ResultMgr_ScreenName(12), "Survival");
  // 15 is the first screen of the modes that create none, and it has no name.
  EXPECT_EQ(ResultMgr_ScreenName(15), nullptr);
}

// Walks a mission round from Init to the end. A screen only posts its request when it closes; the
// switch itself happens in the manager's next Draw, so each Confirm is followed by one.
TEST_F(ResultScreens, ManagerRunsTheScreensToFinished) {
  fixtures::WriteBytes(device_->Folder() / "result/ResultMission.lza", {'N', 'O', 'T', 'S', 'L', 'Z', 0, 0});
  LogTail log(logPath_);
  state_->m_Round.m_nGameMode = GAMEMODE_MISSION;
  // One item to announce, as the acquisition screen closes at once when its lists are empty.
  ResultGet_AddItem(5);
  auto mgr = std::make_unique<CResultMgr>();
  // The constructor sets the request to the scorecard, and Init replaces it with the first screen
  // of the mode.
  EXPECT_EQ(ResultRequestedScreen, RESULT_SCORECARD);
  mgr->Init();
  // The damaged archive is refused with its line; the missing one silently; both screens still run.
  const std::vector<std::string> lines = log.Take();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "This File isn't SLZ.\n");
  EXPECT_EQ(lines[1], "result: screen 13 (Mission)\n");
  EXPECT_EQ(mgr->GetCurrentIndex(), RESULT_MISSION);
  CResultCore* mission = mgr->GetScreen(RESULT_MISSION);
  ASSERT_NE(mission, nullptr);
  EXPECT_EQ(g_TaskList.GetFirst(), mission);
  EXPECT_EQ(mission->m_nState, CResultCore::STATE_OPENING);
  EXPECT_EQ(mgr->GetScreen(RESULT_SURVIVAL), nullptr);
  mgr->Draw();  // the request is the current screen: nothing changes
  EXPECT_EQ(mission->m_nState, CResultCore::STATE_OPENING);
  RunUntil(*mission, CResultCore::STATE_OPEN);
  Confirm(*mission);
  EXPECT_EQ(ResultRequestedScreen, RESULT_GET);
  mgr->Draw();
  CResultCore* get = mgr->GetScreen(RESULT_GET);
  // Draw has hidden the mission screen, so its sprites have no parent, and put the next screen at
  // the head of the task list.
  EXPECT_EQ(mgr->GetCurrentIndex(), RESULT_GET);
  EXPECT_EQ(g_TaskList.GetFirst(), get);
  EXPECT_EQ(mission->m_pSprite[0].GetParent(), nullptr);
  RunUntil(*get, CResultCore::STATE_OPEN);
  Confirm(*get);
  EXPECT_EQ(ResultRequestedScreen, RESULT_FINISHED);
  mgr->Draw();
  EXPECT_EQ(ResultMgr_CurrentScreen(mgr.get()), RESULT_FINISHED);
  // The last screen stays linked until the manager goes.
  EXPECT_EQ(g_TaskList.GetFirst(), get);
  mgr.reset();
  // Destroying the manager unlinks the last screen, which leaves the list empty: its first task is
  // its end.
  EXPECT_EQ(g_TaskList.GetFirst(), g_TaskList.GetEnd());
  // A null manager counts as finished, so callers may ask before one exists.
  EXPECT_EQ(ResultMgr_CurrentScreen(nullptr), RESULT_FINISHED);
}

// A request for a screen that was not created must end the results and be logged, as there is no
// screen to switch to.
TEST_F(ResultScreens, AScreenTheModeDidNotCreateEndsTheResults) {
  state_->m_Round.m_nGameMode = GAMEMODE_STROKE;
  CResultMgr mgr;
  mgr.Init();
  EXPECT_EQ(mgr.GetCurrentIndex(), RESULT_SCORECARD);
  // Opened after Init, so the line Init logs for the first screen is not among those taken below.
  LogTail log(logPath_);
  // Stroke play makes no match screen.
  ResultRequestedScreen = RESULT_MATCH;
  mgr.Draw();
  EXPECT_EQ(mgr.GetCurrentIndex(), RESULT_FINISHED);
  // The request is rewritten too, so the next Draw does not ask for the absent screen again.
  EXPECT_EQ(ResultRequestedScreen, RESULT_FINISHED);
  const std::vector<std::string> lines = log.Take();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "Result screen 6 (Match) is not there: the results end.\n");
}

// The item list has eight places and -1 marks a free one. Adding 3 and then 4 to 10 fills it, and
// 11 is dropped without moving anything.
TEST_F(ResultScreens, AcquisitionListsIgnoreDuplicatesAndKeepAFullList) {
  ResultGet_AddItem(3);
  ResultGet_AddItem(3);
  EXPECT_EQ(g_ResultGetItems[0], 3);
  EXPECT_EQ(g_ResultGetItems[1], -1);
  // A position set by hand shows the difference between the two cases: a duplicate leaves it at 5,
  // while a real addition puts it back to 0.
  g_ResultGetItemPos = 5;
  ResultGet_AddItem(3);
  EXPECT_EQ(g_ResultGetItemPos, 5);  // a duplicate changes nothing
  for (int id : {4, 5, 6, 7, 8, 9, 10}) ResultGet_AddItem(id);
  ResultGet_AddItem(11);
  const std::int32_t full[8] = {3, 4, 5, 6, 7, 8, 9, 10};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(g_ResultGetItems[i], full[i]);
  EXPECT_EQ(g_ResultGetItemPos, 0);
  for (int id : {1, 2, 3, 4, 5}) ResultGet_AddChar(id);
  EXPECT_EQ(g_ResultGetChars[3], 4);
  ResultGet_ClearChars();
  EXPECT_EQ(g_ResultGetChars[0], -1);
  // Clearing sets the position to -1 as well as emptying the entries.
  EXPECT_EQ(g_ResultGetCharPos, -1);
}

// Each letter starts 4 frames after the one before it, so letter 15 starts at 60. Its pop takes 20
// frames: the scale falls from 3 by 0.1 a frame and the alpha rises by a whole 12, so 19 frames in
// it is 1.1 and 228, and the twentieth frame sets 255. In state 2 the letters fade together over
// 60 frames, 30 giving 127.
TEST_F(ResultScreens, LettersPopInTurn) {
  struct Row {
    int state, i, p;
    float scale;
    int alpha;
  } rows[] = {
      {0, 0, 0, 0.0f, 0},    {0, 0, 1, 2.9f, 12},    {0, 0, 20, 1.0f, 255},  {0, 15, 60, 0.0f, 0},
      {1, 15, 61, 2.9f, 12}, {1, 15, 79, 1.1f, 228}, {1, 15, 80, 1.0f, 255}, {2, 15, 60, 1.0f, 255},
      {2, 3, 0, 1.0f, 0},    {2, 3, 30, 1.0f, 127},  {3, 0, 50, 0.0f, 0},
  };
  for (const Row& r : rows) {
    const ResultGetLetter l = ResultGet_Letter(r.state, r.i, r.p);
    EXPECT_NEAR(l.scale, r.scale, 1e-5f) << r.state << " " << r.i << " " << r.p;
    EXPECT_EQ(l.alpha, r.alpha) << r.state << " " << r.i << " " << r.p;
  }
}

// Characters 13 and 16 go on to the character setup from stroke play or a tournament with style 0;
// characters 2 and 3 do not. On course 7 the step depends on the argument: with nothing announced,
// the results finish instead.
TEST_F(ResultScreens, NextScreenRulesByModeStyleAndCourse) {
  struct Row {
    int mode, style, chara, course;
    bool nothing;
    int next;
  } rows[] = {
      {GAMEMODE_STROKE, 0, 13, 2, false, RESULT_CHARSETUP},
      {GAMEMODE_STROKE, 0, 13, 7, false, RESULT_CHARSETUP},
      {GAMEMODE_STROKE, 0, 13, 7, true, RESULT_FINISHED},
      {GAMEMODE_STROKE, 0, 13, 2, true, RESULT_CHARSETUP},
      {GAMEMODE_STROKE, 0, 3, 2, false, RESULT_FINISHED},
      {GAMEMODE_STROKE, 1, 13, 2, false, RESULT_FINISHED},
      {GAMEMODE_TOURNAMENT, 0, 16, 2, false, RESULT_CHARSETUP},
      {GAMEMODE_SURVIVAL, 0, 13, 2, false, RESULT_FINISHED},
      {GAMEMODE_MISSION, 0, 2, 2, true, RESULT_FINISHED},
  };
  for (const Row& r : rows) {
    state_->m_Round.m_nGameMode = r.mode;
    state_->m_Round.m_nPlayStyle = r.style;
    state_->m_Round.m_ucCourse = static_cast<std::uint8_t>(r.course);
    state_->m_aPlayer[0].m_sCharaId = static_cast<std::int16_t>(r.chara);
    EXPECT_EQ(ResultGet_NextScreen(r.nothing), r.next) << r.mode << " " << r.chara << " " << r.course;
  }
}

TEST_F(ResultScreens, AcquiredItemsAreAnnouncedInTurnAndConsumed) {
  ResultGet_AddItem(2);
  ResultGet_AddItem(45);
  ResultGet_AddChar(4);
  state_->m_Round.m_nGameMode = GAMEMODE_SURVIVAL;
  CResultGet get;
  get.Load();
  get.Show();
  EXPECT_EQ(get.m_nKind, CResultGet::KIND_ITEMS);
  EXPECT_TRUE(get.m_pSprite[1].IsVisible());
  EXPECT_TRUE(get.m_pSprite[2].IsVisible());
  EXPECT_FALSE(get.m_pSprite[3].IsVisible());
  // The opening can not be skipped; the pop sounds at 20 and the opening lasts 90 frames.
  Hold(7, 1);
  // Button 7 counts as held throughout, yet the opening still takes its full length.
  const int opening = RunUntil(get, CResultCore::STATE_OPEN);
  EXPECT_EQ(opening, 90);
  EXPECT_EQ(heard_.id, 12);
  EXPECT_FALSE(get.m_bClosed);
  Hold(7, -1);
  // One frame with the button up: the screen stays open, so the button held through the opening
  // was not stored as a press.
  get.Update();
  EXPECT_EQ(get.m_nState, CResultCore::STATE_OPEN);
  Hold(7, 1);
  get.Update();
  EXPECT_EQ(get.m_nState, CResultCore::STATE_CLOSING);
  // The closing starts with the pop counter at 60, the value at which the letters of state 2 are
  // still fully opaque.
  EXPECT_EQ(get.m_nPop, 60);
  EXPECT_EQ(heard_.id, 3);
  Hold(7, -1);
  // The closing leads into another opening instead of a closed screen while something is left to
  // announce.
  RunUntil(get, CResultCore::STATE_OPENING);
  // The first item is consumed; the second one opens.
  EXPECT_EQ(g_ResultGetItems[0], -1);
  // The list is not compacted. The used entry becomes -1 and the position moves on to entry 1,
  // which holds 45.
  EXPECT_EQ(g_ResultGetItemPos, 1);
  EXPECT_EQ(get.m_nKind, CResultGet::KIND_ITEMS);
  RunUntil(get, CResultCore::STATE_OPEN);
  Confirm(get);
  // The screen is not closed after the second item, so Confirm ran its 400 frames through the
  // switch to the characters.
  EXPECT_FALSE(get.m_bClosed);
  EXPECT_EQ(get.m_nKind, CResultGet::KIND_CHARS);
  EXPECT_TRUE(get.m_pSprite[4].IsVisible());
  EXPECT_FALSE(get.m_pSprite[2].IsVisible());
  RunUntil(get, CResultCore::STATE_OPEN);
  Confirm(get);
  EXPECT_TRUE(get.m_bClosed);
  EXPECT_EQ(ResultRequestedScreen, RESULT_FINISHED);
  // Every entry shown has been used up, so a later visit would not announce it again.
  for (std::int32_t id : g_ResultGetItems) EXPECT_EQ(id, -1);
  for (std::int32_t id : g_ResultGetChars) EXPECT_EQ(id, -1);
}

// First a course alone, which goes straight to the course announcement, then empty lists, where
// the screen links no sprites and closes on its first Update.
TEST_F(ResultScreens, OnlyACourseOrNothingToAnnounce) {
  {
    ResultGet_AddCourse(6);
    CResultGet get;
    get.Load();
    get.Show();
    EXPECT_EQ(get.m_nKind, CResultGet::KIND_COURSES);
    EXPECT_TRUE(get.m_pSprite[5].IsVisible());
    EXPECT_TRUE(get.m_pSprite[6].IsVisible());
  }
  ResultGet_ClearCourses();
  state_->m_Round.m_nGameMode = GAMEMODE_STROKE;
  state_->m_Round.m_ucCourse = 7;
  // With course 7 and nothing to announce, a golfer such as 14 ends the results; on another course
  // the next screen would be the character setup.
  state_->m_aPlayer[0].m_sCharaId = 14;
  CResultGet get;
  get.Load();
  ResultRequestedScreen = RESULT_GET;
  get.Show();
  EXPECT_EQ(get.m_pSprite[0].GetParent(), nullptr);
  get.Update();
  // Rule B: a custom golfer on the edit course does not grow; the results end at once.
  EXPECT_TRUE(get.m_bClosed);
  EXPECT_EQ(ResultRequestedScreen, RESULT_FINISHED);
}

// The strip shows one opponent per log entry from sprite 7 on. Entry 255, the out-of-range 40 and
// the place after the third entry all get the unknown face, so a bad entry never indexes the face
// table.
TEST_F(ResultScreens, SurvivalStripArrowsAndWords) {
  state_->m_Round.m_nGameMode = GAMEMODE_SURVIVAL;
  state_->m_Round.m_ucPlayerCount = 2;
  state_->m_aPlayer[1].m_sCharaId = 5;
  state_->m_Round.m_ucHole = 0;
  state_->m_Round.m_nStrokeLogCount = 3;
  const std::uint8_t log[3] = {2, 255, 40};  // a golfer, none, and a damaged entry
  for (int i = 0; i < 3; ++i) state_->m_Round.SetStrokeLog(i, log[i]);
  CResultSurvival s;
  s.Load();
  TexRecord opponent{}, unknown{};
  s.m_pOpponentFace[2] = &opponent;
  s.m_pUnknownFace = &unknown;
  s.Show();
  EXPECT_EQ(s.m_nListStart, 0);
  EXPECT_EQ(s.m_pSprite[7].GetTexture(), &opponent);
  EXPECT_EQ(s.m_pSprite[8].GetTexture(), &unknown);
  EXPECT_EQ(s.m_pSprite[9].GetTexture(), &unknown);
  EXPECT_EQ(s.m_pSprite[10].GetTexture(), &unknown);
  EXPECT_FALSE(s.m_pSprite[5].IsVisible());
  EXPECT_FALSE(s.m_pSprite[6].IsVisible());

  state_->m_Round.m_nStrokeLogCount = 12;
  for (int i = 0; i < 12; ++i) state_->m_Round.SetStrokeLog(i, 1);
  s.Show();
  // Twelve entries open the strip at 7, its last start. Sprite 5 shows that there is more before
  // it, and sprite 6 stays hidden because nothing follows.
  EXPECT_EQ(s.m_nListStart, 7);
  EXPECT_TRUE(s.m_pSprite[5].IsVisible());
  EXPECT_FALSE(s.m_pSprite[6].IsVisible());
  RunUntil(s, CResultCore::STATE_OPEN);
  g_PadManager.pads[0].state = 64;
  g_PadManager.pads[0].buttons[12] = 0;
  s.Update();
  // Button 12 at the last start neither moves the strip nor makes a sound.
  EXPECT_EQ(s.m_nListStart, 7);
  EXPECT_EQ(heard_.count, 0);
  // Button 12 is released first, so that only button 10 acts in the next frame.
  g_PadManager.pads[0].buttons[12] = -1;
  g_PadManager.pads[0].buttons[10] = 0;
  s.Update();
  EXPECT_EQ(s.m_nListStart, 6);
  EXPECT_EQ(heard_.id, 0);
  EXPECT_TRUE(s.m_pSprite[6].IsVisible());
  // The two records are locals declared after the screen and are destroyed before it. Clearing the
  // pointers keeps the screen's destructor from meeting dangling ones.
  s.m_pOpponentFace[2] = nullptr;
  s.m_pUnknownFace = nullptr;

  // 65535 is -1 in 16 bits and counts as a loss. Values other than 1 and -1 give 0, and the second
  // golfer's outcome is the first's negated.
  struct Row {
    int result, p0, p1;
  } rows[] = {{1, 1, -1}, {65535, -1, 1}, {0, 0, 0}, {2, 0, 0}};
  for (const Row& r : rows) {
    EXPECT_EQ(ResultSurvival_Outcome(r.result), r.p0);
    EXPECT_EQ(-ResultSurvival_Outcome(r.result), r.p1);
  }
  EXPECT_EQ(ResultSurvival_ListStart(1000), 989);
  // A negative count gives 0, so the start stays a valid index.
  EXPECT_EQ(ResultSurvival_ListStart(-4), 0);
}

// Counts glyphs instead of comparing pictures. With an empty log the total is 2 + 4 + 4 = 10; with
// three entries and a win for the first golfer it is 13.
TEST_F(ResultScreens, SurvivalGlyphStrings) {
  state_->m_Round.m_nGameMode = GAMEMODE_SURVIVAL;
  state_->m_Round.m_ucPlayerCount = 2;
  CResultSurvival s;
  s.Load();
  s.Show();
  state_->m_Round.m_nStrokeLogCount = 0;
  s.Update();
  // "VS" and one word per golfer: no count and no "WIN" label.
  EXPECT_EQ(s.m_pPoly[0].m_nDrawCount, 2 + 4 + 4);
  state_->m_Round.m_nStrokeLogCount = 3;
  state_->m_aPlayer[0].m_asResult[0] = 1;
  s.Update();
  // "VS", "3", "WIN", then "WIN" and "LOSE".
  EXPECT_EQ(s.m_pPoly[0].m_nDrawCount, 2 + 1 + 3 + 3 + 4);
}

// The stage is the id divided by ten, plus one, kept within 1 to 10: 35 gives 4, 250 gives 10 and
// -3 gives 1. Each digit has its cell, so stage 10 needs two: 8 for the 1 and 14 for the 0.
TEST_F(ResultScreens, MissionStageAndPop) {
  struct Row {
    int id, stage;
    std::vector<int> cells;
  } rows[] = {{0, 1, {8}},       {9, 1, {8}},        {35, 4, {29}}, {90, 10, {8, 14}},
              {99, 10, {8, 14}}, {250, 10, {8, 14}}, {-3, 1, {8}}};
  for (const Row& r : rows) {
    EXPECT_EQ(ResultMission_Stage(r.id), r.stage) << r.id;
    // Filled with -1 beforehand, so a cell written after the last digit would show.
    int cells[3] = {-1, -1, -1};
    ResultMission_StageCells(r.stage, cells);
    for (std::size_t k = 0; k < r.cells.size(); ++k) EXPECT_EQ(cells[k], r.cells[k]) << r.id;
    EXPECT_EQ(cells[r.cells.size()], -1);
  }
  state_->m_Round.m_nGameMode = GAMEMODE_MISSION;
  CResultMission m;
  m.Load();
  m.Show();
  Hold(7, 1);  // ignored while opening
  int frames = 0;
  int pulseAt90 = -1;
  while (m.m_nState == CResultCore::STATE_OPENING && frames < 400) {
    m.Update();
    ++frames;
    if (m.m_nFrame == 89) pulseAt90 = m.m_nPulse;
  }
  EXPECT_EQ(frames, 120);
  EXPECT_EQ(pulseAt90, 0);
  // The opening lasts 120 frames and the pulse counts only the last 30 of them. At 30 the banner
  // has its normal size.
  EXPECT_EQ(m.m_nPulse, 30);
  EXPECT_NEAR(m.BannerScale(), 1.0f, 1e-5f);
  EXPECT_FALSE(m.m_bClosed);
  Hold(7, 30);  // still held from the opening: no new press
  for (int i = 0; i < 20; ++i) m.Update();
  EXPECT_EQ(m.m_nPulse, 30);
  EXPECT_EQ(m.m_nState, CResultCore::STATE_OPEN);
  Hold(7, -1);
  // The button has to be seen up for a frame before Confirm's press counts as new.
  m.Update();
  Confirm(m);
  EXPECT_EQ(ResultRequestedScreen, RESULT_GET);
  EXPECT_EQ(m.BannerAlpha(), static_cast<std::uint8_t>(m.m_nPulse * 4.25f));
}

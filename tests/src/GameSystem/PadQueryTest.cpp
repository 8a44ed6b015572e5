#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "Game/GameData/GameState.h"
#include "GameSystem/PadQuery.h"
#include "Lib/Utillty/PadManager.h"

namespace {

// A game state whose current player (record 1) has controller pad, or none (-1); all buttons up.
struct PadQuery : testing::Test {
  void SetUp() override {
    saved = g_pGameState;
    state = std::make_unique<CGameState>();
    g_pGameState = state.get();
    state->m_Round.m_cCurPlayer = 1;
    for (CPad& p : g_PadManager.pads) {
      p.state = 0;
      for (std::int32_t& b : p.buttons) b = -10;
      for (auto& axis : p.sticks) axis[0] = axis[1] = -10;
    }
    ResetUnlockSequence();
  }
  void TearDown() override { g_pGameState = saved; }
  void SetController(int pad) { state->m_aPlayer[1].m_sPad = static_cast<std::int16_t>(pad); }
  CGameState* saved;
  std::unique_ptr<CGameState> state;
};

TEST_F(PadQuery, RepeatModes) {
  SetController(2);
  struct Row {
    int mode;
    std::int32_t counter;
    bool fires;
  } const rows[] = {
      {0, -1, false}, {0, 0, true},   {0, 1, false},  {0, 16, false}, {0, 17, false}, {0, 18, true},
      {0, 19, false}, {0, 30, true},  {0, 31, false}, {0, 32, true},  {0, 33, true},  {1, 0, true},
      {1, 4, false},  {1, 8, false},  {1, 12, true},  {1, 13, false}, {1, 64, true},  {1, 65, false},
      {2, 12, true},  {2, 63, false}, {2, 64, true},  {2, 65, true},  {3, 8, false},  {3, 12, false},
      {3, 16, true},  {3, 24, true},  {3, 25, false}, {4, 0, false},  {2, -5, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "mode " << r.mode << " counter " << r.counter);
    g_PadManager.pads[2].buttons[PAD_CROSS] = r.counter;
    EXPECT_EQ(GetPadTrigger(PAD_CROSS, r.mode), r.fires);
  }
  // The helpers are the modes.
  g_PadManager.pads[2].buttons[PAD_CROSS] = 18;
  EXPECT_TRUE(GetPadTrigger0(PAD_CROSS));
  EXPECT_FALSE(GetPadTrigger1(PAD_CROSS));
  // Another controller's buttons do not count while the player has one.
  g_PadManager.pads[2].buttons[PAD_CROSS] = -1;
  g_PadManager.pads[5].buttons[PAD_CROSS] = 0;
  EXPECT_FALSE(GetPadTrigger0(PAD_CROSS));
  // PadRepeatTest with explicit exponents.
  CPad pad;
  pad.buttons[PAD_START] = 0;
  EXPECT_TRUE(PadRepeatTest(&pad, PAD_START, 3, 2));
  pad.buttons[PAD_START] = 8;
  EXPECT_FALSE(PadRepeatTest(&pad, PAD_START, 3, 2));
  pad.buttons[PAD_START] = 12;
  EXPECT_TRUE(PadRepeatTest(&pad, PAD_START, 3, 2));
}

// With a controller the counter is read as it is; without one the first controller with the button
// held above 0 answers, so the press frame reads 0 and an up button never reads negative.
TEST_F(PadQuery, ControllerAndNoControllerVariants) {
  for (int pad : {3, -1}) {
    SCOPED_TRACE(pad);
    SetController(pad);
    g_PadManager.pads[3].buttons[PAD_UP] = 0;
    EXPECT_EQ(GetPadButtonFrames(PAD_UP), 0);
    EXPECT_TRUE(GetPadTrigger0(PAD_UP));
    g_PadManager.pads[3].buttons[PAD_UP] = 1;
    EXPECT_EQ(GetPadButtonFrames(PAD_UP), 1);
    g_PadManager.pads[3].buttons[PAD_UP] = -1;
    EXPECT_EQ(GetPadButtonFrames(PAD_UP), pad < 0 ? 0 : -1);
  }
  // Without a controller any of the eight triggers; the record is the first connected one.
  SetController(-1);
  g_PadManager.pads[6].buttons[PAD_CIRCLE] = 0;
  EXPECT_TRUE(GetPadTrigger0(PAD_CIRCLE));
  EXPECT_EQ(GetCurrentPadRecord(), nullptr);
  g_PadManager.pads[4].state = 64;
  EXPECT_EQ(GetCurrentPadRecord(), &g_PadManager.pads[4]);
  SetController(1);
  EXPECT_EQ(GetCurrentPadRecord(), &g_PadManager.pads[1]);
  // The memory-card screen's query: the first counter that is 0 or more.
  g_PadManager.pads[2].buttons[PAD_CIRCLE] = 7;
  EXPECT_EQ(GetAnyPadButtonFrames(PAD_CIRCLE), 7);
  g_PadManager.pads[2].buttons[PAD_CIRCLE] = -3;
  EXPECT_EQ(GetAnyPadButtonFrames(PAD_CIRCLE), 0);
  // A computer player's slot, and a player index outside the four records: no controller.
  state->m_Round.m_cCurPlayer = 7;
  EXPECT_EQ(GetCurrentPadIndex(), -1);
}

// Past the sixteen buttons the queries read the stick directions: 20-23 are the left stick's left,
// right, up and down, pressed and repeated like buttons, up (negative) reading as no press; past 23
// nothing answers.
TEST_F(PadQuery, ButtonsSixteenToTwentyThreeAreTheStickDirections) {
  struct Row {
    int button, axis, direction;
  } const rows[] = {{16, 0, 0}, {17, 0, 1}, {18, 1, 0}, {19, 1, 1},
                    {20, 2, 0}, {21, 2, 1}, {22, 3, 0}, {23, 3, 1}};
  for (int pad : {2, -1}) {
    SetController(pad);
    for (const Row& r : rows) {
      SCOPED_TRACE(testing::Message() << "pad " << pad << " button " << r.button);
      std::int32_t& counter = g_PadManager.pads[2].sticks[r.axis][r.direction];
      counter = 1;
      EXPECT_EQ(GetPadButtonFrames(r.button), 1);
      EXPECT_FALSE(GetPadTrigger1(r.button));
      counter = 12;
      EXPECT_TRUE(GetPadTrigger1(r.button));
      EXPECT_TRUE(PadRepeatTest(&g_PadManager.pads[2], r.button, 3, 2));
      EXPECT_EQ(GetAnyPadButtonFrames(r.button), 12);
      counter = -3;
      EXPECT_EQ(GetPadButtonFrames(r.button), pad < 0 ? 0 : -3);
      EXPECT_FALSE(GetPadTrigger0(r.button));
    }
  }
  SetController(2);
  for (auto& axis : g_PadManager.pads[2].sticks) axis[0] = axis[1] = 0;
  EXPECT_EQ(GetPadButtonFrames(24), 0);
  EXPECT_FALSE(GetPadTrigger0(24));
  EXPECT_FALSE(PadRepeatTest(&g_PadManager.pads[2], 24, 3, 2));
}

TEST(StickDeadZone, EdgeAndScaling) {
  EXPECT_EQ(StickDeadZone(0.0f), 0.0f);
  EXPECT_EQ(StickDeadZone(0.2890625f), 0.0f);
  EXPECT_EQ(StickDeadZone(-0.2890625f), 0.0f);
  EXPECT_EQ(StickDeadZone(0.289f), 0.0f);
  EXPECT_EQ(StickDeadZone(-0.289f), 0.0f);
  EXPECT_NEAR(StickDeadZone(1.0f), 1.0f, 1e-6f);
  EXPECT_NEAR(StickDeadZone(-1.0f), -1.0f, 1e-6f);
  EXPECT_FLOAT_EQ(StickDeadZone(0.5f), (0.5f - 0.2890625f) * 1.4065934f);
  EXPECT_GT(StickDeadZone(0.29f), 0.0f);
}

// Runs one frame of the sequence with these buttons reading 1 (their press frame was the last one).
bool Frame(std::initializer_list<int> buttons = {}) {
  CPad& pad = g_PadManager.pads[0];
  for (std::int32_t& b : pad.buttons) b = b >= 0 ? b + 1 : -1;
  for (int b : buttons) pad.buttons[b] = 1;
  return CheckUnlockSequence();
}

TEST_F(PadQuery, UnlockSequenceToleratesOtherButtonsAndOpensEverything) {
  const int sequence[] = {3, 9, 3, 9, 5, 7, 13, 8};
  state->m_SaveData.m_Options.m_ucSoundEffects = 0;
  for (int i = 0; i < 8; ++i) {
    EXPECT_FALSE(Frame({PAD_TRIANGLE}));  // other buttons in between are ignored
    EXPECT_FALSE(Frame());
    const bool done = Frame({sequence[i]});
    EXPECT_EQ(done, i == 7) << i;
    if (i < 7) EXPECT_EQ(g_nUnlockStep, i + 1);
  }
  EXPECT_EQ(g_nUnlockStep, 0);
  const CSaveData& save = state->m_SaveData;
  for (int t = 0; t < 42; ++t) {
    EXPECT_EQ(save.GetBestPlace(t), 1) << t;
    EXPECT_TRUE(save.TestBit(570 + t)) << t;
  }
  EXPECT_TRUE(save.TestBit(689));
  EXPECT_TRUE(save.TestBit(800));
  for (int n = 700; n <= 746; ++n) EXPECT_TRUE(save.TestBit(n)) << n;
  EXPECT_TRUE(save.TestBit(0));
}

TEST_F(PadQuery, UnlockSequenceTimesOutAndCountsAHeldButtonOnce) {
  // Held: the right button reads 1 only on its first frame.
  Frame({PAD_RIGHT});
  EXPECT_EQ(g_nUnlockStep, 1);
  for (int i = 0; i < 5; ++i) Frame();  // still held: 2, 3, ...
  EXPECT_EQ(g_nUnlockStep, 1);
  // The next button within 45 frames counts.
  Frame({PAD_R3});
  EXPECT_EQ(g_nUnlockStep, 2);
  // 45 frames without the next one start the sequence over.
  for (int i = 0; i < 45; ++i) Frame();
  EXPECT_EQ(g_nUnlockStep, 2);
  Frame();
  EXPECT_EQ(g_nUnlockStep, 0);
  Frame({PAD_RIGHT});
  EXPECT_EQ(g_nUnlockStep, 1);
  // Only the first controller is read.
  ResetUnlockSequence();
  g_PadManager.pads[1].buttons[PAD_RIGHT] = 1;
  Frame();
  EXPECT_EQ(g_nUnlockStep, 0);
}

}  // namespace

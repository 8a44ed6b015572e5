// The warning box on its own: its slide, which buttons answer which box, who may answer, the
// highlight's pulse, and when the asking screen sees its request end.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Game/GameData/GameState.h"
#include "MainMenu/OtherTask/MenuGuideState.h"
#include "MainMenu/OtherTask/MenuSharedState.h"
#include "MainMenu/OtherTask/MenuWarning.h"
#include "MenuPads.h"

namespace {

class WarningBox : public testing::Test {
 protected:
  void SetUp() override {
    g_pMenuGuideState = &st_;
    g_pMenuSharedState = &shared_;
    box_ = std::make_unique<MenuWarning>();
  }
  void TearDown() override {
    box_.reset();
    g_pMenuGuideState = nullptr;
    g_pMenuSharedState = nullptr;
    g_pGameState = nullptr;
  }
  // Asks for the box and runs it until it is shown (11 frames: open and slide).
  void OpenShown(int kind) {
    st_.m_nWarningKind = kind;
    st_.m_bWarningRequest = 1;
    for (int i = 0; i < 10; ++i) box_->Update();
    ASSERT_EQ(box_->m_nState, MenuWarning::kShown);
  }
  // A press on a controller: pressed this frame, up the next.
  void Press(int controller, int button) {
    pads_.Set(controller, button, 1);
    box_->Update();
    pads_.Set(controller, button, -1);
  }
  // Frames until the request clears (at most 30); -1 when it does not.
  int FramesToAnswer() {
    for (int n = 1; n <= 30; ++n) {
      box_->Update();
      if (st_.m_bWarningRequest == 0) return n;
    }
    return -1;
  }

  MenuPads pads_;
  CMenuGuideState st_;
  MenuSharedState shared_;
  std::unique_ptr<MenuWarning> box_;
};

TEST_F(WarningBox, SlidesInFrom600ToTheLeftAndDecelerates) {
  EXPECT_EQ(box_->m_nState, MenuWarning::kClosing);
  EXPECT_EQ(box_->m_bClosed, 1);
  st_.m_nWarningKind = 5;
  st_.m_bWarningRequest = 1;
  box_->Setup();
  std::vector<float> x = {box_->m_pOffset[0][0]};
  box_->m_nState = MenuWarning::kClosing;
  box_->m_bClosed = 1;
  for (int i = 0; i < 12; ++i) {
    box_->Update();
    x.push_back(box_->m_pOffset[0][0]);
  }
  const float want[11] = {-600, -486, -384, -294, -216, -150, -96, -54, -24, -6, 0};
  for (int i = 0; i < 11; ++i) EXPECT_NEAR(x[i], want[i], 1e-3f) << i;
  EXPECT_NEAR(x[12], 0.0f, 1e-3f);
  EXPECT_EQ(box_->m_nState, MenuWarning::kShown);
  EXPECT_FLOAT_EQ(box_->m_pCorner[0][0], 160.0f);
  EXPECT_FLOAT_EQ(box_->m_pCorner[0][1], 172.0f);
}

TEST_F(WarningBox, AnswersAndWhoMayGiveThem) {
  struct Case {
    const char* what;
    int kind;
    std::vector<std::pair<int, int>> presses;  // controller, button; the last one closes
    int single;
    int answer;
  };
  const std::vector<Case> cases = {
      {"message box: a direction changes nothing, confirm answers no", 0, {{0, 3}, {0, 20}, {0, 7}}, 0, 0},
      {"message box: back answers no", 4, {{0, 5}}, 0, 0},
      {"yes/no: confirm on the first choice answers no", 5, {{0, 7}}, 0, 0},
      {"yes/no: a direction chooses yes, confirm answers yes", 5, {{0, 2}, {0, 7}}, 0, 1},
      {"yes/no: the stick chooses too", 5, {{0, 21}, {0, 7}}, 0, 1},
      {"yes/no: back answers no whatever is highlighted", 5, {{0, 3}, {0, 5}}, 0, 0},
      {"several players: another controller answers", 5, {{1, 3}, {1, 7}}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pads_.Ready(1);
    shared_.m_nSinglePlay = static_cast<std::int16_t>(c.single);
    st_.m_bWarningAnswer = 7;
    OpenShown(c.kind);
    for (const auto& [controller, button] : c.presses) Press(controller, button);
    EXPECT_EQ(box_->m_nState, MenuWarning::kClosing);
    // The asker sees the request end, and the answer, only after the 10-frame slide out.
    EXPECT_EQ(st_.m_bWarningRequest, 1);
    EXPECT_EQ(FramesToAnswer(), 10);
    EXPECT_EQ(st_.m_bWarningAnswer, c.answer);
    EXPECT_EQ(box_->m_bClosed, 1);
  }
}

TEST_F(WarningBox, InSinglePlayOnlyThePlayersControllerAnswers) {
  auto state = std::make_unique<CGameState>();
  state->m_aPlayer[0].m_sPad = 0;
  g_pGameState = state.get();
  pads_.Ready(1);
  shared_.m_nSinglePlay = 1;
  OpenShown(5);
  Press(1, 3);
  Press(1, 7);
  Press(1, 5);
  EXPECT_EQ(box_->m_nState, MenuWarning::kShown);
  EXPECT_EQ(box_->m_bChoice, 0);
  Press(0, 5);
  EXPECT_EQ(box_->m_nState, MenuWarning::kClosing);
}

TEST_F(WarningBox, TwoControllersTogglingInOneFrameCancelOut) {
  pads_.Ready(1);
  OpenShown(5);
  pads_.Set(0, 3, 1);
  pads_.Set(1, 2, 1);
  box_->Update();
  pads_.ReleaseAll();
  EXPECT_EQ(box_->m_bChoice, 0);
  EXPECT_EQ(box_->m_nState, MenuWarning::kShown);
}

TEST_F(WarningBox, HighlightAlphaIsRawPulseTimes128) {
  OpenShown(5);
  // The pulse counted one frame per shown frame: 14 more make 15, half way up.
  for (int i = 0; i < 15; ++i) box_->Update();
  ASSERT_EQ(box_->m_nPulse, 15);
  std::uint8_t r, g, b, a;
  box_->m_pPoly[MenuWarning::kHighlight].GetRGBA(0, &r, &g, &b, &a);
  EXPECT_EQ(a, 64);
  EXPECT_FLOAT_EQ(MenuWarning::Pulse(30), 1.0f);
  EXPECT_FLOAT_EQ(MenuWarning::Pulse(45), 0.5f);
  EXPECT_FLOAT_EQ(MenuWarning::Pulse(0), 0.0f);
}

TEST_F(WarningBox, OnlyAClosedBoxTakesANewRequest) {
  OpenShown(0);
  st_.m_nWarningKind = 5;
  box_->Update();
  EXPECT_EQ(box_->m_nKind, 0);
  Press(0, 7);
  box_->Update();  // closing: a request now is not taken either
  st_.m_bWarningRequest = 1;
  box_->Update();
  EXPECT_EQ(box_->m_nKind, 0);
  EXPECT_EQ(box_->m_nState, MenuWarning::kClosing);
}

TEST_F(WarningBox, AnUnknownKindOpensNothingAndAnswersNo) {
  for (int kind : {-1, kMenuWarningKinds, 8}) {
    st_.m_bWarningAnswer = 1;
    st_.m_nWarningKind = kind;
    st_.m_bWarningRequest = 1;
    box_->Update();
    EXPECT_EQ(st_.m_bWarningRequest, 0) << kind;
    EXPECT_EQ(st_.m_bWarningAnswer, 0) << kind;
    EXPECT_EQ(box_->m_bClosed, 1) << kind;
  }
}

}  // namespace

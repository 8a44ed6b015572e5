// The training menu: its rows in training and in test play, the cursor's wrapping, the choice it
// closes with, and the display mode that closes it without its close operation.
#include "TrainingPaneFixture.h"

namespace {

class TrainingShotPane : public TrainingPanes {
 protected:
  // Keeps just the text of each queued entry, in queue order, so that one comparison checks the
  // wording, the order and the number of rows.
  std::vector<std::string> Labels(const std::vector<QueuedText>& texts) {
    std::vector<std::string> out;
    for (const QueuedText& t : texts) out.push_back(t.text);
    return out;
  }
};

// The same menu object is shown for both passes, and the hole's finished flag is set before each
// opening. Only the first label depends on it.
TEST_F(TrainingShotPane, TrainingOffersFourRowsTheFirstReadingNextHoleOnceTheHoleIsFinished) {
  Mode(GAMEMODE_TRAINING);
  ASSERT_NE(mgr_->m_pTrainingShot, nullptr);
  CInpaneTrainingShot& menu = Menu();
  for (auto [finished, first] : {std::pair{0, "次のショット"}, {1, "次のホール"}}) {
    Round().m_ucHoleScored = static_cast<std::uint8_t>(finished);
    OpenFully(menu);
    const auto texts = Frame(menu);
    EXPECT_EQ(Labels(texts), (std::vector<std::string>{first, "もう一度", "再スタート", "ホールアウト"}));
    ASSERT_EQ(texts.size(), 4u);
    for (int k = 0; k < 4; ++k) {
      // A label centred on 328 starts left of it. Starting right of 264 keeps half its width under
      // 64. Rows are 28 apart, so the last (k = 3) is at 168 + 84 = 252.
      EXPECT_LT(texts[k].x, 328.0f) << "centred on 328";
      EXPECT_GT(texts[k].x, 264.0f);
      EXPECT_FLOAT_EQ(texts[k].y, 168.0f + 28.0f * k);
      EXPECT_EQ(texts[k].colour, 0xD9D9D9FFu);
    }
    EXPECT_EQ(menu.m_nResult, 0);
    EXPECT_TRUE(Shown(menu.m_pSprite[CInpaneTrainingShot::SPRITE_FRAME4]));
    EXPECT_FALSE(Shown(menu.m_pSprite[CInpaneTrainingShot::SPRITE_FRAME3]));
    // The first four sprites are the row bars, one for each offered row.
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(Shown(menu.m_pSprite[k])) << k;
  }
}

TEST_F(TrainingShotPane, TheCursorWrapsBothWaysAndTheHighlightFollowsIt) {
  Mode(GAMEMODE_TRAINING);
  CInpaneTrainingShot& menu = Menu();
  OpenFully(menu);
  // Button 0 moves up and button 1 down, one row for each tap. The cursor goes 0, 3, 0, 1.
  Tap(menu, 0);
  EXPECT_EQ(menu.m_nResult, 3) << "up from the first row";
  EXPECT_TRUE(Heard(0));
  Tap(menu, 1);
  EXPECT_EQ(menu.m_nResult, 0) << "down from the last row";
  Tap(menu, 1);
  EXPECT_EQ(menu.m_nResult, 1);
  // The highlight stands on the cursor's row bar.
  EXPECT_FLOAT_EQ(Top(menu.m_pSprite[CInpaneTrainingShot::SPRITE_HIGHLIGHT]), 189.0f);
}

TEST_F(TrainingShotPane, TestPlayAfterHolingOutOffersThreeRowsInTheSmallerFrame) {
  Mode(GAMEMODE_TESTPLAY);
  ASSERT_NE(mgr_->m_pTrainingShot, nullptr);
  EXPECT_EQ(mgr_->m_pHoleSetting, nullptr);
  CInpaneTrainingShot& menu = Menu();
  Round().m_ucHoleScored = 1;
  OpenFully(menu);
  // A row keeps its result number when the first row is missing: the first label on show gives 1
  // and the last gives 3, so the cursor never rests on 0 here.
  EXPECT_EQ(menu.m_nResult, 1) << "the cursor starts on the same shot again";
  auto texts = Frame(menu);
  EXPECT_EQ(Labels(texts), (std::vector<std::string>{"もう一度", "再スタート", "テストプレイ終了"}));
  EXPECT_TRUE(Shown(menu.m_pSprite[CInpaneTrainingShot::SPRITE_FRAME3]));
  EXPECT_FALSE(Shown(menu.m_pSprite[CInpaneTrainingShot::SPRITE_FRAME4]));
  EXPECT_FALSE(Shown(menu.m_pSprite[3]));
  Tap(menu, 0);
  EXPECT_EQ(menu.m_nResult, 3) << "up from the first offered row";
  Tap(menu, 1);
  EXPECT_EQ(menu.m_nResult, 1) << "down from the last wraps to the first offered";
  // Before holing out test play offers the next shot too.
  Round().m_ucHoleScored = 0;
  OpenFully(menu);
  EXPECT_EQ(Labels(Frame(menu)),
            (std::vector<std::string>{"次のショット", "もう一度", "再スタート", "テストプレイ終了"}));
}

TEST_F(TrainingShotPane, ConfirmingClosesWithTheChosenRow) {
  Mode(GAMEMODE_TRAINING);
  CInpaneTrainingShot& menu = Menu();
  // The menu is opened through the manager here: the mode is only set by the first call, and the
  // update acts on it.
  mgr_->SetDispMode(10);
  mgr_->Update();
  EXPECT_FALSE(mgr_->IsTrainingShotClosed());
  for (int i = 0; i < 80 && menu.m_nState != CInpaneCore::STATE_OPEN; ++i) Step(&menu);
  Tap(menu, 1);
  Tap(menu, 1);
  // Two taps down from row 0 leave the cursor on row 2, and the confirm starts the closing within
  // the same frame.
  PressOnce(menu, 7);
  EXPECT_EQ(menu.m_nState, CInpaneCore::STATE_CLOSING);
  EXPECT_TRUE(Heard(1));
  StepUntilClosed(menu);
  EXPECT_TRUE(mgr_->IsTrainingShotClosed());
  EXPECT_EQ(mgr_->GetTrainingShotResult(), 2);
  EXPECT_EQ(menu.m_nMessage, -1);
}

TEST_F(TrainingShotPane, DisplayModeTwelveClosesAnOpenMenuWithoutItsCloseOperation) {
  Mode(GAMEMODE_TRAINING);
  CInpaneTrainingShot& menu = Menu();
  mgr_->SetDispMode(10);
  mgr_->Update();
  for (int i = 0; i < 80 && menu.m_nState != CInpaneCore::STATE_OPEN; ++i) Step(&menu);
  mgr_->SetDispMode(12);
  mgr_->Update();
  EXPECT_EQ(menu.m_nState, CInpaneCore::STATE_CLOSING);
  StepUntilClosed(menu);
  EXPECT_TRUE(mgr_->IsTrainingShotClosed());
  // Nothing was tapped, so the result is still the starting row's 0. A closed menu with result 0
  // therefore does not prove that the first row was confirmed.
  EXPECT_EQ(menu.m_nResult, 0);
}

}  // namespace

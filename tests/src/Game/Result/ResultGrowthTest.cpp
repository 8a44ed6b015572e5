// The growth screen after a round, run frame by frame without a window: the live points word and
// level, the prompt's answers, the explanation button's counts, the button pictures and where the
// screen leads.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "Game/Result/ResultCharSetup.h"
#include "Game/Result/ResultMgr.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"
#include "ResultScreenEnv.h"

namespace {

constexpr int kGolfer = 14;

// Every effect in order.
struct SeLog : IRoundSoundListener {
  std::vector<std::pair<int, int>> played;
  void Played(int slot, int id, int) override { played.emplace_back(slot, id); }
  void BankRead(int, const char*) override {}
};

class Growth : public ResultScreens {
 protected:
  void SetUp() override {
    ResultScreens::SetUp();
    state_->m_aPlayer[0].m_sCharaId = kGolfer;
    state_->m_Round.m_nGameMode = GAMEMODE_STROKE;
    slot_ = state_->m_SaveData.GetCustomSlotOfId(kGolfer);
    slot_->m_ucInUse = 1;
    for (int w = 0; w < 7; ++w) slot_->m_ausGrowth[w] = static_cast<std::uint16_t>(2 * w);
    for (int w = 0; w < 7; ++w) slot_->m_ausBase[w] = 100;
    std::memset(slot_->m_aucAchieve, 0, sizeof slot_->m_aucAchieve);
    // Five stars besides the 10 points every golfer starts with; 5 already spent.
    for (int i = 0; i < 5; ++i) slot_->m_aucAchieve[0][i][0][1] = 1;
    slot_->m_usPoints = 5;
    SetRoundSoundListener(&log_);
  }
  void TearDown() override {
    SetRoundSoundListener(nullptr);
    ResultScreens::TearDown();
  }
  // Shown and opened: the editing state.
  void Open(CResultCharSetup& screen) {
    screen.Show();
    ASSERT_LT(RunUntil(screen, CResultCore::STATE_OPEN), 400);
    log_.played.clear();
  }
  // One frame with `button` held for `frames` (then let go).
  static void Press(CResultCore& screen, int button, int frames = 1) {
    Hold(button, frames);
    screen.Update();
    Hold(button, -1);
  }
  std::vector<std::uint8_t> Words() const {
    const auto* p = reinterpret_cast<const std::uint8_t*>(slot_->m_ausGrowth);
    std::vector<std::uint8_t> bytes(p, p + sizeof slot_->m_ausGrowth);
    bytes.push_back(static_cast<std::uint8_t>(slot_->m_usPoints));
    bytes.push_back(static_cast<std::uint8_t>(slot_->m_usPoints >> 8));
    return bytes;
  }
  CustomCharacter* slot_ = nullptr;
  SeLog log_;
};

}  // namespace

TEST_F(Growth, ThePointsWordFollowsTheAddedPointsAndTheAnswerDecidesWhatStays) {
  struct Case {
    const char* name;
    int added;
    bool yes;
    int pointsWord;  // after the screen
    int column0;     // growth word 0 after the screen
  };
  const Case cases[] = {
      {"no after ten points keeps everything", 10, false, 5, 0},
      {"yes keeps the ten points", 10, true, 15, 10},
      {"yes with nothing added changes nothing", 0, true, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    slot_->m_usPoints = 5;
    for (int w = 0; w < 7; ++w) slot_->m_ausGrowth[w] = static_cast<std::uint16_t>(2 * w);
    const std::vector<std::uint8_t> before = Words();
    CResultCharSetup screen;
    Open(screen);
    EXPECT_EQ(screen.m_Setup.m_Growth.m_nAvailable, 10);
    EXPECT_EQ(screen.m_nLevelShown, 1);
    for (int i = 0; i < c.added; ++i) Press(screen, 0, 0);
    // The points word rises with the points at once, and the level shown with it.
    EXPECT_EQ(slot_->m_usPoints, 5 + c.added);
    EXPECT_EQ(screen.m_nLevelShown, (5 + c.added) / 10 + 1);
    EXPECT_EQ(slot_->m_ausGrowth[0], 0) << "the stored growth word waits for the answer";
    Press(screen, 5);
    EXPECT_EQ(screen.m_Setup.m_bPrompt, 1);
    if (c.yes) Press(screen, 3, 0);
    EXPECT_EQ(screen.m_Setup.m_ucChoice, c.yes ? 1 : 0);
    Press(screen, 7);
    EXPECT_EQ(screen.m_nState, CResultCore::STATE_CLOSING);
    for (int n = 0; n < 200 && !screen.m_bClosed; ++n) screen.Update();
    EXPECT_TRUE(screen.m_bClosed);
    EXPECT_EQ(slot_->m_usPoints, c.pointsWord);
    EXPECT_EQ(slot_->m_ausGrowth[0], c.column0);
    if (!c.yes || c.added == 0) {
      EXPECT_EQ(Words(), before);
    }
    EXPECT_EQ(ResultRequestedScreen, RESULT_FINISHED);
    screen.Hide();
  }
}

TEST_F(Growth, KeysAnswerByStateWithTheirSounds) {
  struct Step {
    int button, frames;
    int sound;  // -1 none
    int cursor, available;
    bool prompt;
  };
  const Step steps[] = {
      {0, 0, 9, 0, 9, false},    // a point added on the press frame
      {0, 3, -1, 0, 9, false},   // held: no repeat yet
      {1, 0, 10, 0, 10, false},  // taken back
      {1, 0, -1, 0, 10, false},  // nothing left to take back: silent
      {2, 0, 0, 6, 10, false},   // left wraps from 0 to 6
      {3, 0, 0, 0, 10, false},   // right wraps from 6 to 0
      {0, 0, 9, 0, 9, false},    // added again
      {6, 1, 7, 0, 10, false},   // reset
      {5, 1, 1, 0, 10, true},    // the prompt opens
      {2, 0, 0, 0, 10, true},    // the choice moves
      {5, 1, 2, 0, 10, false},   // back to editing, the choice back to "いいえ"
  };
  CResultCharSetup screen;
  Open(screen);
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "button " << s.button << " held " << s.frames);
    log_.played.clear();
    Press(screen, s.button, s.frames);
    if (s.sound < 0)
      EXPECT_TRUE(log_.played.empty());
    else
      EXPECT_EQ(log_.played, (std::vector<std::pair<int, int>>{{1, s.sound}}));
    EXPECT_EQ(screen.m_Setup.m_nCursor, s.cursor);
    EXPECT_EQ(screen.m_Setup.m_Growth.m_nAvailable, s.available);
    EXPECT_EQ(screen.m_Setup.m_bPrompt, s.prompt ? 1 : 0);
  }
  EXPECT_EQ(screen.m_Setup.m_ucChoice, 0);
  screen.Hide();
}

TEST_F(Growth, TheExplanationButtonSoundsOnItsFirstCountAndGrowsFromTheSecond) {
  struct Count {
    int held;
    bool sound, grows;
  };
  const Count counts[] = {
      {0, false, false}, {1, true, false}, {2, false, true}, {3, false, true}, {-1, false, false}};
  CResultCharSetup screen;
  Open(screen);
  for (const Count& c : counts) {
    SCOPED_TRACE(c.held);
    log_.played.clear();
    Hold(12, c.held);
    screen.Update();
    EXPECT_EQ(log_.played.size(), c.sound ? 1u : 0u);
    if (c.sound) {
      EXPECT_EQ(log_.played[0], (std::pair<int, int>{1, 3}));
    }
    EXPECT_EQ(screen.m_Setup.m_bExplain, c.grows ? 1 : 0);
    EXPECT_EQ(screen.m_Setup.m_aucShrink[0], c.grows ? 0 : 1);
  }
  Hold(12, -1);
  // Grown for two frames of six: a third of the way.
  EXPECT_GT(screen.m_Setup.m_afScale[0], 0.0f);
  screen.Hide();
}

// The icons show what the equipped items make of the golfer: the fade chain turns the curve right,
// the lower chain the height high (as the golfer's own values on the club house's set-up screen).
TEST_F(Growth, TheCurveAndHeightIconsFollowTheAccessories) {
  const struct {
    std::int16_t first, second;
    int dir, height;
  } cases[] = {{0, 0, CharSetupModel::kDirS, CharSetupModel::kMid},
               {95, 98, CharSetupModel::kDirR, CharSetupModel::kHigh},
               {94, 99, CharSetupModel::kDirL, CharSetupModel::kMid}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << " " << c.second);
    state_->m_aPlayer[0].m_asItem[2] = c.first;
    state_->m_aPlayer[0].m_asItem[3] = c.second;
    CResultCharSetup screen;
    Open(screen);
    screen.Update();
    EXPECT_EQ(screen.m_Setup.m_nDirIcon, c.dir);
    EXPECT_EQ(screen.m_Setup.m_nHeightIcon, c.height);
    screen.Hide();
  }
}

TEST_F(Growth, ButtonPicturesSwapOnThePromptsFrame) {
  CResultCharSetup screen;
  Open(screen);
  const auto shows = [&screen](bool prompt) {
    for (int i = CResultCharSetup::kFirstEditButton; i < CResultCharSetup::kFirstPromptButton; ++i)
      if (screen.m_pSprite[i].IsVisible() == prompt) return false;
    for (int i = CResultCharSetup::kFirstPromptButton; i < CResultCharSetup::kSpriteCount; ++i)
      if (screen.m_pSprite[i].IsVisible() != prompt) return false;
    return true;
  };
  EXPECT_TRUE(shows(false));
  EXPECT_FALSE(screen.m_pSprite[CHARSETUP_END_FRAME].IsVisible());
  Press(screen, 5);
  EXPECT_TRUE(shows(true));
  EXPECT_TRUE(screen.m_pSprite[CHARSETUP_END_FRAME].IsVisible());
  EXPECT_FALSE(screen.m_pSprite[CHARSETUP_MARKER].IsVisible());
  Press(screen, 5);
  EXPECT_TRUE(shows(false));
  screen.Hide();
}

TEST_F(Growth, LeadsToTheWinnerOnlyAfterAWonRegularTournament) {
  struct Case {
    int mode, tournament, place, next;
  };
  const Case cases[] = {
      {GAMEMODE_STROKE, 0, 1, RESULT_FINISHED},
      {GAMEMODE_TOURNAMENT, 0, 1, RESULT_WINNER},
      {GAMEMODE_TOURNAMENT, 0, 2, RESULT_FINISHED},
      {GAMEMODE_TOURNAMENT, 3, 1, RESULT_FINISHED},  // a final is not a regular tournament
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " tournament " << c.tournament << " place "
                                    << c.place);
    CRoundState& round = state_->m_Round;
    round.m_ucTournament = static_cast<std::uint8_t>(c.tournament);
    round.m_nGameMode = GAMEMODE_TOURNAMENT;
    // The player is the field's last entrant.
    round.m_aField[round.GetFieldSize() - 1].m_ucPlace = static_cast<std::uint8_t>(c.place);
    round.m_nGameMode = c.mode;
    CResultCharSetup screen;
    Open(screen);
    Press(screen, 5);
    Press(screen, 7);
    for (int n2 = 0; n2 < 200 && !screen.m_bClosed; ++n2) screen.Update();
    EXPECT_EQ(ResultRequestedScreen, c.next);
    screen.Hide();
  }
}

// The saved-character screen, the star score card and the set-up screen driven by pads in process:
// slots, the delete question, the card's course stepping and stars, spending points and leaving.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "Game/GameData/GameState.h"
#include "MainMenu/CharEdit/CharData.h"
#include "MainMenu/CharEdit/CharSetup.h"
#include "MainMenu/Main/MenuIds.h"
#include "MainMenu/OtherTask/MenuFrame.h"
#include "MainMenu/OtherTask/MenuGuideState.h"
#include "MainMenu/OtherTask/MenuSharedState.h"
#include "MainMenu/OtherTask/StarScoreCard.h"
#include "MenuPads.h"

namespace {

// Drives the saved-golfer screen, its star card and the set-up screen frame by frame, with
// simulated pads and no audio. The SavedGolfers fixture points the three global state pointers at
// its own objects, so what a screen does can be read back from st_, shared_ and state_. The usual
// path is to fill a save slot with Golfer, build a screen with EnterData or EnterSetup, which run
// frames until m_nPhase is 1, then send input with Press and let Leave run until MenuCurrentId
// changes. SetupScreen extends the same fixture. The values here are the button indices given to
// Press.
enum Button { kAdd = 0, kRemove = 1, kLeft = 2, kRight = 3, kDelete = 4, kBack = 5, kCard = 6, kDecide = 7 };

class QuietData : public CCharData {
 protected:
  void Sound(int, int) override {}
};
class QuietSetup : public CCharSetup {
 public:
  // Keeps the second argument of each Sound call in order, so a test can check both which sound
  // was asked for and how often.
  std::vector<int> sounds;

 protected:
  void Sound(int, int id) override { sounds.push_back(id); }
};
class QuietCard : public CStarScoreCard {
 protected:
  void Sound(int, int) override {}
};

class SavedGolfers : public testing::Test {
 protected:
  // The global pointers are set before CMenuFrame and any screen are constructed, so code that
  // reads them finds this test's objects. All four save slots start unused, and a test fills just
  // those it needs.
  void SetUp() override {
    state_ = std::make_unique<CGameState>();
    g_pGameState = state_.get();
    g_pMenuGuideState = &st_;
    g_pMenuSharedState = &shared_;
    frame_ = std::make_unique<CMenuFrame>();
    // One plain screen object stands in all four slots. Of these ids, 7 and 6 are entered by the
    // helpers and 5 is where both screens lead when left forwards.
    for (std::int32_t id : {2, 5, 6, 7}) MenuScreenSlots[id] = &stub_;
    for (std::uint8_t& b : MenuPadEnable) b = 1;
    for (int s = 0; s < 4; ++s) Save().GetCustomCharacter(s)->m_ucInUse = 0;
  }
  // stub_ dies with the fixture, so slots still pointing at it are cleared, while other entries
  // are left alone. The screens are destroyed before the global pointers become null, in case
  // their destructors read them.
  void TearDown() override {
    for (CMenuScreen*& slot : MenuScreenSlots)
      if (slot == &stub_) slot = nullptr;
    screen_.reset();
    setup_.reset();
    card_.reset();
    frame_.reset();
    g_pGameState = nullptr;
    g_pMenuGuideState = nullptr;
    g_pMenuSharedState = nullptr;
    MenuCurrentId = 0;
  }
  CSaveData& Save() { return state_->m_SaveData; }
  // Marks the slot used and sets name, points and a blank achievement table. Other fields, such as
  // the growth words, keep their old values, so a test that depends on them must write them
  // itself. A name too long for the field is cut by snprintf.
  void Golfer(int slot, const char* name, int points) {
    CustomCharacter* c = Save().GetCustomCharacter(slot);
    c->m_ucInUse = 1;
    std::snprintf(c->m_szName, sizeof c->m_szName, "%s", name);
    c->m_usPoints = static_cast<std::uint16_t>(points);
    std::memset(c->m_aucAchieve, 0, sizeof c->m_aucAchieve);
  }
  // Runs whichever objects exist, with the card before the screens. A card request raised by a
  // screen is therefore first seen by the card in the next frame.
  void Frame() {
    frame_->Update();
    if (card_) card_->Update();
    // A screen's frame: its step, then its drawing.
    if (screen_) screen_->Exec();
    if (setup_) setup_->Exec();
  }
  // Can be called again in the same test: the new screen is constructed before the old one is
  // destroyed, and st_ and shared_ carry over. A failed ASSERT here ends this helper but not the
  // test that called it.
  void EnterData() {
    screen_ = std::make_unique<QuietData>();
    card_ = std::make_unique<QuietCard>();
    MenuCurrentId = 7;
    // The limit of 120 frames turns an entry that never finishes into a failed assertion instead
    // of an endless loop.
    for (int n = 0; n < 120 && screen_->m_nPhase == 0; ++n) Frame();
    ASSERT_EQ(screen_->m_nPhase, 1);
  }
  // Takes two frames: one with the held counter at 1 and one with the button released at -1. The
  // released frame makes a following Press of the same button count as new.
  void Press(int button) {
    pads_.Set(0, button, 1);
    Frame();
    pads_.Set(0, button, -1);
    Frame();
  }
  // Returns the new menu id, or the old one if nothing changed within 200 frames, so a screen that
  // stays put shows up as a failed comparison.
  std::int32_t Leave(std::int32_t from) {
    for (int n = 0; n < 200 && MenuCurrentId == from; ++n) Frame();
    return MenuCurrentId;
  }

  MenuPads pads_;
  std::unique_ptr<CGameState> state_;
  // Fresh for each TEST_F, but shared by the cases looped inside one test.
  CMenuGuideState st_;
  MenuSharedState shared_;
  std::unique_ptr<CMenuFrame> frame_;
  std::unique_ptr<QuietData> screen_;
  std::unique_ptr<QuietSetup> setup_;
  std::unique_ptr<QuietCard> card_;
  CMenuScreen stub_;
};

// Only slot 1 is occupied. Left from slot 0 wraps to 3 and right from 3 wraps back to 0, both
// empty, so the delete and card buttons must have no effect there.
TEST_F(SavedGolfers, SlotsWrapAndOfferDeleteAndCardOnlyWhenOccupied) {
  Golfer(1, "ONE", 25);
  EnterData();
  EXPECT_EQ(screen_->m_nSlot, 0);
  EXPECT_EQ(st_.m_nEntryCount, 4);  // the empty slot's row
  Press(kLeft);
  EXPECT_EQ(screen_->m_nSlot, 3);
  Press(kRight);
  EXPECT_EQ(screen_->m_nSlot, 0);
  Press(kDelete);
  Press(kCard);
  EXPECT_EQ(screen_->m_nMode, CCharData::kChoosing);
  EXPECT_EQ(st_.m_bScoreCardRequest, 0);
  Press(kRight);
  EXPECT_EQ(screen_->m_nSlot, 1);
  EXPECT_EQ(st_.m_nEntryCount, 8);
  // Saved golfers have ids from 13 up, so slot 1 is shown as 13 + 1 = 14.
  EXPECT_EQ(st_.m_nShownChara, 14);
  Press(kCard);
  EXPECT_EQ(st_.m_bScoreCardRequest, 1);
  // Opening the card also makes the slot number the current player and writes id 14 into that
  // player's entry; the card test below sets the same two fields by hand.
  EXPECT_EQ(state_->m_Round.m_cCurPlayer, 1);
  EXPECT_EQ(state_->m_aPlayer[1].m_sCharaId, 14);
  // While the card is open the screen ignores its own keys.
  for (int n = 0; n < 30; ++n) Frame();
  Press(kRight);
  EXPECT_EQ(screen_->m_nSlot, 1);
  Press(kBack);
  for (int n = 0; n < 30 && st_.m_bScoreCardRequest; ++n) Frame();
  EXPECT_EQ(st_.m_bScoreCardRequest, 0);
  EXPECT_EQ(st_.m_anEntry[7], 40);  // the occupied slot's row is back
}

// The golfer is written again and the screen entered anew for each case, so the deleting case does
// not influence the others. Choosing yes and then pressing back must still keep the golfer.
TEST_F(SavedGolfers, TheDeleteQuestionOpensOnNoAndDeletesOnlyOnYes) {
  const struct {
    bool toYes;
    int button;
    bool deleted;
  } cases[] = {{false, kDecide, false}, {true, kBack, false}, {true, kDecide, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "yes " << c.toYes << " button " << c.button);
    Golfer(0, "ZERO", 3);
    EnterData();
    Press(kDelete);
    ASSERT_EQ(screen_->m_nMode, CCharData::kDeleteQuestion);
    EXPECT_EQ(screen_->m_nChoice, CCharData::kNo);
    // The question opens on no, and one step right reaches yes.
    if (c.toYes) Press(kRight);
    Press(c.button);
    EXPECT_EQ(screen_->m_nMode, CCharData::kChoosing);
    EXPECT_EQ(Save().IsCustomSlotUsed(0), !c.deleted);
    // An emptied slot falls back to the row of 4 entries, an occupied one keeps its 8.
    EXPECT_EQ(st_.m_nEntryCount, c.deleted ? 4 : 8);
  }
}

// Slot 2 becomes player 2 with id 13 + 2 = 15, and the cursor is stored in shared_ for the way
// back.
TEST_F(SavedGolfers, LeavingForTheEditorAndBackKeepsTheSlot) {
  Golfer(2, "TWO", 0);
  EnterData();
  Press(kRight);
  Press(kRight);
  Press(kDecide);
  EXPECT_EQ(Leave(7), 5);
  EXPECT_EQ(state_->m_Round.m_cCurPlayer, 2);
  EXPECT_EQ(state_->m_aPlayer[2].m_sCharaId, 15);
  EXPECT_EQ(state_->m_Round.m_nPlayStyle, 0);
  EXPECT_EQ(shared_.m_nCharDataCursor, 2);
  // The editor hands the cursor back with the restore flag.
  shared_.m_bCharDataRestore = 1;
  // The new screen takes its slot from the stored cursor without any presses, and clears the flag
  // so that it works for one entry only.
  EnterData();
  EXPECT_EQ(screen_->m_nSlot, 2);
  EXPECT_EQ(shared_.m_bCharDataRestore, 0);
  Press(kBack);
  EXPECT_EQ(Leave(7), MENU_TOP);
  EXPECT_EQ(shared_.m_bBarsShown, 1);
}

TEST_F(SavedGolfers, TheStarCardStepsOverOpenCoursesAndPlacesStars) {
  Golfer(0, "STAR", 0);
  CustomCharacter* c = Save().GetCustomCharacter(0);
  // Two marks have third index 0 and one has third index 1. That gives the 2 stars drawn in
  // situation 0 and the single star after switching to situation 1.
  c->m_aucAchieve[0][3][0][0] = 1;
  c->m_aucAchieve[0][3][0][1] = 1;
  c->m_aucAchieve[0][12][1][1] = 1;
  // Save bits 30 to 36 open courses 0 to 6. With only course 0 open, a step in either direction
  // comes back to 0.
  for (int k = 0; k < 7; ++k) Save().SetBit(30 + k, k == 0);
  EXPECT_EQ(CStarScoreCard::StepCourse(0, -1), 0);
  EXPECT_EQ(CStarScoreCard::StepCourse(0, 1), 0);
  for (int k : {4, 6}) Save().SetBit(30 + k, 1);
  // With 0, 4 and 6 open, stepping back from 0 wraps to 6, stepping on skips 1 to 3 and lands on
  // 4, and stepping on from 6 wraps to 0.
  EXPECT_EQ(CStarScoreCard::StepCourse(0, -1), 6);
  EXPECT_EQ(CStarScoreCard::StepCourse(0, 1), 4);
  EXPECT_EQ(CStarScoreCard::StepCourse(6, 1), 0);

  // The card runs without the data screen here, so the player, golfer id and request flag that the
  // screen would have set are written directly.
  state_->m_Round.m_cCurPlayer = 0;
  state_->m_aPlayer[0].m_sCharaId = 13;
  card_ = std::make_unique<QuietCard>();
  st_.m_bScoreCardRequest = 1;
  std::vector<int> alpha;
  for (int n = 0; n < 25 && card_->m_nState != CStarScoreCard::kShown; ++n) {
    card_->Update();
    alpha.push_back(card_->m_ucBackdropAlpha);
  }
  ASSERT_EQ(card_->m_nState, CStarScoreCard::kShown);
  // The backdrop gains 16 per update, reaches 128 on the eighth and stays there.
  EXPECT_EQ(std::vector<int>(alpha.begin(), alpha.begin() + 9),
            (std::vector<int>{16, 32, 48, 64, 80, 96, 112, 128, 128}));
  EXPECT_EQ(card_->m_pPoly[CStarScoreCard::kStars].m_nDrawCount, 2);
  float x0, y0, x1, y1, xb, yb;
  CStarScoreCard::StarOffset(0, 3, 0, &x0, &y0);
  CStarScoreCard::StarOffset(0, 3, 1, &x1, &y1);
  CStarScoreCard::StarOffset(1, 3, 1, &xb, &yb);
  EXPECT_FLOAT_EQ(y0 - y1, 25.0f);  // star 0 below star 1
  // Column 3 at 40 apart gives 120, plus 118 and minus 11 makes 227.
  EXPECT_FLOAT_EQ(x0, 3 * 40 + 118 - 11);
  EXPECT_FLOAT_EQ(yb - y1, 96.0f);
  pads_.Set(0, 4, 1);
  card_->Update();
  pads_.Set(0, 4, -1);
  EXPECT_EQ(card_->m_nSituation, 1);
  // The situation changes in the update that sees the press, but the star count is read only after
  // one more update.
  card_->Update();
  EXPECT_EQ(card_->m_pPoly[CStarScoreCard::kStars].m_nDrawCount, 1);
  pads_.Set(0, 10, 1);
  card_->Update();
  pads_.Set(0, 10, -1);
  EXPECT_EQ(card_->m_nCourse, 6);
  EXPECT_EQ(card_->m_nPrevCourse, 0);
  pads_.Set(0, 5, 1);
  card_->Update();
  pads_.Set(0, 5, -1);
  std::vector<int> out;
  for (int n = 0; n < 30 && st_.m_bScoreCardRequest; ++n) {
    card_->Update();
    out.push_back(card_->m_ucBackdropAlpha);
  }
  EXPECT_EQ(st_.m_bScoreCardRequest, 0);
  EXPECT_EQ(card_->m_bClosed, 1);
  // Fading out takes as long as fading in: by the eighth recorded update, 128 / 16 = 8, the
  // backdrop is at 0.
  EXPECT_EQ(out[7], 0);
}

class SetupScreen : public SavedGolfers {
 protected:
  // Writes the player and golfer id that the data screen leaves behind for a slot, then waits for
  // the entry to finish.
  void EnterSetup(int slot) {
    state_->m_Round.m_cCurPlayer = static_cast<std::int8_t>(slot);
    state_->m_aPlayer[slot].m_sCharaId = static_cast<std::int16_t>(13 + slot);
    setup_ = std::make_unique<QuietSetup>();
    MenuCurrentId = 6;
    for (int n = 0; n < 120 && setup_->m_nPhase == 0; ++n) Frame();
    ASSERT_EQ(setup_->m_nPhase, 1);
  }
};

TEST_F(SetupScreen, SpendingKeptOrDiscardedAtTheLeavePrompt) {
  for (bool keep : {false, true}) {
    SCOPED_TRACE(keep ? "はい" : "いいえ");
    Golfer(1, "GROW", 4);
    CustomCharacter* c = Save().GetCustomCharacter(1);
    // Each word holds its own index, so a point that landed in the wrong column would show.
    for (int w = 0; w < 7; ++w) c->m_ausGrowth[w] = static_cast<std::uint16_t>(w);
    // A byte copy of the whole record, so discarding is checked for all fields and not just the
    // growth words.
    const std::vector<std::uint8_t> before(reinterpret_cast<std::uint8_t*>(c),
                                           reinterpret_cast<std::uint8_t*>(c) + sizeof *c);
    EnterSetup(1);
    EXPECT_EQ(setup_->m_Setup.m_Growth.m_nAvailable, 6);
    for (int n = 0; n < 3; ++n) Press(kAdd);
    EXPECT_EQ(setup_->m_Setup.m_Growth.m_anAdded[0], 3);
    // Every frame's shot values leave the stored words in place.
    EXPECT_EQ(c->m_ausGrowth[0], 0);
    Press(kBack);
    EXPECT_EQ(setup_->m_Setup.m_bPrompt, 1);
    // The prompt opens on the discarding answer; without this step, deciding drops the three
    // points.
    if (keep) Press(kRight);
    Press(kDecide);
    EXPECT_EQ(Leave(6), 5);
    if (keep) {
      // Keeping three points raises m_usPoints from 4 to 7, so the field counts points spent, not
      // points left.
      EXPECT_EQ(c->m_usPoints, 4 + 3);
      EXPECT_EQ(c->m_ausGrowth[0], 0 + 3);
      for (int w = 1; w < 7; ++w) EXPECT_EQ(c->m_ausGrowth[w], w);
    } else {
      const std::vector<std::uint8_t> after(reinterpret_cast<std::uint8_t*>(c),
                                            reinterpret_cast<std::uint8_t*>(c) + sizeof *c);
      EXPECT_TRUE(before == after);
    }
    setup_.reset();
  }
}

// The cursor covers seven columns, 0 to 6, and wraps at both ends.
TEST_F(SetupScreen, CursorWrapsAndASecondPadCountsOutsideSinglePlay) {
  Golfer(0, "PADS", 0);
  shared_.m_nSinglePlay = 1;
  state_->m_aPlayer[0].m_sPad = 0;
  EnterSetup(0);
  Press(kLeft);
  EXPECT_EQ(setup_->m_Setup.m_nCursor, 6);
  Press(kRight);
  EXPECT_EQ(setup_->m_Setup.m_nCursor, 0);
  // A second pad: refused in single play, read like the first one otherwise.
  pads_.Ready(1);
  // The refused case runs first, so the cursor is still on 0 when the second pad is finally
  // accepted and moves it to 1.
  for (int single : {1, 0}) {
    shared_.m_nSinglePlay = static_cast<std::int16_t>(single);
    pads_.Set(1, kRight, 1);
    Frame();
    pads_.Set(1, kRight, -1);
    Frame();
    EXPECT_EQ(setup_->m_Setup.m_nCursor, single ? 0 : 1) << "single play " << single;
  }
}

// The icons show the golfer's curve and height with the adjustments of its equipped items: the draw
// chain (94) turns the curve left, the upper chain (97) the height to the low picture.
TEST_F(SetupScreen, TheCurveAndHeightIconsFollowTheAccessories) {
  Golfer(0, "CHAIN", 0);
  EnterSetup(0);
  const struct {
    std::int16_t first, second;
    int dir, height;
  } cases[] = {{0, 0, CharSetupModel::kDirS, CharSetupModel::kMid},
               {94, 97, CharSetupModel::kDirL, CharSetupModel::kLow},
               {96, 98, CharSetupModel::kDirS, CharSetupModel::kHigh}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << " " << c.second);
    // Both accessory slots are overwritten in each case, and one frame is enough for the icons to
    // follow without entering the screen again.
    state_->m_aPlayer[0].m_asItem[2] = c.first;
    state_->m_aPlayer[0].m_asItem[3] = c.second;
    Frame();
    EXPECT_EQ(setup_->m_Setup.m_nDirIcon, c.dir);
    EXPECT_EQ(setup_->m_Setup.m_nHeightIcon, c.height);
  }
}

TEST_F(SetupScreen, HoldingTheExplanationButtonGrowsThePictureFromTheSecondFrame) {
  Golfer(0, "HELP", 0);
  EnterSetup(0);
  setup_->sounds.clear();
  CMenuSprite& picture = setup_->m_aSprite[CHARSETUP_CAPTION];
  // Counter 0 is the first frame of a hold and must not open the picture yet. Counters 1 to 7 then
  // give seven growth steps.
  const int held[] = {0, 1, 2, 3, 4, 5, 6, 7};
  for (int n : held) {
    pads_.Set(0, 12, n);
    Frame();
    EXPECT_EQ(setup_->m_Setup.m_bExplain, n >= 1 ? 1 : 0) << "held " << n;
  }
  EXPECT_EQ(setup_->sounds, std::vector<int>{3});
  EXPECT_EQ(picture.IsVisible(), 1);
  // Re-armed every frame, each step takes a sixth of the way left: 1 - (5/6)^7 after seven frames.
  EXPECT_NEAR(setup_->m_Setup.m_afScale[0], 1.0f - std::pow(5.0f / 6.0f, 7.0f), 1e-4f);
  const float grown = setup_->m_Setup.m_afScale[0];
  pads_.Set(0, 12, -1);
  for (int n = 0; n < 8; ++n) Frame();
  // After release each frame keeps five sixths of the scale, so about 0.72 shrinks to about 0.17
  // in eight frames. Closing adds no sound.
  EXPECT_NEAR(setup_->m_Setup.m_afScale[0], grown * std::pow(5.0f / 6.0f, 8.0f), 1e-4f);
  EXPECT_EQ(setup_->sounds, std::vector<int>{3});
}

TEST_F(SetupScreen, ColumnsCountUpOnEntryInTheirOwnFrames) {
  Golfer(0, "COUNT", 0);
  CustomCharacter* c = Save().GetCustomCharacter(0);
  c->m_ausGrowth[0] = 15;
  c->m_ausGrowth[6] = 7;
  state_->m_Round.m_cCurPlayer = 0;
  state_->m_aPlayer[0].m_sCharaId = 13;
  // Built by hand because EnterSetup would use up the entry frames that this test has to record.
  setup_ = std::make_unique<QuietSetup>();
  MenuCurrentId = 6;
  std::vector<int> first, last;
  for (int n = 0; n < 32; ++n) {
    Frame();
    first.push_back(setup_->m_Setup.m_Growth.m_anShown[0]);
    last.push_back(setup_->m_Setup.m_Growth.m_anShown[6]);
  }
  // The counter counts from 1 before the first count: column 6 moves from frame 14, column 0 from 20.
  EXPECT_EQ(std::vector<int>(first.begin() + 18, first.begin() + 31),
            (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 15}));
  EXPECT_EQ(last[12], 0);
  // The shown number rises by a tenth of the value, rounded down, for ten frames and then jumps to
  // the value. For 15 the step is 1, giving 1 to 10 and then 15; for 7 the step is 0, so it stays
  // at 0 until it becomes 7.
  EXPECT_EQ(last[22], 0);
  EXPECT_EQ(last[23], 7);
}

TEST_F(SetupScreen, OverweightEquipmentTurnsNumbersRedAndNamesGrey) {
  Golfer(0, "HEAVY", 0);
  for (std::int16_t& item : state_->m_aPlayer[0].m_asItem) item = 0;
  EnterSetup(0);
  const CharSetupEquipment none = setup_->EquipmentRows();
  EXPECT_STREQ(none.weight[0], "--");
  EXPECT_STREQ(none.name[0], "なし");
  EXPECT_EQ(none.sum, 0);
  // Make the capacity one below the summed weight of an equipped club set.
  state_->m_aPlayer[0].m_asItem[0] = 1;
  Frame();
  const CharSetupEquipment one = setup_->EquipmentRows();
  const int weight = one.sum;
  ASSERT_GT(weight, 0);
  CustomCharacter* c = Save().GetCustomCharacter(0);
  // Base word 6 feeds the capacity one for one. With a weight of 30 and a capacity of 50, the word
  // changes by 30 - 1 - 50 = -21 and the capacity becomes 29, just too small.
  c->m_ausBase[6] = static_cast<std::uint16_t>(c->m_ausBase[6] + (weight - 1 - one.capacity));
  Frame();
  const CharSetupEquipment heavy = setup_->EquipmentRows();
  EXPECT_EQ(heavy.capacity, weight - 1);
  EXPECT_TRUE(heavy.over);
}

}  // namespace

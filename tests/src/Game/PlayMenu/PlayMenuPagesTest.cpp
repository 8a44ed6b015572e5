// The pages' own rules: the equipment page's status, item cycling, number strip and gauge; the
// manual's callouts and fade; the settings page's values and keys; the top page's entries.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "Game/PlayMenu/PlayMenuItem.h"
#include "Game/PlayMenu/PlayMenuMain.h"
#include "Game/PlayMenu/PlayMenuManual.h"
#include "Game/PlayMenu/PlayMenuReturn.h"
#include "Game/PlayMenu/PlayMenuSystem.h"
#include "Menu/Main/MenuPoly.h"
#include "MenuPads.h"

namespace {

// Checks the rules behind the pages by calling their helper functions and by stepping single pages
// directly, with no manager and no files. Each fixture test gets a fresh game state, published
// through the global pointer; it sets up ownership, equipment or options there and then asks a
// helper for the result. Tests that need no such state are plain ones without the fixture.
class PlayMenuPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    state_ = std::make_unique<CGameState>();
    g_pGameState = state_.get();
  }
  void TearDown() override { g_pGameState = nullptr; }
  // Ownership is one save bit per item, starting at bit 170: item 71 is bit 241.
  void Own(int item, bool on = true) { state_->m_SaveData.SetBit(170 + item, on ? 1 : 0); }
  std::unique_ptr<CGameState> state_;
};

TEST_F(PlayMenuPagesTest, StatusColours) {
  EXPECT_EQ(PlayMenuItem_StatusColor(0), 0xD9D9D9FFu);
  EXPECT_EQ(PlayMenuItem_StatusColor(1), 0x808080FFu);
  EXPECT_EQ(PlayMenuItem_StatusColor(2), 0xC06060FFu);
  CPlayerState& player = state_->m_aPlayer[0];
  int male = -1;
  // Takes the first golfer with gender code 0 from the master data, so the test does not depend on
  // the order of the characters.
  for (int c = 0; c < 13 && male < 0; ++c)
    if (MasterData::GetCharacterGender(c) == 0) male = c;
  ASSERT_GE(male, 0);
  player.m_sCharaId = static_cast<std::int16_t>(male);
  // Club set 1, ball 40 and two empty accessory slots.
  const std::int16_t plain[4] = {1, 40, 0, 0};
  std::memcpy(player.m_asItem, plain, sizeof plain);
  EXPECT_EQ(PlayMenuItem_Status(player), 0);
  // A set the golfer may not use, when it does not overload the golfer.
  for (int set : {34, 38, 39}) {
    player.m_asItem[0] = static_cast<std::int16_t>(set);
    int load = 0;
    for (int k = 0; k < 4; ++k) load += player.GetEquippedItemWeight(k);
    // Overload comes before a forbidden set: a golfer with both gets status 1, and 2 appears only
    // when the load fits. The weights come from the master data, so the expected value is worked
    // out here.
    EXPECT_EQ(PlayMenuItem_Status(player), load > player.CalcCapacity() ? 1 : 2) << set;
  }
}

// The owned accessories form a ring with an empty place, 0, between the last and the first: 0, 71,
// 75, 99, 0. An accessory worn in the other slot is stepped over, so going right from 0 with 71
// worn there gives 75.
TEST_F(PlayMenuPagesTest, AccessoriesCycleThroughNoneAndSkipTheOtherSlot) {
  Own(71);
  Own(75);
  Own(99);
  struct Case {
    int id;
    bool right;
    int other;
    int next;
  };
  const Case cases[] = {
      {0, true, 0, 71},  {71, true, 0, 75}, {75, true, 0, 99},  {99, true, 0, 0},  {0, false, 0, 99},
      {71, false, 0, 0}, {0, true, 71, 75}, {75, false, 71, 0}, {99, true, 71, 0}, {0, false, 99, 75},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PlayMenuItem_Next(2, c.id, c.right, c.other), c.next) << c.id << (c.right ? " right" : " left");
  // With the only owned accessory worn in the other slot, the slot stays empty.
  Own(75, false);
  Own(99, false);
  EXPECT_EQ(PlayMenuItem_Next(3, 0, true, 71), 0);
}

TEST_F(PlayMenuPagesTest, ClubSetAndBallSearchesStopAfterOnePass) {
  // Clears every club set and ball, so the search finds nothing on its way round and must return
  // the current id instead of running on.
  for (int item = 1; item <= 70; ++item) Own(item, false);
  EXPECT_EQ(PlayMenuItem_Next(0, 5, true, 0), 5);
  EXPECT_EQ(PlayMenuItem_Next(1, 40, false, 0), 40);
  Own(2);
  Own(39);
  // These slots have no empty place: 39 wraps straight to 2, and going left from 2 gives 39.
  EXPECT_EQ(PlayMenuItem_Next(0, 2, true, 0), 39);
  EXPECT_EQ(PlayMenuItem_Next(0, 39, true, 0), 2);
  EXPECT_EQ(PlayMenuItem_Next(0, 2, false, 0), 39);
}

// Unit 0 shows yards and 1 metres; 100 metres are 109.36 yards, shown without the fraction.
TEST_F(PlayMenuPagesTest, DriverDistanceAndGaugeSegments) {
  char text[16];
  PlayMenuItem_Distance(100.0f, 0, text, sizeof text);
  EXPECT_STREQ(text, "109y");
  PlayMenuItem_Distance(100.0f, 1, text, sizeof text);
  EXPECT_STREQ(text, "100m");
  // 8 levels, mastery 5, the ramp full: five filled, three empty, two invisible.
  const std::uint32_t want[10] = {0xD9B23EFFu, 0xD9B23EFFu, 0xD9B23EFFu, 0xD9B23EFFu, 0xD9B23EFFu,
                                  0xFFFFFF50u, 0xFFFFFF50u, 0xFFFFFF50u, 0xFFFFFF00u, 0xFFFFFF00u};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(PlayMenuItem_SegmentColor(i, 8, 5, 1.0f), want[i]) << i;
  // Half way through the ramp only four of the eight are reached.
  EXPECT_EQ(PlayMenuItem_SegmentColor(3, 8, 5, 0.5f), 0xD9B23EFFu);
  // Segment 4 lies within mastery 5, but half of 8 levels reaches only segments 0 to 3, so it
  // still has the empty colour.
  EXPECT_EQ(PlayMenuItem_SegmentColor(4, 8, 5, 0.5f), 0xFFFFFF50u);
}

// The fifth argument is the first quad to use and the result is the next free one, so a caller can
// chain several texts on one strip.
TEST_F(PlayMenuPagesTest, NumberStripSkipsUnknownCharactersAndStaysInsideItsQuads) {
  CPlayMenuItem page;
  // Strip 3 has 16 quads, the others 8; without a texture the quads are still counted.
  EXPECT_EQ(page.DrawNumber(4, 0.0f, 0.0f, " 12", 0, 2, 1.0f), 2);
  // From quad 3 only five of the thirteen digits fit before the strip's 8 quads run out.
  EXPECT_EQ(page.DrawNumber(4, 0.0f, 0.0f, "1234567890123", 3, 2, 1.0f), 8);
  EXPECT_EQ(page.DrawNumber(3, 0.0f, 0.0f, "--", 4, 1, 1.0f), 6);
  // Only the space is skipped; the point and the underscore take a quad each.
  EXPECT_EQ(page.DrawNumber(5, 0.0f, 0.0f, " 1.50_", 0, 2, 1.0f), 5);
}

TEST(PlayMenuManual, FourthCalloutByModeAndFade) {
  struct Case {
    int mode;
    int fourth;
  };
  const Case cases[] = {{0, 4}, {1, 4},   {4, 4},  {5, 4},  {7, 5},  {6, 6},  {11, 6},
                        {9, 3}, {12, 17}, {2, 17}, {3, 17}, {8, 17}, {10, 17}};
  for (const Case& c : cases) {
    const PlayMenuCallout* table = PlayMenuManual_Callouts(c.mode);
    int n = 0;
    while (table[n].label != 255) ++n;
    // The table ends at label 255, and every mode has 13 callouts before it.
    EXPECT_EQ(n, 13);
    EXPECT_EQ(table[3].label, c.fourth) << c.mode;
    int shown = 0;
    for (int r = 0; r < n; ++r) shown += std::strlen(PlayMenuManual_Caption(table[r].label)) > 0;
    // Label 17 has an empty caption, so modes that use it show one caption fewer.
    EXPECT_EQ(shown, c.fourth == 17 ? 12 : 13) << c.mode;
  }
  // The fade adds a tenth of 255 per frame and drops the fraction: frame 3 gives 76.5, so 76. From
  // frame 10 on it stays at 255.
  EXPECT_EQ(PlayMenuManual_Alpha(0), 0);
  EXPECT_EQ(PlayMenuManual_Alpha(1), 25);
  EXPECT_EQ(PlayMenuManual_Alpha(3), 76);
  EXPECT_EQ(PlayMenuManual_Alpha(10), 255);
  EXPECT_EQ(PlayMenuManual_Alpha(25), 255);
  EXPECT_STREQ(PlayMenuManual_ModePicture(11), "Manual_Leader");
  EXPECT_STREQ(PlayMenuManual_ModePicture(3), "Manual_None");
}

TEST(PlayMenuManual, ClosingTakesTwentyFiveFrames) {
  CPlayMenuManual page;
  page.Prepare();
  int frames = 0;
  while (page.m_nState == CPlayMenuCore::STATE_OPENING && frames < 100) {
    page.Update();
    ++frames;
  }
  EXPECT_EQ(frames, 25);
  page.Leave(PLAYMENU_MAIN, 2);
  frames = 0;
  while (!page.m_bClosed && frames < 100) {
    page.Update();
    ++frames;
  }
  EXPECT_EQ(frames, 25);
  // Closing wrote the main page into the global request, so it is cleared for later tests.
  PlayMenuRequestedPage = PLAYMENU_NONE;
}

TEST_F(PlayMenuPagesTest, SettingsValuesChangeAndShow) {
  SaveOptions& o = state_->m_SaveData.m_Options;
  o = SaveOptions{};
  o.m_ucMusic = 1;
  o.m_ucSoundEffects = 1;
  o.m_ucPuttUnit = 1;
  char text[48];
  struct Case {
    int row;
    bool right;
    const char* shown;
  };
  // Each case starts from what the one before left behind, so their order matters. Rows with two
  // values flip in either direction: the shot unit starts at 0, and right, right, left give 1, 0,
  // 1.
  const Case cases[] = {
      {0, true, "ＯＦＦ"},   {0, false, "ＯＮ"},     {1, false, "ＯＦＦ"},
      {2, true, "メートル"}, {2, true, "ヤード"},    {2, false, "メートル"},
      {3, true, "フィート"}, {3, false, "メートル"}, {4, false, "－１"},
  };
  for (const Case& c : cases) {
    PlayMenuSystem_Change(o, c.row, c.right);
    PlayMenuSystem_Value(o, c.row, text, sizeof text);
    EXPECT_STREQ(text, c.shown) << c.row;
  }
  EXPECT_LE(o.m_ucShotUnit, 1);
  // Stepping past either end returns to 0 and does not jump to the opposite end: 20 going up and
  // -20 going down both give 0.
  o.m_cBrightness = 20;
  PlayMenuSystem_Change(o, 4, true);
  EXPECT_EQ(o.m_cBrightness, 0);
  PlayMenuSystem_Value(o, 4, text, sizeof text);
  EXPECT_STREQ(text, "±０");
  o.m_cBrightness = -20;
  PlayMenuSystem_Change(o, 4, false);
  EXPECT_EQ(o.m_cBrightness, 0);
  o.m_cBrightness = 12;
  PlayMenuSystem_Value(o, 4, text, sizeof text);
  EXPECT_STREQ(text, "＋１２");
  // The three points lie on 1.4 + brightness / 20, so -20 gives 1.4 - 1 = 0.4.
  EXPECT_FLOAT_EQ(PlayMenuSystem_Gamma(-20), 0.4f);
  EXPECT_FLOAT_EQ(PlayMenuSystem_Gamma(0), 1.4f);
  EXPECT_FLOAT_EQ(PlayMenuSystem_Gamma(20), 2.4f);
}

TEST_F(PlayMenuPagesTest, SettingsValuesChangeOnlyWithTheDirectionPad) {
  MenuPads pads;
  CPlayMenuSystem page;
  page.Prepare();
  while (page.m_nState != CPlayMenuCore::STATE_OPEN) page.Update();
  SaveOptions& o = state_->m_SaveData.m_Options;
  o.m_ucShotUnit = 0;
  page.m_nSelection = 2;
  // Buttons 20 and 21 must leave the value alone, though row 2 is selected and the page is open;
  // button 3 then changes it.
  for (int b : {20, 21}) {
    pads.ReleaseAll();
    pads.Set(b, 0);
    page.Update();
  }
  EXPECT_EQ(o.m_ucShotUnit, 0);
  pads.ReleaseAll();
  pads.Set(3, 0);
  page.Update();
  EXPECT_EQ(o.m_ucShotUnit, 1);
  pads.ReleaseAll();
  // Button 1 moves to the next row and must not touch the value of the row it leaves.
  pads.Set(1, 0);
  page.Update();
  EXPECT_EQ(page.m_nSelection, 3);
  EXPECT_EQ(o.m_ucShotUnit, 1);
  pads.ReleaseAll();
}

// In a test play the way out leads to the course editor, so the last entry and the quit question
// both have to name it.
TEST(PlayMenuMain, EntriesAndQuestionSpeakOfTheEditorInATestPlay) {
  EXPECT_STREQ(PlayMenuMainEntry(3, 0), "メニューに戻る");
  EXPECT_STREQ(PlayMenuMainEntry(3, GAMEMODE_TESTPLAY), "コースエディットに戻る");
  EXPECT_STREQ(PlayMenuMainEntry(1, 0), "アイテム設定");
  EXPECT_STREQ(PlayMenuReturnQuestion(GAMEMODE_TESTPLAY), "コースエディットに戻りますか？");
}

}  // namespace

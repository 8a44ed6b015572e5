// The course records and survival ranking screens: the record lines in both units, the total over
// the courses with rounds, the tabs of the open courses, and the ranking's rows; the shoulder
// buttons lead from one screen to the other.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "Game/GameData/GameState.h"
#include "MainMenu/Main/CourseRecord.h"
#include "MainMenu/Main/CourseRecordText.h"
#include "MainMenu/Main/MenuIds.h"
#include "MainMenu/Main/SurvivalRank.h"
#include "MainMenu/OtherTask/MenuFrame.h"
#include "MainMenu/OtherTask/MenuGuideState.h"
#include "MainMenu/OtherTask/MenuSharedState.h"
#include "MenuPads.h"

namespace {

// These index the pad's button table by position, so the gaps between the values matter; only the
// buttons that these tests press are named.
enum Button { kUp = 0, kDown = 1, kLeft = 2, kRight = 3, kBack = 5, kL1 = 10, kR1 = 12 };

// Words 13-24 of a record.
std::int32_t& Word(CourseRecord& r, int word) { return r.m_anStatSum[word - 13]; }

// A record with uneven figures, so that most lines print a text that no other line could produce
// by accident. It is returned by value, which lets each test alter its own copy.
CourseRecord Sample() {
  CourseRecord r{};
  r.m_nRounds = 12;
  r.m_nHoles = 18;
  r.m_nCount4 = 1;
  r.m_nBestTotal = 3;
  r.m_fAverageTotal = 4.5f;
  r.m_fPuttsPerHole = 1.75f;
  r.m_afStat[0] = 250.0f;
  r.m_afStat[2] = 3.0f;
  r.m_afStat[3] = 250.0f;
  Word(r, 13) = 7;
  Word(r, 14) = 7;
  Word(r, 15) = 2;
  Word(r, 16) = 8;
  Word(r, 17) = 3;
  const std::int32_t classes[7] = {1, 1, 2, 3, 2, 1, 1};  // 11 of the 18 holes
  // The classes fill words 18 to 24 and leave 18 - 11 = 7 holes over, which the eighth left line
  // has to show.
  for (int k = 0; k < 7; ++k) Word(r, 18 + k) = classes[k];
  return r;
}

// The defaults, shot unit 0 and putt unit 1, print yards and metres; shot unit 1 prints metres and
// putt unit 2 prints feet.
CourseRecordLines Lines(const CourseRecord& r, int shot = 0, int putt = 1) {
  CourseRecordLines l{};
  CourseRecord_FormatLines(r, shot, putt, &l);
  return l;
}

TEST(CourseRecordLinesTest, RecordLinesInBothUnits) {
  CourseRecordLines l = Lines(Sample());
  EXPECT_STREQ(l.right[0], "12[");
  EXPECT_STREQ(l.right[1], "+3s");
  EXPECT_STREQ(l.right[2], "4.5s");
  // 250 m times 1.0936 is 273.4 yards: records hold metres and are converted only when formatted.
  EXPECT_STREQ(l.right[3], "273.4y");
  EXPECT_STREQ(l.right[4], "3.0m");
  // Words 13 and 14 are both 7, yet the two rates differ: rate A divides in integers, 700 / 18 =
  // 38, and then prints a decimal, while rate B keeps the fraction, 38.89, and rounds it to 38.9.
  EXPECT_STREQ(l.right[6], "38.0_");
  EXPECT_STREQ(l.right[7], "38.9_");
  EXPECT_STREQ(l.right[8], "2[");
  EXPECT_STREQ(l.right[9], "1.75[");
  // Word 17 over word 16: 3 of 8 is 37.5 percent.
  EXPECT_STREQ(l.right[10], "37.5_");
  EXPECT_STREQ(l.left[0], "1");
  EXPECT_STREQ(l.left[3], "3");
  EXPECT_STREQ(l.left[7], "7");  // 18 holes minus the 11 of the seven classes
  l = Lines(Sample(), 1, 2);
  EXPECT_STREQ(l.right[3], "250.0m");
  EXPECT_STREQ(l.right[5], "250.0m");
  // 3 m times 3.2808 is 9.84 feet, cut to one decimal.
  EXPECT_STREQ(l.right[4], "9.8f");
}

TEST(CourseRecordLinesTest, BestScoreSignsAndGuardedRates) {
  const struct {
    int best;
    const char* text;
  } cases[] = {{3, "+3s"}, {-2, "-2s"}, {0, "@0s"}};
  // Zero has its own sign character, so it is a third case beside plus and minus.
  for (const auto& c : cases) {
    CourseRecord r = Sample();
    r.m_nBestTotal = c.best;
    EXPECT_STREQ(Lines(r).right[1], c.text);
  }
  CourseRecord r = Sample();
  r.m_nCount4 = 0;  // rate B is guarded by word 4
  // Word 16 is the divisor of the last rate. With it at zero the line must show a zero rate
  // instead of dividing.
  Word(r, 16) = 0;
  EXPECT_STREQ(Lines(r).right[7], "0.0_");
  EXPECT_STREQ(Lines(r).right[10], "0.0_");
}

TEST(CourseRecordLinesTest, ACourseWithoutRoundsShowsPlaceholders) {
  // A zeroed record has no rounds. Its count-like lines, 0, 1, 6 and 8, fall back to a plain zero
  // and the others to dashes, whatever unit is chosen.
  const CourseRecordLines l = Lines(CourseRecord{});
  for (int i = 0; i < CourseRecordLines::kRight; ++i)
    EXPECT_STREQ(l.right[i], (i == 0 || i == 1 || i == 6 || i == 8) ? "0s" : "---.-s") << i;
  for (const auto& line : l.left) EXPECT_STREQ(line, "0");
}

TEST(CourseRecordLinesTest, TheTotalWeighsAveragesAndLeavesOutCoursesWithoutRounds) {
  CourseRecord records[7] = {};
  records[0] = Sample();  // 12 rounds, 18 holes, average 4.5, putts 1.75
  records[4] = Sample();
  records[4].m_nRounds = 4;
  records[4].m_nHoles = 6;
  records[4].m_nBestTotal = -2;
  records[4].m_fAverageTotal = 0.25f;
  records[4].m_fPuttsPerHole = 2.75f;
  records[4].m_afStat[0] = 300.0f;
  // The best total and the distance here would both win if the course were counted, so a total
  // that forgot to check the rounds fails on -2 and 300.
  records[6].m_nBestTotal = -9;  // no rounds: left out
  records[6].m_afStat[0] = 999.0f;
  const CourseRecord t = CourseRecord_BuildTotal(records, 7);
  EXPECT_EQ(t.m_nRounds, 16);
  EXPECT_EQ(t.m_nHoles, 24);
  EXPECT_EQ(t.m_nBestTotal, -2);
  // Averages per round are weighted by rounds: (54 + 1) / 16 = 3.4375, where a plain mean of the
  // two courses would give 2.375.
  EXPECT_FLOAT_EQ(t.m_fAverageTotal, (12 * 4.5f + 4 * 0.25f) / 16);
  // Putts are weighted by holes instead: (31.5 + 16.5) / 24 = 2.0.
  EXPECT_FLOAT_EQ(t.m_fPuttsPerHole, (18 * 1.75f + 6 * 2.75f) / 24);
  // Distances keep the largest value and are not summed, while counts such as word 15 add up: 2 +
  // 2 = 4.
  EXPECT_FLOAT_EQ(t.m_afStat[0], 300.0f);
  EXPECT_EQ(Word(const_cast<CourseRecord&>(t), 15), 4);
  // No course with rounds: the placeholder lines.
  const CourseRecord none[7] = {};
  EXPECT_EQ(CourseRecord_BuildTotal(none, 7).m_nRounds, 0);
}

// A save may hold counts that no play reaches: the lines show them bounded, never wrapped.
TEST(CourseRecordLinesTest, CountsPastThe32BitRangeShowBounded) {
  CourseRecord r = Sample();
  r.m_nHoles = 1;
  Word(r, 13) = 30000000;  // rate A: 3,000,000,000 per hole
  EXPECT_STREQ(Lines(r).right[6], "2147483647.0_");
  // A negative hole count turns the same product negative, so the lower bound is tested as well.
  r.m_nHoles = -1;
  EXPECT_STREQ(Lines(r).right[6], "-2147483648.0_");

  CourseRecord records[7] = {};
  for (int c : {0, 4}) {
    records[c] = Sample();
    records[c].m_nRounds = 2147483647;
    Word(records[c], 15) = 2147483647;
    // The lowest 32-bit value is written as a subtraction because the literal 2147483648 does not
    // fit an int.
    Word(records[c], 20) = -2147483647 - 1;
  }
  const CourseRecord t = CourseRecord_BuildTotal(records, 7);
  // Two maximal counts must stay at the maximum; a wrapped sum would be -2, which would then read
  // as a course without rounds.
  EXPECT_EQ(t.m_nRounds, 2147483647);
  EXPECT_EQ(Word(const_cast<CourseRecord&>(t), 15), 2147483647);
  EXPECT_EQ(Word(const_cast<CourseRecord&>(t), 20), -2147483647 - 1);
  EXPECT_STREQ(Lines(t).right[0], "2147483647[");
}

// Steps a record screen with the frame bars beside it.
template <class Screen>
class SteppedScreen : public testing::Test {
 protected:
  // The globals are set before the frame and the screen are built, so that their constructors can
  // already use them. The stub fills the slots of the screens that a test may leave for.
  void SetUp() override {
    state_ = std::make_unique<CGameState>();
    g_pGameState = state_.get();
    g_pMenuGuideState = &st_;
    g_pMenuSharedState = &shared_;
    frame_ = std::make_unique<CMenuFrame>();
    screen_ = std::make_unique<Screen>();
    for (std::int32_t id : {2, 22, 25}) MenuScreenSlots[id] = &stub_;
    for (std::uint8_t& b : MenuPadEnable) b = 1;
  }
  // Only slots that still hold the stub are cleared. The screen and the frame go before the global
  // pointers, which would otherwise dangle into this fixture.
  void TearDown() override {
    for (CMenuScreen*& slot : MenuScreenSlots)
      if (slot == &stub_) slot = nullptr;
    screen_.reset();
    frame_.reset();
    g_pGameState = nullptr;
    g_pMenuGuideState = nullptr;
    g_pMenuSharedState = nullptr;
    MenuCurrentId = 0;
  }
  void Frame() {
    frame_->Update();
    screen_->Exec();
  }
  // Reset lets one screen object be entered repeatedly within a test. The frame limit turns a
  // screen that never opens into a failure instead of an endless loop; the ASSERT ends only this
  // helper, not the calling test.
  void Enter(std::int32_t id) {
    screen_->Reset();
    MenuCurrentId = id;
    for (int n = 0; n < 120 && screen_->m_nPhase == 0; ++n) Frame();
    ASSERT_EQ(screen_->m_nPhase, 1);
  }
  // The release gets its own frame, so the next Press of the same button is seen as a new one.
  void Press(int button) {
    pads_.Set(button, 1);
    Frame();
    pads_.Set(button, -1);
    Frame();
  }
  // If the screen never leaves, this returns the id that was passed in, and the caller's
  // comparison fails.
  std::int32_t Leave(std::int32_t id) {
    for (int n = 0; n < 200 && MenuCurrentId == id; ++n) Frame();
    return MenuCurrentId;
  }

  MenuPads pads_;
  std::unique_ptr<CGameState> state_;
  CMenuGuideState st_;
  MenuSharedState shared_;
  std::unique_ptr<CMenuFrame> frame_;
  std::unique_ptr<Screen> screen_;
  CMenuScreen stub_;
};

using CourseRecordScreen = SteppedScreen<CCourseRecord>;
using SurvivalRankScreen = SteppedScreen<CSurvivalRank>;

TEST_F(CourseRecordScreen, WithOnlyCourseZeroOpenLeftAndRightMoveBetweenItAndTheTotal) {
  state_->m_SaveData.m_aRecord[0] = Sample();
  state_->m_SaveData.m_Options.m_ucPuttUnit = 2;
  state_->m_SaveData.SetBit(30 + 4, 0);  // course 4 closed: only course 0 of this edition is open
  Enter(22);
  EXPECT_EQ(screen_->m_nCurrent, 0);
  EXPECT_STREQ(screen_->ShownLines().right[4], "9.8f");
  Press(kRight);
  // Course 4 is closed, so the total is the only other tab; with two tabs, both directions wrap
  // and lead to the same place.
  EXPECT_EQ(screen_->m_nCurrent, CCourseRecord::kTotal);
  EXPECT_STREQ(screen_->ShownLines().right[0], "12[");
  Press(kRight);
  EXPECT_EQ(screen_->m_nCurrent, 0);
  Press(kLeft);
  EXPECT_EQ(screen_->m_nCurrent, CCourseRecord::kTotal);
  Press(kLeft);
  EXPECT_EQ(screen_->m_nCurrent, 0);
}

TEST_F(CourseRecordScreen, ShouldersLeadToTheRankingAndCancelToTheTopMenu) {
  const struct {
    int button;
    std::int32_t next;
  } cases[] = {{kL1, 25}, {kR1, 25}, {kBack, MENU_TOP}};
  for (const auto& c : cases) {
    Enter(22);
    Press(c.button);
    EXPECT_EQ(Leave(22), c.next) << c.button;
  }
}

TEST_F(SurvivalRankScreen, RowsEmptyZeroAndScoredAndTheCursorOverEmptyRows) {
  SurvivalEntry* e = state_->m_SaveData.m_aSurvival;
  // A result of -1 marks an empty row, and 0 is a filled row without a win, shown as dashes.
  for (int r = 0; r < 5; ++r) e[r].m_sResult = -1;
  e[0].m_sResult = 12;
  std::strcpy(e[0].m_szName, "ONE");
  e[1].m_sResult = 0;
  std::strcpy(e[1].m_szName, "TWO");
  e[3].m_sResult = 4;
  std::memset(e[3].m_szName, 'N', sizeof e[3].m_szName);  // a name to the end of its field
  Enter(25);
  char text[8];
  const char* expected[5] = {"12", "--", "", "4", ""};
  for (int r = 0; r < 5; ++r) {
    screen_->ScoreText(r, text, sizeof text);
    EXPECT_STREQ(text, expected[r]) << r;
  }
  EXPECT_STREQ(screen_->m_aszName[0], "ONE");
  EXPECT_STREQ(screen_->m_aszName[2], "");
  // The stored name has no terminator, so the copy must stop after 32 characters and add its own.
  EXPECT_EQ(std::string(screen_->m_aszName[3]), std::string(32, 'N'));
  for (int r = 1; r <= 4; ++r) {
    Press(kDown);
    EXPECT_EQ(screen_->m_nCurrent, r);
  }
  // Empty rows can be chosen too, so the cursor passes all five rows before it wraps.
  Press(kDown);
  EXPECT_EQ(screen_->m_nCurrent, 0);
  Press(kUp);
  EXPECT_EQ(screen_->m_nCurrent, 4);
}

TEST_F(SurvivalRankScreen, ShouldersLeadToTheRecordsAndCancelToTheTopMenu) {
  const struct {
    int button;
    std::int32_t next;
  } cases[] = {{kL1, 22}, {kR1, 22}, {kBack, MENU_TOP}};
  for (const auto& c : cases) {
    Enter(25);
    Press(c.button);
    EXPECT_EQ(Leave(25), c.next) << c.button;
  }
}

// While the screens open, the chosen tab or row fades from its first colour toward the first player
// colour over frames 20 to 29; the ranking's alpha steps from 0.65 toward the player's, not from
// where it starts.
TEST_F(CourseRecordScreen, TheChosenTabFadesInWhileOpening) {
  // The steps of Enter are done by hand here because the colours must be read at exact frames of
  // the opening.
  screen_->Reset();
  MenuCurrentId = 22;
  const CColor player(194, 17, 20, 217);
  for (int f = 0; f < 20; ++f) Frame();
  EXPECT_FLOAT_EQ(screen_->m_Highlight.value.r, 0.0f);
  EXPECT_FLOAT_EQ(screen_->m_Highlight.value.a, 153 / 255.0f);
  for (int f = 0; f < 5; ++f) Frame();
  // Five of the ten fade steps are done, and red starts from 0, so it stands at half of the
  // player's red.
  EXPECT_NEAR(screen_->m_Highlight.value.r, player.r / 2, 1e-4f);
  for (int n = 0; n < 120 && screen_->m_nPhase == 0; ++n) Frame();
  ASSERT_EQ(screen_->m_nPhase, 1);
  EXPECT_NEAR(screen_->m_Highlight.value.r, player.r, 1e-4f);
  EXPECT_NEAR(screen_->m_Highlight.value.g, player.g, 1e-4f);
  EXPECT_NEAR(screen_->m_Highlight.value.a, player.a, 1e-4f);
}

TEST_F(SurvivalRankScreen, TheChosenRowFadesInWhileOpening) {
  screen_->Reset();
  MenuCurrentId = 25;
  const CColor player(194, 17, 20, 217);
  for (int f = 0; f < 20; ++f) Frame();
  EXPECT_FLOAT_EQ(screen_->m_Highlight.value.g, 1.0f);
  for (int n = 0; n < 120 && screen_->m_nPhase == 0; ++n) Frame();
  ASSERT_EQ(screen_->m_nPhase, 1);
  EXPECT_NEAR(screen_->m_Highlight.value.r, player.r, 1e-4f);
  EXPECT_NEAR(screen_->m_Highlight.value.b, player.b, 1e-4f);
  // The alpha starts at 0.6 but moves by the distance from 0.65 to the player's 0.851, so it ends
  // near 0.801 and not at the player's alpha.
  EXPECT_NEAR(screen_->m_Highlight.value.a, 153 / 255.0f + (player.a - 0.65f), 1e-4f);
}

}  // namespace

// The player list's standings and rows, the ranking's start row, places and arrows, and the skins
// board's hole count and windows.
#include <gtest/gtest.h>

#include <string>

#include "Game/Inpane/Ex/ScoreBoardRules.h"

namespace {

// Pins plain rule functions to literal inputs and results, with no pane, device or round state set
// up. The text rules write into a buffer the caller supplies along with its size, so the two
// helpers wrap such a call and return a string copy that outlives the local buffer. The cases lean
// on the edges of each rule: holds, zero, negative values and indexes without an entry.
std::string Signed(int s) {
  char text[32];
  PlayerList_SignedText(text, sizeof text, s);
  return text;
}

std::string Points(int v) {
  char text[32];
  PlayerList_PointsText(text, sizeof text, v);
  return text;
}

TEST(PlayerListRules, StandingsAreFullWidthAndHeldWithin99) {
  EXPECT_EQ(Signed(120), "＋９９");
  EXPECT_EQ(Signed(-120), "－９９");
  EXPECT_EQ(Signed(-3), "－３");
  // Zero takes a sign of its own, neither plus nor minus.
  EXPECT_EQ(Signed(0), "±０");
  EXPECT_EQ(Signed(10), "＋１０");
  EXPECT_EQ(Points(0), "０Ｐｔｓ");
  // Points are not held at 99 as the standings are: all five digits stay.
  EXPECT_EQ(Points(12345), "１２３４５Ｐｔｓ");
  EXPECT_EQ(Points(999), "９９９Ｐｔｓ");
  char wins[16];
  PlayerList_Digits(wins, sizeof wins, 25, 3);
  EXPECT_STREQ(wins, "２５");
}

TEST(PlayerListRules, RowsAndTeamSlots) {
  EXPECT_EQ(PlayerList_FirstRow(1), 224);
  EXPECT_EQ(PlayerList_FirstRow(4), 144);
  for (int p = 0; p < 4; ++p) EXPECT_EQ(PlayerList_FirstRow(4) + 40 * p, 144 + 40 * p);
  // Two teams of two: team A, its players, versus, team B, its players.
  const int want[7] = {104, 144, 184, 224, 264, 304, 344};
  for (int slot = 0; slot < 7; ++slot) EXPECT_EQ(PlayerList_TeamSlot(4, slot), want[slot]) << slot;
  EXPECT_STREQ(PlayerList_Title(3), "2BALL FOURSOME");
  // An index without a title gives null, not an empty string, so test the result before printing
  // it.
  EXPECT_EQ(PlayerList_Title(13), nullptr);
  EXPECT_EQ(PlayerList_Title(-1), nullptr);
}

TEST(RankingRules, TheStartRowPutsThePlayerFifthWithinTheField) {
  struct Case {
    int position, entrants, scroll;
  };
  // Positions count from 0 and the start row is position - 4, held to entrants - 10 and then to 0.
  // For 29 of 30, 25 is held to 20; for 5 of 6, 1 falls to -4 and ends at 0, so the hold at 0 must
  // win.
  for (const Case& c : {Case{7, 30, 3}, Case{1, 30, 0}, Case{29, 30, 20}, Case{-1, 30, 0}, Case{59, 60, 50},
                        // A field below ten rows never scrolls.
                        Case{5, 6, 0}, Case{1, 2, 0}})
    EXPECT_EQ(Ranking_StartScroll(c.position, c.entrants), c.scroll) << c.position << " of " << c.entrants;
}

TEST(RankingRules, PlaceSuffixesArrowsAndTexts) {
  // 11 to 13 take "th" although 21 to 23 go by their last digit.
  for (auto [place, suffix] : {std::pair{1, "st"},
                               {2, "nd"},
                               {3, "rd"},
                               {4, "th"},
                               {11, "th"},
                               {12, "th"},
                               {13, "th"},
                               {21, "st"},
                               {22, "nd"},
                               {23, "rd"},
                               {30, "th"}})
    EXPECT_STREQ(Ranking_Suffix(place), suffix) << place;
  EXPECT_EQ(Ranking_ArrowColumn(5, 3), 0);
  EXPECT_EQ(Ranking_ArrowColumn(3, 3), 1);
  EXPECT_EQ(Ranking_ArrowColumn(3, 5), 2);
  char text[16];
  Ranking_HolesText(text, sizeof text, 18);
  EXPECT_STREQ(text, "F");
  Ranking_HolesText(text, sizeof text, 7);
  EXPECT_STREQ(text, "7h");
  Ranking_ScoreText(text, sizeof text, -4);
  EXPECT_STREQ(text, "-4");
  EXPECT_TRUE(Ranking_ShowsConditions(21));
  EXPECT_FALSE(Ranking_ShowsConditions(22));
}

TEST(SkinsRules, HoleCountsAndWindows) {
  // Only 3, 6, 9 and 18 stay as they are; other counts here, 0 included, become 18.
  for (auto [holes, kept] : {std::pair{12, 18}, {9, 9}, {3, 3}, {6, 6}, {18, 18}, {0, 18}, {5, 18}})
    EXPECT_EQ(Skins_HoleCount(holes), kept) << holes;
  // Two players skip a window, taking 0 and 2, while four use their own index.
  EXPECT_EQ(Skins_Window(0, 2), 0);
  EXPECT_EQ(Skins_Window(1, 2), 2);
  for (int p = 0; p < 4; ++p) EXPECT_EQ(Skins_Window(p, 4), p);
}

}  // namespace

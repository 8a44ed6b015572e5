// The tournament result screens: the ranking's roll, list, verdict, tint and sounds, the winner's
// banner, prize and trophy, and the course records' columns, run frame by frame without a window.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Game/GameData/MasterData.h"
#include "Game/Result/ResultMgr.h"
#include "Game/Result/ResultRanking.h"
#include "Game/Result/ResultRecord.h"
#include "Game/Result/ResultTournament.h"
#include "Game/Result/ResultWinner.h"
#include "Lib/Font/Sjis.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"
#include "Menu/Main/MenuText.h"
#include "ResultScreenEnv.h"

namespace {

using Tournament = ResultScreens;

// Every effect in order.
struct SeLog : IRoundSoundListener {
  // Keeps the whole sequence as (bank, id) pairs, where SeRecord remembers only the last sound, so
  // order and repeats can be checked.
  std::vector<std::pair<int, int>> played;
  void Played(int slot, int id, int) override { played.emplace_back(slot, id); }
  void BankRead(int, const char*) override {}
  // A negative id counts every sound of the bank.
  int Count(int bank, int id = -1) const {
    int n = 0;
    for (const auto& [b, i] : played) n += b == bank && (id < 0 || i == id);
    return n;
  }
};

// The queued prints of a text item that read `text`.
int Printed(const CMenuText& font, const std::string& text) {
  // The text is split into character codes by the same kind of decoding the print list stores,
  // since a Japanese character takes two bytes but one code.
  std::vector<std::uint16_t> want;
  for (const char* p = text.c_str(); *p;) want.push_back(SjisNextCode(p, &p));
  int found = 0;
  for (auto* e = static_cast<const FontPrintEntry*>(font.m_PrintList.head); e;
       e = static_cast<const FontPrintEntry*>(e->next)) {
    std::size_t n = 0;
    while (e->codes[n] != 0 && n < want.size() && e->codes[n] == want[n]) ++n;
    // Both strings must end together. Searching for "30" therefore does not count a printed
    // "30th".
    found += n == want.size() && e->codes[n] == 0;
  }
  return found;
}

// A ranked field of tournament t: entrant i in place i + 1 except the player's (the last index),
// who stands at `place`; opponents are stock golfers below 13 and others above.
void SetField(CGameState& state, int t, int place) {
  // The mode and tournament are written first, because GetFieldSize depends on the tournament: 30
  // entrants for 0, 60 for 3 and 2 for 41.
  CRoundState& round = state.m_Round;
  round.m_nGameMode = GAMEMODE_TOURNAMENT;
  round.m_ucTournament = static_cast<std::uint8_t>(t);
  const int n = round.GetFieldSize();
  const int player = n - 1;
  int next = 0;
  for (int pos = 0; pos < n; ++pos) {
    // `next` advances only for opponents, so they keep their order around the player. With 30
    // entrants and the player second, the places go to 0, 29, 1, 2 and so on.
    const int e = pos + 1 == place ? player : next++;
    round.m_aucEntrantFlag[pos] = static_cast<std::uint8_t>(e);
    TournamentEntry& entry = round.m_aField[e];
    entry.m_ucPlace = static_cast<std::uint8_t>(pos + 1);
    entry.m_ucPrevPlace = static_cast<std::uint8_t>(pos + 1);
    // 0xFF marks the player's own entry. Entrants 0 to 4 use their index as golfer id, and the
    // rest start at 25.
    entry.m_ucOpponent = e == player ? 0xFF : static_cast<std::uint8_t>(e < 5 ? e : 20 + e);
    // Place 1 stands at -3, place 4 at even and place 30 at +26; the ranking test looks for these
    // texts.
    entry.m_sTotal = static_cast<std::int16_t>(pos - 3);
    entry.m_ucHolesPlayed = 18;
  }
  state.m_aPlayer[0].m_sCharaId = 2;
}

}  // namespace

// The rules are checked as plain functions, without a screen. The place suffix follows the last
// digit except for 11, 12, 13 and 111, which take "th".
TEST_F(Tournament, PlaceScoreProgressAndVerdictRules) {
  const std::pair<int, const char*> places[] = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},
                                                {11, "11th"}, {12, "12th"}, {13, "13th"}, {21, "21st"},
                                                {22, "22nd"}, {23, "23rd"}, {60, "60th"}, {111, "111th"}};
  char text[16];
  for (const auto& [place, want] : places) {
    ResultTournament_PlaceText(text, sizeof text, place);
    EXPECT_STREQ(text, want) << place;
  }
  const std::pair<int, const char*> scores[] = {{0, "±0"}, {-3, "-3"}, {2, "+2"}};
  for (const auto& [score, want] : scores) {
    ResultTournament_ScoreText(text, sizeof text, score);
    EXPECT_STREQ(text, want);
  }
  ResultTournament_ProgressText(text, sizeof text, 18);
  EXPECT_STREQ(text, "F");
  // The progress names the hole being played, one more than the holes completed; after 18 it
  // becomes "F".
  ResultTournament_ProgressText(text, sizeof text, 0);
  EXPECT_STREQ(text, "1h");
  ResultTournament_ProgressText(text, sizeof text, 9);
  EXPECT_STREQ(text, "10h");

  struct Row {
    bool final;
    int p, q;
    ResultVerdict verdict;
    bool good, tinted;
  } rows[] = {
      {true, 29, 30, VERDICT_CLEAR, true, true},    {true, 30, 30, VERDICT_FAILED, false, true},
      {true, 31, 30, VERDICT_FAILED, false, false}, {false, 1, 15, VERDICT_WINNER, true, true},
      {false, 2, 15, VERDICT_PASSED, true, true},   {false, 3, 3, VERDICT_NONE, true, true},
      {false, 4, 15, VERDICT_PASSED, false, true},  {false, 15, 15, VERDICT_NONE, false, true},
      {false, 16, 15, VERDICT_NONE, false, false},
  };
  // In a final the qualifying place itself fails: 29 of 30 clears and 30 does not. Elsewhere place
  // 1 wins, a place better than the limit passes and the limit itself gets no verdict. A good
  // result is then a top-three place, in a final a clear. The tint includes the limit in both
  // cases.
  for (const Row& r : rows) {
    EXPECT_EQ(ResultTournament_Verdict(r.final, r.p, r.q), r.verdict) << r.p << " of " << r.q;
    EXPECT_EQ(ResultTournament_GoodResult(r.final, r.p, r.q), r.good) << r.p << " of " << r.q;
    EXPECT_EQ(ResultTournament_RowTinted(r.p, r.q), r.tinted) << r.p << " of " << r.q;
  }
  for (int t : {3, 9, 15, 21, 29, 37, 39}) EXPECT_TRUE(ResultTournament_IsFinal(t)) << t;
  for (int t : {0, 1, 41}) EXPECT_FALSE(ResultTournament_IsFinal(t)) << t;
  EXPECT_STREQ(ResultTournament_BannerName(VERDICT_WINNER), "Ranking_1");
  EXPECT_STREQ(ResultTournament_BannerName(VERDICT_PASSED), "Ranking_0");
  // No verdict means no banner name, so a caller must expect null.
  EXPECT_EQ(ResultTournament_BannerName(VERDICT_NONE), nullptr);
  EXPECT_STREQ(ResultTournament_PrizeName(0), "なし");
  // Prize numbers form consecutive ranges, each counted from its own first entry: clubs from 1,
  // balls from 40 and accessories from 71. 0 is no prize, and 100 gives an empty name.
  EXPECT_STREQ(ResultTournament_PrizeName(1), MasterData::GetClubSetName(0));
  EXPECT_STREQ(ResultTournament_PrizeName(40), MasterData::GetBallName(0));
  EXPECT_STREQ(ResultTournament_PrizeName(71), MasterData::GetAccessoryName(0));
  EXPECT_STREQ(ResultTournament_PrizeName(100), "");
  // The roll keeps whole pixels: 4 a frame, 8 hurried.
  EXPECT_EQ(ResultTournament_RollStep(0, false), 4);
  // The function takes the current roll and returns the next one, not the size of the step.
  EXPECT_EQ(ResultTournament_RollStep(4, false), 8);
  EXPECT_EQ(ResultTournament_RollStep(0, true), 8);
  EXPECT_EQ(ResultTournament_RollStep(8, true), 16);
}

// Follows a won tournament through the whole ranking screen: the roll in list mode 0, the
// scrollable list in mode 1, the banner that takes the first press, and the confirm that closes. A
// second Show then skips the roll and leads to a different next screen.
TEST_F(Tournament, RankingRollsListsDismissesTheBannerAndConfirms) {
  SetField(*state_, 0, 1);  // regular, 30 entrants, qualifying place 15, won
  SeLog log;
  SetRoundSoundListener(&log);
  CResultRanking s;
  s.Load();
  EXPECT_EQ(s.m_nVerdict, VERDICT_WINNER);
  s.Show();
  EXPECT_EQ(s.m_nListMode, 0);
  // The roll starts 15 rows down and climbs to the top, which is why 15 rows have passed when the
  // list takes over.
  EXPECT_EQ(s.m_nWindowStart, 15);
  EXPECT_FALSE(s.m_pSprite[3].IsVisible());
  EXPECT_TRUE(s.m_pSprite[22].IsVisible());
  RunUntil(s, CResultCore::STATE_OPEN);
  ASSERT_EQ(log.played.size(), 1u);
  EXPECT_EQ(log.played[0], std::make_pair(12, 0));
  s.Update();
  EXPECT_EQ(s.m_nRoll, 4);
  // A button down speeds the roll from 4 to 8 a frame: 4 becomes 12 and then 20.
  Hold(7, 0);
  s.Update();
  EXPECT_EQ(s.m_nRoll, 12);
  // Holding on never ends the roll.
  Hold(7, 0);
  s.Update();
  EXPECT_EQ(s.m_nListMode, 0);
  EXPECT_EQ(s.m_nRoll, 20);
  Hold(7, -1);
  int frames = 0;
  // The frame limit keeps a roll that never ends from hanging the test.
  while (s.m_nListMode == 0 && frames < 1000) {
    s.Update();
    ++frames;
  }
  ASSERT_EQ(s.m_nListMode, 1);
  EXPECT_EQ(s.m_nWindowStart, 0);
  // Ten rows fit in the window, so with 30 entrants the last start is 20.
  EXPECT_EQ(s.m_nWindowMax, 20);
  EXPECT_EQ(s.m_nRowsPassed, 15);
  EXPECT_EQ(s.RowOffset(), 0.0f);
  ASSERT_EQ(log.played.size(), 3u);
  EXPECT_EQ(log.played[1], std::make_pair(12, 1));
  EXPECT_EQ(log.played[2], std::make_pair(12, 2));
  EXPECT_TRUE(s.m_pSprite[3].IsVisible());
  EXPECT_FALSE(s.m_pSprite[4].IsVisible());  // the first place on top
  EXPECT_TRUE(s.m_pSprite[5].IsVisible());
  EXPECT_FALSE(s.m_pSprite[18].IsVisible());
  // The voice 70 frames after the jingle.
  for (int k = 0; k < 69; ++k) s.Update();
  // After 69 frames the voice, in bank 13, must still be silent; it comes on the next one and only
  // once.
  EXPECT_EQ(log.Count(13), 0);
  s.Update();
  EXPECT_EQ(log.Count(13), 1);
  // A press while the banner fades in does nothing; once it is in, the first press dismisses it.
  EXPECT_EQ(s.m_nBanner, 60);
  Hold(7, 1);
  s.Update();
  // The press takes away the banner and nothing else: the screen stays open.
  EXPECT_FALSE(s.m_bBannerShown);
  EXPECT_EQ(s.m_nState, CResultCore::STATE_OPEN);
  Hold(7, 2);
  s.Update();
  // The button is still down but is no second press. The banner counter just starts to run down
  // from 60.
  EXPECT_EQ(s.m_nBanner, 59);
  // Scrolling: one row down, and never above the first place.
  Hold(1, 0);
  s.Update();
  EXPECT_EQ(s.m_nWindowStart, 1);
  EXPECT_EQ(log.Count(1, 4), 1);
  // Down is released before up is held, so the two do not cancel each other.
  Hold(1, -1);
  Hold(0, 0);
  s.Update();
  // The second frame asks to go above the first place. The window stays at 0 and no scroll sound
  // is added, so the count is 2 and not 3.
  s.Update();
  EXPECT_EQ(s.m_nWindowStart, 0);
  EXPECT_EQ(log.Count(1, 4), 2);
  Hold(0, -1);
  Confirm(s);
  EXPECT_EQ(log.Count(1, 3), 1);
  EXPECT_EQ(ResultRequestedScreen, RESULT_RECORD);
  // Shown again: straight into the list, and on to the acquisitions.
  s.Show();
  EXPECT_EQ(s.m_nListMode, 1);
  // A repeat visit starts at the last window, 20, and not at the roll's 15.
  EXPECT_EQ(s.m_nWindowStart, 20);
  RunUntil(s, CResultCore::STATE_OPEN);
  // Long enough for the banner to be fully in again, as earlier presses are ignored. The next
  // press then dismisses it and Confirm closes the screen.
  for (int k = 0; k < 61; ++k) s.Update();
  Hold(7, 1);
  s.Update();
  Hold(7, -1);
  s.Update();
  Confirm(s);
  EXPECT_EQ(ResultRequestedScreen, RESULT_GET);
  // The log is a local and is gone before TearDown runs, so the fixture's own listener is put back
  // while the log still exists.
  SetRoundSoundListener(&heard_);
}

// Uses a final with the player exactly on the qualifying place, where the verdict is a failure but
// the row is still tinted. Texts are checked by counting the prints that one Refresh queues.
TEST_F(Tournament, RankingTextsTintsAndArrows) {
  SetField(*state_, 3, 30);  // final, 60 entrants, qualifying place 30: failed on the line
  SeLog log;
  SetRoundSoundListener(&log);
  CResultRanking s;
  s.Load();
  EXPECT_EQ(s.m_nVerdict, VERDICT_FAILED);
  // Clearing the first-show flag makes Show skip the roll and open the list at its last window, 60
  // - 10 = 50.
  s.m_bFirstShow = 0;
  s.Show();
  EXPECT_EQ(s.m_nListMode, 1);
  EXPECT_EQ(s.m_nWindowStart, 50);
  s.Update();
  EXPECT_TRUE(s.m_pSprite[4].IsVisible());
  EXPECT_FALSE(s.m_pSprite[5].IsVisible());  // the last place at the bottom
  EXPECT_EQ(log.Count(12, 2), 0);            // no jingle for a failed final
  s.m_nWindowStart = 25;                     // places 26-35: the player's row is the fifth
  // Prints queued by the earlier Show and Update are dropped, or the counts below would include
  // them.
  s.m_pText[0].ClearEntries();
  s.m_pText[1].ClearEntries();
  s.Refresh();
  CColor top;
  CResultLayout::GetPlayerColorTbl(&top, MasterData::GetTournamentByte(3)->m_ucClass, 0);
  CColor row, bottom;
  s.RowColours(30, &row, &bottom);
  EXPECT_EQ(row.ToPacked(), top.ToPacked());  // place 30 tinted
  s.RowColours(31, &row, &bottom);
  EXPECT_EQ(row.ToPacked(), s.m_Color[4].ToPacked());  // place 31 shadowed
  EXPECT_EQ(Printed(s.m_pText[1], "30th"), 1);
  EXPECT_EQ(Printed(s.m_pText[1], "31st"), 1);
  // All ten visible rows have finished their 18 holes.
  EXPECT_EQ(Printed(s.m_pText[1], "F"), 10);
  EXPECT_EQ(Printed(s.m_pText[1], "+26"), 1);
  // The opponents in places 26 to 35 have ids far above 2, so the player's name appears once.
  EXPECT_EQ(Printed(s.m_pText[0], MasterData::GetCharacterName(2)), 1);
  EXPECT_EQ(Printed(s.m_pText[1], "60"), 1);  // the field on the plate
  EXPECT_EQ(Printed(s.m_pText[1], "30"), 1);  // the qualifying place
  s.m_nWindowStart = 0;
  s.m_pText[0].ClearEntries();
  s.m_pText[1].ClearEntries();
  s.Refresh();
  EXPECT_FALSE(s.m_pSprite[4].IsVisible());
  EXPECT_EQ(Printed(s.m_pText[1], "±0"), 1);  // place 4
  EXPECT_EQ(Printed(s.m_pText[1], "-3"), 1);  // place 1
  SetRoundSoundListener(&heard_);
}

// With fewer entrants than visible rows, the window start must stay at 0 in both the roll and the
// list. Rows beyond the field answer -1 and print nothing.
TEST_F(Tournament, ASmallFieldNeverReadsBeforeTheOrder) {
  SetField(*state_, 41, 1);  // two entrants
  ASSERT_EQ(state_->m_Round.GetFieldSize(), 2);
  CResultRanking s;
  s.Load();
  s.Show();
  EXPECT_EQ(s.m_nWindowStart, 0);
  // The player is the last entrant, index 1, and leads the field of two.
  EXPECT_EQ(s.RowEntrant(0), 1);
  EXPECT_EQ(s.RowEntrant(2), -1);
  RunUntil(s, CResultCore::STATE_OPEN);
  // Bounded like the other loops; the mode check below fails if the roll never finishes.
  for (int k = 0; k < 400 && s.m_nListMode == 0; ++k) s.Update();
  EXPECT_EQ(s.m_nListMode, 1);
  EXPECT_EQ(s.m_nWindowStart, 0);
  s.m_pText[1].ClearEntries();
  s.Refresh();
  EXPECT_EQ(Printed(s.m_pText[1], "1st"), 1);
  EXPECT_EQ(Printed(s.m_pText[1], "2nd"), 1);
  EXPECT_EQ(Printed(s.m_pText[1], "3rd"), 0);
}

// Checks the name helpers first, then a win without a prize, closed so early that the banner has
// hardly appeared.
TEST_F(Tournament, WinnerPrizeTrophyAndBannerFade) {
  SetField(*state_, 0, 1);
  state_->m_aPlayer[0].m_sTotal = 0;
  char text[64];
  ResultWinner_TrophyPath(text, sizeof text, 4);
  EXPECT_STREQ(text, "result/platform/t_04/t_04.gom");
  ResultWinner_CoursePlate(text, sizeof text, 1);
  EXPECT_STREQ(text, "Winner_CourseB");
  ResultWinner_CoursePlate(text, sizeof text, 0);
  EXPECT_STREQ(text, "Winner_CourseR");
  // Everything of tournament 0 owned: no prize.
  CResultWinner s;
  s.Load();
  // Set between Load and Show, so Show sees no prize and hides sprites 5 and 8 whatever the value
  // was after Load.
  s.m_nPrize = 0;
  s.Show();
  EXPECT_FALSE(s.m_pSprite[5].IsVisible());
  EXPECT_FALSE(s.m_pSprite[8].IsVisible());
  EXPECT_TRUE(s.m_Trophy.m_bVisible);
  RunUntil(s, CResultCore::STATE_OPEN);
  EXPECT_EQ(s.BannerAlpha(), 0);
  // Confirm on the first open frame: the banner fades from 8 to 0.
  Hold(7, 1);
  // Emptied so that only the prints of the next Update are counted.
  s.m_pText[0].ClearEntries();
  s.Update();
  Hold(7, -1);
  EXPECT_EQ(s.m_nState, CResultCore::STATE_CLOSING);
  // The banner had reached only 8 when the closing began, and it fades from there instead of
  // jumping to full first.
  EXPECT_EQ(s.BannerAlpha(), 8);
  EXPECT_EQ(Printed(s.m_pText[0], "なし"), 1);
  EXPECT_EQ(Printed(s.m_pText[0], "±0"), 1);
  s.Update();
  EXPECT_EQ(s.BannerAlpha(), 0);
  for (int n = 0; n < 400 && !s.m_bClosed; ++n) s.Update();
  EXPECT_EQ(ResultRequestedScreen, RESULT_FINISHED);
  state_->m_aPlayer[0].m_sTotal = -5;
  s.m_pText[0].ClearEntries();
  // The total is read again at each Refresh, so the new -5 shows without another Show.
  s.Refresh();
  EXPECT_EQ(Printed(s.m_pText[0], "-5"), 1);
}

// An empty record must print placeholders and never divide by its zero counts. A filled record
// then checks units, rounding and signs.
TEST_F(Tournament, RecordColumns) {
  char left[kRecordLeftRows][kRecordTextSize], right[kRecordRightRows][kRecordTextSize];
  CourseRecord record{};
  ResultRecord_Columns(record, 1, 0, left, right);
  const char* empty[kRecordLeftRows] = {"0s", "0s",     "---.-s", "---.-s", "---.-s", "---.-s",
                                        "0s", "---.-s", "0s",     "---.-s", "---.-s"};
  for (int r = 0; r < kRecordLeftRows; ++r) EXPECT_STREQ(left[r], empty[r]) << r;
  for (int r = 0; r < kRecordRightRows; ++r) EXPECT_STREQ(right[r], "0") << r;

  record.m_nRounds = 2;
  record.m_nHoles = 9;
  record.m_nBestTotal = -3;
  record.m_fAverageTotal = 1.5f;
  record.m_fPuttsPerHole = 1.75f;
  record.m_afStat[0] = 250.0f;
  record.m_afStat[2] = 3.0f;
  record.m_afStat[3] = 100.0f;
  // Two 7s against nine holes give both percentage styles: 700 / 9 in whole numbers prints 77.0,
  // while the unrounded 77.78 prints 77.8.
  record.m_anStatSum[0] = 7;
  record.m_anStatSum[1] = 7;
  record.m_anStatSum[2] = 4;
  record.m_anStatSum[3] = 0;
  record.m_anStatSum[4] = 3;
  // The first three of the seven counters are 2 and the rest 0, six holes in all, so the last
  // right-hand row shows 9 - 6 = 3.
  for (int k = 0; k < 7; ++k) record.m_anStatSum[5 + k] = k < 3 ? 2 : 0;
  ResultRecord_Columns(record, 2, 0, left, right);
  EXPECT_STREQ(left[0], "2[");
  EXPECT_STREQ(left[1], "-3s");
  EXPECT_STREQ(left[2], "1.5s");
  EXPECT_STREQ(left[3], "9.8f");
  // The options 2 and 0 convert the stored metres: 3 m is 9.84 feet and 250 m is 273.4 yards. With
  // 1 and 1 the metres are printed as they are.
  EXPECT_STREQ(left[4], "273.4y");
  EXPECT_STREQ(left[5], "109.4y");
  EXPECT_STREQ(left[6], "77.0_");  // the remainder dropped
  EXPECT_STREQ(left[7], "77.8_");
  EXPECT_STREQ(left[8], "4[");
  EXPECT_STREQ(left[9], "1.75[");
  EXPECT_STREQ(left[10], "0.0_");  // a zero divisor
  EXPECT_STREQ(right[0], "2");
  EXPECT_STREQ(right[7], "3");  // nine holes less the six counted
  ResultRecord_Columns(record, 1, 1, left, right);
  EXPECT_STREQ(left[3], "3.0m");
  EXPECT_STREQ(left[4], "250.0m");
  // Unknown options leave their rows empty.
  ResultRecord_Columns(record, 0, 2, left, right);
  EXPECT_STREQ(left[3], "");
  EXPECT_STREQ(left[4], "");
  record.m_nBestTotal = 0;
  ResultRecord_Columns(record, 1, 0, left, right);
  // A level total in a played record gets the "@" sign, while the empty record showed a plain "0".
  EXPECT_STREQ(left[1], "@0s");
  record.m_nBestTotal = 4;
  ResultRecord_Columns(record, 1, 0, left, right);
  EXPECT_STREQ(left[1], "+4s");
}

// The return value is the next free slot. Writing stops when the item's slots run out, so long
// columns are cut short and never run past the item.
TEST_F(Tournament, RecordGlyphsStopAtTheSlots) {
  CMenuPoly poly;
  poly.Setup(CResultRecord::kGlyphSlots, 6);
  EXPECT_EQ(RecordGlyphText(&poly, 100, 0, "12.5y", 0, 2, 1.0f), 5);
  EXPECT_EQ(poly.m_nDrawCount, 5);
  EXPECT_EQ(RecordGlyphText(&poly, 100, 0, "12 x5", 5, 0, 1.0f), 8);  // no glyph, no slot
  // Ten digits from slot 120 would need 130. Only eight fit, and a call that starts at 128 writes
  // nothing.
  EXPECT_EQ(RecordGlyphText(&poly, 100, 0, "1234567890", 120, 0, 1.0f), 128);
  EXPECT_EQ(RecordGlyphText(&poly, 100, 0, "1", 128, 0, 1.0f), 128);
  // The records screen runs to the acquisitions.
  state_->m_Round.m_ucCourse = 0;
  // A played round gives the columns real values to draw.
  state_->m_SaveData.GetRecord(0)->m_nRounds = 1;
  state_->m_SaveData.GetRecord(0)->m_nHoles = 18;
  CResultRecord s;
  s.Load();
  s.Show();
  RunUntil(s, CResultCore::STATE_OPEN);
  EXPECT_GT(s.m_pPoly[1].m_nDrawCount, 20);
  Confirm(s);
  EXPECT_EQ(ResultRequestedScreen, RESULT_GET);
}

// Only a regular tournament won goes to the winner screen. Second place ends the results, and so
// does first place in the final, tournament 3.
TEST_F(Tournament, TheGrowthScreenIsSkippedToTheWinnerOrTheEnd) {
  SetField(*state_, 0, 1);
  state_->m_aPlayer[0].m_sCharaId = 13;
  EXPECT_EQ(ResultMgr_AfterGrowth(), RESULT_WINNER);
  // SetField also puts golfer 2 back, so character 13 applies to the first case alone.
  SetField(*state_, 0, 2);
  EXPECT_EQ(ResultMgr_AfterGrowth(), RESULT_FINISHED);
  SetField(*state_, 3, 1);
  EXPECT_EQ(ResultMgr_AfterGrowth(), RESULT_FINISHED);
}

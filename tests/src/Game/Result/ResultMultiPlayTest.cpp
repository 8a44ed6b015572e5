// The result screens of the head-to-head modes: the shared ranking, the rank panels of stroke
// play, skins and sudden death, the score card's successors, pages, marks and texts, the match
// and two-side screens and the skins score table, run frame by frame without a window.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Game/Inpane/ColorFader.h"
#include "Game/Result/ResultFaces.h"
#include "Game/Result/ResultMatch.h"
#include "Game/Result/ResultRankOrder.h"
#include "Game/Result/ResultScoreCard.h"
#include "Game/Result/ResultSides.h"
#include "Game/Result/ResultSkins.h"
#include "Game/Result/ResultSkinsScore.h"
#include "Game/Result/ResultStroke.h"
#include "Game/Result/ResultSuddenDeath.h"
#include "Lib/Font/Sjis.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"
#include "Menu/Main/MenuText.h"
#include "PrimVertex.h"
#include "Game/Result/ResultMgr.h"
#include "fixtures/DiskArchive.h"
#include "fixtures/ResultPacks.h"
#include "ResultScreenEnv.h"

namespace {

using MultiPlay = ResultScreens;

// The queued prints of a text item that read `text`.
std::vector<const FontPrintEntry*> Prints(const CMenuText& font, const std::string& text) {
  std::vector<std::uint16_t> want;
  for (const char* p = text.c_str(); *p;) want.push_back(SjisNextCode(p, &p));
  std::vector<const FontPrintEntry*> found;
  for (auto* e = static_cast<const FontPrintEntry*>(font.m_PrintList.head); e;
       e = static_cast<const FontPrintEntry*>(e->next)) {
    std::size_t n = 0;
    while (e->codes[n] != 0 && n < want.size() && e->codes[n] == want[n]) ++n;
    if (n == want.size() && e->codes[n] == 0) found.push_back(e);
  }
  return found;
}

// One refreshed frame of an open screen, its prints fresh.
void Frame(CResultCore& screen) {
  screen.m_pText[0].ClearEntries();
  screen.Refresh();
}

void SetPlayers(CGameState& state, std::initializer_list<int> golfers) {
  int p = 0;
  for (int id : golfers) state.m_aPlayer[p++].m_sCharaId = static_cast<std::int16_t>(id);
  state.m_Round.m_ucPlayerCount = static_cast<std::uint8_t>(p);
  state.m_Round.m_nPlayStyle = 1;
}

std::uint32_t Packed(const support::PrimVertexValue& v) {
  return std::uint32_t{v.r} << 24 | std::uint32_t{v.g} << 16 | std::uint32_t{v.b} << 8 | v.a;
}

}  // namespace

TEST_F(MultiPlay, OneRankingForStrokeSkinsAndSuddenDeath) {
  struct Row {
    std::vector<std::int32_t> values;
    bool lowerWins;
    std::vector<int> ranks, rows;
  } rows[] = {
      {{-2, -2, 1}, true, {0, 0, 2}, {0, 1, 2}},          // stroke nets: shared best, digits 1, 1, 3
      {{3, -1, -1}, true, {2, 0, 0}, {2, 0, 1}},          // ties by player index
      {{3, 5, 5, 0}, false, {2, 0, 0, 3}, {2, 0, 1, 3}},  // skins points
      {{1, 3, 3}, false, {2, 0, 0}, {2, 0, 1}},           // play-off holes
      {{2, 0}, false, {0, 1}, {0, 1}},
      {{0, 0, 0, 0}, true, {0, 0, 0, 0}, {0, 1, 2, 3}},
  };
  for (const Row& r : rows) {
    const ResultRankOrder order =
        ResultRank_Compute(r.values.data(), static_cast<int>(r.values.size()), r.lowerWins);
    for (std::size_t i = 0; i < r.values.size(); ++i) {
      EXPECT_EQ(order.rank[i], r.ranks[i]) << i << " of " << r.values.size();
      EXPECT_EQ(order.row[i], r.rows[i]) << i << " of " << r.values.size();
    }
  }
  // The digits 1-4 on the cells of I, Z, 3 and 4.
  const ResultRankDigitCell one = ResultRank_DigitCell(1), three = ResultRank_DigitCell(3);
  EXPECT_EQ(one.u, 382);
  EXPECT_EQ(one.width, 29);
  EXPECT_EQ(three.u, 1);
  EXPECT_EQ(three.v, 136);
  EXPECT_EQ(ResultRank_DigitCell(2).u, 170);
  EXPECT_EQ(ResultRank_DigitCell(4).u, 48);
  EXPECT_EQ(ResultRank_Color(3), 0xD9D9D9FFu);
}

TEST_F(MultiPlay, FacesOfStockAndCustomGolfers) {
  char file[64], name[64];
  CPlayerState& stock = state_->m_aPlayer[0];
  stock.m_sCharaId = 4;
  stock.m_sVariant = 1;
  ResultFace_Names(stock, file, sizeof file, name, sizeof name);
  EXPECT_STREQ(file, "inpane/face/tm2/face_05_02.tm2");
  EXPECT_STREQ(name, "ResultFace_05_02");
  CPlayerState& custom = state_->m_aPlayer[1];
  custom.m_sCharaId = 14;
  std::uint8_t* look = state_->m_SaveData.GetCustomLook(14);
  ASSERT_NE(look, nullptr);
  look[0] = 7;
  look[1] = 0;
  ResultFace_Names(custom, file, sizeof file, name, sizeof name);
  EXPECT_STREQ(file, "inpane/face/tm2/e07.tm2");
  EXPECT_STREQ(name, "ResultFace_e07");
  // A custom name fills its 31 bytes and no more.
  CustomCharacter* slot = state_->m_SaveData.GetCustomSlotOfId(14);
  std::memset(slot->m_szName, 'A', sizeof slot->m_szName);
  char out[64];
  ResultFace_GolferName(14, out, sizeof out);
  EXPECT_EQ(std::strlen(out), 31u);
}

TEST_F(MultiPlay, StrokeResultRanksByNetScore) {
  state_->m_Round.m_nGameMode = GAMEMODE_STROKE;
  SetPlayers(*state_, {0, 1, 2});
  // Totals less handicaps: -2, -2, 1.
  const int totals[3] = {0, -1, 3}, handicaps[3] = {2, 1, 2};
  for (int p = 0; p < 3; ++p) {
    state_->m_aPlayer[p].m_sTotal = static_cast<std::int16_t>(totals[p]);
    state_->m_aPlayer[p].m_sAfterTotal = static_cast<std::int16_t>(handicaps[p]);
  }
  CResultStroke s;
  s.Load();
  s.Show();
  RunUntil(s, CResultCore::STATE_OPEN);
  Frame(s);
  EXPECT_EQ(s.m_Order.rank[0], 0);
  EXPECT_EQ(s.m_Order.rank[1], 0);
  EXPECT_EQ(s.m_Order.rank[2], 2);
  // The fourth row is hidden and its digit transparent.
  EXPECT_TRUE(s.m_pSprite[CResultRankPanels::kPanel + 2].IsVisible());
  EXPECT_FALSE(s.m_pSprite[CResultRankPanels::kPanel + 3].IsVisible());
  EXPECT_FALSE(s.m_pSprite[CResultRankPanels::kFace + 3].IsVisible());
  EXPECT_EQ(support::PrimVertex(s.m_pPoly[0], 7).a, 0);
  // Shared first place: both show the digit 1 (I's cell), the third player the digit 3.
  const float w = 1.0f;  // no page loaded: texture coordinates in texels
  EXPECT_FLOAT_EQ(support::PrimVertex(s.m_pPoly[0], 0).s, 382.0f / w);
  EXPECT_FLOAT_EQ(support::PrimVertex(s.m_pPoly[0], 2).s, 382.0f / w);
  EXPECT_FLOAT_EQ(support::PrimVertex(s.m_pPoly[0], 4).s, 1.0f / w);
  // The digit of the third player stands on the third row's badge: bottom-right at (180, 120 + 176 + 24).
  EXPECT_FLOAT_EQ(support::PrimVertex(s.m_pPoly[0], 5).x, 116.0f + 64.0f - 320.0f - 64.0f);
  const CMenuText& text = s.m_pText[0];
  ASSERT_EQ(Prints(text, "－2").size(), 2u);
  EXPECT_FLOAT_EQ(Prints(text, "－2")[0]->y, 80.0f + 44.0f);
  EXPECT_FLOAT_EQ(Prints(text, "－2")[1]->y, 80.0f + 88.0f + 44.0f);
  ASSERT_EQ(Prints(text, "＋1").size(), 1u);
  EXPECT_FLOAT_EQ(Prints(text, "＋1")[0]->y, 80.0f + 176.0f + 44.0f);
  char zero[16];
  ResultStroke_NetText(0, zero, sizeof zero);
  EXPECT_STREQ(zero, "±0");
  Confirm(s);
  EXPECT_EQ(ResultRequestedScreen, RESULT_GET);
  EXPECT_EQ(heard_.bank, 1);
  EXPECT_EQ(heard_.id, 3);
}

TEST_F(MultiPlay, SkinsAndSuddenDeathRankByTheirCounters) {
  state_->m_Round.m_nGameMode = GAMEMODE_SKINS;
  SetPlayers(*state_, {0, 1, 2, 3});
  const int points[4] = {3, 5, 5, 0};
  for (int p = 0; p < 4; ++p) state_->m_aPlayer[p].m_nSkins = points[p];
  {
    CResultSkins s;
    s.Load();
    s.Show();
    RunUntil(s, CResultCore::STATE_OPEN);
    Frame(s);
    EXPECT_EQ(s.m_Order.row[1], 0);
    EXPECT_EQ(s.m_Order.row[2], 1);
    EXPECT_EQ(s.m_Order.row[0], 2);
    EXPECT_EQ(s.m_Order.rank[3], 3);
    ASSERT_EQ(Prints(s.m_pText[0], "0Pts.").size(), 1u);
    EXPECT_FLOAT_EQ(Prints(s.m_pText[0], "0Pts.")[0]->y, 80.0f + 3 * 88.0f + 44.0f);
    EXPECT_EQ(Prints(s.m_pText[0], "5Pts.").size(), 2u);
    Confirm(s);
    EXPECT_EQ(ResultRequestedScreen, RESULT_GET);
  }
  state_->m_Round.m_nGameMode = GAMEMODE_SUDDENDEATH;
  SetPlayers(*state_, {0, 1, 2});
  const int holes[3] = {1, 3, 3};
  for (int p = 0; p < 3; ++p) state_->m_aPlayer[p].m_nPlayoffHoles = holes[p];
  CResultSuddenDeath d;
  d.Load();
  d.Show();
  RunUntil(d, CResultCore::STATE_OPEN);
  Frame(d);
  EXPECT_EQ(d.m_Order.rank[0], 2);
  EXPECT_EQ(d.m_Order.rank[1], 0);
  EXPECT_EQ(d.m_Order.rank[2], 0);
  // No second line.
  EXPECT_EQ(d.m_pText[0].m_PrintList.GetCount(), 3);
}

TEST_F(MultiPlay, ScoreCardNamesItsSuccessor) {
  struct Row {
    int mode, players, course;
    bool first;
    int next;
  } rows[] = {
      {GAMEMODE_STROKE, 3, 2, true, RESULT_STROKE},
      {GAMEMODE_STROKE, 1, 2, true, RESULT_RECORD},
      {GAMEMODE_STROKE, 1, 7, true, RESULT_GET},
      {GAMEMODE_MATCH, 2, 2, true, RESULT_MATCH},
      {GAMEMODE_FINAL_TOURNAMENT, 2, 2, true, RESULT_MATCH},
      {GAMEMODE_BESTBALL, 4, 2, true, RESULT_BESTBALL},
      {GAMEMODE_FOURSOME, 4, 2, true, RESULT_FORESOME},
      {GAMEMODE_SUDDENDEATH, 3, 2, true, RESULT_SUDDENDEATH},
      {GAMEMODE_TOURNAMENT, 1, 2, true, RESULT_RANKING},
      {GAMEMODE_TOURNAMENT, 1, 2, false, RESULT_GET},
      {GAMEMODE_SKINS, 2, 2, true, RESULT_FINISHED},
  };
  for (const Row& r : rows)
    EXPECT_EQ(ResultScoreCard_NextScreen(r.mode, r.players, r.course, r.first), r.next)
        << r.mode << " " << r.players;
  // A tournament's card: the ranking the first time, the acquired items when shown again.
  state_->m_Round.m_nGameMode = GAMEMODE_TOURNAMENT;
  CResultScoreCard card;
  card.Load();
  for (int next : {RESULT_RANKING, RESULT_GET}) {
    card.Show();
    RunUntil(card, CResultCore::STATE_OPEN);
    Confirm(card);
    EXPECT_EQ(ResultRequestedScreen, next);
  }
}

TEST_F(MultiPlay, ScoreCardPagesAndMarks) {
  state_->m_Round.m_nGameMode = GAMEMODE_STROKE;
  SetPlayers(*state_, {0, 1});
  CResultScoreCard card;
  card.Load();
  card.Show();
  RunUntil(card, CResultCore::STATE_OPEN);
  EXPECT_EQ(card.m_nPage, 0);
  Hold(4, 1);
  card.Update();
  EXPECT_EQ(card.m_nPage, 1);
  Hold(4, 2);
  card.Update();
  EXPECT_EQ(card.m_nPage, 1);
  Hold(4, 1);
  card.Update();
  EXPECT_EQ(card.m_nPage, 0);
  Hold(4, -1);
  // Match, sudden death and the match-play tournament show marks only.
  for (int mode : {GAMEMODE_MATCH, GAMEMODE_SUDDENDEATH, GAMEMODE_FINAL_TOURNAMENT}) {
    state_->m_Round.m_nGameMode = mode;
    card.Show();
    RunUntil(card, CResultCore::STATE_OPEN);
    EXPECT_EQ(card.m_nPage, 1) << mode;
    Hold(4, 1);
    card.Update();
    EXPECT_EQ(card.m_nPage, 1) << mode;
    Hold(4, -1);
  }
  struct Mark {
    int d, clamped;
    std::uint32_t color;
  } marks[] = {{-5, -2, 0xA00000FFu},
               {-1, -1, 0xA00000FFu},
               {0, 0, 0x262626FFu},
               {1, 1, 0x0000A0FFu},
               {4, 2, 0x0000A0FFu}};
  for (const Mark& m : marks) {
    const ResultScoreMark cell = ResultScoreCard_Mark(m.d);
    EXPECT_EQ(cell.d, m.clamped);
    EXPECT_FLOAT_EQ(cell.u0, (208.0f + 16 * m.clamped) / 256.0f);
    EXPECT_FLOAT_EQ(cell.u1, (224.0f + 16 * m.clamped) / 256.0f);
    EXPECT_FLOAT_EQ(cell.v0, 176.0f / 256.0f);
    EXPECT_EQ(cell.color, m.color);
  }
  struct Text {
    int value;
    const char *total, *status;
  } texts[] = {{0, "±0", "EVEN"}, {3, "+3", "3UP"}, {-2, "-2", "2DOWN"}};
  for (const Text& t : texts) {
    char out[16];
    ResultScoreCard_TotalText(t.value, out, sizeof out);
    EXPECT_STREQ(out, t.total);
    ResultScoreCard_StatusText(t.value, out, sizeof out);
    EXPECT_STREQ(out, t.status);
  }
}

TEST_F(MultiPlay, ScoreCardShowsCompleteHolesLabelsAndStrokeIndices) {
  CRoundState& round = state_->m_Round;
  round.m_ucHole = 3;
  EXPECT_EQ(ResultScoreCard_HolesShown(), 3);
  round.m_ucHoleScored = 1;
  EXPECT_EQ(ResultScoreCard_HolesShown(), 4);
  round.m_ucHoleScored = 0;
  state_->m_aPlayer[0].m_ucHoledOut = 1;
  EXPECT_EQ(ResultScoreCard_HolesShown(), 4);

  round.m_nGameMode = GAMEMODE_STROKE;
  round.m_ucCourse = 7;
  SetPlayers(*state_, {0, 1});
  for (int h = 0; h < 4; ++h)
    for (int p = 0; p < 2; ++p) state_->m_aPlayer[p].m_asStrokes[h] = static_cast<std::int16_t>(4 + p);
  CResultScoreCard card;
  card.Load();
  card.Show();
  RunUntil(card, CResultCore::STATE_OPEN);
  Frame(card);
  const CMenuText& text = card.m_pText[0];
  // Two players: the rows below them read EAGLE and HDCP; no stroke index on the edit course.
  EXPECT_EQ(Prints(text, "EAGLE").size(), 2u);
  EXPECT_EQ(Prints(text, "HDCP").size(), 2u);
  EXPECT_EQ(Prints(text, "BIRDIE").size(), 0u);
  EXPECT_EQ(Prints(text, "--").size(), 18u);
  // Four holes complete: four stroke cells per player, then the OUT sums.
  EXPECT_EQ(Prints(text, "5").size(), 4u + 1u);   // player 1's strokes and hole 5's number
  EXPECT_EQ(Prints(text, "16").size(), 1u + 1u);  // player 0's sum and hole 16's number
  // With four players, no label rows and no stroke indices.
  SetPlayers(*state_, {0, 1, 2, 3});
  round.m_ucCourse = 0;
  Frame(card);
  EXPECT_EQ(Prints(text, "HDCP").size(), 0u);
  EXPECT_EQ(Prints(text, "--").size(), 0u);
  EXPECT_EQ(Prints(text, "TOTAL").size(), 1u);
  EXPECT_EQ(Prints(text, "HC").size(), 1u);
  // On a stock course with two players, the stroke indices.
  SetPlayers(*state_, {0, 1});
  Frame(card);
  EXPECT_EQ(Prints(text, "HDCP").size(), 2u);
  EXPECT_EQ(Prints(text, "--").size(), 0u);
}

TEST_F(MultiPlay, ScoreCardOfAMatchShowsTheStanding) {
  CRoundState& round = state_->m_Round;
  round.m_nGameMode = GAMEMODE_MATCH;
  SetPlayers(*state_, {0, 1});
  round.m_ucHole = 4;
  round.m_ucHoleScored = 1;
  const std::int16_t results[5] = {1, 1, -1, 0, 1};
  for (int h = 0; h < 5; ++h) {
    state_->m_aPlayer[0].m_asResult[h] = results[h];
    state_->m_aPlayer[1].m_asResult[h] = static_cast<std::int16_t>(-results[h]);
  }
  EXPECT_EQ(ResultScoreCard_MatchStatus(), 2);
  CResultScoreCard card;
  card.Load();
  card.Show();
  RunUntil(card, CResultCore::STATE_OPEN);
  Frame(card);
  EXPECT_EQ(Prints(card.m_pText[0], "2UP").size(), 1u);
  EXPECT_EQ(Prints(card.m_pText[0], "2DOWN").size(), 1u);
  // Hole won: the dark red -1 cell; lost: the dark blue +2 cell.
  const CMenuPoly& row0 = card.m_pPoly[CResultScoreCard::kMarkOut];
  EXPECT_EQ(Packed(support::PrimVertex(row0, 1)) & 0xFFFFFF00u, 0xA0000000u);
  EXPECT_FLOAT_EQ(support::PrimVertex(row0, 0).s, 192.0f / 256.0f);
  EXPECT_FLOAT_EQ(support::PrimVertex(row0, 4).s, ResultScoreCard_Mark(2).u0);
  EXPECT_FLOAT_EQ(support::PrimVertex(card.m_pPoly[CResultScoreCard::kMarkOut + 1], 4).s,
                  ResultScoreCard_Mark(-1).u0);
  // A hole not played yet stays empty.
  EXPECT_EQ(support::PrimVertex(row0, 11).a, 0);
  Confirm(card);
  EXPECT_EQ(ResultRequestedScreen, RESULT_MATCH);
}

TEST_F(MultiPlay, MatchResultStandingAndWords) {
  CRoundState& round = state_->m_Round;
  round.m_nGameMode = GAMEMODE_MATCH;
  SetPlayers(*state_, {0, 1});
  round.m_ucHole = 4;
  const std::int16_t results[5] = {1, 1, -1, 0, 1};  // -1 is 65535 in the record
  for (int h = 0; h < 5; ++h) state_->m_aPlayer[0].m_asResult[h] = results[h];
  EXPECT_EQ(ResultMatch_Status(), 2);
  state_->m_aPlayer[0].m_asResult[3] = 1;
  CResultMatch m;
  m.Load();
  EXPECT_EQ(m.m_nStatus, 3);
  m.Show();
  RunUntil(m, CResultCore::STATE_OPEN);
  Frame(m);
  const CMenuPoly& glyphs = m.m_pPoly[0];
  // "VS", "3UP", "WIN", "3DOWN", "LOSE".
  EXPECT_EQ(glyphs.m_nDrawCount, 2 + 3 + 3 + 5 + 4);
  // "VS" centred on (0, -60) at scale 1.2, extra 4: (30 + 37) x 1.2 wide.
  EXPECT_NEAR(support::PrimVertex(glyphs, 0).x, -40.2f, 0.1f);
  EXPECT_NEAR(support::PrimVertex(glyphs, 0).y, -60.0f, 0.1f);
  CColor cycle;
  GetCycleColor(&cycle, 1);
  const std::uint32_t win = cycle.ToPacked();
  // Glyph 5 is the first of "WIN", 13 the first of "LOSE"; the colour sits on each second vertex.
  const support::PrimVertexValue w = support::PrimVertex(glyphs, 2 * 5 + 1);
  EXPECT_EQ(w.r, win >> 24);
  const support::PrimVertexValue l = support::PrimVertex(glyphs, 2 * 13 + 1);
  EXPECT_EQ(l.r, 0x66);  // no page loaded: the colour is kept whole
  EXPECT_EQ(Prints(m.m_pText[0], "").size(), 0u);
  // The match-play tournament prints the words without the standing.
  round.m_nGameMode = GAMEMODE_FINAL_TOURNAMENT;
  Frame(m);
  EXPECT_EQ(glyphs.m_nDrawCount, 2 + 3 + 4);
  Confirm(m);
  EXPECT_EQ(ResultRequestedScreen, RESULT_GET);
}

TEST_F(MultiPlay, SidesShowTotalsBannersAndCentredFaces) {
  CRoundState& round = state_->m_Round;
  round.m_nGameMode = GAMEMODE_BESTBALL;
  SetPlayers(*state_, {0, 1, 2});
  // One player on side 0, two on side 1; equal totals of 0.
  state_->m_aPlayer[1].m_aucByte328[0] = 1;
  state_->m_aPlayer[2].m_aucByte328[0] = 1;
  round.m_adwTeamScore[0] = 0;
  round.m_adwTeamScore[1] = 0;
  {
    CResultBestBall b;
    b.Load();
    EXPECT_STREQ(b.m_szBanner[0], "Result_Draw");
    EXPECT_STREQ(b.m_szBanner[1], "Result_Draw");
    b.Show();
    RunUntil(b, CResultCore::STATE_OPEN);
    Frame(b);
    EXPECT_EQ(b.m_pPoly[0].m_nDrawCount, 4);  // "@0" twice
    EXPECT_EQ(b.BannerColor(0), 0xFFFFFFFFu);
    EXPECT_EQ(b.BannerColor(1), 0xFFFFFFFFu);
    auto left = [&](int i) {
      const CMenuSprite& f = b.m_pSprite[i];
      return f.m_Matrix.m[3][0] + 320.0f - f.GetWidth() / 2;
    };
    // One member centred, two at + 32 and + 96; the unused faces hidden.
    EXPECT_FLOAT_EQ(left(CResultSides::kFace), 40.0f + 64.0f);
    EXPECT_FALSE(b.m_pSprite[CResultSides::kFace + 1].IsVisible());
    EXPECT_FLOAT_EQ(left(CResultSides::kFace + 3), 400.0f + 32.0f);
    EXPECT_FLOAT_EQ(left(CResultSides::kFace + 4), 400.0f + 96.0f);
    EXPECT_FALSE(b.m_pSprite[CResultSides::kFace + 5].IsVisible());
    Confirm(b);
    EXPECT_EQ(ResultRequestedScreen, RESULT_GET);
  }
  float at[3];
  EXPECT_EQ(ResultSides_FaceOffsets(3, at), 3);
  EXPECT_FLOAT_EQ(at[2], 128.0f);
  char text[16];
  ResultSides_TotalText(-12, text, sizeof text);
  EXPECT_STREQ(text, "-12");
  ResultSides_TotalText(4, text, sizeof text);
  EXPECT_STREQ(text, "+4");
  // Side 1 lower: it wins on the right.
  round.m_nGameMode = GAMEMODE_FOURSOME;
  round.m_adwTeamScore[0] = 3;
  round.m_adwTeamScore[1] = static_cast<std::uint32_t>(-2);
  CResultForeSome f;
  f.Load();
  EXPECT_STREQ(f.m_szBanner[0], "Result_Lose");
  EXPECT_STREQ(f.m_szBanner[1], "Result_Win");
  f.Show();
  RunUntil(f, CResultCore::STATE_OPEN);
  Frame(f);
  EXPECT_EQ(f.BannerColor(0), 0x606060FFu);
  CColor cycle;
  GetCycleColor(&cycle, 1);
  EXPECT_EQ(f.BannerColor(1), cycle.ToPacked());
  // Totals of six glyphs at most: "+123" and "-456" do not both fit, the second is left out.
  round.m_adwTeamScore[0] = 123;
  round.m_adwTeamScore[1] = static_cast<std::uint32_t>(-456);
  CResultForeSome big;
  big.Load();
  big.Show();
  Frame(big);
  EXPECT_EQ(big.m_pPoly[0].m_nDrawCount, 4);
}

TEST_F(MultiPlay, SkinsScoreTable) {
  CRoundState& round = state_->m_Round;
  round.m_nGameMode = GAMEMODE_SKINS;
  SetPlayers(*state_, {0, 1});
  state_->m_aPlayer[0].m_nSkins = 11;
  state_->m_aPlayer[1].m_nSkins = -5;  // damaged: the sign has no glyph
  EXPECT_EQ(ResultSkinsScore_Slot(1, 2), 2);
  EXPECT_EQ(ResultSkinsScore_Slot(1, 3), 1);
  CResultSkinsScore s;
  s.Load();
  s.Show();
  RunUntil(s, CResultCore::STATE_OPEN);
  EXPECT_EQ(s.m_nFrame, 0);
  Frame(s);
  EXPECT_TRUE(s.m_pSprite[CResultSkinsScore::kWindow].IsVisible());
  EXPECT_FALSE(s.m_pSprite[CResultSkinsScore::kWindow + 1].IsVisible());
  EXPECT_TRUE(s.m_pSprite[CResultSkinsScore::kWindow + 2].IsVisible());
  EXPECT_FALSE(s.m_pSprite[1].IsVisible());
  const CMenuPoly& points = s.m_pPoly[2];
  // "11P" and "5P".
  EXPECT_EQ(points.m_nDrawCount, 5);
  // Right-aligned at the window's point position: 19 + 19 + 36 wide, each one in a 19-pixel cell.
  const float right = 48.0f - 320.0f + 200.0f, left = right - 74.0f;
  EXPECT_FLOAT_EQ(support::PrimVertex(points, 0).x, left + 8.0f);
  EXPECT_FLOAT_EQ(support::PrimVertex(points, 1).x, left + 19.0f);
  EXPECT_FLOAT_EQ(support::PrimVertex(points, 2).x, left + 19.0f + 8.0f);
  EXPECT_FLOAT_EQ(support::PrimVertex(points, 5).x, right);
  // Only the confirm button acts, always towards the skins ranking.
  for (int b : {4, 5, 6, 10, 12, 15}) {
    Hold(b, 1);
    s.Update();
    Hold(b, -1);
    EXPECT_EQ(s.m_nState, CResultCore::STATE_OPEN) << b;
  }
  Confirm(s);
  EXPECT_EQ(ResultRequestedScreen, RESULT_SKINS);
}

TEST_F(MultiPlay, TheScreensTakeTheirPicturesFromTheirArchives) {
  for (const std::string& name : fixtures::ResultMultiPlayScreens())
    fixtures::WriteBytes(device_->Folder() / ("result/Result" + name + ".lza"),
                         fixtures::ResultScreenLza(name));
  state_->m_Round.m_nGameMode = GAMEMODE_STROKE;
  SetPlayers(*state_, {0, 1});
  CResultMgr mgr;
  mgr.Init();
  CResultCore* card = mgr.GetScreen(RESULT_SCORECARD);
  ASSERT_NE(card, nullptr);
  EXPECT_NE(card->m_pSpriteTex[0], nullptr);
  EXPECT_NE(card->m_pPolyTex[CResultScoreCard::kFrame], nullptr);
  EXPECT_NE(card->m_pPolyTex[CResultScoreCard::kMarkOut], nullptr);
  CResultCore* stroke = mgr.GetScreen(RESULT_STROKE);
  EXPECT_NE(stroke->m_pSpriteTex[0], nullptr);
  EXPECT_NE(stroke->m_pSpriteTex[CResultRankPanels::kBadge], nullptr);
}

// The texture table answers by name: whichever of a result screen and a score board of the round
// loads a name first, the other shows that picture. Every archive of either carries one picture under
// one name.
TEST_F(MultiPlay, APictureNameStandsForOnePictureInEveryArchive) {
  std::vector<std::pair<std::string, std::vector<std::pair<std::string, fixtures::Bytes>>>> archives;
  for (const std::string& name : fixtures::ResultMultiPlayScreens())
    archives.emplace_back("Result" + name, fixtures::ResultScreenFiles(name));
  for (const char* name : {"Ranking", "Winner", "Record", "Get", "Survival", "Mission"})
    archives.emplace_back(std::string("Result") + name, fixtures::ResultScreenFiles(name));
  for (int board = 0; board < 5; ++board)
    archives.emplace_back("board " + std::to_string(board), fixtures::ScoreBoardFiles(board));
  std::map<std::string, std::pair<std::string, const fixtures::Bytes*>> first;
  int shared = 0;
  for (const auto& [archive, files] : archives)
    for (const auto& [file, bytes] : files) {
      const auto [at, added] = first.emplace(file, std::make_pair(archive, &bytes));
      if (added) continue;
      ++shared;
      EXPECT_TRUE(*at->second.second == bytes) << file << " in " << archive << " and " << at->second.first;
    }
  // The ranking, the score card and the skins board's pictures are among them.
  EXPECT_GE(shared, 20);
}

// The real program in a window under an X server on the demo folder, keyed into tournaments:
// - the tournament select shows the cursor row's reward picture in its right-hand panel and turns it
//   over to the next page's on a page turn; its cup names cast their shadows;
// - the tournament select's fourth row, the qualifier (tournament 3, sixty entrants), is played as
//   itself: its round and field in the log, its first stroke, and its ranking board with the
//   qualifier's entry conditions;
// - a qualifier resumed on its last hole and finished above its target place leads, through its
//   results, into its final, whose field is the qualifier's best.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "KeyedRound.h"
#include "SaveFile.h"
#include "fixtures/ItemEquipPack.h"
#include "fixtures/ScoreBoardPictures.h"

namespace {

using namespace keyed_round;

constexpr int kQualifier = 3, kFinal = 4;
// The first tournament of the second class, whose page the select turns to.
constexpr int kSecondClass = 5;
constexpr const char* kPageTurn = "tournament select: page turn";

// The reward picture's place in the right-hand panel, a 64-pixel square, and the frame's line of the
// 2D screen's first line.
constexpr int kRewardX = 566, kRewardY = 268, kRewardSize = 64, kFrameTop = 16;

// Where a saved frame (the drawn colours, before the window's gamma) shows the reward picture's item
// colour on two lines of the picture clear of its code, across the panel from 40 pixels either side
// of its place: the columns' count and the first and last.
struct Span {
  int count = 0, first = -1, last = -1;
};
Span RewardSpan(const Picture& frame, int item) {
  const std::uint32_t drawn = fixtures::ItemIconColour(item);
  Span span;
  for (int x = kRewardX - 40; x < kRewardX + kRewardSize + 40 && x < 640; ++x) {
    bool coloured = false;
    for (int y : {kRewardY + 6, kRewardY + kRewardSize - 6})
      coloured = coloured || frame.Near(x, kFrameTop + y, drawn, 12);
    if (!coloured) continue;
    if (span.first < 0) span.first = x;
    span.last = x;
    ++span.count;
  }
  return span;
}

// The second row's cup name (still in place as the page turn begins): pixels well darker than the
// row's own ground beside the name on their line, which only the name's shadow makes.
int RowShadow(const Picture& frame) {
  constexpr int kTopLine = kFrameTop + 110 + 35 + 6;
  int n = 0;
  for (int y = kTopLine; y < kTopLine + 26; ++y) {
    const int ground = frame.R(66, y) + frame.G(66, y) + frame.B(66, y);
    for (int x = 70; x < 200; ++x) n += frame.R(x, y) + frame.G(x, y) + frame.B(x, y) < ground - 60;
  }
  return n;
}

// The opponents' ids of the round's field as its log line lists them.
std::vector<int> FieldIds(const std::string& line) {
  std::vector<int> ids;
  std::istringstream in(line.substr(line.rfind(':') + 1));
  for (int id; in >> id;) ids.push_back(id);
  return ids;
}

// The ranking board's picture of the qualifier's entry conditions (blue) and of the next reward
// (green), in its box below the tournament's name.
int ClearInfo(const Image& image, std::uint32_t rgb) {
  return CountNear(image, 8, 160, 240, 288, rgb, 24, 2);
}

class TournamentsFromMenu : public KeyedRound {};

TEST_F(TournamentsFromMenu, TheQualifierChosenInTheSelectIsPlayedAsItselfWithItsSixtyEntrants) {
  // The first four tournaments stand open, and the first of the second class.
  auto save = std::make_unique<CSaveData>();
  for (int t = 0; t <= kQualifier; ++t) save->SetBit(570 + t, 1);
  save->SetBit(570 + kSecondClass, 1);
  save_file::Write(home_.root(), *save);
  const int reward = save->FindNewReward(0), next = save->FindNewReward(kSecondClass);
  ASSERT_GT(reward, 0);
  ASSERT_GT(next, 0);

  // Every frame drawn, so that the frames the game saves after the page turn are game frames four apart.
  ASSERT_TRUE(ScratchHome::DrawEveryFrame());
  const std::string frames = CaptureFolder();
  ASSERT_NO_FATAL_FAILURE(
      StartAtTopMenu(PELMO21T_PATH, PELMO_DEMO_DATAT,
                     {"PELMO_FRAME_CAPTURE=" + frames, "PELMO_FRAME_CAPTURE_AT=4294967295",
                      std::string("PELMO_FRAME_CAPTURE_ON=") + kPageTurn}));
  ASSERT_NO_FATAL_FAILURE(OpenTournamentSelect());

  // To the second class's page and back: the first row's reward turns away and the next page's in.
  std::size_t from = Log().size();
  ASSERT_TRUE(PressUntil(window_, "e", [&] {
    return Logged("tournament select: cursor on page 2, row 0", from);
  })) << Log();
  ASSERT_TRUE(WaitForLog("tournament select: page turn to page 2, reward " + std::to_string(next) + " for " +
                             std::to_string(reward) + "\n",
                         from))
      << Log();
  std::vector<Picture> turn(7);
  ASSERT_TRUE(WaitUntil([&] { return WatchedFrame(frames, kPageTurn, 24, &turn[6]); }, 20000)) << Log();
  for (unsigned k = 0; k < 6; ++k) ASSERT_TRUE(WatchedFrame(frames, kPageTurn, 4 * k, &turn[k])) << k;
  // Each frame's picture: the old reward's while it shows, else the new one's.
  std::vector<Span> spans;
  std::vector<bool> old;
  std::printf("reward %d turned over to %d:", reward, next);
  for (const Picture& frame : turn) {
    const Span was = RewardSpan(frame, reward);
    old.push_back(was.count > 0);
    spans.push_back(was.count > 0 ? was : RewardSpan(frame, next));
    std::printf(" %s %d [%d, %d]", old.back() ? "old" : "new", spans.back().count, spans.back().first,
                spans.back().last);
  }
  std::printf("; row shadow %d\n", RowShadow(turn[0]));
  // The old picture stands whole in its square before the turn and the new one after it; between,
  // the picture narrows about the square's middle and widens again, the old one never seen again once
  // the new one has come.
  EXPECT_TRUE(old.front());
  EXPECT_FALSE(old.back());
  for (std::size_t k : {std::size_t(0), turn.size() - 1}) {
    EXPECT_GE(spans[k].count, kRewardSize - 4) << k;
    EXPECT_GE(spans[k].first, kRewardX - 1) << k;
    EXPECT_LE(spans[k].last, kRewardX + kRewardSize) << k;
  }
  bool narrowed = false;
  for (std::size_t k = 0; k < spans.size(); ++k) {
    narrowed = narrowed || (spans[k].count > 0 && spans[k].count < kRewardSize * 3 / 4);
    if (spans[k].count > 0)
      EXPECT_LE(std::abs(spans[k].first + spans[k].last - (2 * kRewardX + kRewardSize - 1)), 3) << k;
    if (k > 0 && old[k]) EXPECT_TRUE(old[k - 1]) << k;
  }
  EXPECT_TRUE(narrowed);
  // The cup names cast their shadows.
  EXPECT_GT(RowShadow(turn[0]), 15);
  from = Log().size();
  ASSERT_TRUE(PressUntil(window_, "q", [&] {
    return Logged("tournament select: cursor on page 1, row 0", from);
  })) << Log();

  // Down row by row, each step seen in the log before the next, to the qualifier.
  const std::string row = "tournament select: cursor on page 1, row 3 (tournament 3)";
  from = Log().size();
  ASSERT_TRUE(WaitUntil(
      [&] {
        const std::string last = LastLine(Log(), "tournament select: cursor ", from);
        if (last == row) return true;
        const std::size_t before = Log().size();
        Press(window_, last.find("row 3") != std::string::npos ? "Up" : "Down", kTap);
        WaitForLog("tournament select: cursor ", before, 5000);
        return false;
      },
      90000))
      << Log();
  from = Log().size();
  ASSERT_TRUE(PressUntil(window_, "Return", [&] { return Logged("tournament select: tournament ", from); }))
      << Log();
  ASSERT_TRUE(WaitForLog("tournament select: tournament 3 -> menu id 27\n", from)) << Log();
  ASSERT_TRUE(WaitForLog("scene 3: round of game mode 6, course 0, hole 0, 1 player(s)\n", from)) << Log();
  const std::size_t scene = Log().find(kRoundScene, from);
  // Its first stroke, and then its ranking from aiming.
  ASSERT_TRUE(WaitForLog("round: step 10\n", scene, 180000)) << Log();
  EXPECT_EQ(FieldIds(LastLine(Log(), "round: tournament 3, field of 60:", scene)).size(), 59u) << Log();
  ASSERT_TRUE(SwingUntilLaunched(Log().size())) << Log();
  ASSERT_TRUE(WaitForLog("round: player 0, hole 1, stroke 1 rests at ", scene, 120000)) << Log();
  const std::size_t second = Log().find("round: player 0, hole 1, stroke 1 rests at ", scene);
  ASSERT_TRUE(WaitForLog("round: step 10\n", second, 180000)) << Log();
  from = Log().size();
  ASSERT_TRUE(PressUntil(
      window_, "space", [&] { return Logged("round: step 33\n", from); }, 60000, 120))
      << Log();
  Image board;
  const bool qualifier = CaptureUntil(
      [](const Image& i) {
        return ClearInfo(i, fixtures::kRankingClearInfo1) > 2500 &&
               ClearInfo(i, fixtures::kRankingClearInfo2) < 200;
      },
      &board, 60000);
  Dump(board, "qualifier-ranking");
  EXPECT_TRUE(qualifier) << Log() << " conditions " << ClearInfo(board, fixtures::kRankingClearInfo1)
                         << ", reward " << ClearInfo(board, fixtures::kRankingClearInfo2);
  EXPECT_TRUE(game_->Running()) << game_->ErrorText();
  EXPECT_EQ(Log().find("is missing"), std::string::npos) << Log();
}

// The qualifier on its last hole as the in-play menu's quit leaves it: every opponent has played its
// eighteen holes (opponent i, id 13 + i, at i - 30 against par), golfer 0 a birdie a hole up to the
// last and one stroke from giving it up there, the ball on the tee. Given up, the player ends on
// nine under, twenty-second: above the target place of thirty.
std::unique_ptr<CSaveData> QualifierOnItsLastHole() {
  auto state = std::make_unique<CGameState>();
  g_pGameState = state.get();
  CRoundState& round = state->m_Round;
  const TournamentRecord* record = MasterData::GetTournamentByte(kQualifier);
  round.m_nPlayStyle = 0;
  round.m_nGameMode = GAMEMODE_TOURNAMENT;
  round.m_ucTournament = kQualifier;
  round.m_ucCourse = record->m_ucCourse;
  round.m_ucHoleCount = record->m_ucHoles;
  round.m_ucCourseVariant = record->m_ucB2;
  round.m_ucTeeChoice = record->m_ucTeeChoice;
  round.SetFirstHole(record->m_ucB3);
  round.m_ucPlayerCount = 1;
  round.m_aucTurnOrder[0] = 0;
  round.m_cCurPlayer = 0;
  const int n = round.GetFieldSize() - 1;
  for (int i = 0; i < n; ++i) {
    TournamentEntry& e = round.m_aField[i];
    e = TournamentEntry{};
    e.m_ucOpponent = static_cast<std::uint8_t>(13 + i);
    int left = i - 30;
    for (int h = 0; h < 18; ++h) {
      const int d = std::clamp(left, -2, 2);
      e.m_aucStrokes[h] = static_cast<std::uint8_t>(MasterData::GetHolePar(0, h) + d);
      left -= d;
    }
    e.m_sTotal = static_cast<std::int16_t>(i - 30);
    e.m_ucHolesPlayed = 18;
    round.m_aucEntrantFlag[i] = static_cast<std::uint8_t>(i);
  }
  TournamentEntry& me = round.m_aField[n];
  me = TournamentEntry{};
  me.m_ucOpponent = 0xFF;
  me.m_ucActive = 1;
  round.m_aucEntrantFlag[n] = static_cast<std::uint8_t>(n);
  CPlayerState& golfer = state->m_aPlayer[0];
  constexpr int kLastHole = 17;
  for (int hole = 0; hole < kLastHole; ++hole) {
    golfer.m_asStrokes[hole] = static_cast<std::int16_t>(MasterData::GetHolePar(0, hole) - 1);
    golfer.m_asPutts[hole] = 1;
    me.m_aucStrokes[hole] = static_cast<std::uint8_t>(golfer.m_asStrokes[hole]);
  }
  me.m_ucHolesPlayed = kLastHole;
  golfer.m_sTotal = -kLastHole;
  round.m_ucHole = kLastHole;
  round.RankTournamentField(1);
  golfer.m_asStrokes[kLastHole] = static_cast<std::int16_t>(3 * MasterData::GetHolePar(0, kLastHole) - 1);
  golfer.m_ucCounting = 1;
  golfer.m_ucOnTee = 1;
  golfer.m_vBallPos = Vector4{0, 0, 0, 1};
  golfer.m_fPinDistance = 180.0f;
  golfer.SetAttribute(1);
  state->SuspendRound();
  g_pGameState = nullptr;
  return std::make_unique<CSaveData>(state->m_SaveData);
}

TEST_F(TournamentsFromMenu, AQualifierFinishedAboveItsTargetLeadsToItsFinalAgainstItsBestThirty) {
  save_file::Write(home_.root(), *QualifierOnItsLastHole());

  ASSERT_NO_FATAL_FAILURE(StartAtTopMenu(PELMO21T_PATH, PELMO_DEMO_DATAT));
  std::size_t scene = 0;
  ASSERT_NO_FATAL_FAILURE(ResumeFromTopMenu(0, &scene));
  ASSERT_TRUE(WaitForLog("round: resumed the suspended round at course 0, hole 17\n", scene)) << Log();

  // The one swing that gives the hole up ends the round; every result screen takes the decide key.
  ASSERT_TRUE(WaitForLog("round: step 10\n", scene, 180000)) << Log();
  ASSERT_TRUE(SwingUntilLaunched(Log().size())) << Log();
  ASSERT_TRUE(WaitForLog("round: step 19\n", scene, 180000)) << Log();
  ASSERT_TRUE(WaitUntil(
      [&] {
        if (Logged("result: screen 15 (finished)\n", scene)) return true;
        Press(window_, "Return", 150);
        std::this_thread::sleep_for(std::chrono::milliseconds(1600));
        return false;
      },
      360000))
      << Log();

  // The round is entered again for the final, whose twenty-nine opponents are the qualifier's best:
  // the twenty-one ahead of the player and the eight behind, ids 13 to 41.
  const std::size_t results = Log().find("result: screen 15 (finished)\n", scene);
  ASSERT_TRUE(WaitForLog("round: tournament 4, field of 30:", results, 120000)) << Log();
  // The line is whole once the next one follows it.
  ASSERT_TRUE(WaitForLog("round: step 0\n", results)) << Log();
  std::vector<int> field = FieldIds(LastLine(Log(), "round: tournament 4, field of 30:", results));
  std::sort(field.begin(), field.end());
  std::vector<int> best;
  for (int id = 13; id <= 41; ++id) best.push_back(id);
  EXPECT_EQ(field, best) << Log();
  EXPECT_NE(Log().find("scene 3: round of game mode 6, course 0, hole 0, 1 player(s)\n", results),
            std::string::npos)
      << Log();
  EXPECT_TRUE(game_->Running()) << game_->ErrorText();
  EXPECT_EQ(Log().find(" is missing", scene), std::string::npos) << Log();
}

}  // namespace

// The real program in a window under an X server on the demo folder, keyed into tournaments:
// - the tournament select's fourth row, the qualifier (tournament 3, sixty entrants), is played as
//   itself: its round and field in the log, its first stroke, and its ranking board with the
//   qualifier's entry conditions;
// - a qualifier resumed on its last hole and finished above its target place leads, through its
//   results, into its final, whose field is the qualifier's best.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "KeyedRound.h"
#include "SaveFile.h"
#include "fixtures/ScoreBoardPictures.h"

namespace {

using namespace keyed_round;

constexpr int kQualifier = 3, kFinal = 4;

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
  // The first four tournaments stand open.
  auto save = std::make_unique<CSaveData>();
  for (int t = 0; t <= kQualifier; ++t) save->SetBit(570 + t, 1);
  save_file::Write(home_.root(), *save);

  ASSERT_NO_FATAL_FAILURE(StartAtTopMenu(PELMO21T_PATH, PELMO_DEMO_DATAT));
  ASSERT_NO_FATAL_FAILURE(OpenTournamentSelect());
  // Down row by row, each step seen in the log before the next, to the qualifier.
  const std::string row = "tournament select: cursor on page 1, row 3 (tournament 3)";
  std::size_t from = Log().size();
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

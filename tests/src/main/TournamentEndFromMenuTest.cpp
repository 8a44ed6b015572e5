// The real program in a window under an X server on the demo folder, played by keys to the end of a
// tournament: a save holds tournament 0 stopped on its last hole, as the in-play menu's quit leaves
// it, with golfer 0 well ahead of the field and one stroke from giving the hole up; the resume
// screen takes it up, a keyed swing ends the hole, and the results follow on the round's own path:
// the score card, the field's roll down the ranking and its list with the winner's banner, the course
// records, the acquisitions and the winner's trophy; back in the club house the save holds the round
// in the course's record.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "KeyedRound.h"
#include "SaveFile.h"
#include "fixtures/ResultPacks.h"

namespace {

using namespace keyed_round;

constexpr int kLastHole = 17;

// Tournament 0 as the tournament select commits it, played by golfer 0 a birdie a hole up to its last
// hole, the field advanced hole by hole as the round does, and suspended there on 11 strokes of the
// par-4 last hole, the ball on the tee.
std::unique_ptr<CSaveData> TournamentOnItsLastHole() {
  auto state = std::make_unique<CGameState>();
  g_pGameState = state.get();
  CRoundState& round = state->m_Round;
  const TournamentRecord* record = MasterData::GetTournamentByte(0);
  round.m_nPlayStyle = 0;
  round.m_nGameMode = GAMEMODE_TOURNAMENT;
  round.m_ucCourse = record->m_ucCourse;
  round.m_ucHoleCount = record->m_ucHoles;
  round.m_ucCourseVariant = record->m_ucB2;
  round.m_ucTeeChoice = record->m_ucTeeChoice;
  round.SetFirstHole(record->m_ucB3);
  round.m_ucHole = record->m_ucB3;
  round.m_ucPlayerCount = 1;
  round.m_aucTurnOrder[0] = 0;
  round.m_cCurPlayer = 0;
  round.InitTournamentField(0);
  CPlayerState& golfer = state->m_aPlayer[0];
  for (int hole = 0; hole < kLastHole; ++hole) {
    round.m_ucHole = static_cast<std::uint8_t>(hole);
    golfer.m_asStrokes[hole] = static_cast<std::int16_t>(MasterData::GetHolePar(0, hole) - 1);
    golfer.m_asPutts[hole] = 1;
    golfer.m_sTotal = static_cast<std::int16_t>(-(hole + 1));
    round.AdvanceTournamentField(1);
    round.RankTournamentField(1);
  }
  round.m_ucHole = kLastHole;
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

// The roll: the rows' white plates come down from the top while the lower screen is still free of
// them; the list: ten rows down the screen with the winner's banner over them.
bool RollShown(const Image& image) {
  return CountNear(image, 4, 0, 404, 190, 0xFFFFFF, 24, 2) > 250 &&
         CountNear(image, 4, 300, 404, 440, 0xFFFFFF, 24, 2) < 50;
}
bool BannerShown(const Image& image) {
  return CountNear(image, 64, 138, 344, 262, fixtures::kResultRankingBanner, 32, 2) > 4000 &&
         CountNear(image, 4, 300, 404, 440, 0xFFFFFF, 24, 2) > 250;
}

// The round's score card with its header bands over both nines.
bool CardShown(const Image& image) {
  return CountNear(image, 40, 58, 600, 102, fixtures::kResultScoreBand) > 4000 &&
         CountNear(image, 40, 218, 600, 262, fixtures::kResultScoreBand) > 4000;
}

class TournamentEndFromMenu : public KeyedRound {};

TEST_F(TournamentEndFromMenu, TheLastHoleEndsTheRoundOnTheRankingTheRecordsAndTheWinnersTrophy) {
  save_file::Write(home_.root(), *TournamentOnItsLastHole());

  ASSERT_NO_FATAL_FAILURE(StartAtTopMenu(PELMO21T_PATH, PELMO_DEMO_DATAT));
  std::size_t scene = 0;
  ASSERT_NO_FATAL_FAILURE(ResumeFromTopMenu(0, &scene));
  ASSERT_TRUE(WaitForLog("round: resumed the suspended round at course 0, hole 17\n", scene)) << Log();

  // The one swing that reaches the hole's limit: the hole is given up and ends.
  ASSERT_TRUE(WaitForLog("round: step 10\n", scene, 180000)) << Log();
  ASSERT_TRUE(SwingUntilTaken(scene)) << Log();
  for (int again = 0; again < 6 && !WaitForLog("round: step 13\n", scene, 10000); ++again) KeySwing();
  ASSERT_TRUE(WaitForLog("round: step 19\n", scene, 180000)) << Log();

  // The hole's board and every result screen take the decide key; the ranking's roll and its list
  // with the banner are caught on the way (a press during the roll only speeds it up, and the banner
  // stands a second before a press may dismiss it).
  Image roll, list, card;
  bool cardSeen = false;
  auto pressed = std::chrono::steady_clock::now();
  const auto start = pressed;
  while (!Logged("result: screen 15 (finished)\n", scene)) {
    ASSERT_LT(std::chrono::steady_clock::now() - start, std::chrono::minutes(6)) << Log();
    Image image;
    // The round's score card stands until its picture is kept.
    if (!cardSeen && Logged("result: screen 0 (ScoreCard)\n", scene)) {
      cardSeen = true;
      EXPECT_TRUE(CaptureUntil(CardShown, &card, 60000)) << Log();
    }
    const std::size_t ranking = Log().find("result: screen 1 (Ranking)\n", scene);
    if (ranking != std::string::npos && !Logged("result: screen 4 ", ranking) && Capture(&image)) {
      if (roll.pixels.empty() && RollShown(image)) roll = image;
      if (list.pixels.empty() && BannerShown(image)) list = image;
    }
    if (std::chrono::steady_clock::now() - pressed > std::chrono::milliseconds(1600)) {
      Press(window_, "Return", 150);
      pressed = std::chrono::steady_clock::now();
    }
  }
  // The card's total column: the golfer's round against par, 17 under before the last hole, plus
  // what the hole took over its par.
  Dump(card, "tournament-card");
  const std::string last = LastLine(Log(), "round: player 0, hole 18, stroke ", scene);
  ASSERT_FALSE(last.empty()) << Log();
  const int strokes = std::atoi(last.c_str() + std::strlen("round: player 0, hole 18, stroke "));
  char total[16];
  std::snprintf(total, sizeof total, "%+d", -kLastHole + strokes - MasterData::GetHolePar(0, kLastHole));
  const std::string read =
      ReadText(card, {548, 270, 606, 294}, screen_text::Letters::kLight, "tournament-total");
  EXPECT_TRUE(screen_text::Holds(read, total)) << total << ": '" << read << "'";
  Dump(roll, "tournament-roll");
  Dump(list, "tournament-list");
  EXPECT_FALSE(roll.pixels.empty()) << "the roll was not seen";
  EXPECT_FALSE(list.pixels.empty()) << "the list with its banner was not seen";
  std::size_t at = Log().find("round: step 34\n", scene);
  ASSERT_NE(at, std::string::npos) << Log();
  for (const char* line :
       {"result: screen 0 (ScoreCard)\n", "result: screen 1 (Ranking)\n", "result: screen 4 (Record)\n",
        "result: screen 3 (Get)\n", "result: screen 2 (Winner)\n", "result: screen 15 (finished)\n"}) {
    at = Log().find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << Log();
  }

  // Back in the club house the automatic save keeps the round.
  ASSERT_TRUE(WaitForLog("menu: memory card done (loaded 0, written 1)\n", at, 180000)) << Log();
  const std::unique_ptr<CSaveData> saved = save_file::Read(home_.root());
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->GetRecord(0)->m_nRounds, 1);
  EXPECT_EQ(saved->m_Suspend.m_Tournament.m_Head.m_ucInUse, 0);
  EXPECT_EQ(Log().find(" is missing", scene), std::string::npos) << Log();
  EXPECT_TRUE(game_->Running()) << game_->ErrorText();
}

}  // namespace

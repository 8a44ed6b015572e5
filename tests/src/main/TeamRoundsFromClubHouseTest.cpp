// The real program in a window under an X server on the demo folder, keyed into team and multi-player
// rounds from the club house, their boards read off the picture. A suspended best ball of 1 v 3 shows
// each golfer on the resume card in the team its stored team byte names, team 1's window slid to its
// place; a new best ball made up 2 v 2 on the team set-up, its first golfer a computer golfer, lists two
// golfers in each team with the team lines where the list puts them; after the computer's tee shot the
// next golfer's swing is taken at once and flies down the hole, and the score card centres each team's
// line on its two rows. A resumed
// foursome of 2 v 2 shows both teams' marks of the first hole in the card's mark view, each on its own
// line. A resumed multi-player stroke round with the ball in the rough shows the rough's range on the
// lie pane, the handicaps in the card's HC column, and the rate the rough let through after the swing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ColourLeads.h"
#include "Game/GameData/MasterData.h"
#include "Game/GameData/SaveData.h"
#include "KeyedRound.h"
#include "SaveFile.h"
#include "fixtures/CourseHole.h"
#include "fixtures/ResultPacks.h"

namespace {

using namespace keyed_round;

// The multi-player page's entries.
constexpr int kMultiStrokeEntry = 0, kBestBallEntry = 3, kFoursomeEntry = 4;

// Pixels of a box whose colour one channel leads: the red, blue or green of a row or window.
int LeadingIn(const Image& image, int channel, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += support::ChannelLeads(image.At(x, kTop + y) & 0xFFFFFF, channel);
  return n;
}

// A suspended round's golfer: stock golfer `chara` with club set 1 and ball 40, on controller 0.
void Golfer(StoredPlayer& p, int chara, int team) {
  p.m_sCharaId = static_cast<std::int16_t>(chara);
  p.m_sPad = 0;
  p.m_asItem[0] = 1;
  p.m_asItem[1] = 40;
  p.m_aucByte328[0] = static_cast<std::uint8_t>(team);
  p.m_ucOnTee = 1;
  p.m_fGauge = p.m_fGaugeMax = 100.0f;
  p.m_vBallPos = Vector4{0.0f, 0.0f, fixtures::CourseHoleLayout::kTeeZ, 1.0f};
  MatUnit(p.m_mBall);
}

// The header of a suspended round of four golfers on course 0 before its second hole.
void Header(SuspendMulti& m, int players) {
  m.m_Head.m_ucInUse = 1;
  StoredRoundHeader& h = m.m_Header;
  h.m_ucCourse = 0;
  h.m_ucHole = 1;
  h.m_ucHoleCount = 3;
  h.m_ucPlayerCount = static_cast<std::uint8_t>(players);
  for (int p = 0; p < 4; ++p) h.m_aucTurnOrder[p] = static_cast<std::uint8_t>(p);
}

class TeamRoundsFromClubHouse : public KeyedRound {
 protected:
  // The top menu's multi-player entry of a suspended round, up to its resume card standing ready.
  void ToResumeCard(int entry, int card) {
    ASSERT_NO_FATAL_FAILURE(StartAtTopMenu(PELMO21T_PATH, PELMO_DEMO_DATAT));
    ASSERT_NO_FATAL_FAILURE(OpenPlayEntry(1, entry));
    ASSERT_TRUE(WaitForLog("top menu: page 1, group 1, entry " + std::to_string(entry) + " -> menu id 37\n"))
        << Log();
    ASSERT_TRUE(WaitForLog("resume select: ready (card " + std::to_string(card) + ", valid)\n")) << Log();
  }
  // "はい" on the resume card, then on into the resumed round's aiming.
  void Resume() {
    ASSERT_TRUE(PressUntilShown(window_, "Right", ResumeYesChosen)) << Log();
    const std::size_t from = Log().size();
    ASSERT_TRUE(PressUntil(window_, "Return", [&] { return Logged("resume select: answer ", from); }))
        << Log();
    ASSERT_TRUE(WaitForLog("resume select: answer 0\n", from)) << Log();
    ASSERT_TRUE(WaitForLog("round: resumed the suspended round at course 0, hole 1\n", from)) << Log();
    ASSERT_TRUE(WaitForLog("round: step 10\n", from, 180000)) << Log();
  }
  // Select (the board button, the space bar) while aiming, until the card stands open.
  void OpenScoreCard(Image* image) {
    const std::size_t aiming = Log().rfind("round: step 10\n");
    ASSERT_TRUE(PressUntil(window_, "space", [&] { return Logged("round: step 33\n", aiming); })) << Log();
    ASSERT_TRUE(CaptureUntil(HoleCardShown, image, 60000))
        << Log() << " card frame " << CardFrame(*image) << ", white " << CardWhite(*image);
  }
};

// The resume card of a best ball of 1 v 3 (golfer 0 against golfers 1-3 by their team bytes), then
// "いいえ": the team set-up makes up a new best ball of 2 v 2, and the round lists its golfers by team.
TEST_F(TeamRoundsFromClubHouse, ABestBallShowsItsTeamsOnTheResumeCardThePlayerListAndTheScoreCard) {
  auto save = std::make_unique<CSaveData>();
  SuspendBestBall& s = save->m_Suspend.m_BestBall;
  Header(s.m_Base, 4);
  for (int p = 0; p < 4; ++p) Golfer(s.m_Base.m_aPlayer[p], p, p == 0 ? 0 : 1);
  save_file::Write(home_.root(), *save);
  ASSERT_NO_FATAL_FAILURE(ToResumeCard(kBestBallEntry, 2));

  // Team 0's window at the left with golfer 0's face on its first line; team 1's window at its place on
  // the right (tinted green) with golfers 1-3 on its three lines, 44 pixels apart.
  const auto faceAt = [](const Image& i, int golfer, int x, int y) {
    return Near(i, x + 32, y + 10, fixtures::ResultFaceColour(golfer), 0x30);
  };
  const auto card = [&](const Image& i) {
    return faceAt(i, 0, 24, 196) && faceAt(i, 1, 376, 196) && faceAt(i, 2, 376, 240) &&
           faceAt(i, 3, 376, 284) && LeadingIn(i, 1, 560, 176, 616, 336) > 4000;
  };
  Image image;
  const bool cardShown = CaptureUntil(card, &image, 30000);
  Dump(image, "team-resume-card");
  EXPECT_TRUE(cardShown) << Log() << " team 1's window: " << LeadingIn(image, 1, 560, 176, 616, 336);
  // Golfer 1 is not in team 0's window.
  EXPECT_FALSE(faceAt(image, 1, 24, 240));

  // "いいえ" stands chosen: a new round, made up on the team set-up: player 1 becomes a computer golfer of
  // strong play, player 2 joins team A, player 3 opens team B and player 4 joins it.
  ASSERT_TRUE(PressUntil(window_, "Return", [&] { return Logged("resume select: answer "); })) << Log();
  ASSERT_TRUE(WaitForLog("team set-up: ready\n")) << Log();
  for (const auto& [key, line] : {std::pair{"Up", "team set-up: team 1, slot 1, setting 1, controller -1\n"},
                                  std::pair{"Right", "team set-up: team 1, cursor on slot 2, 2 players\n"},
                                  std::pair{"Return", "team set-up: team 2, cursor on slot 1, 3 players\n"},
                                  std::pair{"Right", "team set-up: team 2, cursor on slot 2, 4 players\n"},
                                  std::pair{"Return", "team set-up: 4 players -> menu id 14\n"}})
    ASSERT_TRUE(PressUntil(window_, key, [&] { return Logged(line); })) << line << Log();
  // Each player takes the golfer under the cursor with its equipment. The set-up closes item by item
  // after its last line: the golfer selection's own line must stand before the wait starts from it.
  ASSERT_TRUE(WaitForLog("menu: id 14\n")) << Log();
  ASSERT_TRUE(WaitForLog("golfer select: ready\n", Log().find("menu: id 14\n"))) << Log();
  for (int p = 1; p <= 4; ++p) {
    const std::string chose = "multi golfer select: player " + std::to_string(p) + " chose golfer ";
    const std::string next = p < 4 ? "multi golfer select: player " + std::to_string(p + 1) + "'s turn\n"
                                   : std::string("next menu id 21\n");
    ASSERT_TRUE(PressUntil(window_, "Return", [&] { return Logged(chose); })) << chose << Log();
    ASSERT_TRUE(PressUntil(window_, "Return", [&] { return Logged(next); })) << next << Log();
  }
  ASSERT_NO_FATAL_FAILURE(ChooseDemoCourse());
  ASSERT_TRUE(WaitForLog("scene 3: round of game mode 2, course 0, hole 0, 4 player(s)\n")) << Log();
  const std::size_t scene = Log().find(kRoundScene);

  // The player list of the shot's set-up: team A's badge at 104, players 1 and 2 at 144 and 184, the
  // versus badge at 224, team B's badge at 264, players 3 and 4 at 304 and 344.
  ASSERT_TRUE(WaitForLog("round: step 6\n", scene, 180000)) << Log();
  const struct {
    const char* name;
    int x, y;
    std::uint32_t colour;
  } badges[] = {{"team A", 80, 104, 0xC21114},  {"1P", 120, 144, 0xC21114},    {"2P", 120, 184, 0x1D7DB4},
                {"versus", 320, 224, 0xF0A000}, {"team B", 80, 264, 0x1D7DB4}, {"3P", 120, 304, 0x189150},
                {"4P", 120, 344, 0x8C1687}};
  const auto listed = [&](const Image& i) {
    for (const auto& b : badges)
      if (!Near(i, b.x + 12, b.y + 14, b.colour, 0x30)) return false;
    return true;
  };
  const bool listShown = CaptureUntil(listed, &image, 60000);
  Dump(image, "team-player-list");
  EXPECT_TRUE(listShown) << Log();
  for (const auto& b : badges)
    EXPECT_TRUE(Near(image, b.x + 12, b.y + 14, b.colour, 0x30))
        << b.name << " " << std::hex << image.At(b.x + 12, kTop + b.y + 14);

  // The computer golfer tees off with no key pressed. At player 2's aiming, the first after it, the stick
  // that the hole's set-up switched off moves the gauge at once (no menu opened and closed before), and
  // the swing sends the ball from player 2's own tee down the hole toward the pin.
  ASSERT_TRUE(WaitForLog("round: step 10\n", scene, 180000)) << Log();
  const std::size_t aimed = Log().size();
  EXPECT_EQ(LastLine(Log(), "round: player ", scene).rfind("round: player 0, hole 1, stroke 1 rests at (", 0),
            0u)
      << Log();
  EXPECT_TRUE(GaugeRisesWithTheStick()) << Log();
  ASSERT_TRUE(SwingUntilLaunched(aimed)) << Log();
  ASSERT_NO_FATAL_FAILURE(ExpectTeeShotDownTheHole(1, aimed));

  // The score card at the next golfer's aiming: each team's line (its half totals, 0 before the first
  // hole is played) centred on its two rows, 12 and 60 pixels below row 1 of each block, none where one
  // golfer against three would put them. The figures' anti-aliased strokes stand far lighter than the
  // card's dark blue.
  ASSERT_TRUE(WaitForLog("round: step 10\n", Log().find(" stroke 1 rests at (", aimed), 180000)) << Log();
  ASSERT_NO_FATAL_FAILURE(OpenScoreCard(&image));
  const auto lightIn = [](const Image& i, int x0, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x0 + 24; ++x) n += Light(i.At(x, kTop + y));
    return n;
  };
  const auto lines = [&](const Image& i) {
    for (int block = 0; block < 2; ++block) {
      const int row1 = 64 + 152 * block + 58;
      if (lightIn(i, 502, row1 + 12, row1 + 26) < 15 || lightIn(i, 502, row1 + 60, row1 + 74) < 15 ||
          lightIn(i, 502, row1 - 2, row1 + 10) > 0 || lightIn(i, 502, row1 + 36, row1 + 58) > 0)
        return false;
    }
    return true;
  };
  const bool linesShown = CaptureUntil(lines, &image, 30000);
  Dump(image, "team-score-card");
  EXPECT_TRUE(linesShown) << Log();
  EXPECT_TRUE(game_->Running()) << game_->ErrorText();
}

// A foursome of 2 v 2 resumed before its second hole: team A one under par on the first, team B one
// over. The card's mark view shows team A's red mark on its line (centred on rows 1-2) and team B's
// blue one on its own (rows 3-4).
TEST_F(TeamRoundsFromClubHouse, AResumedFoursomeShowsBothTeamsMarksInTheScoreCardsMarkView) {
  auto save = std::make_unique<CSaveData>();
  SuspendFoursome& s = save->m_Suspend.m_Foursome;
  Header(s.m_Base, 4);
  for (int p = 0; p < 4; ++p) Golfer(s.m_Base.m_aPlayer[p], p, p < 2 ? 0 : 1);
  for (int t = 0; t < 2; ++t)
    for (int m = 0; m < 2; ++m) s.m_adwTeam[t][m] = static_cast<std::uint32_t>(2 * t + m);
  s.m_adwTeamValue[0] = s.m_adwTeamValue[1] = 1;
  const int par = MasterData::GetHolePar(0, 0);
  s.m_adwTeamHoleResult[0][0] = static_cast<std::uint32_t>(par - 1);
  s.m_adwTeamHoleResult[1][0] = static_cast<std::uint32_t>(par + 1);
  s.m_adwTeamScore[0] = static_cast<std::uint32_t>(-1);
  s.m_adwTeamScore[1] = 1u;
  save_file::Write(home_.root(), *save);
  ASSERT_NO_FATAL_FAILURE(ToResumeCard(kFoursomeEntry, 3));
  ASSERT_NO_FATAL_FAILURE(Resume());

  Image image;
  ASSERT_NO_FATAL_FAILURE(OpenScoreCard(&image));
  // Triangle (U) turns the card to its marks: hole 1's cell, 12 and 60 pixels below row 1's cell top.
  const auto marks = [](const Image& i) {
    return LeadingIn(i, 0, 146, 135, 158, 153) > 60 && LeadingIn(i, 2, 146, 183, 158, 201) > 60;
  };
  const bool shown = PressUntilShown(window_, "u", marks);
  Image last;
  CaptureUntil([](const Image&) { return true; }, &last);
  Dump(last, "foursome-marks");
  EXPECT_TRUE(shown) << Log() << " red " << LeadingIn(last, 0, 146, 135, 158, 153) << ", blue "
                     << LeadingIn(last, 2, 146, 183, 158, 201);
  EXPECT_TRUE(game_->Running()) << game_->ErrorText();
}

// Multi-player stroke play resumed before its second hole with player 1's second stroke to play from
// the rough: aiming shows the rough's range, the card the handicaps the course select gave (7 and
// 12), and the swing the rate the rough let through.
TEST_F(TeamRoundsFromClubHouse, AResumedStrokeRoundShowsTheRoughsRateAndTheHandicaps) {
  using L = fixtures::CourseHoleLayout;
  const L::LieArea& rough = L::kLies[1];
  auto save = std::make_unique<CSaveData>();
  SuspendMulti& s = save->m_Suspend.m_MultiStroke;
  Header(s, 2);
  for (int p = 0; p < 2; ++p) {
    StoredPlayer& golfer = s.m_aPlayer[p];
    Golfer(golfer, p, 0);
    golfer.m_sAfterTotal = static_cast<std::int16_t>(p == 0 ? 7 : 12);
    golfer.m_asStrokes[0] = static_cast<std::int16_t>(MasterData::GetHolePar(0, 0));
  }
  StoredPlayer& first = s.m_aPlayer[0];
  first.m_ucOnTee = 0;
  first.m_nLie = 7;
  first.m_nAttribute = static_cast<std::int32_t>(rough.attribute);
  first.m_vBallPos = Vector4{(rough.x0 + rough.x1) / 2, L::kLieY, (rough.z0 + rough.z1) / 2, 1.0f};
  first.m_asStrokes[1] = 1;
  save_file::Write(home_.root(), *save);
  ASSERT_NO_FATAL_FAILURE(ToResumeCard(kMultiStrokeEntry, 9));
  ASSERT_NO_FATAL_FAILURE(Resume());

  // The rough's range (lower than any on the tee or the fairway) in black on the lie pane's frame.
  Image image;
  InkSpan ink;
  const bool inked = CaptureUntil(
      [&](const Image& i) {
        ink = LiePaneInk(i);
        return ink.count > 60;
      },
      &image, 30000);
  Dump(image, "rough-aiming");
  EXPECT_TRUE(inked) << Log() << " ink " << ink.count;
  const LiePaneText range = LiePaneShown(Log(), 0, true);
  EXPECT_GT(range.low, 0) << Log();
  EXPECT_LT(range.low, MasterData::GetLieRateA(0, 0)) << Log();
  EXPECT_LE(range.low, range.high) << Log();

  // The card: each golfer's handicap in the HC column (centred on x 572), in the card's light grey,
  // its anti-aliased strokes far lighter than the card's dark blue.
  ASSERT_NO_FATAL_FAILURE(OpenScoreCard(&image));
  const auto handicaps = [](const Image& i) {
    for (int r = 0; r < 2; ++r) {
      int light = 0;
      for (int y = 124 + 24 * r; y < 140 + 24 * r; ++y)
        for (int x = 560; x < 586; ++x) light += Light(i.At(x, kTop + y));
      if (light < 12) return false;
    }
    return true;
  };
  const bool hc = CaptureUntil(handicaps, &image, 30000);
  Dump(image, "stroke-handicaps");
  EXPECT_TRUE(hc) << Log();
  const std::size_t open = Log().rfind("round: step 33\n");
  ASSERT_TRUE(PressUntil(window_, "Return", [&] { return Logged("round: step 10\n", open); })) << Log();

  // The swing: the rate the rough let through, within its range.
  const std::size_t aimed = Log().size();
  LiePaneText rate;
  ASSERT_NO_FATAL_FAILURE(SwingAndReadLieRate(aimed, range, "the rough", &rate));
  EXPECT_TRUE(game_->Running()) << game_->ErrorText();
}

}  // namespace

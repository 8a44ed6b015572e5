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
// A best ball, a skins match and a sudden death, each suspended on its last hole, end on their own
// result screens in turn and back in the club house.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ColourLeads.h"
#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "Game/GameData/SaveData.h"
#include "KeyedRound.h"
#include "SaveFile.h"
#include "fixtures/CourseHole.h"
#include "fixtures/ResultPacks.h"

namespace {

using namespace keyed_round;

// The multi-player page's entries.
constexpr int kMultiStrokeEntry = 0, kSkinsEntry = 2, kBestBallEntry = 3, kFoursomeEntry = 4,
              kSuddenDeathEntry = 5;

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

// The golfers of the rounds suspended on their last hole: two whose models the demo folder holds.
constexpr int kPair[2] = {0, 7};

// The last of course 0's three holes, on which each of two golfers (kPair[p] on side p) stands on the
// tee one stroke from giving the hole up: one swing each ends the round. `earlier` gives the first two
// holes' strokes and whatever else the mode keeps; the round is suspended into the save.
void SuspendOnTheLastHole(CSaveData* save, int mode, const std::function<void(CGameState&)>& earlier) {
  auto state = std::make_unique<CGameState>();
  state->m_SaveData = *save;
  g_pGameState = state.get();
  CRoundState& round = state->m_Round;
  round.m_nPlayStyle = 1;
  round.m_nGameMode = mode;
  round.m_ucCourse = 0;
  round.m_ucHoleCount = 3;
  round.SetFirstHole(0);
  round.m_ucHole = 2;
  round.m_ucPlayerCount = 2;
  round.m_aucTurnOrder[0] = 0;
  round.m_aucTurnOrder[1] = 1;
  round.m_cCurPlayer = 0;
  for (int p = 0; p < 2; ++p) {
    CPlayerState& golfer = state->m_aPlayer[p];
    Golfer(golfer, kPair[p], p);
    golfer.m_asStrokes[2] = static_cast<std::int16_t>(3 * MasterData::GetHolePar(0, 2) - 1);
    golfer.m_ucCounting = 1;
    golfer.m_fPinDistance = 180.0f;
    golfer.SetAttribute(1);
  }
  earlier(*state);
  state->SuspendRound();
  g_pGameState = nullptr;
  *save = state->m_SaveData;
}

// The strokes the log gives the player's last stroke on the last hole ("round: player P, hole 3,
// stroke N rests at ..."), -1 when none.
int LastHoleStrokes(const std::string& log, int player, std::size_t from) {
  const std::string prefix = "round: player " + std::to_string(player) + ", hole 3, stroke ";
  const std::string line = LastLine(log, prefix, from);
  return line.empty() ? -1 : std::atoi(line.c_str() + prefix.size());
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
  // "はい" on the resume card, then on into the resumed round's aiming on its hole (an index).
  void Resume(int hole = 1) {
    ASSERT_TRUE(PressUntilShown(window_, "Right", ResumeYesChosen)) << Log();
    const std::size_t from = Log().size();
    ASSERT_TRUE(PressUntil(window_, "Return", [&] { return Logged("resume select: answer ", from); }))
        << Log();
    ASSERT_TRUE(WaitForLog("resume select: answer 0\n", from)) << Log();
    ASSERT_TRUE(WaitForLog(
        "round: resumed the suspended round at course 0, hole " + std::to_string(hole) + "\n", from))
        << Log();
    ASSERT_TRUE(WaitForLog("round: step 10\n", from, 180000)) << Log();
  }
  // The multi-player entry of a round suspended on its last hole, taken up, the golfers' swings keyed
  // until each golfer still to play has given the hole up, and the hole's board closed: the round ends and
  // its results open. *scene is where the round's scene starts in the log. A round's end brings back the
  // second page of its group, from which back leads to the first. The caller checks HasFatalFailure().
  void PlayOutTheLastHole(int entry, std::size_t* scene, int swings = 2) {
    Image image;
    ASSERT_TRUE(WaitUntil([&] { return Capture(&image) && CursorRow(image) != -1; }, 60000)) << Log();
    if (ModePage(image)) {
      ASSERT_TRUE(PressUntil(window_, "m", [&] {
        return Sees([](const Image& i) { return !ModePage(i); }, 2000);
      })) << Log();
    }
    ASSERT_NO_FATAL_FAILURE(OpenPlayEntry(1, entry));
    const std::size_t from = Log().size();
    ASSERT_TRUE(WaitForLog("resume select: ready (card ", from)) << Log();
    ASSERT_NO_FATAL_FAILURE(Resume(2));
    *scene = Log().rfind(kRoundScene);
    // Whichever golfer stands on the tee first, each gives the hole up with its one swing.
    std::size_t aiming = Log().rfind("round: step 10\n");
    for (int swing = 0; swing < swings; ++swing) {
      ASSERT_TRUE(SwingUntilTaken(aiming)) << Log();
      ASSERT_TRUE(WaitForLog(" rests at ", aiming, 180000)) << Log();
      const std::string rest = LastLine(Log(), "round: player ", aiming);
      ASSERT_NE(rest.find(", hole 3, stroke "), std::string::npos) << rest << Log();
      ASSERT_NE(rest.find(", given up"), std::string::npos) << rest << Log();
      if (swing + 1 < swings) {
        const std::size_t after = Log().find(rest, aiming);
        ASSERT_TRUE(WaitForLog("round: step 10\n", after, 180000)) << Log();
        aiming = Log().find("round: step 10\n", after);
      }
    }
    // The hole's board waits for a key; the round's end follows.
    ASSERT_TRUE(PressUntil(
        window_, "Return", [&] { return Logged("round: step 34\n", *scene); }, 180000, 120))
        << Log();
  }
  // Confirms the result screen standing open until the line is in the log after from.
  void ConfirmUntil(const std::string& line, std::size_t from) {
    ASSERT_TRUE(PressUntil(
        window_, "Return", [&] { return Logged(line, from); }, 90000))
        << line << Log();
  }
  // The ranking of a skins match or a sudden death: golfer kPair[0]'s face and name on the first
  // panel and kPair[1]'s on the second, both slid to their place (the faces' left edges at 228); each
  // panel's second line where lines gives them (an O read as the zero it stands beside). The caller
  // checks HasFatalFailure().
  void ExpectRanking(const std::string& name, const std::vector<std::string>& lines) {
    const auto placed = [&](const Image& i) {
      for (int row = 0; row < 2; ++row) {
        const std::uint32_t face = fixtures::ResultFaceColour(kPair[row]);
        if (!Near(i, 231, 112 + 88 * row, face, 0x30) || Near(i, 225, 112 + 88 * row, face, 0x30))
          return false;
      }
      return true;
    };
    Image image;
    const bool shown = CaptureUntil(placed, &image, 60000);
    Dump(image, name + "-ranking");
    ASSERT_TRUE(shown) << Log();
    for (int p = 0; p < 2; ++p) {
      const std::string golfer = ReadText(image, {292, 96 + 88 * p, 400, 124 + 88 * p},
                                          screen_text::Letters::kLight, name + "-name-" + std::to_string(p));
      EXPECT_TRUE(screen_text::Holds(golfer, MasterData::GetCharacterName(kPair[p])))
          << p << ": '" << golfer << "'";
      if (lines.empty()) continue;
      std::string line = ReadText(image, {300, 118 + 88 * p, 428, 148 + 88 * p}, screen_text::Letters::kLight,
                                  name + "-line-" + std::to_string(p));
      std::replace(line.begin(), line.end(), 'O', '0');
      EXPECT_TRUE(screen_text::Holds(line, lines[p])) << p << ": '" << line << "'";
    }
  }
  // The acquisitions, the end of the results, and the automatic save once back in the club house.
  void LeaveResults(std::size_t scene) {
    ConfirmUntil("result: screen 3 (Get)\n", scene);
    ConfirmUntil("result: screen 15 (finished)\n", scene);
    ASSERT_TRUE(WaitForLog("menu: memory card done (loaded 0, written 1)\n", scene, 180000)) << Log();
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

// A best ball, a skins match and a sudden death of two golfers, all suspended on their last hole in
// one save, taken up one after the other from the club house and ended there on the round's own path.
// The best ball's score card, then its sides' screen with each golfer's face in its side's window and
// each side's total over the three holes, the acquisitions and the club house; the skins match's
// score table with each golfer's points, its ranking with their names and points, the acquisitions;
// the sudden death's score card, its ranking with the golfer who came through first, the acquisitions.
// After each round the save is written with that round no longer suspended.
TEST_F(TeamRoundsFromClubHouse, ABestBallASkinsMatchAndASuddenDeathEndOnTheirResultScreensWithTheirFigures) {
  int par[3];
  for (int h = 0; h < 3; ++h) par[h] = MasterData::GetHolePar(0, h);
  auto save = std::make_unique<CSaveData>();
  // Best ball: side 0 one under par on each of the first two holes, side 1 level and one over.
  SuspendOnTheLastHole(save.get(), GAMEMODE_BESTBALL, [&](CGameState& s) {
    CRoundState& r = s.m_Round;
    for (int h = 0; h < 2; ++h)
      for (int side = 0; side < 2; ++side) {
        const int strokes = side == 0 ? par[h] - 1 : par[h] + h;
        r.m_adwTeamHoleResult[side][h] = static_cast<std::uint32_t>(strokes);
        s.m_aPlayer[side].m_asStrokes[h] = static_cast<std::int16_t>(strokes);
      }
    r.m_adwTeamScore[0] = static_cast<std::uint32_t>(-2);
    r.m_adwTeamScore[1] = 1u;
  });
  // Skins: the first hole halved, its pot carried; golfer 0 won the second with a birdie, both pots.
  SuspendOnTheLastHole(save.get(), GAMEMODE_SKINS, [&](CGameState& s) {
    for (int p = 0; p < 2; ++p) {
      s.m_aPlayer[p].m_asStrokes[0] = static_cast<std::int16_t>(par[0]);
      s.m_aPlayer[p].m_asStrokes[1] = static_cast<std::int16_t>(par[1] - (p == 0 ? 1 : 0));
      s.m_aPlayer[p].m_sTotal = static_cast<std::int16_t>(p == 0 ? -1 : 0);
    }
    s.m_aPlayer[0].m_nSkins = 200;
  });
  // Sudden death: both came through the first two holes level; on the last golfer 0 has holed out in
  // par and golfer 1, to play, gives it up and drops out.
  SuspendOnTheLastHole(save.get(), GAMEMODE_SUDDENDEATH, [&](CGameState& s) {
    CRoundState& r = s.m_Round;
    r.m_nSuddenDeathValue = 2;
    r.m_cCurPlayer = 1;
    r.m_ucTurnPos = 1;
    for (int p = 0; p < 2; ++p) {
      CPlayerState& golfer = s.m_aPlayer[p];
      golfer.m_asResult[0] = 1;
      for (int h = 0; h < 2; ++h) golfer.m_asStrokes[h] = static_cast<std::int16_t>(par[h]);
    }
    CPlayerState& holed = s.m_aPlayer[0];
    holed.m_asStrokes[2] = static_cast<std::int16_t>(par[2]);
    holed.m_ucHoledOut = 1;
    holed.m_ucOnTee = 0;
  });
  save_file::Write(home_.root(), *save);
  ASSERT_NO_FATAL_FAILURE(StartAtTopMenu(PELMO21T_PATH, PELMO_DEMO_DATAT));

  // The best ball.
  std::size_t scene = 0;
  ASSERT_NO_FATAL_FAILURE(PlayOutTheLastHole(kBestBallEntry, &scene));
  ASSERT_TRUE(WaitForLog("result: screen 0 (ScoreCard)\n", scene, 120000)) << Log();
  ConfirmUntil("result: screen 7 (BestBall)\n", scene);
  const int total[2] = {-2 + LastHoleStrokes(Log(), 0, scene) - par[2],
                        1 + LastHoleStrokes(Log(), 1, scene) - par[2]};
  const auto signedText = [](int v) {
    return (v > 0 ? "+" : v < 0 ? "-" : "@") + std::to_string(std::abs(v));
  };
  Image image;
  // The losing side's banner in its dark grey, in place over its window, and the faces in theirs.
  const auto sides = [&](const Image& i) {
    return CountNear(i, 388, 64, 604, 128, 0x303030, 6) > 216 * 64 * 9 / 10 &&
           Near(i, 136, 220, fixtures::ResultFaceColour(kPair[0]), 0x30) &&
           Near(i, 496, 220, fixtures::ResultFaceColour(kPair[1]), 0x30);
  };
  const bool sidesShown = CaptureUntil(sides, &image, 60000);
  Dump(image, "bestball-sides");
  EXPECT_TRUE(sidesShown) << Log();
  for (int side = 0; side < 2; ++side) {
    const std::string read = ReadText(image, {40 + 360 * side, 248, 232 + 360 * side, 310},
                                      screen_text::Letters::kLight, "bestball-total-" + std::to_string(side));
    EXPECT_TRUE(screen_text::Holds(read, signedText(total[side]))) << side << ": '" << read << "'";
  }
  ASSERT_NO_FATAL_FAILURE(LeaveResults(scene));
  std::unique_ptr<CSaveData> saved = save_file::Read(home_.root());
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->m_Suspend.m_BestBall.m_Base.m_Head.m_ucInUse, 0);
  EXPECT_EQ(saved->m_Suspend.m_MultiSkins.m_Head.m_ucInUse, 1);

  // The skins match.
  ASSERT_NO_FATAL_FAILURE(PlayOutTheLastHole(kSkinsEntry, &scene));
  ASSERT_TRUE(WaitForLog("result: screen 11 (SkinsScore)\n", scene, 120000)) << Log();
  const auto table = [&](const Image& i) {
    return Near(i, 96, 208, fixtures::ResultFaceColour(kPair[0]), 0x30) &&
           Near(i, 384, 208, fixtures::ResultFaceColour(kPair[1]), 0x30);
  };
  const bool tableShown = CaptureUntil(table, &image, 60000);
  Dump(image, "skins-table");
  EXPECT_TRUE(tableShown) << Log();
  for (int p = 0; p < 2; ++p) {
    std::string read = ReadText(image, {128 + 288 * p, 200, 304 + 288 * p, 240}, screen_text::Letters::kDark,
                                "skins-points-" + std::to_string(p));
    std::replace(read.begin(), read.end(), 'O', '0');
    EXPECT_TRUE(screen_text::Holds(read, p == 0 ? "200P" : "0P")) << p << ": '" << read << "'";
  }
  ConfirmUntil("result: screen 10 (Skins)\n", scene);
  ASSERT_NO_FATAL_FAILURE(ExpectRanking("skins", {"200Pts.", "0Pts."}));
  ASSERT_NO_FATAL_FAILURE(LeaveResults(scene));
  saved = save_file::Read(home_.root());
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->m_Suspend.m_MultiSkins.m_Head.m_ucInUse, 0);

  // The sudden death: golfer 0 first on its ranking, golfer 1 second.
  ASSERT_NO_FATAL_FAILURE(PlayOutTheLastHole(kSuddenDeathEntry, &scene, 1));
  ASSERT_TRUE(WaitForLog("result: screen 0 (ScoreCard)\n", scene, 120000)) << Log();
  ConfirmUntil("result: screen 9 (SuddenDeath)\n", scene);
  ASSERT_NO_FATAL_FAILURE(ExpectRanking("sudden-death", {}));
  ASSERT_NO_FATAL_FAILURE(LeaveResults(scene));
  saved = save_file::Read(home_.root());
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->m_Suspend.m_SuddenDeath.m_Base.m_Head.m_ucInUse, 0);

  std::size_t at = 0;
  for (const char* line :
       {"round: step 34\n", "result: screen 0 (ScoreCard)\n", "result: screen 7 (BestBall)\n",
        "result: screen 3 (Get)\n", "result: screen 15 (finished)\n", "scene 2: the club house\n",
        "round: step 34\n", "result: screen 11 (SkinsScore)\n", "result: screen 10 (Skins)\n",
        "result: screen 3 (Get)\n", "result: screen 15 (finished)\n", "scene 2: the club house\n",
        "round: step 34\n", "result: screen 0 (ScoreCard)\n", "result: screen 9 (SuddenDeath)\n",
        "result: screen 3 (Get)\n", "result: screen 15 (finished)\n", "scene 2: the club house\n"}) {
    at = Log().find(line, at);
    ASSERT_NE(at, std::string::npos) << line << Log();
  }
  EXPECT_EQ(Log().find(" is missing"), std::string::npos) << Log();
  EXPECT_TRUE(game_->Running()) << game_->ErrorText();
}

}  // namespace

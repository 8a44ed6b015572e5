// The real program in a window under an X server on the demo folder, keyed from the title into a
// round with computer golfers:
// - a match of two computer golfers (multi-player page, match play, both slots made computer golfers
//   of strong and normal play, their golfers, course 0 with three holes) whose shots are planned and
//   played with no key pressed;
// - the same match played on to its end: the score card and the match screen stand on the picture,
//   and the club house follows;
// - a survival match against the computer golfer, the player's shots swung on the stick, until a hole
//   decides it; the survival screen stands on the picture, and the survival leads on.
// - a stroke round of two computer golfers entered the same way, whose first hole is played to its end
//   with no key pressed.
// Each key waits for the line or the picture that shows its screen ready.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "KeyedRound.h"
#include "fixtures/InpanePictures.h"
#include "fixtures/ResultPacks.h"

namespace {

using namespace keyed_round;

// Pixels of the 2D box (x0, y0)-(x1, y1), every step-th across and down, whose window pixel passes
// the check.
template <class Check>
int CountIn(const Image& image, int x0, int y0, int x1, int y1, int step, Check check) {
  int n = 0;
  for (int y = y0; y < y1; y += step)
    for (int x = x0; x < x1; x += step) n += check(image.At(x, kTop + y));
  return n;
}

// The stock golfer whose face, in any of its four colour variants, fills most of the 2D box; -1 when
// none covers a third of it. The first variant's faces are the result screens' own pictures.
int FaceIn(const Image& image, int x0, int y0, int x1, int y1) {
  int best = -1, most = (x1 - x0) * (y1 - y0) / 3;
  for (int golfer = 0; golfer < 13; ++golfer)
    for (int variant = 1; variant <= 4; ++variant) {
      const std::uint32_t colour =
          variant == 1 ? fixtures::ResultFaceColour(golfer) : fixtures::InpaneFaceColour(golfer + 1, variant);
      const int n = CountNear(image, x0, y0, x1, y1, colour);
      if (n > most) {
        best = golfer;
        most = n;
      }
    }
  return best;
}

// The faces on the two plates of the match and survival screens, inside their white frames.
int LeftFace(const Image& image) { return FaceIn(image, 58, 170, 102, 214); }
int RightFace(const Image& image) { return FaceIn(image, 418, 170, 462, 214); }

// "VS" in its red between the plates.
int VsRed(const Image& image) { return CountNear(image, 240, 120, 400, 220, 0xED4020); }

// The outcome words over the plates: their white or grey letters (the course's sky and ground behind
// them are coloured).
int Words(const Image& image) {
  return CountIn(image, 0, 76, 640, 120, 1, [](std::uint32_t p) {
    return R(p) > 110 && std::abs(R(p) - G(p)) < 20 && std::abs(G(p) - B(p)) < 20;
  });
}

// Samples of the lower half of the window, every fourth pixel, in the hole's ground green.
int Ground(const Image& image) {
  return CountIn(image, 0, 224, 640, 448, 4,
                 [](std::uint32_t p) { return G(p) > R(p) + 30 && G(p) > B(p) + 30; });
}

// The score card's header bands over the first and the second nine.
int CardBands(const Image& image) {
  return std::min(CountNear(image, 40, 58, 600, 102, fixtures::kResultScoreBand),
                  CountNear(image, 40, 218, 600, 262, fixtures::kResultScoreBand));
}

// The distance from the pin a stroke's rest line gives ("..., 12.345 from the pin").
float PinDistance(const std::string& line) {
  const std::size_t at = line.rfind("), ");
  return at == std::string::npos ? -1.0f : std::strtof(line.c_str() + at + 3, nullptr);
}

// The screens' title strip at the upper left (the match's and survival's are red).
int TitleRed(const Image& image) { return CountNear(image, 4, 20, 138, 44, 0xC02020); }

class RoundEndsFromMenu : public KeyedRound {
 protected:
  // Confirms the result screen standing open until the next one's line is in the log.
  void ConfirmUntil(const std::string& line) {
    ASSERT_TRUE(PressUntil(
        window_, "Return", [&] { return Logged(line, scene_); }, 90000))
        << line << Log();
  }
  // Keys the multi-player page's stroke play (entry 0) or match play (entry 1) with both slots
  // computer golfers (strong and normal play), or the second slot left to the person on controller 0,
  // each one's golfer, course 0 with three holes, into the round (a match after its versus
  // introduction). The caller checks HasFatalFailure().
  void KeyIntoComputerRound(int entry, bool personSecond = false) {
    ASSERT_NO_FATAL_FAILURE(StartAtTopMenu(PELMO21T_PATH, PELMO_DEMO_DATAT));
    const unsigned long window = window_;
    // The multi-player group; both entries' set-ups offer two slots.
    ASSERT_NO_FATAL_FAILURE(OpenPlayEntry(1, entry));
    ASSERT_TRUE(WaitForLog("top menu: page 1, group 1, entry " + std::to_string(entry) + " -> menu id 35\n"))
        << Log();
    ASSERT_TRUE(WaitForLog("player set-up: ready\n")) << Log();
    // Slot 1 up from the person on controller 0 to strong play, slot 2 down to normal play.
    ASSERT_TRUE(PressUntil(
        window, "Up", [&] { return Logged("player set-up: slot 1, setting 1, controller -1\n"); }, 60000,
        120))
        << Log();
    ASSERT_TRUE(PressUntil(
        window, "Right", [&] { return Logged("player set-up: cursor on slot 2\n"); }, 60000, 120))
        << Log();
    if (!personSecond) {
      ASSERT_TRUE(PressUntil(
          window, "Down", [&] { return Logged("player set-up: slot 2, setting 0, controller -1\n"); }, 60000,
          120))
          << Log();
    }
    ASSERT_TRUE(PressUntil(window, "Return", [&] {
      return Logged("player set-up: 2 players -> menu id 14\n");
    })) << Log();

    // Each computer golfer's golfer and equipment chosen in turn.
    // The golfer select stands once its pictures are loaded, which a loaded machine slows; its menu
    // line may follow the set-up's last one a little later.
    ASSERT_TRUE(WaitForLog("menu: id 14\n")) << Log();
    ASSERT_TRUE(WaitForLog("golfer select: ready\n", Log().find("menu: id 14\n"), 180000)) << Log();
    for (const char* line :
         {"multi golfer select: player 1 chose golfer ", "multi golfer select: player 2's turn\n",
          "multi golfer select: player 2 chose golfer ",
          "multi golfer select: player 2, mode 2, next menu id 21\n"})
      ASSERT_TRUE(PressUntil(window, "Return", [&] { return Logged(line); })) << line << Log();
    ASSERT_TRUE(WaitForLog("menu: id 21\n", Log().find("menu: id 14\n"))) << Log();
    ASSERT_NO_FATAL_FAILURE(ChooseDemoCourse());
    // The versus introduction opens a match.
    if (entry == 1) {
      ASSERT_TRUE(WaitForLog("scene 6: versus introduction\n")) << Log();
    }
    const std::string round =
        "scene 3: round of game mode " + std::to_string(entry) + ", course 0, hole 0, 2 player(s)\n";
    ASSERT_TRUE(WaitForLog(round, 0, 120000)) << Log();
    scene_ = Log().find(kRoundScene);
  }
  // The hole's score card stands (step 22, no step 23 after it) after a last stroke that did not drop.
  bool CardWaitsForAKey() const {
    const std::string log = Log();
    const std::size_t board = log.rfind("round: step 22\n");
    if (board == std::string::npos || board < scene_ ||
        log.find("round: step 23\n", board) != std::string::npos)
      return false;
    const std::size_t stroke = log.rfind(" rests at ", board);
    return stroke != std::string::npos &&
           log.substr(stroke, log.find('\n', stroke) - stroke).find(", holed") == std::string::npos;
  }
  // The log holds the lines in this order after the round's scene.
  void ExpectInOrder(const std::vector<std::string>& lines) {
    const std::string log = Log();
    std::size_t at = scene_;
    for (const std::string& line : lines) {
      at = log.find(line, at);
      ASSERT_NE(at, std::string::npos) << line << log;
    }
  }
  // The next computer shot after *from: its steps 11 to 14 in the log, then step 15 with the view
  // looking down on the hole's green ground where the ball rests; *from moves to that step 15. The
  // caller checks HasFatalFailure().
  void WatchComputerShot(int shot, std::size_t* from) {
    for (int step : {11, 12, 13, 14}) {
      const std::string line = "round: step " + std::to_string(step) + "\n";
      ASSERT_TRUE(WaitForLog(line, *from, 120000)) << shot << " " << step << "\n" << Log();
      *from = Log().find(line, *from);
    }
    Image image;
    const bool ground = CaptureUntil(
        [&](const Image& i) { return Logged("round: step 15\n", *from) && Ground(i) > 56 * 160 / 2; }, &image,
        120000);
    EXPECT_TRUE(ground) << shot << " ground samples " << Ground(image) << "\n" << Log();
    *from = Log().find("round: step 15\n", *from);
    ASSERT_NE(*from, std::string::npos) << Log();
  }
  std::size_t scene_ = 0;
};

// The computer golfers plan and play their shots on the real path: each one's aiming, swing, flight
// and rest with no key pressed, its ball at rest on the hole's ground in the picture.
TEST_F(RoundEndsFromMenu, TwoComputerGolfersPlayTheirShotsWithNoKeyPressed) {
  ASSERT_NO_FATAL_FAILURE(KeyIntoComputerRound(1));
  std::size_t from = scene_;
  for (int shot = 0; shot < 2; ++shot) ASSERT_NO_FATAL_FAILURE(WatchComputerShot(shot, &from));
  EXPECT_EQ(Log().find("round: step 10\n", scene_), std::string::npos) << Log();
  EXPECT_TRUE(game_->Running()) << game_->ErrorText();
  EXPECT_EQ(Log().find("is missing"), std::string::npos) << Log();
}

// A stroke round of two computer golfers entered through the club house: every stroke of its first
// hole runs from the computer's aiming to the ball at rest with no key pressed, the first balls rest
// on the hole's ground in the picture, and the hole ends with both golfers holed out or given up.
TEST_F(RoundEndsFromMenu, AStrokeRoundOfTwoComputerGolfersPlaysItsFirstHoleToItsEndWithNoKeyPressed) {
  ASSERT_NO_FATAL_FAILURE(KeyIntoComputerRound(0));
  std::size_t from = scene_;
  for (int shot = 0; shot < 2; ++shot) ASSERT_NO_FATAL_FAILURE(WatchComputerShot(shot, &from));
  // The hole's score card, once the last golfer is in, is closed by a key whenever it waits for one.
  ASSERT_TRUE(WaitUntil(
      [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const std::string log = Log();
        const std::size_t board = log.rfind("round: step 22\n");
        if (board == std::string::npos || board < scene_) return false;
        return log.find("round: step 23\n", board) != std::string::npos ||
               PressUntil(
                   window_, "Return", [&] { return Logged("round: step 23\n", board); }, 60000, 120);
      },
      900000))
      << Log();
  EXPECT_TRUE(game_->Running()) << game_->ErrorText();

  // Every stroke of the hole: steps 11 to 15 since the stroke before, then its rest; each golfer's
  // last stroke holed or given up.
  const std::string log = Log();
  const std::size_t end = log.find("round: step 23\n", scene_);
  std::string last[2];
  std::size_t previous = scene_;
  for (std::size_t rest = log.find(" rests at ", scene_); rest < end;
       rest = log.find(" rests at ", rest + 1)) {
    const std::size_t start = log.rfind('\n', rest) + 1;
    const std::string line = log.substr(start, log.find('\n', rest) - start);
    std::size_t step = previous;
    for (int s : {11, 12, 13, 14, 15}) {
      step = log.find("round: step " + std::to_string(s) + "\n", step);
      EXPECT_LT(step, start) << s << " before " << line << "\n" << log;
    }
    ASSERT_EQ(line.rfind("round: player ", 0), 0u) << line;
    ASSERT_NE(line.find(", hole 1, "), std::string::npos) << line;
    const int player = line[14] - '0';
    ASSERT_TRUE(player == 0 || player == 1) << line;
    last[player] = line;
    previous = start + line.size();
  }
  for (const std::string& line : last)
    EXPECT_TRUE(line.find(", holed") != std::string::npos || line.find(", given up") != std::string::npos)
        << "'" << line << "'\n"
        << log;
  EXPECT_EQ(log.find("round: step 10\n", scene_), std::string::npos) << log;
  ExpectInOrder({"round: step 22\n", "round: step 23\n"});
  EXPECT_LT(log.find("scene 2: the club house\n"), scene_) << log;
  EXPECT_EQ(log.find("is missing"), std::string::npos) << log;
}

// A computer golfer tees off first, then the person: the stick the hole's set-up switched off moves the
// gauge at the first swing, and the ball flies from the person's own tee down the hole toward the pin
// (an aim taken from the computer's ball, which rests near the pin, would send it off across the hole).
TEST_F(RoundEndsFromMenu, AfterTheComputerGolfersTeeShotThePersonsSwingIsTakenAndFliesDownTheHole) {
  ASSERT_NO_FATAL_FAILURE(KeyIntoComputerRound(0, true));
  std::size_t from = scene_;
  ASSERT_NO_FATAL_FAILURE(WatchComputerShot(0, &from));
  ASSERT_TRUE(WaitForLog("round: step 10\n", from, 120000)) << Log();
  const std::size_t aimed = Log().size();
  EXPECT_TRUE(GaugeRisesWithTheStick()) << Log();
  ASSERT_TRUE(SwingUntilLaunched(aimed)) << Log();
  ASSERT_NO_FATAL_FAILURE(ExpectTeeShotDownTheHole(1, aimed));
  EXPECT_TRUE(game_->Running()) << game_->ErrorText();
  EXPECT_EQ(Log().find("is missing"), std::string::npos) << Log();
}

TEST_F(RoundEndsFromMenu, AMatchOfTwoComputerGolfersPlaysToItsEndThroughTheScoreCardAndTheMatchScreen) {
  ASSERT_NO_FATAL_FAILURE(KeyIntoComputerRound(1));
  // The golfers play the holes until the match is decided. A hole's score card closes itself once the
  // hole is finished with its last stroke holed; after a missed putt that loses the hole it stands
  // until a key closes it, and only then is one pressed.
  ASSERT_TRUE(WaitUntil(
      [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if (Logged("result: screen 0 (ScoreCard)\n", scene_)) return true;
        if (CardWaitsForAKey())
          EXPECT_TRUE(PressUntil(
              window_, "Return", [&] { return !CardWaitsForAKey(); }, 60000, 120))
              << Log();
        return false;
      },
      1500000))
      << Log();
  Image image;
  const bool card = CaptureUntil([](const Image& i) { return CardBands(i) > 8000; }, &image, 60000);
  EXPECT_TRUE(card) << Log() << " card bands " << CardBands(image);
  Dump(image, "score_card");
  ConfirmUntil("result: screen 6 (Match)\n");
  // Both golfers' faces on their plates, "VS" between them, the words over them.
  const int chosen = std::atoi(Log().c_str() + Log().find("player 1 chose golfer ") + 22);
  const bool match = CaptureUntil(
      [&](const Image& i) {
        return TitleRed(i) > 1500 && LeftFace(i) == chosen && RightFace(i) >= 0 && VsRed(i) > 100 &&
               Words(i) > 300;
      },
      &image, 60000);
  EXPECT_TRUE(match) << Log() << " title " << TitleRed(image) << " faces " << LeftFace(image) << ", "
                     << RightFace(image) << " vs " << VsRed(image) << " words " << Words(image);
  Dump(image, "match");
  ConfirmUntil("result: screen 3 (Get)\n");
  ConfirmUntil("result: screen 15 (finished)\n");
  ASSERT_TRUE(WaitForLog("scene 2: the club house\n", scene_, 120000)) << Log();
  EXPECT_TRUE(game_->Running()) << game_->ErrorText();

  ExpectInOrder({"round: step 34\n", "result: screen 0 (ScoreCard)\n", "result: screen 6 (Match)\n",
                 "result: screen 3 (Get)\n", "result: screen 15 (finished)\n", "scene 2: the club house\n"});
  EXPECT_EQ(Log().find("is missing"), std::string::npos) << Log();
}

TEST_F(RoundEndsFromMenu, ASurvivalHoleAgainstTheComputerGolferEndsOnTheSurvivalScreenAndLeadsOn) {
  ASSERT_NO_FATAL_FAILURE(StartAtTopMenu(PELMO21T_PATH, PELMO_DEMO_DATAT));
  const unsigned long window = window_;
  // Single play, survival (the fourth entry); golfer 0 confirmed; the versus introduction; the round.
  ASSERT_NO_FATAL_FAILURE(OpenPlayEntry(0, 3));
  ASSERT_TRUE(WaitForLog("golfer select: ready\n")) << Log();
  ASSERT_TRUE(Sees([](const Image& i) { return PreviewRed(i) > 1500; }, 60000)) << Log();
  ASSERT_TRUE(PressUntil(window, "Return", [&] {
    return Logged("golfer select: mode 2, next menu id 31\n");
  })) << Log();
  ASSERT_TRUE(WaitForLog("scene 6: versus introduction\n")) << Log();
  ASSERT_TRUE(WaitForLog(kRoundScene, Log().find("scene 6: versus introduction\n"), 120000)) << Log();
  scene_ = Log().find(kRoundScene);

  // The player's shots swung whenever its aiming stands; the computer golfer plays its own. A halved
  // hole goes on to the next; a won or lost one ends the round. After the computer's turn the stick
  // moves the gauge at once, and the shot leaves from the player's own ball toward the pin: it rests
  // nearer the pin than the player's last stroke did.
  std::size_t from = scene_;
  int afterComputer = 0;
  for (int shots = 0;; ++shots) {
    ASSERT_LT(shots, 40) << Log();
    ASSERT_TRUE(WaitUntil(
        [&] {
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
          return Logged("round: step 10\n", from) || Logged("round: step 34\n", scene_);
        },
        300000))
        << Log();
    if (Logged("round: step 34\n", scene_)) break;
    const std::size_t aimed = Log().size();
    const std::string before = LastLine(Log(), "round: player ", scene_);
    const bool computerBefore =
        before.rfind("round: player 1, ", 0) == 0 && before.find(" rests at ") != std::string::npos;
    if (computerBefore) {
      ++afterComputer;
      EXPECT_TRUE(GaugeRisesWithTheStick()) << "shot " << shots << "\n" << Log();
    }
    ASSERT_TRUE(SwingUntilLaunched(aimed)) << "shot " << shots << " never launched\n" << Log();
    from = Log().size();
    if (computerBefore) {
      ASSERT_TRUE(WaitForLog(" rests at ", aimed, 120000)) << Log();
      const std::string log = Log();
      const std::string mine = LastLine(log, "round: player 0, ", aimed);
      const std::string hole = mine.substr(0, mine.find(", stroke "));
      // The player's stroke before on the same hole, when there was one.
      const std::string previous = LastLine(log.substr(0, aimed), hole + ", stroke ", scene_);
      if (!previous.empty()) {
        EXPECT_LT(PinDistance(mine), PinDistance(previous)) << mine << "\n" << log;
      }
    }
  }
  EXPECT_GT(afterComputer, 0) << Log();

  // The survival screen: the player's golfer and the opponent face to face, "VS", the outcome words.
  ASSERT_TRUE(WaitForLog("result: screen 12 (Survival)\n", scene_, 120000)) << Log();
  Image image;
  const bool survival = CaptureUntil(
      [](const Image& i) {
        return TitleRed(i) > 1500 && LeftFace(i) == 0 && RightFace(i) >= 0 && VsRed(i) > 100 &&
               Words(i) > 300;
      },
      &image, 60000);
  EXPECT_TRUE(survival) << Log() << " title " << TitleRed(image) << " faces " << LeftFace(image) << ", "
                        << RightFace(image) << " vs " << VsRed(image) << " words " << Words(image);
  Dump(image, "survival");
  ConfirmUntil("result: screen 3 (Get)\n");
  ConfirmUntil("result: screen 15 (finished)\n");
  // Won, the next opponent's introduction; lost, the club house.
  const std::size_t results = Log().find("result: screen 15 (finished)\n", scene_);
  ASSERT_TRUE(WaitUntil(
      [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return Logged("scene 6: versus introduction\n", results) ||
               Logged("scene 2: the club house\n", results);
      },
      120000))
      << Log();
  EXPECT_TRUE(game_->Running()) << game_->ErrorText();
  ExpectInOrder({"round: step 34\n", "result: screen 12 (Survival)\n", "result: screen 3 (Get)\n",
                 "result: screen 15 (finished)\n", "round: step 40\n"});
  EXPECT_EQ(Log().find("is missing"), std::string::npos) << Log();
}

}  // namespace

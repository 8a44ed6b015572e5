// The real program in a window under an X server on the demo folder, played by keys into a round
// from the club house: a saved suspended stroke round opens the resume screen from the top menu, its
// card shows the golfer's face and yes resumes the stored round; tournament play leads from the
// golfer select to the tournament selection and on into the round of tournament 0, mission play
// through the mission selection into mission 1, which starts at its own start point and whose window
// select opens over the aiming and confirm dismisses.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Game/GameData/MasterData.h"
#include "Game/GameData/SaveData.h"
#include "KeyedRound.h"
#include "SaveFile.h"
#include "WindowPlay.h"
#include "fixtures/InpanePictures.h"
#include "fixtures/ResultPacks.h"

namespace {

using namespace window_play;

// Near-white pixels in a box of the 2D screen.
int BrightIn(const Image& image, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += Bright(image.At(x, kTop + y));
  return n;
}

// The mission's try frames, the first of each column at the top right.
bool TryColumns(const Image& i) {
  return Near(i, 516, 92, fixtures::kInpaneMissionFrame) && Near(i, 580, 92, fixtures::kInpaneMissionFrame);
}

// The light pixels of try i's sign in the first column, as a pattern, and how many of them two
// patterns do not share. The letter's anti-aliased edges sit near white and the frame's gold has
// little blue, so the cut lies between them: a frame drawn a little lighter keeps its pattern.
std::string SignCell(const Image& image, int i) {
  std::string bits;
  for (int y = 72 + 25 * i; y < 88 + 25 * i; ++y)
    for (int x = 538; x < 558; ++x) {
      const std::uint32_t p = image.At(x, kTop + y);
      bits += keyed_round::R(p) > 130 && keyed_round::G(p) > 130 && keyed_round::B(p) > 130 ? '1' : '0';
    }
  return bits;
}
int Differing(const std::string& a, const std::string& b) {
  int n = 0;
  for (std::size_t k = 0; k < a.size() && k < b.size(); ++k) n += a[k] != b[k];
  return n;
}

// Pixels of the result pane's big letters in the band above the screen's centre: the grey letters
// of a miss show blue over the sky, those of a success near white.
int VerdictLetters(const Image& image) {
  int n = 0;
  for (int y = 100; y < 200; ++y)
    for (int x = 180; x < 460; ++x) {
      const std::uint32_t p = image.At(x, kTop + y);
      const int r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
      n += (b > r + 80 && b > g + 80) || Bright(p);
    }
  return n;
}

// The mission window: its panel's corners, letters of the title above it and of the text on it.
bool MissionWindowShown(const Image& i) {
  return Near(i, 205, 282, fixtures::kInpaneMissionExplain) &&
         Near(i, 430, 282, fixtures::kInpaneMissionExplain) && BrightIn(i, 200, 112, 440, 152) > 40 &&
         BrightIn(i, 216, 186, 424, 250) > 40;
}

class RoundsFromClubHouse : public WindowPlay {
 protected:
  // Starts the game, keys title -> top menu -> single play, and confirms the mode page's row.
  void ToMode(int row, std::unique_ptr<ChildProcess>* game, unsigned long* window) {
    ASSERT_TRUE(display_.ok()) << display_.error();
    *game = StartGame(PELMO21T_PATH, PELMO_DEMO_DATAT);
    ASSERT_TRUE(*game && (*game)->started());
    ASSERT_TRUE(WaitForLog("menu: id 1\n", 0)) << Log() << (*game)->ErrorText();
    *window = GameWindow(display_);
    ASSERT_NE(*window, 0u);
    const unsigned long w = *window;
    ASSERT_TRUE(PressUntil(
        w, "Return", [&] { return Logged("title: start\n"); }, 90000))
        << Log();
    ASSERT_TRUE(WaitForLog("top menu: ready\n")) << Log();
    Image image;
    const auto capture = [&] { return display_.CaptureTopWindow(&image) && image.width == 640; };
    ASSERT_TRUE(PressUntil(w, "Return", [&] { return capture() && keyed_round::ModePage(image); })) << Log();
    ASSERT_TRUE(StepToRow(w, row, keyed_round::CursorRow)) << Log();
    ASSERT_TRUE(PressUntil(w, "Return", [&] { return Logged("top menu: page 1, "); })) << Log();
  }
};

TEST_F(RoundsFromClubHouse, ASuspendedStrokeRoundIsResumedFromTheResumeScreen) {
  // Golfer 0 stopped before hole 3 of course 0.
  auto save = std::make_unique<CSaveData>();
  SuspendStroke& s = save->m_Suspend.m_Stroke;
  s.m_Head.m_ucInUse = 1;
  s.m_Header.m_ucCourse = 0;
  s.m_Header.m_ucHole = 2;
  s.m_Header.m_ucHoleCount = 18;
  s.m_Header.m_ucPlayerCount = 1;
  s.m_Player.m_sCharaId = 0;
  s.m_Player.m_asItem[0] = 1;
  s.m_Player.m_asItem[1] = 40;
  s.m_Player.m_sTotal = 2;
  save_file::Write(home_.root(), *save);

  std::unique_ptr<ChildProcess> game;
  unsigned long window = 0;
  ToMode(1, &game, &window);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(WaitForLog("top menu: page 1, group 0, entry 1 -> menu id 37\n")) << Log();
  ASSERT_TRUE(WaitForLog("resume select: ready (card 0, valid)\n")) << Log();
  // The card's window with golfer 0's face.
  Image card;
  EXPECT_TRUE(CaptureUntil(
      [](const Image& i) { return Near(i, 40, 190, fixtures::ResultFaceColour(0), 0x30); }, &card, 30000))
      << Log();
  // Right onto "はい", seen by its answer box lit and the other one gone (a missed press is pressed
  // again), then confirm.
  const bool yes = PressUntilShown(window, "Right", keyed_round::ResumeYesChosen);
  Image question;
  CaptureUntil([](const Image&) { return true; }, &question);
  Dump(question, "resume_question");
  ASSERT_TRUE(yes) << Log() << " white in the answer boxes "
                   << keyed_round::WhiteIn(question, 236, 132, 276, 148) << ", "
                   << keyed_round::WhiteIn(question, 358, 132, 410, 148);
  const std::size_t from = Log().size();
  ASSERT_TRUE(PressUntil(window, "Return", [&] { return Logged("resume select: answer ", from); })) << Log();
  ASSERT_TRUE(WaitForLog("resume select: answer 0\n", from)) << Log();
  ASSERT_TRUE(WaitForLog("menu: leaving for scene 3\n", from)) << Log();
  ASSERT_TRUE(WaitForLog("round: resumed the suspended round at course 0, hole 2\n", from)) << Log();
  EXPECT_TRUE(game->Running()) << game->ErrorText();
}

TEST_F(RoundsFromClubHouse, TournamentPlayLeadsThroughTheTournamentSelectionIntoTheRound) {
  std::unique_ptr<ChildProcess> game;
  unsigned long window = 0;
  ToMode(0, &game, &window);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(WaitForLog("top menu: page 1, group 0, entry 0 -> menu id 13\n")) << Log();
  ASSERT_TRUE(WaitForLog("golfer select: ready\n")) << Log();
  std::size_t from = Log().size();
  ASSERT_TRUE(PressUntil(window, "Return", [&] { return Logged("tournament select: ready", from); }))
      << Log();
  from = Log().size();
  ASSERT_TRUE(PressUntil(window, "Return", [&] { return Logged("tournament select: tournament ", from); }))
      << Log();
  ASSERT_TRUE(WaitForLog("tournament select: tournament 0 -> menu id 27\n", from)) << Log();
  ASSERT_TRUE(WaitForLog("scene 3: round of game mode 6, course ", from)) << Log();
  EXPECT_TRUE(game->Running()) << game->ErrorText();
}

TEST_F(RoundsFromClubHouse, MissionPlayLeadsThroughTheMissionSelectionIntoMissionOne) {
  std::unique_ptr<ChildProcess> game;
  unsigned long window = 0;
  ToMode(2, &game, &window);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(WaitForLog("top menu: page 1, group 0, entry 2 -> menu id 13\n")) << Log();
  ASSERT_TRUE(WaitForLog("golfer select: ready\n")) << Log();
  std::size_t from = Log().size();
  ASSERT_TRUE(PressUntil(window, "Return", [&] { return Logged("mission select: ready\n", from); })) << Log();
  // Level 1's label, then its first mission (a press more or less lands on the same mission).
  from = Log().size();
  ASSERT_TRUE(PressUntil(window, "Return", [&] { return Logged("mission select: mission ", from); }))
      << Log();
  ASSERT_TRUE(WaitForLog("mission select: mission 0 -> menu id 27\n", from)) << Log();
  ASSERT_TRUE(WaitForLog("scene 3: round of game mode 7, course ", from)) << Log();
  const std::size_t round = Log().find("scene 3: ", from);
  // Mission 1 (id 0) has no tee: its ball stands on the ground at its own start point on hole 6 (the
  // demo hole's fairway under it), not on the tee at the origin.
  ASSERT_TRUE(WaitForLog("round: step 8\n", round)) << Log();
  const Vector4 start = MasterData::GetMissionStartPos(0);
  float x = 0, y = 0, z = 0;
  int lie = -1;
  const std::string at = keyed_round::LastLine(Log(), "round: player 0, hole 6 starts at (", round);
  ASSERT_EQ(std::sscanf(at.c_str(), "round: player 0, hole 6 starts at (%f, %f, %f), lie attribute %d", &x,
                        &y, &z, &lie),
            4)
      << Log();
  EXPECT_NEAR(x, start.x, 0.001f) << at;
  EXPECT_NEAR(y, start.y, 0.05f) << at;
  EXPECT_NEAR(z, start.z, 0.001f) << at;
  EXPECT_EQ(lie, 3) << at;
  ASSERT_TRUE(WaitForLog("round: step 10\n", round)) << Log();
  // Aiming at the first try: mission 1's twenty try frames stand in two columns at the right.
  Image aiming;
  EXPECT_TRUE(CaptureUntil(TryColumns, &aiming, 30000)) << Log();
  Dump(aiming, "mission_aiming");
  Image image;
  // Select (button 14) opens the window: its panel, the big-letter title above it and the
  // explanation on it.
  from = Log().size();
  ASSERT_TRUE(PressUntil(
      window, "space", [&] { return Logged("round: step 33\n", from); }, 60000, 120))
      << Log();
  const bool shown = CaptureUntil(MissionWindowShown, &image, 30000);
  Dump(image, "mission_window");
  ASSERT_TRUE(shown) << Log() << " title " << BrightIn(image, 200, 112, 440, 152) << ", text "
                     << BrightIn(image, 216, 186, 424, 250);
  // Confirm dismisses it: it fades out and the course shows again.
  ASSERT_TRUE(PressUntilShown(window, "Return", [](const Image& i) { return !MissionWindowShown(i); }))
      << Log();

  // A try: a swing on stick 0 (N down, Y up) keyed until the round takes it; once the ball is at
  // rest the try is judged and the next one set up, the first try's sign no longer the one of a try
  // to come, the second's unchanged.
  from = Log().size();
  ASSERT_TRUE(WaitUntil(
      [&] {
        display_.XdoTool("windowactivate --sync " + std::to_string(window));
        display_.XdoTool("keydown n sleep 0.8 keydown y sleep 0.05 keyup n sleep 0.3 keyup y");
        return WaitForLog("round: step 12\n", from, 15000);
      },
      90000))
      << Log();
  ASSERT_TRUE(WaitForLog("round: step 25\n", from, 120000)) << Log();
  // The try's verdict in big letters over the course, MISS or O.K., while the golfer reacts.
  Image letters;
  const bool verdict = CaptureUntil([](const Image& i) { return VerdictLetters(i) > 1500; }, &letters, 30000);
  Dump(letters, "mission_letters");
  EXPECT_TRUE(verdict) << Log() << " letter pixels " << VerdictLetters(letters);
  ASSERT_TRUE(WaitForLog("round: step 10\n", Log().find("round: step 25\n", from))) << Log();
  Image judged;
  const bool signed_ = CaptureUntil(
      [&](const Image& i) {
        // A glyph drawn again may differ in a texel or two at its edges.
        return Differing(SignCell(i, 0), SignCell(aiming, 0)) > 12 &&
               Differing(SignCell(i, 1), SignCell(aiming, 1)) < 6;
      },
      &judged, 30000);
  Dump(judged, "mission_judged");
  EXPECT_TRUE(signed_) << Log();
  EXPECT_TRUE(game->Running()) << game->ErrorText();
}

}  // namespace

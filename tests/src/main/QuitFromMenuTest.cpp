// The real program in a window under an X server on the demo folder, played by keys as a user plays
// it: start on the title opens the top menu (the frame bars, their lines and the club house behind
// it), back asks the quit question in the warning box (read as a person reads it, with its answers and
// the chosen one lit), and "yes" fades out to the exit scene; the program ends with 0. Each key waits
// for the log line that shows its screen ready.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "WindowPlay.h"
#include "fixtures/MenuPacks.h"

namespace {

using namespace window_play;

// The warning box's message lines as a person reads them.
constexpr screen_text::Area kQuestionLine{150, 200, 490, 220}, kSureLine{150, 217, 490, 238};
// Its answers' line, and the rectangles "はい" and "いいえ" light in while chosen.
constexpr screen_text::Area kAnswerLine{240, 242, 400, 268}, kYes{257, 246, 294, 264},
    kNo{329, 246, 383, 264};

// The mean of red, green and blue over a rectangle of the 2D screen.
int MeanLight(const Image& image, screen_text::Area a) {
  long sum = 0;
  for (int y = a.y0; y < a.y1; ++y)
    for (int x = a.x0; x < a.x1; ++x) {
      const std::uint32_t p = image.At(x, kTop + y);
      sum += (p & 0xFF) + (p >> 8 & 0xFF) + (p >> 16 & 0xFF);
    }
  return static_cast<int>(sum / (3L * (a.x1 - a.x0) * (a.y1 - a.y0)));
}
// The chosen answer's highlight pulses from nothing to white: at its height the chosen rectangle stands
// far lighter than the other.
bool Lit(const Image& image, screen_text::Area chosen, screen_text::Area other) {
  return MeanLight(image, chosen) > MeanLight(image, other) + 60;
}

class QuitFromMenu : public WindowPlay {};

TEST_F(QuitFromMenu, StartOpensTheTopMenuAndBackThenYesEndsTheGame) {
  ASSERT_TRUE(display_.ok()) << display_.error();
  const std::unique_ptr<ChildProcess> started = StartGame(PELMO21T_PATH, PELMO_DEMO_DATAT);
  ASSERT_TRUE(started && started->started());
  ChildProcess& game = *started;

  // The title.
  ASSERT_TRUE(WaitForLog("menu: id 1\n", 0)) << Log() << game.ErrorText();
  const unsigned long window = GameWindow(display_);
  ASSERT_NE(window, 0u);
  // Its first frames take no keys: start is pressed until the title takes it.
  ASSERT_TRUE(PressUntil(
      window, "Return", [&] { return Logged("title: start\n"); }, 90000))
      << Log();
  ASSERT_TRUE(WaitForLog("top menu: ready\n", 0)) << Log() << game.ErrorText();

  // The top menu: the top bar, the gold and the teal line, the single-play label and icon (beside its
  // letter), and the club house lit behind the menu's panels.
  Image image;
  const bool top = CaptureUntil(
      [](const Image& i) {
        return Near(i, 320, 10, 0x262626, 12) && Near(i, 320, 40, 0xD9B23E) && Near(i, 320, 47, 0x6FA7A5) &&
               Near(i, 440, 200, fixtures::kTopIcon[0]) && Near(i, 40, 420, 0x262626, 12);
      },
      &image);
  ASSERT_TRUE(top) << Log();
  Dump(image, "top-menu");
  int label = 0;
  for (int y = 120; y < 144; ++y)
    for (int x = 40; x < 168; ++x) label += Bright(image.At(x, kTop + y));
  EXPECT_GT(label, 40) << "the single-play label";
  // Between the bars, outside the panels, the club house shows: not the black of an empty screen.
  int lit = 0;
  for (int y = 320; y < 390; y += 2)
    for (int x = 200; x < 400; x += 2) {
      const std::uint32_t p = image.At(x, kTop + y);
      lit += (p & 0xFF) + (p >> 8 & 0xFF) + (p >> 16 & 0xFF) > 120;
    }
  EXPECT_GT(lit, 100) << "the club house behind the menu";

  // Back: the quit question in the warning box, its frame, header and message on the demo font.
  const std::size_t before = Log().size();
  ASSERT_TRUE(PressUntil(window, "m", [&] { return Logged("menu: id 33\n", before); })) << Log();
  std::string question;
  const bool box = CaptureUntil(
      [&](const Image& i) {
        if (!Near(i, 170, 222, fixtures::kWarningFill) || !Near(i, 274, 185, fixtures::kWarningHeader))
          return false;
        question = ReadText(i, kQuestionLine, screen_text::Letters::kLight, "quit-question");
        return screen_text::Holds(question, "ゲームを終了します。");
      },
      &image);
  ASSERT_TRUE(box) << Log() << win32::Cp932ToUtf8(question);
  Dump(image, "quit-question");
  const std::string sure = ReadText(image, kSureLine, screen_text::Letters::kLight, "quit-sure");
  EXPECT_TRUE(screen_text::Holds(sure, "よろしいですか？")) << win32::Cp932ToUtf8(sure);
  EXPECT_FALSE(screen_text::Holds(sure, "ゲームを終了します")) << "the reading tells the lines apart";
  EXPECT_TRUE(Near(image, 320, 10, 0x262626, 12));  // the bars stay
  // Both answers read while the pulse leaves their letters light (a reading of the chosen one as it
  // turns dark under its light rectangle is garbled: a crowded machine reads few frames a second, so
  // the reading goes on for a while); the box opens on "いいえ", whose rectangle lights.
  std::string answers;
  EXPECT_TRUE(CaptureUntil(
      [&](const Image& i) {
        answers = ReadText(i, kAnswerLine, screen_text::Letters::kLight, "quit-answers");
        return screen_text::Holds(answers, "はい") && screen_text::Holds(answers, "いいえ");
      },
      &image, 30000))
      << win32::Cp932ToUtf8(answers);
  EXPECT_TRUE(CaptureUntil([](const Image& i) { return Lit(i, kNo, kYes); }, &image, 5000))
      << MeanLight(image, kNo) << " " << MeanLight(image, kYes);
  Dump(image, "quit-no-chosen");

  // Left chooses "yes", confirm answers it (pressed again while the log shows no answer): the fade,
  // the exit scene, status 0. A left the game missed lets confirm answer "no": back asks again, and
  // left is held a little longer.
  unsigned hold = 120;
  bool yesLit = false;
  for (int tries = 0; !Logged("menu: leaving for scene 9\n", before); ++tries) {
    ASSERT_LT(tries, 6) << Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    Press(window, "Left", hold);
    hold = std::min(hold + 65, 380u);
    yesLit = yesLit || CaptureUntil([](const Image& i) { return Lit(i, kYes, kNo); }, &image, 3000);
    const std::size_t asked = Log().size();
    ASSERT_TRUE(PressUntil(window, "Return", [&] { return Log().size() > asked; })) << Log();
    if (WaitForLog("menu: leaving for scene 9\n", asked, 10000)) break;
    ASSERT_TRUE(WaitForLog("top menu: ready\n", asked)) << Log();
    ASSERT_TRUE(PressUntil(window, "m", [&] { return Logged("menu: id 33\n", asked); })) << Log();
  }
  EXPECT_TRUE(yesLit) << "left lights \"はい\"";
  ASSERT_TRUE(game.WaitForEnd(30000)) << "the game did not end\n" << Log();
  EXPECT_EQ(game.ExitCode(), 0) << game.ErrorText();
  const std::string log = Log();
  EXPECT_LT(log.find("menu: id 33\n"), log.find("menu: leaving for scene 9\n"));
}

}  // namespace

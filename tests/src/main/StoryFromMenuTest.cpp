// The real program in a window under an X server on the demo folder, played by keys: a save holding
// a player-made golfer; tournament play with that golfer on its first tournament tells the story's
// episode first: the stage under its camera path, the page typed with the golfer's name, a second
// page that tells the round starts (read as a person reads them), and then the tournament's round.
#include <gtest/gtest.h>

#include <string>

#include "KeyedRound.h"
#include "fixtures/CourseHole.h"
#include "fixtures/StoryFiles.h"

namespace {

using namespace keyed_round;

std::uint32_t Rgb(const std::uint8_t (&c)[3]) {
  return static_cast<std::uint32_t>(c[0]) << 16 | static_cast<std::uint32_t>(c[1]) << 8 | c[2];
}

// The stage behind the windows: its sky above the horizon and its ground low on the left.
bool StageShown(const Image& image) {
  using L = fixtures::CourseHoleLayout;
  return CountNear(image, 0, 20, 640, 200, Rgb(L::kSky), 0x18, 2) > 15000 &&
         CountNear(image, 0, 300, 100, 440, Rgb(L::kGround), 0x18, 2) > 2000;
}

// The page's window low on the screen: the columns of its text's light grey on line y0 .. y1.
struct TextSpan {
  int left = 640, right = -1, pixels = 0;
  int Width() const { return right < left ? 0 : right - left + 1; }
};
TextSpan Span(const Image& image, int y0, int y1) {
  TextSpan s;
  for (int y = y0; y < y1; ++y)
    for (int x = 100; x < 640; ++x)
      if (Near(image, x, y, 0xD9D9D9, 0x28)) {
        ++s.pixels;
        s.left = std::min(s.left, x);
        s.right = std::max(s.right, x);
      }
  return s;
}
// The two lines of the page: the golfer's name in the first, the second one longer than the first.
constexpr int kLine0Top = 320, kLine1Top = 343, kLinesBottom = 362;

// A choice window where the demo's windows would open one (at 240, 160).
bool ChoiceShown(const Image& image) {
  return CountNear(image, 244, 162, 388, 184, fixtures::kStoryChoiceColour, 0x30, 2) > 100;
}

class StoryFromMenu : public KeyedRound {};

TEST_F(StoryFromMenu, ACustomGolfersFirstTournamentTellsTheEpisodeAndGoesOnIntoTheRound) {
  // "WALTERWALTER.": twelve letters the page's first line would be without.
  ASSERT_NO_FATAL_FAILURE(WriteSaveWithOwnGolfer("WALTERWALTER"));

  ASSERT_NO_FATAL_FAILURE(StartAtTopMenu(PELMO21T_PATH, PELMO_DEMO_DATAT));
  ASSERT_NO_FATAL_FAILURE(OpenPlayEntry(0, 0));
  ASSERT_TRUE(WaitForLog("top menu: page 1, group 0, entry 0 -> menu id 13\n")) << Log();
  ASSERT_TRUE(WaitForLog("golfer select: ready\n")) << Log();
  ASSERT_NO_FATAL_FAILURE(ToFirstCustomCell());
  // The golfer, its equipment, then tournament 0.
  std::size_t from = Log().size();
  ASSERT_TRUE(PressUntil(window_, "Return", [&] { return Logged("tournament select: ready", from); }))
      << Log();
  from = Log().size();
  ASSERT_TRUE(PressUntil(window_, "Return", [&] { return Logged("tournament select: tournament ", from); }))
      << Log();
  ASSERT_TRUE(WaitForLog("tournament select: tournament 0 -> menu id 27\n", from)) << Log();
  ASSERT_TRUE(WaitForLog("scene 4: story episode 22, result 0\n", from)) << Log();
  from = Log().find("scene 4: story episode 22");

  // The stage under the camera path, the page typing: a part of its first line first, then the
  // whole page with the golfer's name in its first line.
  Image image;
  ASSERT_TRUE(CaptureUntil(StageShown, &image, 60000)) << Log();
  Image typing;
  EXPECT_TRUE(CaptureUntil(
      [](const Image& i) {
        const int n = Span(i, kLine0Top, kLine1Top).pixels;
        return StageShown(i) && n > 10 && Span(i, kLine1Top, kLinesBottom).pixels == 0;
      },
      &typing, 60000))
      << Log();
  // The second line begins once the first is typed; a character comes every third frame, so the
  // page stands whole a few seconds later.
  Image page;
  ASSERT_TRUE(
      CaptureUntil([](const Image& i) { return Span(i, kLine1Top, kLinesBottom).pixels > 10; }, &page, 60000))
      << Log();
  std::this_thread::sleep_for(std::chrono::milliseconds(4000));
  ASSERT_TRUE(Capture(&page));
  Dump(typing, "story-typing");
  Dump(page, "story-page");
  // "Welcome, WALTERWALTER." against "Your first tournament awaits.": 22 characters to 29; without
  // the name the first line would hold 10.
  const TextSpan line0 = Span(page, kLine0Top, kLine1Top), line1 = Span(page, kLine1Top, kLinesBottom);
  EXPECT_GT(line0.Width() * 29, line1.Width() * 17) << line0.Width() << " against " << line1.Width();
  EXPECT_LT(Span(typing, kLine0Top, kLine1Top).pixels, line0.pixels);

  // The page reads as the demo wrote it, the golfer's name in its first line.
  using screen_text::Holds;
  const screen_text::Area window{100, 312, 640, 370};
  const std::string first = ReadText(page, window, screen_text::Letters::kLight, "story-page");
  EXPECT_TRUE(Holds(first, "Welcome, WALTERWALTER.") && Holds(first, "Your first tournament awaits."))
      << win32::Cp932ToUtf8(first);

  // Read on: the second page, shorter in both lines, tells that the round starts; nothing is asked.
  ASSERT_TRUE(PressUntilShown(
      window_, "Return",
      [&](const Image& i) {
        const TextSpan a = Span(i, kLine0Top, kLine1Top), b = Span(i, kLine1Top, kLinesBottom);
        return a.pixels > 10 && b.pixels > 10 && a.Width() * 10 < line0.Width() * 9 &&
               b.Width() * 10 < line1.Width() * 9;
      },
      3, 20000))
      << Log();
  // Read until it stands whole.
  Image second;
  std::string next;
  EXPECT_TRUE(CaptureUntil(
      [&](const Image& i) {
        next = ReadText(i, window, screen_text::Letters::kLight, "story-second");
        return Holds(next, "The first round") && Holds(next, "starts now. Good luck!");
      },
      &second, 60000))
      << win32::Cp932ToUtf8(next);
  Dump(second, "story-second");
  EXPECT_TRUE(StageShown(second));
  EXPECT_FALSE(ChoiceShown(second));
  ASSERT_TRUE(PressUntil(window_, "Return", [&] { return Logged("scene 4: episode 22 ends", from); }))
      << Log();
  ASSERT_TRUE(WaitForLog("scene 4: episode 22 ends, next scene 3\n", from)) << Log();
  ASSERT_TRUE(WaitForLog("scene 3: round of game mode 6, course ", from)) << Log();
  // Every file of the episode was there.
  EXPECT_EQ(Log().find("scenario: ", from), std::string::npos) << Log();
  EXPECT_TRUE(game_->Running()) << game_->ErrorText();
}

}  // namespace

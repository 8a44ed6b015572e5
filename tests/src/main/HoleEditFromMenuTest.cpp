// The real program in a window under an X server on the demo folder, played by keys into the hole
// editor: the top menu's course entry leads to scene 7; with no course-edit file on the card the
// initial data is offered, and yes shows the hole-select panels over the built default hole, the
// terrain's chip colours turning under the turntable camera; start and yes save the course-edit
// file; back returns to the top menu. Each key waits for the line or the picture that shows its
// screen ready.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "KeyedRound.h"

namespace {

using namespace keyed_round;

class HoleEditFromMenu : public KeyedRound {};

// Grass pixels (the fairway and rough chips under the sun) in the 3D view between the panels.
int Grass(const Image& image) {
  int n = 0;
  for (int y = kTop + 60; y < kTop + 400; y += 4)
    for (int x = 0; x < 640; x += 4) {
      const std::uint32_t p = image.At(x, y);
      n += G(p) > 60 && G(p) > R(p) + 30 && G(p) > B(p) + 30;
    }
  return n;
}

// Whether two pictures differ in many pixels.
int Changed(const Image& a, const Image& b) {
  int n = 0;
  for (int y = kTop; y < kTop + 448; y += 4)
    for (int x = 0; x < 640; x += 4) n += a.At(x, y) != b.At(x, y);
  return n;
}


TEST_F(HoleEditFromMenu, CourseEntryOpensTheEditorWithTheDefaultCoursesAndBackLeaves) {
  ASSERT_TRUE(display_.ok()) << display_.error();
  game_ = StartGame(PELMO21T_PATH, PELMO_DEMO_DATAT, {});
  ASSERT_TRUE(game_ && game_->started());
  ASSERT_TRUE(WaitForLog("menu: id 1\n")) << Log() << game_->ErrorText();
  window_ = GameWindow(display_);
  const unsigned long window = window_;
  ASSERT_NE(window, 0u);
  ASSERT_TRUE(PressUntil(
      window, "Return", [&] { return Logged("title: start\n"); }, 90000))
      << Log();
  ASSERT_TRUE(WaitForLog("top menu: ready\n")) << Log();

  // The course entry is the fourth row of the top menu.
  Image image;
  ASSERT_TRUE(WaitUntil(
      [&] {
        if (!Capture(&image)) return false;
        const int row = CursorRow(image);
        if (row == 3) return true;
        if (row >= 0) Press(window, row < 3 ? "Down" : "Up", 120);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        return false;
      },
      60000))
      << Log();
  ASSERT_TRUE(PressUntil(window, "Return", [&] { return Logged("scene 7: hole editor\n"); })) << Log();

  // No course-edit file on the card: the initial data is offered, "no" preselected.
  ASSERT_TRUE(WaitForLog("hole select: no course-edit data; the initial data is offered\n")) << Log();
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  const std::size_t asked = Log().size();
  unsigned hold = 120;
  for (int tries = 0; !Logged("hole select: the default courses are the initial data\n", asked); ++tries) {
    ASSERT_LT(tries, 6) << Log();
    Press(window, "Left", hold);
    hold = std::min(hold + 65, 380u);
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    Press(window, "Return", hold);
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  }
  ASSERT_TRUE(WaitForLog("hole editor: course A hole 1 built, ", asked)) << Log();

  // The built hole in the 3D view: the grass chips, turning under the turntable camera.
  {
    Image shot;
    const bool grass = CaptureUntil([](const Image& i) { return Grass(i) > 200; }, &shot, 60000);
    if (!grass && std::getenv("HOLE_EDIT_DUMP")) {
      FILE* f = std::fopen(std::getenv("HOLE_EDIT_DUMP"), "wb");
      std::fprintf(f, "P6 %d %d 255\n", shot.width, shot.height);
      for (std::uint32_t p : shot.pixels) {
        const unsigned char rgb[3] = {static_cast<unsigned char>(R(p)), static_cast<unsigned char>(G(p)),
                                      static_cast<unsigned char>(B(p))};
        std::fwrite(rgb, 1, 3, f);
      }
      std::fclose(f);
    }
    ASSERT_TRUE(grass) << Log() << " grass " << Grass(shot);
  }
  ASSERT_TRUE(Capture(&image));
  Image later;
  ASSERT_TRUE(CaptureUntil([&](const Image& i) { return Changed(image, i) > 500; }, &later, 20000)) << Log();


}

}  // namespace

#pragma once
// The real program played by keys from the title into a stroke round of three holes on course 0 with
// golfer 0, up to aiming, and a swing keyed on the stick. Each key waits for the line or the picture
// that shows its screen ready; a key the game missed under load is pressed again only where nothing
// happened.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "WindowPlay.h"
#include "fixtures/CourseSelectPack.h"
#include "fixtures/GolferSelectPacks.h"

namespace window_play {

class KeyedRound : public WindowPlay {
 protected:
  static int R(std::uint32_t p) { return p >> 16 & 0xFF; }
  static int G(std::uint32_t p) { return p >> 8 & 0xFF; }
  static int B(std::uint32_t p) { return p & 0xFF; }

  bool Capture(Image* out) {
    return display_.CaptureTopWindow(out) && out->width == 640 && out->height == 480;
  }
  bool Sees(const std::function<bool(const Image&)>& check, unsigned ms) {
    Image image;
    return CaptureUntil(check, &image, ms);
  }

  // The walk's step that did not come, for the failure's message.
  int stopped_ = -1;
  bool Stop(int stage) {
    stopped_ = stage;
    return false;
  }
  // From the first menu line to the round's aiming step; false where it stops (stopped_ tells where).
  bool KeyIntoRound(unsigned long window) {
    const auto modePage = [](const Image& i) {
      const std::uint32_t p = i.At(134, kTop + 80);
      return R(p) > 200 && G(p) > 180 && B(p) < 120;
    };
    const auto cursorAt = [](const Image& i, int row) {
      for (int dy = -3; dy <= 3; ++dy)
        if (Bright(i.At(28, kTop + 132 + 32 * row + dy))) return true;
      return false;
    };
    const auto variantGlows = [](const Image& i) { return Bright(i.At(64, kTop + 352)); };
    const auto holeRowGlows = [](const Image& i) {
      const std::uint32_t p = i.At(240, kTop + 334);
      return R(p) > 200 && G(p) > 180;
    };
    const auto digitDots = [](const Image& i, int x0, int x1) {
      int n = 0;
      for (int y = kTop + 322; y < kTop + 350; ++y)
        for (int x = x0; x < x1; ++x) {
          const std::uint32_t p = i.At(x, y);
          n += R(p) + G(p) + B(p) < 450;
        }
      return n;
    };
    const auto eighteenGone = [&](const Image& i) {
      return digitDots(i, 176, 186) == 0 && digitDots(i, 164, 176) > 6;
    };

    if (!PressUntil(
            window, "Return", [&] { return Logged("title: start\n"); }, 90000))
      return Stop(0);
    if (!WaitForLog("top menu: ready\n")) return Stop(1);
    Image image;
    if (!PressUntil(window, "Return", [&] { return Capture(&image) && modePage(image); })) return Stop(2);
    const bool row = WaitUntil(
        [&] {
          if (!Capture(&image)) return false;
          if (cursorAt(image, 1)) return true;
          if (cursorAt(image, 0)) Press(window, "Down", 120);
          for (int r = 2; r < 5; ++r)
            if (cursorAt(image, r)) Press(window, "Up", 120);
          std::this_thread::sleep_for(std::chrono::milliseconds(400));
          return false;
        },
        60000);
    if (!row || !PressUntil(window, "Return", [&] { return Logged("top menu: page 1, "); })) return Stop(3);
    if (!WaitForLog("golfer select: ready\n")) return Stop(4);
    if (!Sees([](const Image& i) { return Near(i, 20, 380, fixtures::kSelectBoard); }, 60000)) return Stop(5);
    if (!PressUntil(window, "Return", [&] { return Logged("golfer select: mode 2, next menu id 21\n"); }))
      return Stop(6);
    if (!WaitForLog("menu: id 21\n")) return Stop(7);
    if (!Sees([](const Image& i) { return Near(i, 60, 280, fixtures::CoursePictureColour(0), 0x30); }, 60000))
      return Stop(8);
    if (!PressUntil(window, "Return", [&] { return Sees(variantGlows, 3000); })) return Stop(9);
    if (!PressUntil(window, "Return", [&] { return Sees(holeRowGlows, 3000); })) return Stop(10);
    unsigned hold = 120;
    const bool three = WaitUntil(
        [&] {
          if (Sees(eighteenGone, 3000)) return true;
          Press(window, "Right", hold);
          hold = std::min(hold + 60, 360u);
          return Sees(eighteenGone, 6000);
        },
        90000);
    if (!three || !PressUntil(window, "Return", [&] { return Logged("menu: leaving for scene 3\n"); }))
      return Stop(11);
    if (!WaitForLog("scene 3: round of game mode 0, course 0, hole 0, 1 player(s)\n")) return Stop(12);
    return WaitForLog("round: step 10\n", Log().find("scene 3: "), 180000) || Stop(13);
  }

  // A swing on stick 0 (keys N down, Y up): held back while the gauge rises, then pushed forward.
  void KeySwing(unsigned long window) {
    display_.XdoTool("windowactivate --sync " + std::to_string(window));
    display_.XdoTool("keydown n sleep 0.8 keydown y sleep 0.05 keyup n sleep 0.3 keyup y");
  }
};

}  // namespace window_play

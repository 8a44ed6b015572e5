#pragma once
// The real program in a window under a virtual X server on a copy of the demo folder, played by keys
// as a user plays it: its log read back and waited on, keys held long enough for a frame to see
// them, and the window's pictures captured until a check holds (the picture lags the log).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "GameWindow.h"
#include "ScratchHome.h"
#include "ScreenText.h"
#include "VirtualDisplay.h"
#include "Watchdog.h"

namespace window_play {

using Image = VirtualDisplay::Image;

// The 448 lines of the 2D screen start at line 16 of the 640 x 480 window.
constexpr int kTop = 16;

// A colour drawn as the window shows it: through the graphics class's gamma ramp of 1.4.
inline int Shown(int c) { return static_cast<int>(std::lround(255.0 * std::pow(c / 255.0, 1.0 / 1.4))); }

// Whether the pixel at (x, y) of the 2D screen shows the drawn colour rgb.
inline bool Near(const Image& image, int x, int y, std::uint32_t rgb, int tolerance = 24) {
  const std::uint32_t p = image.At(x, kTop + y);
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>(p >> shift & 0xFF) - Shown(static_cast<int>(rgb >> shift & 0xFF))) >
        tolerance)
      return false;
  return true;
}

// Pixels of the 2D screen's box [x0, x1) x [y0, y1), every step-th across and down, that show the
// drawn colour.
inline int CountNear(const Image& image, int x0, int y0, int x1, int y1, std::uint32_t rgb,
                     int tolerance = 24, int step = 1) {
  int n = 0;
  for (int y = y0; y < y1; y += step)
    for (int x = x0; x < x1; x += step) n += Near(image, x, y, rgb, tolerance);
  return n;
}

// With PELMO_TEST_DUMP set to a folder prefix, the picture is kept there as name.ppm to look at.
inline void Dump(const Image& image, const std::string& name) {
  const char* prefix = std::getenv("PELMO_TEST_DUMP");
  if (!prefix || image.width <= 0) return;
  std::FILE* f = std::fopen((std::string(prefix) + name + ".ppm").c_str(), "wb");
  if (!f) return;
  std::fprintf(f, "P6 %d %d 255\n", image.width, image.height);
  for (std::uint32_t p : image.pixels) {
    const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                  static_cast<unsigned char>(p)};
    std::fwrite(rgb, 1, 3, f);
  }
  std::fclose(f);
}

inline bool Bright(std::uint32_t p) {
  return (p & 0xFF) > 200 && (p >> 8 & 0xFF) > 200 && (p >> 16 & 0xFF) > 200;
}
// Light letters over a dark ground: their anti-aliased strokes, a pixel or two wide, seldom reach the
// letters' own colour, but stand far above the ground.
inline bool Light(std::uint32_t p) {
  return (p & 0xFF) > 150 && (p >> 8 & 0xFF) > 150 && (p >> 16 & 0xFF) > 150;
}

// Pixels of the 2D screen's box [x0, x1) x [y0, y1) that pass the test.
inline int CountIn(const Image& image, int x0, int y0, int x1, int y1,
                   const std::function<bool(std::uint32_t)>& is) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += is(image.At(x, kTop + y));
  return n;
}

class WindowPlay : public testing::Test {
 protected:
  // A tap: shorter than the eight frames after which the editor's pages repeat a held key, even when
  // a machine behind time runs ten frames at once.
  static constexpr unsigned kTap = 20;

  // The virtual screen; a full-screen game fills one of the game's own size.
  explicit WindowPlay(int width = 1024, int height = 768) : display_(width, height, false) {}

  // Starts the game windowed (or full screen, the settings' default) on a fresh copy of the demo
  // folder, with the extra environment.
  std::unique_ptr<ChildProcess> StartGame(const std::string& program, const std::string& demo,
                                          const std::vector<std::string>& env = {}, bool windowed = true) {
    const std::string datat = home_.root() + "/work/datat";
    std::filesystem::remove_all(datat);
    std::filesystem::copy(demo, datat, std::filesystem::copy_options::recursive);
    if (windowed && !ScratchHome::WriteSetting("windowed", 1)) return nullptr;
    // The extra environment wins over these defaults (an audio driver of its own, say).
    std::vector<std::string> all;
    for (std::string entry : {std::string("SDL_AUDIODRIVER=dummy"), "HOME=" + home_.root()}) {
      const std::string name = entry.substr(0, entry.find('='));
      bool given = false;
      for (const std::string& e : env) given = given || e.substr(0, e.find('=')) == name;
      if (!given) all.push_back(entry);
    }
    all.insert(all.end(), env.begin(), env.end());
    return std::make_unique<ChildProcess>(program, std::vector<std::string>{"-O"}, all,
                                          home_.root() + "/work", home_.root() + "/errors.txt");
  }
  std::string Log() const { return home_.Read(home_.LogPath()); }
  // Waits until the log holds text at or after from; false after ms.
  // A game that has ended writes no more: the wait then gives up at once.
  bool WaitForLog(const std::string& text, std::size_t from = 0, unsigned ms = 90000) const {
    const auto logged = [&] { return Log().find(text, from) != std::string::npos; };
    return WaitUntil(
               [&] {
                 std::this_thread::sleep_for(std::chrono::milliseconds(50));
                 return logged() || GameEnded();
               },
               ms) &&
           logged();
  }
  // Whether the game the test started has ended; false where the test keeps no game.
  virtual bool GameEnded() const { return false; }
  // The key tapped for hold ms. The game reads a tap once however short it is (its input keeps a key
  // down until a frame has read it), so taps stay short: a long hold on a slow, catching-up machine
  // spans the frames after which a screen repeats a held key. One xdotool run holds and lets go.
  void Press(unsigned long window, const std::string& key, unsigned hold = kTap) {
    display_.XdoTool("windowactivate --sync " + std::to_string(window));
    display_.XdoTool("keydown " + key + " sleep " + std::to_string(hold / 1000.0) + " keyup " + key);
  }
  // Taps the key until done holds, giving the game ten seconds after each tap to show that it took it
  // (for keys a second press of which would do no harm before done shows); false after ms.
  bool PressUntil(unsigned long window, const std::string& key, const std::function<bool()>& done,
                  unsigned ms = 60000, unsigned hold = kTap) {
    return WaitUntil(
        [&] {
          if (done()) return true;
          Press(window, key, hold);
          return WaitUntil(
              [&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                return done();
              },
              10000);
        },
        ms);
  }
  // Taps the key until a capture shows what it should do: each tap waits for the picture (which lags
  // the game) before the next, so a slow frame never turns one step into two. False after tries.
  bool PressUntilShown(unsigned long window, const std::string& key,
                       const std::function<bool(const Image&)>& shown, int tries = 10, unsigned ms = 8000) {
    for (int t = 0; t < tries; ++t) {
      Press(window, key);
      Image image;
      if (CaptureUntil(shown, &image, ms)) return true;
    }
    return false;
  }
  bool Logged(const std::string& text, std::size_t from = 0) const {
    return Log().find(text, from) != std::string::npos;
  }
  // Steps a cursor that rowOf reads off a capture (-1 while none shows) to the row by taps of Down and
  // Up, each seen to move the cursor before the next: a picture that lags a loaded game would
  // otherwise earn a second tap, and a tap the game missed is tapped again. False after ms.
  bool StepToRow(unsigned long window, int row, const std::function<int(const Image&)>& rowOf,
                 unsigned ms = 60000) {
    Image image;
    return WaitUntil(
        [&] {
          if (!CaptureUntil([&](const Image& i) { return rowOf(i) >= 0; }, &image, 1000)) return false;
          const int at = rowOf(image);
          if (at == row) return true;
          Press(window, at < row ? "Down" : "Up");
          CaptureUntil([&](const Image& i) { return rowOf(i) >= 0 && rowOf(i) != at; }, &image, 5000);
          return false;
        },
        ms);
  }
  // Captures the game's window until the check holds; false after ms.
  bool CaptureUntil(const std::function<bool(const Image&)>& check, Image* out, unsigned ms = 20000) {
    return WaitUntil(
        [&] {
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
          return display_.CaptureTopWindow(out) && out->width == 640 && out->height == 480 && check(*out);
        },
        ms);
  }

  // What a person reads in the box of the 2D screen (the OCR engine's normal form, ScreenText.h);
  // name keeps the engine's picture and answer apart.
  std::string ReadText(const Image& image, screen_text::Area box, screen_text::Letters letters,
                       const std::string& name) const {
    const auto pixels = [&](int x, int y) { return image.At(x, kTop + y) & 0xFFFFFFu; };
    return screen_text::Read(pixels, box, letters, name);
  }

  VirtualDisplay display_;
  ScratchHome home_;
};

}  // namespace window_play

#pragma once
// The real program played by keys from the title into a stroke round of three holes on the demo
// folder: the top menu (single, then stroke play), golfer 0 with its equipment, course 0 with its
// variant and three holes, then the round's scene up to its first steps. Each key waits for the line
// or the picture that shows its screen ready; a key the game missed under load is pressed again only
// where nothing happened.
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

#include "PlayMenuPictures.h"
#include "SaveFile.h"
#include "SavedFrame.h"
#include "WindowPlay.h"
#include "fixtures/CourseSelectPack.h"
#include "fixtures/GolferSelectPacks.h"
#include "fixtures/HoleEditPacks.h"

namespace keyed_round {

using namespace window_play;

// The log line that opens the round's scene.
constexpr const char* kRoundScene = "scene 3: ";

// Channels of a window pixel.
int R(std::uint32_t p) { return p >> 16 & 0xFF; }
int G(std::uint32_t p) { return p >> 8 & 0xFF; }
int B(std::uint32_t p) { return p & 0xFF; }

// The second page of the top menu: the yellow arrow before its title.
bool ModePage(const Image& image) {
  const std::uint32_t p = image.At(134, kTop + 80);
  return R(p) > 200 && G(p) > 180 && B(p) < 120;
}

// The top menu's cursor dot stands left of the row's entry.
bool CursorAt(const Image& image, int row) {
  for (int dy = -3; dy <= 3; ++dy)
    if (Bright(image.At(28, kTop + 132 + 32 * row + dy))) return true;
  return false;
}

// The top menu's row under the cursor dot, -1 while none shows one.
int CursorRow(const Image& image) {
  for (int row = 0; row < 6; ++row)
    if (CursorAt(image, row)) return row;
  return -1;
}

// Pixels of a box of the 2D screen whiter than the caution frame's light grey.
int WhiteIn(const Image& image, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = kTop + y0; y < kTop + y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const std::uint32_t p = image.At(x, y);
      n += R(p) >= 245 && G(p) >= 245 && B(p) >= 245;
    }
  return n;
}
// The resume question's answer boxes blink white over the caution frame: "はい" lit, "いいえ" gone.
bool ResumeYesChosen(const Image& image) {
  return WhiteIn(image, 236, 132, 276, 148) > 200 && WhiteIn(image, 358, 132, 410, 148) < 40;
}

// Shirt-red pixels (golfer 0's colour 0, at any light) inside the golfer preview's part of the screen,
// right of the grid and below the equipment label; the screens' own red lies outside it.
int PreviewRed(const Image& image) {
  int n = 0;
  for (int y = kTop + 124; y < kTop + 324; ++y)
    for (int x = 480; x < 640; ++x) {
      const std::uint32_t p = image.At(x, y);
      n += R(p) > 40 && R(p) > 3 * G(p) && R(p) > 3 * B(p);
    }
  return n;
}

// The course select's steps glow: the variant box's frame, then the hole row's fill.
bool VariantGlows(const Image& image) { return Bright(image.At(64, kTop + 352)); }
bool HoleRowGlows(const Image& image) {
  const std::uint32_t p = image.At(240, kTop + 334);
  return R(p) > 200 && G(p) > 180;
}
// Dark dots of the hole count in columns [x0, x1) of its row.
int HoleDigitDots(const Image& image, int x0, int x1) {
  int n = 0;
  for (int y = kTop + 322; y < kTop + 350; ++y)
    for (int x = x0; x < x1; ++x) {
      const std::uint32_t p = image.At(x, y);
      n += R(p) + G(p) + B(p) < 450;
    }
  return n;
}
// A single digit where "18" stood: its second digit gone, one in the middle.
bool EighteenGone(const Image& image) {
  return HoleDigitDots(image, 176, 186) == 0 && HoleDigitDots(image, 164, 176) > 6;
}

// The hole's score card over the course: its frame's dark blue down the left edge, where the rows of
// both nines are named, and the light text of the hole row across the first nine (its anti-aliased
// strokes, a pixel or two wide, rarely reach full white; the card's ground is dark blue, its two
// column lines give 24 pixels).
inline int CardFrame(const Image& image) {
  int n = 0;
  for (int y = kTop + 70; y < kTop + 232; ++y)
    for (int x = 24; x < 40; ++x) {
      const std::uint32_t p = image.At(x, y);
      n += B(p) > G(p) + 35 && G(p) > R(p) + 20 && B(p) < 140;
    }
  return n;
}
inline int CardWhite(const Image& image) {
  int n = 0;
  for (int y = kTop + 76; y < kTop + 88; ++y)
    for (int x = 140; x < 480; ++x) n += Light(image.At(x, y));
  return n;
}
inline bool HoleCardShown(const Image& image) { return CardFrame(image) > 800 && CardWhite(image) > 150; }

// Yellow of the power gauge's bar along its row (x 148-418, line 416).
inline int BarPixels(const Image& image) {
  int n = 0;
  for (int y = kTop + 412; y < kTop + 420; ++y)
    for (int x = 140; x < 430; ++x) {
      const std::uint32_t p = image.At(x, y);
      n += R(p) > 200 && G(p) > 200 && B(p) < 80;
    }
  return n;
}

// The last line of the log after `from` that starts with prefix, without its line end; empty when none.
inline std::string LastLine(const std::string& log, const std::string& prefix, std::size_t from) {
  std::string last;
  for (std::size_t at = log.find(prefix, from); at != std::string::npos; at = log.find(prefix, at + 1))
    if (at == 0 || log[at - 1] == '\n') last = log.substr(at, log.find('\n', at) - at);
  return last;
}

// The lie pane's text as its log line names it: the range "A~B%" while aiming (low, high), the rate
// "N%" the shot was given (rate); -1 where the line has none of them.
struct LiePaneText {
  int low = -1, high = -1, rate = -1;
};
// The first line after `from` (the last with last) of the lie pane's text.
inline LiePaneText LiePaneShown(const std::string& log, std::size_t from, bool last = false) {
  const std::string prefix = "inpane: lie pane shows \"";
  const std::size_t at = last ? log.rfind(prefix) : log.find(prefix, from);
  LiePaneText t;
  if (at == std::string::npos || at < from) return t;
  const char* text = log.c_str() + at + prefix.size();
  if (std::sscanf(text, "%d~%d%%", &t.low, &t.high) != 2) {
    t.low = t.high = -1;
    if (std::sscanf(text, "%d%%", &t.rate) != 1) t.rate = -1;
  }
  return t;
}

// The lie pane's text in black on its percentage frame (496, 408, 128 x 32, the demo's dark blue): how
// many pixels, and the columns they span; nothing while the frame does not stand there. The letters'
// anti-aliased strokes, a pixel or two wide, blend into the frame's blue (red, green and blue summing
// to 279), so ink is what stays far darker than it.
struct InkSpan {
  int count = 0, left = 640, right = -1;
  int Width() const { return right - left; }
};
inline InkSpan LiePaneInk(const Image& image) {
  InkSpan ink;
  int frame = 0;
  for (int y = 410; y < 438; ++y)
    for (int x = 498; x < 622; ++x) {
      const std::uint32_t p = image.At(x, kTop + y);
      frame += Near(image, x, y, 0x204060);
      if (R(p) + G(p) + B(p) >= 130) continue;
      ++ink.count;
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
    }
  return frame > 2000 ? ink : InkSpan{};
}

class KeyedRound : public WindowPlay {
 protected:
  using WindowPlay::WindowPlay;
  // The single-play entries of the top menu's second page.
  static constexpr int kStrokeEntry = 1, kTrainingEntry = 4;
  bool Capture(Image* out) {
    return display_.CaptureTopWindow(out) && out->width == 640 && out->height == 480;
  }
  // The folder the game saves its chosen frames in (PELMO_FRAME_CAPTURE); with PELMO_TEST_DUMP they
  // stay there to look at.
  std::string CaptureFolder() const {
    const char* dump = std::getenv("PELMO_TEST_DUMP");
    return dump ? std::string(dump) + "frames" : home_.root() + "/frames";
  }
  // The frame a watched line (PELMO_FRAME_CAPTURE_ON) asked for `after` frames after the line, read
  // from the folder; false while it is not saved.
  bool WatchedFrame(const std::string& folder, const std::string& watched, unsigned after,
                    Picture* out) const {
    const std::string line = LastLine(Log(), "frame capture: \"" + watched + "\" from frame ", 0);
    if (line.empty()) return false;
    const unsigned first = std::stoul(line.substr(line.rfind(' ') + 1));
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%05u.bmp", first + after);
    return ReadPicture(folder + name, *out);
  }
  // Whether a capture shows the check within ms.
  bool Sees(const std::function<bool(const Image&)>& check, unsigned ms) {
    Image image;
    return CaptureUntil(check, &image, ms);
  }
  // Starts the program (with extra environment entries) and takes the title, up to the top menu's
  // first page standing ready; the caller checks HasFatalFailure().
  void StartAtTopMenu(const std::string& program, const std::string& demo,
                      const std::vector<std::string>& environment = {}, bool windowed = true) {
    ASSERT_TRUE(display_.ok()) << display_.error();
    game_ = StartGame(program, demo, environment, windowed);
    ASSERT_TRUE(game_ && game_->started());

    ASSERT_TRUE(WaitForLog("menu: id 1\n")) << Log() << game_->ErrorText();
    window_ = GameWindow(display_);
    ASSERT_NE(window_, 0u);
    // The title takes the confirm key once its pictures stand.
    ASSERT_TRUE(PressUntil(
        window_, "Return", [&] { return Logged("title: start\n"); }, 90000))
        << Log();
    ASSERT_TRUE(WaitForLog("top menu: ready\n")) << Log();
  }
  // From the top menu: single play's entry, whose suspended round opens the resume screen; "はい" (right,
  // seen by its answer box lit and the other one gone) resumes it. *resumed is where the log says so.
  // The caller checks HasFatalFailure().
  void ResumeFromTopMenu(int entry, std::size_t* resumed) {
    ASSERT_NO_FATAL_FAILURE(OpenPlayEntry(0, entry));
    ASSERT_TRUE(WaitForLog("top menu: page 1, group 0, entry " + std::to_string(entry) + " -> menu id 37\n"))
        << Log();
    ASSERT_TRUE(WaitForLog("resume select: ready (card ")) << Log();
    ASSERT_TRUE(PressUntilShown(window_, "Right", ResumeYesChosen)) << Log();
    const std::size_t from = Log().size();
    ASSERT_TRUE(PressUntil(window_, "Return", [&] { return Logged("resume select: answer ", from); }))
        << Log();
    ASSERT_TRUE(WaitForLog("resume select: answer 0\n", from)) << Log();
    ASSERT_TRUE(WaitForLog("round: resumed the suspended round at ", from)) << Log();
    *resumed = Log().find("round: resumed the suspended round at ", from);
  }
  // Moves the top menu's cursor dot (or the cursor that rowOf reads off a picture, -1 while none shows)
  // to the row. False after ms.
  bool CursorToRow(int row, unsigned ms = 60000, const std::function<int(const Image&)>& rowOf = CursorRow) {
    return StepToRow(window_, row, rowOf, ms);
  }
  // From the top menu's first page: single play (row 0) or multi-player (row 1) opens the second page;
  // its entry is confirmed. The caller checks HasFatalFailure().
  void OpenPlayEntry(int group, int entry) {
    // An earlier round's entry is in the log already.
    const std::size_t from = Log().size();
    Image image;
    if (group > 0) {
      ASSERT_TRUE(CursorToRow(group)) << Log();
    }
    ASSERT_TRUE(PressUntil(window_, "Return", [&] { return Capture(&image) && ModePage(image); })) << Log();
    ASSERT_TRUE(CursorToRow(entry)) << Log();
    ASSERT_TRUE(PressUntil(window_, "Return", [&] { return Logged("top menu: page 1, ", from); })) << Log();
  }
  // Before the start, a save as a new user's after making one golfer: the first three tournaments stand
  // open, as in a new save, and the first player-made slot holds a golfer named `name`.
  void WriteSaveWithOwnGolfer(const char* name) {
    auto save = std::make_unique<CSaveData>();
    CustomCharacter& golfer = *save->GetCustomCharacter(0);
    golfer.m_ucInUse = 1;
    std::snprintf(golfer.m_szName, sizeof golfer.m_szName, "%s", name);
    for (int t = 0; t < 3; ++t) save->SetBit(570 + t, 1);
    save_file::Write(home_.root(), *save);
  }
  // On the golfer select standing ready: left cell by cell from golfer 0 to the first player-made
  // golfer's cell, each step seen in the log. The caller checks HasFatalFailure().
  void ToFirstCustomCell() {
    for (int cell = 3; cell >= 0; --cell) {
      const std::size_t at = Log().size();
      const std::string line = "golfer select: cursor " + std::to_string(cell) + "\n";
      ASSERT_TRUE(PressUntil(
          window_, "Left", [&] { return Logged(line, at); }, 60000, 120))
          << Log();
    }
  }
  // Single play's tournament entry from the top menu, golfer 0 (or the first player-made golfer)
  // decided: the tournament selection opens.
  void OpenTournamentSelect(bool custom = false) {
    ASSERT_NO_FATAL_FAILURE(OpenPlayEntry(0, 0));
    ASSERT_TRUE(WaitForLog("golfer select: ready\n")) << Log();
    if (custom) {
      ASSERT_NO_FATAL_FAILURE(ToFirstCustomCell());
    }
    const std::size_t from = Log().size();
    ASSERT_TRUE(PressUntil(window_, "Return", [&] { return Logged("tournament select: ready", from); }))
        << Log();
  }
  // From the top menu (either page; a round's end brings back the second page of its group) to the
  // data group's entry (the first page's third row opens it), confirmed; false when a screen did not
  // come.
  bool ToDataEntry(int entry) {
    Image image;
    if (!WaitUntil([&] { return Capture(&image) && CursorRow(image) != -1; }, 20000)) return false;
    if (ModePage(image) &&
        !PressUntil(window_, "m", [&] { return Sees([](const Image& i) { return !ModePage(i); }, 2000); }))
      return false;
    if (!CursorToRow(2)) return false;
    if (!PressUntil(window_, "Return", [&] { return Capture(&image) && ModePage(image); })) return false;
    if (!CursorToRow(entry)) return false;
    const std::string line = "top menu: page 1, group 2, entry " + std::to_string(entry);
    const std::size_t from = Log().size();
    return PressUntil(window_, "Return", [&] { return Logged(line, from); });
  }
  // From the top menu's first page into the hole editor by its course entry (the fourth row).
  bool EnterHoleEditor() {
    const std::size_t from = Log().size();
    return CursorToRow(3) &&
           PressUntil(window_, "Return", [&] { return Logged("scene 7: hole editor\n", from); });
  }
  // Starts the program and keys it into the hole editor; with no course-edit file on the card the
  // initial data is offered and taken, course A hole 1 is built and the hole-select page's frame
  // stands. The caller checks HasFatalFailure().
  void KeyIntoHoleEditor(const std::string& program, const std::string& demo) {
    ASSERT_NO_FATAL_FAILURE(StartAtTopMenu(program, demo));
    ASSERT_TRUE(EnterHoleEditor()) << Log();
    ASSERT_TRUE(WaitForLog("hole select: no course-edit data; the initial data is offered\n")) << Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const std::size_t asked = Log().size();
    // Left turns the question's answer to yes, circle gives it.
    for (int tries = 0; !Logged("hole select: the default courses are the initial data\n", asked); ++tries) {
      ASSERT_LT(tries, 6) << Log();
      Press(window_, "Left");
      std::this_thread::sleep_for(std::chrono::milliseconds(800));
      Press(window_, "Return");
      std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    }
    ASSERT_TRUE(WaitForLog("hole editor: course A hole 1 built, ", asked)) << Log();
    // The hole-select page over the 3D view: its frame's teal and gold lines.
    ASSERT_TRUE(
        Sees([](const Image& i) { return Near(i, 320, 60, 0x6FA7A5) && Near(i, 320, 386, 0xD9B23E); }, 60000))
        << Log();
  }
  // Short presses of left or right, each waiting for its line, until the last line "<prefix>N" since
  // from names the wanted entry of a wheel of that many (none yet: entry 0). A slow frame that takes a
  // press late is not pressed again; one turn too many is turned back.
  bool TurnTo(const std::string& prefix, int wanted, int entries, std::size_t from = 0) {
    for (int tries = 0; tries < 16; ++tries) {
      const std::string log = Log();
      const std::size_t p = log.rfind(prefix);
      const int now = p == std::string::npos || p < from ? 0 : std::atoi(log.c_str() + p + prefix.size());
      if (now == wanted) return true;
      const int forward = (wanted - now + entries) % entries;
      Press(window_, forward <= entries / 2 ? "Right" : "Left", 100);
      WaitForLog(prefix, log.size(), 8000);
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    return false;
  }
  // On the hole-select page: start asks to save, yes (left, then circle) saves the course-edit file
  // through the memory-card screen. Each key is pressed until the log shows it taken: the question
  // asked again after a "no", left until the answer reads yes. The caller checks HasFatalFailure().
  void SaveCourseEdit() {
    const std::size_t before = Log().size();
    const std::string asked = "hole select: question 4";
    for (int tries = 0; !Logged("hole select: saved\n", before); ++tries) {
      ASSERT_LT(tries, 8) << Log();
      if (!Logged("memory card", before)) {
        if (LastLine(Log(), "hole select: question ", before) != asked) {
          ASSERT_TRUE(PressUntil(window_, "s", [&] {
            return LastLine(Log(), "hole select: question ", before) == asked;
          })) << Log();
        }
        // A new question starts on no.
        const std::size_t question = Log().rfind(asked + "\n");
        ASSERT_TRUE(PressUntil(
            window_, "Left",
            [&] { return LastLine(Log(), "hole select: answer ", question) == "hole select: answer yes"; },
            60000))
            << Log();
      }
      Press(window_, "Return");
      std::this_thread::sleep_for(std::chrono::milliseconds(3000));
    }
  }
  // The course-edit file (of that size) on the program's card. The caller checks
  // HasFatalFailure().
  void ReadCourseEdit(std::string* out, std::size_t size) {
    out->clear();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home_.root() + "/data"))
      if (entry.is_regular_file() && entry.file_size() == size) *out = home_.Read(entry.path().string());
    ASSERT_EQ(out->size(), size) << Log();
  }
  // On the course select: course 0, its variant, and three holes instead of 18 (or the row's first hole
  // as training offers it); confirmed, the menu leaves for the round (or for the versus introduction
  // before a match). The caller checks HasFatalFailure().
  void ChooseDemoCourse(bool threeHoles = true) {
    const unsigned long window = window_;
    const std::size_t from = Log().size();
    Image image;
    // Course 0's picture.
    ASSERT_TRUE(
        Sees([](const Image& i) { return Near(i, 60, 280, fixtures::CoursePictureColour(0), 0x30); }, 60000))
        << Log();
    // The course, its variant; right turns 18 holes into 3 (pressed again only while 18 stands); confirm.
    ASSERT_TRUE(PressUntil(window, "Return", [&] { return Sees(VariantGlows, 3000); })) << Log();
    ASSERT_TRUE(PressUntil(window, "Return", [&] { return Sees(HoleRowGlows, 3000); })) << Log();
    if (!threeHoles) {
      ASSERT_TRUE(PressUntil(window, "Return", [&] { return Logged("menu: leaving for scene ", from); }))
          << Log();
      return;
    }
    // The value moves once on the first frame the key is down and repeats only after 24 frames: a hold
    // shorter than that which a slow frame may miss grows a little at each try.
    unsigned hold = 120;
    ASSERT_TRUE(WaitUntil(
        [&] {
          if (Sees(EighteenGone, 3000)) return true;
          Press(window, "Right", hold);
          hold = std::min(hold + 60, 360u);
          return Sees(EighteenGone, 6000);
        },
        90000))
        << Log() << " digit dots: " << (Capture(&image) ? HoleDigitDots(image, 164, 176) : -1) << ", "
        << HoleDigitDots(image, 176, 186);
    ASSERT_TRUE(PressUntil(window, "Return", [&] { return Logged("menu: leaving for scene ", from); }))
        << Log();
  }
  // Starts the program (with extra environment entries) and keys it into the round until its step 3:
  // stroke play of three holes, or training (the single-play entry 4) from the course's first hole;
  // with `equip`, the golfer's equipment rows stand open while it keys them; full screen unless
  // windowed. The caller checks HasFatalFailure().
  void KeyIntoRound(const std::string& program, const std::string& demo,
                    const std::vector<std::string>& environment = {}, int entry = kStrokeEntry,
                    const std::function<void()>& equip = nullptr, bool windowed = true) {
    ASSERT_NO_FATAL_FAILURE(StartAtTopMenu(program, demo, environment, windowed));
    const unsigned long window = window_;
    // Single play: the second page slides in with the cursor on its first entry, tournament play; down
    // to the entry, then confirm.
    ASSERT_NO_FATAL_FAILURE(OpenPlayEntry(0, entry));
    ASSERT_TRUE(WaitForLog("top menu: page 1, group 0, entry " + std::to_string(entry) + " -> menu id 13\n"))
        << Log();
    Image image;

    // The golfer select: golfers 7 and 0's faces (pictures "08" and "01", beside their numbers) in
    // the grid, the panel's board, and golfer 0 standing in the picture in its red shirt.
    ASSERT_TRUE(WaitForLog("golfer select: ready\n")) << Log();
    const int y0 = 150;
    const bool select = CaptureUntil(
        [&](const Image& i) {
          return Near(i, 240, y0 + 4, fixtures::SelectFaceColour(8)) &&
                 Near(i, 290, y0 + 4, fixtures::SelectFaceColour(1)) &&
                 Near(i, 20, 380, fixtures::kSelectBoard) && PreviewRed(i) > 1500;
        },
        &image, 60000);
    ASSERT_TRUE(select) << Log() << " red in the preview's part: " << PreviewRed(image);
    // Golfer 0, then its equipment: decided, the course select follows.
    if (equip) {
      ASSERT_TRUE(PressUntil(window, "Return", [&] { return Logged("golfer select: equipment\n"); }))
          << Log();
      ASSERT_NO_FATAL_FAILURE(equip());
    }
    ASSERT_TRUE(PressUntil(window, "Return", [&] { return Logged("golfer select: mode "); })) << Log();
    ASSERT_TRUE(WaitForLog("menu: id 21\n")) << Log();

    if (entry == kTrainingEntry) {
      // Training starts on the first hole, as the row offers.
      ASSERT_NO_FATAL_FAILURE(ChooseDemoCourse(false));
      ASSERT_TRUE(WaitForLog("scene 3: round of game mode 9, course 0, hole 0, 1 player(s)\n")) << Log();
      ASSERT_TRUE(WaitForLog("round: step 3\n", Log().find(kRoundScene), 90000)) << Log();
      return;
    }
    ASSERT_NO_FATAL_FAILURE(ChooseDemoCourse());

    // The round: its scene and its first steps.
    ASSERT_TRUE(WaitForLog("scene 3: round of game mode 0, course 0, hole 0, 1 player(s)\n")) << Log();
    ASSERT_TRUE(WaitUntil(
        [&] {
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
          const std::string log = Log();
          const std::size_t at = log.find(kRoundScene);
          return at != std::string::npos && log.find("round: step 3\n", at) != std::string::npos;
        },
        90000))
        << Log();
  }

  // Moves the in-play menu's top page to its entry 2 or 3 (the rows its picture leaves in sight), each
  // press seen on the lit row before the next: up from a hidden upper row wraps round to the last.
  bool PlayMenuToRow(int row, unsigned ms = 60000) {
    Image image;
    return WaitUntil(
        [&] {
          if (!Capture(&image) || !play_menu_pictures::TopPageShown(image)) return false;
          const int at = play_menu_pictures::TopRow(image);
          if (at == row) return true;
          Press(window_, at == 3 && row == 2 ? "Up" : at == 2 ? "Down" : "Up");
          // The next tap waits for this one on the picture, which lags a loaded game; a move between
          // the hidden rows shows nothing.
          CaptureUntil(
              [&](const Image& i) {
                return play_menu_pictures::TopPageShown(i) && play_menu_pictures::TopRow(i) != at;
              },
              &image, at < 0 ? 600 : 5000);
          return false;
        },
        ms);
  }
  // The menu button while aiming (S is the start button of the keyboard pad), pressed again until the
  // round pauses in its menu step after its last aiming step; false after ms.
  bool OpenPlayMenu(unsigned ms = 60000) {
    const std::size_t aiming = Log().rfind("round: step 10\n");
    return WaitUntil(
        [&] {
          if (Logged("round: step 32\n", aiming)) return true;
          Press(window_, "s", 120);
          return WaitForLog("round: step 32\n", aiming, 3000);
        },
        ms);
  }

  // The stick held back (key N) until the power bar rises on the gauge, then let go: true when it rose
  // within ms, which a stick the round left switched off never does.
  bool GaugeRisesWithTheStick(unsigned ms = 30000) {
    display_.XdoTool("windowactivate --sync " + std::to_string(window_));
    display_.XdoTool("keydown n");
    Image image;
    const bool rises = CaptureUntil([](const Image& i) { return BarPixels(i) > 60; }, &image, ms);
    display_.XdoTool("keyup n");
    return rises;
  }

  // A swing on stick 0 (keys N down, Y up): held back while the gauge rises, then pushed forward and
  // let go. Y goes down before N comes up: a stick that passes the centre ramps up again from half
  // its deflection, too slowly for a swing.
  // Held back longer, the gauge rises further before the push.
  void KeySwing(const std::string& backSeconds = "0.8") {
    display_.XdoTool("windowactivate --sync " + std::to_string(window_));
    display_.XdoTool("keydown n sleep " + backSeconds + " keydown y sleep 0.05 keyup n sleep 0.3 keyup y");
  }

  // Keys the swing until the round takes it (its step 12 after `from` in the log): a swing a slow
  // frame cut short is keyed again.
  bool SwingUntilTaken(std::size_t from, const std::string& backSeconds = "0.8") {
    return WaitUntil(
        [&] {
          KeySwing(backSeconds);
          return WaitForLog("round: step 12\n", from, 15000);
        },
        90000);
  }
  // Keys the swing until the round takes it, and again while it has not reached its impact (step 13
  // after `from`); false when it never launched.
  bool SwingUntilLaunched(std::size_t from, const std::string& backSeconds = "0.8") {
    if (!SwingUntilTaken(from, backSeconds)) return false;
    for (int again = 0; again < 6 && !WaitForLog("round: step 13\n", from, 10000); ++again)
      KeySwing(backSeconds);
    return WaitForLog("round: step 13\n", from, 1000);
  }

  // The first stroke of `player` on the demo's first hole, swung after `aimed`, rests down the hole: the
  // tee at the origin, the pin 180 down it and at most 8 to either side. A ball sent along any other aim
  // (one taken from another golfer's ball, say) goes off across the hole. The caller checks
  // HasFatalFailure().
  void ExpectTeeShotDownTheHole(int player, std::size_t aimed) {
    const std::string prefix = "round: player " + std::to_string(player) + ", hole 1, stroke 1 rests at (";
    ASSERT_TRUE(WaitForLog(prefix, aimed, 120000)) << Log();
    const std::string rest = LastLine(Log(), prefix, aimed);
    float x = 0, y = 0, z = 0;
    ASSERT_EQ(std::sscanf(rest.c_str() + prefix.size(), "%f, %f, %f", &x, &y, &z), 3) << rest;
    EXPECT_GT(z, 80.0f) << rest;
    EXPECT_LT(std::abs(x), 8.0f * z / 180.0f + 12.0f) << rest << "\n" << Log();
  }

  // Keys the swing until the round takes it, then reads the lie pane's first text of the swing's view
  // (display mode 2): the rate the shot was given, checked within `range`. The caller checks
  // HasFatalFailure().
  void SwingAndReadLieRate(std::size_t from, const LiePaneText& range, const char* lie, LiePaneText* rate) {
    ASSERT_TRUE(SwingUntilTaken(from)) << Log();
    ASSERT_TRUE(WaitForLog("inpane: display mode 2\n", from, 60000)) << Log();
    const std::size_t swing = Log().find("inpane: display mode 2\n", from);
    ASSERT_TRUE(WaitForLog("inpane: lie pane shows \"", swing, 30000)) << Log();
    *rate = LiePaneShown(Log(), swing);
    std::printf("%s: %d~%d%%, the shot's rate %d%%\n", lie, range.low, range.high, rate->rate);
    EXPECT_GE(rate->rate, range.low) << Log();
    EXPECT_LE(rate->rate, range.high) << Log();
  }

  // Plays the hole that aiming stands on to its hole-out (step 19), shot after shot: aiming stands,
  // the swing is keyed until taken and again while it has not reached its impact, then the ball rests
  // and the next aiming or the hole-out follows; `launched`, when given, watches each shot's flight
  // from its impact. The caller checks HasFatalFailure().
  void PlayHoleByKeys(std::size_t from, int* shots, const std::function<void(int shot)>& launched = {}) {
    const std::size_t hole = from;
    *shots = 0;
    while (!Logged("round: step 19\n", hole)) {
      ASSERT_LT(*shots, 30) << Log();
      ASSERT_TRUE(WaitForLog("round: step 10\n", from, 180000)) << Log();
      const std::size_t aimed = Log().size();
      ASSERT_TRUE(SwingUntilLaunched(aimed)) << "shot " << *shots << " never launched\n" << Log();
      if (launched) launched(*shots);
      ++*shots;
      ASSERT_TRUE(WaitUntil(
          [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            return Logged("round: step 9\n", aimed) || Logged("round: step 19\n", aimed);
          },
          180000))
          << Log();
      from = Log().find("round: step 9\n", aimed);
    }
  }

  // From the top menu: back asks the quit question, left chooses "yes" and confirm answers it (pressed
  // again while the log shows no answer; a left the game missed lets confirm answer "no", and back asks
  // again with left held a little longer). The caller checks HasFatalFailure().
  void QuitFromTopMenu() {
    const std::size_t before = Log().size();
    ASSERT_TRUE(PressUntil(window_, "m", [&] { return Logged("menu: id 33\n", before); })) << Log();
    unsigned hold = 120;
    for (int tries = 0; !Logged("menu: leaving for scene 9\n", before); ++tries) {
      ASSERT_LT(tries, 6) << Log();
      std::this_thread::sleep_for(std::chrono::milliseconds(1000));
      Press(window_, "Left", hold);
      hold = std::min(hold + 65, 380u);
      const std::size_t asked = Log().size();
      ASSERT_TRUE(PressUntil(window_, "Return", [&] { return Log().size() > asked; })) << Log();
      if (WaitForLog("menu: leaving for scene 9\n", asked, 10000)) break;
      ASSERT_TRUE(WaitForLog("top menu: ready\n", asked)) << Log();
      ASSERT_TRUE(PressUntil(window_, "m", [&] { return Logged("menu: id 33\n", asked); })) << Log();
    }
  }

  // The first time the game is seen ended, what it wrote to standard error (a sanitizer's report,
  // say) goes into the test's output.
  bool GameEnded() const override {
    if (!game_ || game_->Running()) return false;
    if (!endReported_) std::fprintf(stderr, "the game ended: %s\n", game_->ErrorText().c_str());
    endReported_ = true;
    return true;
  }

  std::unique_ptr<ChildProcess> game_;
  unsigned long window_ = 0;
  mutable bool endReported_ = false;
};

}  // namespace keyed_round

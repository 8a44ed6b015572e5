// The real program in a window under an X server on the demo folder, played by keys: the top menu's
// options show the chosen category's caption, raise the brightness to 5 (the window's pixels
// brighten at once) and leaving with auto-save on has the memory-card screen save the changed block
// before the top menu comes back; the save file then holds brightness 5 under a valid check value. The data
// group leads to the course records, a shoulder button to the survival ranking and back to the top menu.
// A saved record reads on the records screen with its unit and sign.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include <filesystem>
#include <fstream>

#include "Game/GameData/SaveData.h"
#include "KeyedRound.h"
#include "SaveFile.h"
#include "WindowPlay.h"

namespace {

using namespace window_play;

constexpr std::size_t kBrightnessOffset = 187343;

// Dark (record ink) pixels in the box of the screen: the record lines print dark on the light frame.
int DarkIn(const Image& image, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = kTop + y0; y < kTop + y1 && y < image.height; ++y)
    for (int x = x0; x < x1 && x < image.width; ++x) {
      const std::uint32_t p = image.At(x, y);
      n += (p & 0xFF) < 90 && (p >> 8 & 0xFF) < 90 && (p >> 16 & 0xFF) < 90;
    }
  return n;
}

// The records' letters, grey (64, 68, 77) in anti-aliased strokes a pixel or two wide: blended into
// the right frame's blue (51, 89, 165) they keep little blue, into the left frame's light grey (226)
// they stay dark.
bool InkOnBlue(std::uint32_t p) { return (p >> 16 & 0xFF) < 90 && (p >> 8 & 0xFF) < 90 && (p & 0xFF) < 130; }
bool InkOnLight(std::uint32_t p) {
  return (p >> 16 & 0xFF) < 150 && (p >> 8 & 0xFF) < 150 && (p & 0xFF) < 150;
}

// The right frame's first two record lines (rounds, best score), right-aligned at 616.
constexpr screen_text::Area kRecordLines{540, 128, 624, 174};

// The summed red, green and blue of the window's 2D screen, every fourth pixel.
std::uint64_t Lightness(const Image& image) {
  std::uint64_t sum = 0;
  for (int y = kTop; y < kTop + 448 && y < image.height; y += 4)
    for (int x = 0; x < image.width; x += 4) {
      const std::uint32_t p = image.At(x, y);
      sum += (p & 0xFF) + (p >> 8 & 0xFF) + (p >> 16 & 0xFF);
    }
  return sum;
}

// The options list's rows (sound, play, data, back) and a category panel's three items.
bool Dark(std::uint32_t p) { return (p & 0xFF) + (p >> 8 & 0xFF) + (p >> 16 & 0xFF) < 150; }
// With a category's panel open its row on the list turns dark.
bool PanelOpenFor(const Image& image, int row) { return Dark(image.At(150, kTop + 167 + 28 * row)); }
int OpenPanel(const Image& image) {
  for (int row = 0; row < 3; ++row)
    if (PanelOpenFor(image, row)) return row;
  return -1;
}
// The chosen item of the open panel is filled red.
int ChosenItem(const Image& image) {
  for (int item = 0; item < 3; ++item) {
    const std::uint32_t p = image.At(580, kTop + 188 + 28 * item);
    if ((p >> 16 & 0xFF) > 150 && (p >> 8 & 0xFF) < 100) return item;
  }
  return -1;
}
// The mean grey of a patch of the plain frame bar at the window's top: it follows the brightness.
int BarGrey(const Image& image) {
  int sum = 0;
  for (int y = 24; y < 36; ++y)
    for (int x = 300; x < 340; ++x) sum += image.At(x, y) & 0xFF;
  return sum / (12 * 40);
}

class OptionsFromMenu : public WindowPlay {
 protected:
  // Title -> top menu.
  bool ToTopMenu(unsigned long window) {
    if (!PressUntil(
            window, "Return", [&] { return Logged("title: start\n"); }, 90000))
      return false;
    return WaitForLog("top menu: ready\n", 0);
  }
  // Moves the top menu's cursor to a row, one step at a time, each step seen before the next.
  bool ToRow(unsigned long window, int row) { return StepToRow(window, row, keyed_round::CursorRow); }
  // Looks at the screen until the check gives an answer other than -1 twice alike; -1 after ms.
  int Settled(const std::function<int(const Image&)>& read, unsigned ms = 5000) {
    Image image;
    int last = -2, value = -1;
    WaitUntil(
        [&] {
          std::this_thread::sleep_for(std::chrono::milliseconds(150));
          if (!display_.CaptureTopWindow(&image) || image.width != 640 || image.height != 480) return false;
          const int now = read(image);
          if (now == last && now != -1) value = now;
          last = now;
          return value != -1;
        },
        ms);
    return value;
  }
};

TEST_F(OptionsFromMenu, BrightnessFiveIsSavedOnLeavingAndTheRecordScreensLeadOnAndBack) {
  ASSERT_TRUE(display_.ok()) << display_.error();
  const std::unique_ptr<ChildProcess> started = StartGame(PELMO21T_PATH, PELMO_DEMO_DATAT);
  ASSERT_TRUE(started && started->started());
  ChildProcess& game = *started;
  ASSERT_TRUE(WaitForLog("menu: id 1\n", 0)) << Log() << game.ErrorText();
  const unsigned long window = GameWindow(display_);
  ASSERT_NE(window, 0u);
  ASSERT_TRUE(ToTopMenu(window)) << Log();

  // Options: the sixth entry of the first page.
  ASSERT_TRUE(ToRow(window, 5)) << Log();
  std::size_t from = Log().size();
  ASSERT_TRUE(PressUntil(window, "Return", [&] { return Logged("options: ready\n", from); })) << Log();
  // The sound category's caption prints dark on the light band under the title, all sixteen of its
  // characters: a character the font lacked would be skipped and the line end short of x 195.
  Image caption;
  EXPECT_TRUE(CaptureUntil(
      [](const Image& i) { return DarkIn(i, 26, 80, 400, 142) > 60 && DarkIn(i, 195, 80, 220, 100) > 4; },
      &caption))
      << "no whole caption: " << DarkIn(caption, 26, 80, 400, 142) << " "
      << DarkIn(caption, 195, 80, 220, 100);
  Dump(caption, "options-caption");
  // The play category's panel. Confirm opens the panel of the row under the cursor; a wrong one is
  // closed and the cursor moved, held a little longer each time (the list's own cursor pulses).
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  unsigned hold = 120;
  for (int tries = 0;; ++tries) {
    ASSERT_LT(tries, 10) << Log();
    int open = -1;
    ASSERT_TRUE(PressUntilShown(window, "Return", [&](const Image& i) {
      return (open = OpenPanel(i)) != -1;
    })) << Log();
    if (open == 1) break;
    ASSERT_TRUE(PressUntilShown(window, "m", [&](const Image& i) { return OpenPanel(i) == -1; })) << Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    Press(window, open == 0 ? "Down" : "Up", hold);
    hold = std::min(hold + 65, 380u);
  }
  // The brightness item, the third: up from the first wraps to it.
  int item = Settled(ChosenItem);
  while (item != 2) {
    const int from = item;
    ASSERT_TRUE(PressUntilShown(window, item == 1 ? "Down" : "Up", [&](const Image& i) {
      item = ChosenItem(i);
      return item != -1 && item != from;
    })) << Log();
  }
  Image before;
  ASSERT_TRUE(CaptureUntil([](const Image&) { return true; }, &before));
  const std::uint64_t dark = Lightness(before);
  // Five steps up, each seen on the frame bar before the next.
  for (int step = 0; step < 5; ++step) {
    const int grey = Settled(BarGrey);
    ASSERT_TRUE(PressUntilShown(window, "Right", [&](const Image& i) { return BarGrey(i) > grey; }))
        << "step " << step << " not taken";
  }
  Image after;
  EXPECT_TRUE(CaptureUntil([&](const Image& i) { return Lightness(i) > dark + dark / 20; }, &after))
      << "the window did not brighten: " << dark << " -> " << Lightness(after);

  // Back to the list, back out: the memory-card screen saves, then the top menu.
  from = Log().size();
  Press(window, "m");
  ASSERT_TRUE(PressUntil(window, "m", [&] { return Logged("menu: id 39\n", from); })) << Log();
  ASSERT_TRUE(WaitForLog("menu: memory card, mask 8, then menu id 2\n", from)) << Log();
  ASSERT_TRUE(WaitForLog("menu: memory card done (loaded 0, written 1)\n", from)) << Log();
  ASSERT_TRUE(WaitForLog("top menu: ready\n", from)) << Log();

  const std::string saved = home_.Read(save_file::Path(home_.root()));
  ASSERT_GT(saved.size(), kBrightnessOffset);
  EXPECT_EQ(static_cast<std::int8_t>(saved[kBrightnessOffset]), 5);
  EXPECT_TRUE(save_file::CheckValueHolds(saved));

  // The data group's first entry: the course records; a shoulder button on to the ranking, cancel back.
  // From options (entry 5) round to data (entry 2).
  ASSERT_TRUE(ToRow(window, 2)) << Log();
  from = Log().size();
  ASSERT_TRUE(PressUntil(window, "Return", [&] { return Logged("course records: ready\n", from); })) << Log();
  // Course 0's lines on the right frame (the first, "0s" without rounds) and the left frame's counts.
  Image records;
  EXPECT_TRUE(CaptureUntil(
      [](const Image& i) {
        return CountIn(i, 560, 130, 617, 149, InkOnBlue) > 20 &&
               CountIn(i, 200, 198, 233, 217, InkOnLight) > 10;
      },
      &records))
      << "no record lines: " << CountIn(records, 560, 130, 617, 149, InkOnBlue) << " "
      << CountIn(records, 200, 198, 233, 217, InkOnLight);
  Dump(records, "records-empty");
  from = Log().size();
  ASSERT_TRUE(PressUntil(window, "q", [&] { return Logged("survival ranking: ready\n", from); })) << Log();
  from = Log().size();
  ASSERT_TRUE(PressUntil(window, "m", [&] { return Logged("top menu: ready\n", from); })) << Log();
  EXPECT_TRUE(game.Running()) << game.ErrorText();
}

TEST_F(OptionsFromMenu, ASavedCourseRecordShowsOnTheRecordsScreen) {
  ASSERT_TRUE(display_.ok()) << display_.error();
  // A save holding 12 rounds of course 0 (best +3), written where the game keeps it.
  auto save = std::make_unique<CSaveData>();
  save->m_aRecord[0].m_nRounds = 12;
  save->m_aRecord[0].m_nHoles = 18;
  save->m_aRecord[0].m_nBestTotal = 3;
  CCrc32 crc;
  const std::uint64_t check = crc.Calc(&save->m_dwSize, static_cast<std::int32_t>(SAVE_DATA_SIZE - 8));
  std::memcpy(save->m_aucCheck, &check, 8);
  const std::string dir = home_.root() + "/data/QUELLMARK/Pelmo21t/DOZIDI-61094";
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/DOZIDI-61094", std::ios::binary)
      .write(reinterpret_cast<const char*>(save.get()), SAVE_DATA_SIZE);

  const std::unique_ptr<ChildProcess> started = StartGame(PELMO21T_PATH, PELMO_DEMO_DATAT);
  ASSERT_TRUE(started && started->started());
  ChildProcess& game = *started;
  ASSERT_TRUE(WaitForLog("menu: id 1\n", 0)) << Log() << game.ErrorText();
  const unsigned long window = GameWindow(display_);
  ASSERT_NE(window, 0u);
  ASSERT_TRUE(ToTopMenu(window)) << Log();
  ASSERT_TRUE(ToRow(window, 2)) << Log();
  const std::size_t from = Log().size();
  ASSERT_TRUE(PressUntil(window, "Return", [&] { return Logged("course records: ready\n", from); })) << Log();
  // "12[" on the first line and "+3s" on the second: both wider than the "0s" of an empty record.
  Image records;
  EXPECT_TRUE(CaptureUntil(
      [](const Image& i) {
        return CountIn(i, 566, 130, 584, 149, InkOnBlue) > 5 && CountIn(i, 566, 153, 584, 172, InkOnBlue) > 5;
      },
      &records))
      << CountIn(records, 566, 130, 584, 149, InkOnBlue) << " "
      << CountIn(records, 566, 153, 584, 172, InkOnBlue) << "\n"
      << Log();
  Dump(records, "records-kept");
  // Read as a person reads them: the rounds with their count unit, the best score with its sign.
  const std::string lines = ReadText(records, kRecordLines, screen_text::Letters::kDark, "records-lines");
  EXPECT_TRUE(screen_text::Holds(lines, "12回")) << win32::Cp932ToUtf8(lines);
  EXPECT_TRUE(screen_text::Holds(lines, "+3")) << win32::Cp932ToUtf8(lines);
  EXPECT_TRUE(game.Running()) << game.ErrorText();
}

}  // namespace

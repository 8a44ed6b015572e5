// The real program in a window under an X server on the demo folder, played by keys from the title
// to the golfer select, whose empty custom cell opens the golfer editor: the assembled golfer stands
// beside the list, a new top is swapped in, a name is typed, and the save dialog, its question read
// as a person reads it and the chosen answer lit, hands over to the memory-card screen, which saves
// the slot and leads back to the golfer select.
// Each key waits for the line or the picture that shows its screen ready.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "Game/CharaModel/CharaModel.h"
#include "Game/GameData/SaveData.h"
#include "GolferEditorKeys.h"
#include "SaveFile.h"

namespace {

using namespace keyed_round;

// The shirt colours of the demo golfer's textures by choice: red, blue, yellow, green; -1 none.
int ShirtClass(std::uint32_t p) {
  const int r = R(p), g = G(p), b = B(p);
  if (r > 60 && r > 3 * g && r > 3 * b) return 0;
  if (b > 100 && b > r + 80 && b > g + 40) return 1;
  if (r > 80 && g > 55 && b * 2 < g && r > g) return 2;
  if (g > 60 && g > r + 30 && g > b + 30) return 3;
  return -1;
}

// The save dialog's question and its answers "yes" and "no" in the 2D screen.
constexpr screen_text::Area kQuestion{180, 195, 470, 240}, kYesAnswer{245, 248, 320, 272},
    kNoAnswer{325, 248, 410, 272};

// The ink of the chosen answer (255, 230, 120) in the area.
int ChosenInk(const Image& image, screen_text::Area a) {
  int n = 0;
  for (int y = a.y0; y < a.y1; ++y)
    for (int x = a.x0; x < a.x1; ++x) {
      const std::uint32_t p = image.At(x, kTop + y);
      n += R(p) > 200 && G(p) > 170 && B(p) < 150;
    }
  return n;
}

// The most shirt pixels of one colour in the preview's part of the screen: its colour and count.
std::pair<int, int> Shirt(const Image& image) {
  int count[4] = {};
  for (int y = kTop + 90; y < kTop + 380; y += 2)
    for (int x = 330; x < 630; x += 2) {
      const int c = ShirtClass(image.At(x, y));
      if (c >= 0) ++count[c];
    }
  int best = 0;
  for (int c = 1; c < 4; ++c)
    if (count[c] > count[best]) best = c;
  return {best, count[best]};
}

// The golfer's face and hands in the preview's part of the screen.
int Skin(const Image& image) {
  int n = 0;
  for (int y = kTop + 90; y < kTop + 380; y += 2)
    for (int x = 330; x < 630; x += 2) {
      const std::uint32_t p = image.At(x, y);
      n += R(p) > 150 && G(p) > 95 && B(p) > 60 && R(p) > G(p) + 25 && G(p) > B(p) + 10;
    }
  return n;
}

// The text items of the list: each row's label inside its plate, and the sex's and the voice's
// values (rows 1 and 3, which no glyph row draws); the least ink of any of them.
int ListTextInk(const Image& image) {
  int least = 1 << 30;
  for (int row = 0; row < 10; ++row) {
    const int y = 96 + 29 * row;
    least = std::min(least, TextInk(image, 28, y - 1, 90, y + 19));
    if (row == 1 || row == 3) least = std::min(least, TextInk(image, 116, y - 1, 200, y + 19));
  }
  return least;
}

class CharEditFromMenu : public GolferEditorKeys {};

TEST_F(CharEditFromMenu, AnEmptyCustomCellOpensTheEditorWhoseGolferIsSavedWithItsNameAndLook) {
  ASSERT_NO_FATAL_FAILURE(StartAtTopMenu(PELMO21T_PATH, PELMO_DEMO_DATAT));
  const unsigned long window = window_;
  ASSERT_NO_FATAL_FAILURE(OpenPlayEntry(0, 1));
  Image image;
  ASSERT_TRUE(WaitForLog("golfer select: ready\n")) << Log();

  // Left to the fourth custom cell (empty in a new save), confirm: the editor.
  // Short presses: a held arrow repeats.
  ASSERT_TRUE(PressUntil(
      window, "Left", [&] { return Logged("golfer select: cursor 3\n"); }, 60000))
      << Log();
  ASSERT_TRUE(PressUntil(window, "Return", [&] { return Logged("golfer select: mode 3, next menu id 5\n"); }))
      << Log();
  ASSERT_TRUE(WaitForLog("menu: id 5\n")) << Log();
  ASSERT_TRUE(WaitForLog("golfer editor: slot 16 edit\n")) << Log();
  ASSERT_TRUE(WaitForLog("golfer editor: ready\n")) << Log();
  ASSERT_TRUE(WaitForLog("golfer editor: preview 0 shown\n")) << Log();

  // The assembled golfer in its shirt's colour.
  const bool golfer =
      CaptureUntil([](const Image& i) { return Skin(i) > 30 && Shirt(i).second > 150; }, &image, 60000);
  ASSERT_TRUE(golfer) << Log() << " skin " << Skin(image) << " shirt pixels " << Shirt(image).second;
  const int before = Shirt(image).first, wholeGolfer = Shirt(image).second;
  // The list's text items beside it: every row's label, the sex and the voice.
  const bool texts = CaptureUntil([](const Image& i) { return ListTextInk(i) > 15; }, &image, 30000);
  Dump(image, "charedit-list");
  EXPECT_TRUE(texts) << "least text ink " << ListTextInk(image);
  // Printed anew for every frame: the next captures show them too.
  for (int k = 0; k < 5 && texts; ++k) {
    ASSERT_TRUE(Capture(&image));
    EXPECT_GT(ListTextInk(image), 15) << "capture " << k;
  }

  // Row 6 (the top), the next top: the preview is rebuilt and the new shirt swapped in; the camera
  // of the top's row is closer, so the shirt covers more of the picture.
  ASSERT_TRUE(ToRow("Down", 0, 6)) << Log();
  // A press the loaded game took late may be pressed again, and two tops on may wear the first one's
  // colour: another top is chosen until the preview shows a new colour.
  std::size_t from = 0;
  bool swapped = false;
  for (int tries = 0; tries < 4 && !swapped; ++tries) {
    from = Log().size();
    ASSERT_TRUE(PressUntil(window, "Right", [&] { return Logged("golfer editor: row 6 choice ", from); }))
        << Log();
    ASSERT_TRUE(WaitForLog("golfer editor: preview queued\n", from)) << Log();
    swapped = CaptureUntil(
        [&](const Image& i) {
          const auto [colour, n] = Shirt(i);
          return colour != before && n > 150 && n > wholeGolfer * 3 / 2;
        },
        &image, 30000);
  }
  EXPECT_TRUE(swapped) << Log() << " shirt " << before << " -> " << Shirt(image).first << ", pixels "
                       << wholeGolfer << " -> " << Shirt(image).second;

  // The name: up to row 0, the keyboard, the default name deleted, one character typed, back.
  ASSERT_TRUE(ToRow("Up", 6, 0)) << Log();
  ASSERT_TRUE(PressUntil(window, "Return", [&] { return Logged("golfer editor: name entry\n"); })) << Log();
  ASSERT_TRUE(PressUntil(
      window, "h", [&] { return Logged("golfer editor: name length 0\n"); }, 60000))
      << Log();
  from = Log().size();
  ASSERT_TRUE(PressUntil(window, "Return", [&] { return Logged("golfer editor: name length 2\n", from); }))
      << Log();
  ASSERT_TRUE(PressUntil(window, "m", [&] { return Logged("golfer editor: name done, 2 bytes\n"); }))
      << Log();

  // Done row, the dialog, left (save), confirm: the memory-card screen saves and the golfer select
  // follows.
  ASSERT_TRUE(ToRow("Up", 0, 9)) << Log();
  ASSERT_TRUE(PressUntil(window, "Return", [&] { return Logged("golfer editor: save dialog\n"); })) << Log();
  // The question reads on the dialog, and the chosen answer (first "no", on the right) stands out.
  std::string question;
  const bool asked = CaptureUntil(
      [&](const Image& i) {
        if (ChosenInk(i, kNoAnswer) < 10 || ChosenInk(i, kYesAnswer) > 0) return false;
        question = ReadText(i, kQuestion, screen_text::Letters::kLight, "charedit-question");
        return screen_text::Holds(question, "システムデータを") &&
               screen_text::Holds(question, "よろしいですか");
      },
      &image);
  Dump(image, "charedit-dialog-no");
  EXPECT_TRUE(asked) << win32::Cp932ToUtf8(question) << " chosen ink: yes " << ChosenInk(image, kYesAnswer)
                     << ", no " << ChosenInk(image, kNoAnswer);
  ASSERT_TRUE(ChooseSave(Log().rfind("golfer editor: save dialog\n"))) << Log();
  const bool yes = CaptureUntil(
      [](const Image& i) { return ChosenInk(i, kYesAnswer) >= 10 && ChosenInk(i, kNoAnswer) == 0; }, &image);
  Dump(image, "charedit-dialog-yes");
  EXPECT_TRUE(yes) << "chosen ink: yes " << ChosenInk(image, kYesAnswer) << ", no "
                   << ChosenInk(image, kNoAnswer);
  ASSERT_TRUE(PressUntil(window, "Return", [&] { return Logged("golfer editor: leaving (mode 4)\n"); }))
      << Log();
  ASSERT_TRUE(WaitForLog("golfer editor: slot 16 written, in use 1\n")) << Log();
  from = Log().find("golfer editor: slot 16 written");
  ASSERT_TRUE(WaitForLog("menu: id 39\n", from)) << Log();
  ASSERT_TRUE(WaitForLog("menu: memory card, mask 8, then menu id 13\n", from)) << Log();
  ASSERT_TRUE(WaitForLog("menu: memory card done (loaded 0, written 1)\n", from)) << Log();
  ASSERT_TRUE(WaitForLog("golfer select: ready\n", from)) << Log();

  // The saved block holds the name and a woman's look in slot 16.
  const std::unique_ptr<CSaveData> saved = save_file::Read(home_.root());
  ASSERT_TRUE(saved);
  const CustomCharacter& slot = *saved->GetCustomCharacter(3);
  EXPECT_EQ(slot.m_ucInUse, 1);
  EXPECT_STREQ(slot.m_szName, "あ");
  CharaLook look;
  std::memcpy(&look, slot.m_aucLook, sizeof look);
  EXPECT_LE(look.sex, 1);
  EXPECT_LE(look.build, 1);
  EXPECT_NE(look.texture[CHARA_TEX_SHIRT], kCharaAbsent);
  // Every part the previews asked for was there to read.
  EXPECT_EQ(Log().find("読み込み失敗"), std::string::npos) << Log();
  EXPECT_EQ(game_->ErrorText().find("読み込み失敗"), std::string::npos) << game_->ErrorText();
  EXPECT_TRUE(game_->Running()) << game_->ErrorText();
}

// The set-up screen from the editor's button 4 spends three points on its first column; "はい" keeps
// them, and the golfer saved from the editor holds them in its points word and its first growth word.
TEST_F(CharEditFromMenu, TheSetUpScreenSpendsThreePointsThatTheSavedGolferKeeps) {
  ASSERT_NO_FATAL_FAILURE(StartAtTopMenu(PELMO21T_PATH, PELMO_DEMO_DATAT));
  ASSERT_NO_FATAL_FAILURE(OpenPlayEntry(0, 1));
  ASSERT_TRUE(WaitForLog("golfer select: ready\n")) << Log();
  ASSERT_TRUE(PressUntil(
      window_, "Left", [&] { return Logged("golfer select: cursor 3\n"); }, 60000))
      << Log();
  ASSERT_TRUE(PressUntil(window_, "Return", [&] { return Logged("golfer editor: ready\n"); })) << Log();

  // Button 4 (triangle): the set-up screen of the slot, a new golfer's ten points to spend.
  std::size_t from = Log().size();
  ASSERT_TRUE(PressUntil(window_, "u", [&] { return Logged("character set-up: ready\n", from); })) << Log();
  ASSERT_TRUE(Logged("character set-up: golfer 16, 10 points available\n", from)) << Log();
  for (int added = 1; added <= 3; ++added) {
    const std::string line = "character set-up: column 0 adds " + std::to_string(added) + ", ";
    ASSERT_TRUE(PressUntil(
        window_, "Up", [&] { return Logged(line, from); }, 60000))
        << Log();
  }
  // Cross asks; right turns the answer from "いいえ" to "はい"; circle answers and the editor returns.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  Press(window_, "m");
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  Press(window_, "Right");
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  ASSERT_TRUE(PressUntil(window_, "Return", [&] { return Logged("character set-up: kept, ", from); }))
      << Log();
  ASSERT_TRUE(Logged("character set-up: kept, points word 3\n", from)) << Log();
  from = Log().find("character set-up: kept, ");
  ASSERT_TRUE(WaitForLog("golfer editor: ready\n", from)) << Log();

  // Back (cross) opens the save dialog; left (save), confirm: the memory-card screen writes the save.
  ASSERT_NO_FATAL_FAILURE(SaveThroughDialog(from));
  ASSERT_TRUE(WaitForLog("menu: memory card done (loaded 0, written 1)\n", from)) << Log();

  const std::unique_ptr<CSaveData> saved = save_file::Read(home_.root());
  ASSERT_TRUE(saved);
  const CustomCharacter& slot = *saved->GetCustomCharacter(3);
  EXPECT_EQ(slot.m_ucInUse, 1);
  EXPECT_EQ(slot.m_usPoints, 3);
  EXPECT_EQ(slot.m_ausGrowth[0], 3);
  for (int c = 1; c < 7; ++c) EXPECT_EQ(slot.m_ausGrowth[c], 0) << c;
  EXPECT_TRUE(game_->Running()) << game_->ErrorText();
}

}  // namespace

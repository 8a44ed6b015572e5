// The real program in a window under an X server on the demo folder, keyed from the title into a
// stroke round of the demo course as a player would (the same keys as the round test), then while
// aiming: the menu button opens the in-play menu over the course and back closes it to aiming; opened
// again, its settings page shows and back returns to the top page on the same entry; the equipment
// page moves its lit row and the keyboard's manual shows, each left by back; the quit entry's question,
// read centred with its answers, answered yes fades the round to black and leaves for the club house,
// whose automatic save writes the suspended round into the save file before the top menu comes back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "ColourLeads.h"
#include "Game/GameData/SaveData.h"
#include "KeyedRound.h"
#include "PlayMenuPictures.h"

namespace {

using namespace keyed_round;
using namespace play_menu_pictures;

class PlayMenuInRound : public KeyedRound {};

// The mean light of the course left of the menu's pages, between the frame's bands.
int Light(const Image& i) {
  long long sum = 0;
  for (int y = kTop + 60; y < kTop + 380; ++y)
    for (int x = 0; x < 150; ++x) sum += R(i.At(x, y)) + G(i.At(x, y)) + B(i.At(x, y));
  return static_cast<int>(sum / (320 * 150));
}

TEST_F(PlayMenuInRound, TheMenuWhileAimingShowsItsPagesAndQuitSavesTheSuspendedRoundForTheClubHouse) {
  KeyIntoRound(PELMO21T_PATH, PELMO_DEMO_DATAT);
  if (HasFatalFailure()) return;
  const unsigned long window = window_;
  const std::string scene = kRoundScene;
  Image image;
  // Once the fly-over has handed over to aiming, the hole after its fade-in: its sky over its ground.
  ASSERT_TRUE(WaitForLog("round: step 10\n", Log().find(scene), 180000)) << Log();
  const bool hole = CaptureUntil(
      [](const Image& i) {
        int sky = 0, ground = 0;
        for (int x = 0; x < 640; x += 4) {
          for (int y = 0; y < 160; y += 4) sky += support::ChannelLeads(i.At(x, y) & 0xFFFFFF, 2, 30);
          for (int y = 340; y < 480; y += 4) ground += support::ChannelLeads(i.At(x, y) & 0xFFFFFF, 1, 30);
        }
        return sky > 160 * 40 / 2 && ground > 160 * 35 / 2;
      },
      &image, 60000);
  EXPECT_TRUE(hole) << Log();
  // The menu button while aiming: the round pauses in its menu step, the frame and the top page over
  // the course.
  ASSERT_TRUE(OpenPlayMenu()) << Log();
  ASSERT_TRUE(CaptureUntil(TopPageShown, &image, 20000)) << Log();
  // Back: the menu closes with its frame and the round returns to aiming.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  const std::size_t menu = Log().rfind("round: step 32\n");
  ASSERT_TRUE(PressUntil(window, "m", [&] { return WaitForLog("round: step 10\n", menu, 4000); })) << Log();

  // Opened again, its cursor on the first entry; round to the settings (the third entry), each press
  // seen on the lit row before the next, and confirm: the settings page inside the frame.
  ASSERT_TRUE(OpenPlayMenu()) << Log();
  ASSERT_TRUE(CaptureUntil(TopPageShown, &image, 20000)) << Log();
  ASSERT_TRUE(PlayMenuToRow(2)) << Log();
  ASSERT_TRUE(PressUntil(window, "Return", [&] { return Sees(SettingsShown, 3000); })) << Log();
  // Back: the top page again, its cursor still on the settings.
  ASSERT_TRUE(PressUntil(window, "m", [&] {
    return Sees([](const Image& i) { return TopRow(i) == 2; }, 3000);
  })) << Log();

  // Up to the equipment (a row above the settings, where the lit row leaves the two lower ones):
  // its page with the club set's row lit; down lights the ball's row; back returns to the top page.
  // The rows above the settings do not show which is lit: the game's log names the entry.
  std::size_t moved = Log().size();
  ASSERT_TRUE(PressUntil(window, "Up", [&] { return Logged("play menu: entry 1\n", moved); })) << Log();
  ASSERT_TRUE(PressUntil(window, "Return", [&] { return Sees(EquipmentShown, 3000); })) << Log();
  ASSERT_TRUE(CaptureUntil([](const Image& i) { return EquipmentRow(i) == 0; }, &image, 5000)) << Log();
  ASSERT_TRUE(PressUntilShown(
      window, "Down", [](const Image& i) { return EquipmentRow(i) == 1; }, 1))
      << Log();
  ASSERT_TRUE(PressUntil(window, "m", [&] { return Sees(TopPageShown, 3000); })) << Log();
  // Up again to the manual: with the keyboard its keyboard picture; back to the top page.
  ASSERT_TRUE(CaptureUntil([](const Image& i) { return TopPageShown(i) && TopRow(i) < 0; }, &image, 5000))
      << Log();
  moved = Log().size();
  ASSERT_TRUE(PressUntil(window, "Up", [&] { return Logged("play menu: entry 0\n", moved); })) << Log();
  ASSERT_TRUE(PressUntil(window, "Return", [&] { return Sees(KeyboardManualShown, 3000); })) << Log();
  ASSERT_TRUE(PressUntil(window, "m", [&] { return Sees(TopPageShown, 3000); })) << Log();

  // The last entry opens the quit question on "いいえ": the question read centred on the screen and
  // inside its frame, "はい" centred on its place; left lights "はい", and "いいえ" is centred on its
  // place too; confirm answers it.
  ASSERT_TRUE(PlayMenuToRow(3)) << Log();
  ASSERT_TRUE(PressUntil(window, "Return", [&] { return Sees(QuestionShown, 3000); })) << Log();
  // Read once the window has come to rest (the checks below name where it stands if it never does).
  CaptureUntil(QuestionCentred, &image, 10000);
  ASSERT_TRUE(QuestionShown(image)) << Log();
  EXPECT_TRUE(screen_text::Holds(ReadQuestion(image), "本当にメニュー画面に戻りますか？"))
      << ReadQuestion(image);
  EXPECT_NEAR(QuestionLine(image).Centre(), 320.0f, 4.0f) << QuestionLine(image).left;
  EXPECT_NEAR(AnswerLabel(image, 0).Centre(), 280.0f, 4.0f) << AnswerLabel(image, 0).left;
  const int shown = Light(image);
  ASSERT_TRUE(PressUntilShown(window, "Left", YesChosen)) << Log();
  ASSERT_TRUE(CaptureUntil(YesChosen, &image, 5000)) << Log();
  EXPECT_NEAR(AnswerLabel(image, 1).Centre(), 360.0f, 4.0f) << AnswerLabel(image, 1).left;
  const std::size_t asked = Log().size();
  // The fade to black: the course darker, then black, before the round leaves.
  ASSERT_TRUE(PressUntil(window, "Return", [&] {
    return Sees([&](const Image& i) { return Light(i) < shown / 2; }, 3000);
  })) << Log();
  // The darkest course seen until the club house's scene starts.
  int darkest = shown;
  WaitUntil(
      [&] {
        if (Capture(&image)) darkest = std::min(darkest, Light(image));
        return Logged("scene 2: the club house\n", asked);
      },
      30000);
  // Black lasts only the fade's last frames; a machine behind time skips drawing some of the fade's
  // frames to keep its pace, so the darkest one drawn may lie a few frames before the end.
  EXPECT_LT(darkest, shown / 3) << "light of the course before the fade " << shown;
  ASSERT_TRUE(WaitForLog("scene 2: the club house\n", asked)) << Log();
  const std::size_t club = Log().find("scene 2: the club house\n", asked);
  EXPECT_EQ(Log().find("round: step 10\n", asked), std::string::npos) << Log();

  // The automatic save through the memory-card screen, then the top menu.
  ASSERT_TRUE(WaitForLog("menu: memory card, mask 8, then menu id 2\n", club)) << Log();
  ASSERT_TRUE(WaitForLog("menu: memory card done (loaded 0, written 1)\n", club)) << Log();
  ASSERT_TRUE(WaitForLog("top menu: ready\n", club)) << Log();
  const std::string log = Log();
  EXPECT_LT(log.find("menu: memory card done", club), log.find("top menu: ready\n", club)) << log;
  const std::string saved = home_.Read(home_.root() + "/data/QUELLMARK/Pelmo21t/DOZIDI-61094/DOZIDI-61094");
  ASSERT_EQ(saved.size(), SAVE_DATA_SIZE);
  auto save = std::make_unique<CSaveData>();
  std::memcpy(save.get(), saved.data(), SAVE_DATA_SIZE);
  // Golfer 0's stroke round of course 0, stopped on its first hole.
  const SuspendStroke& stroke = save->m_Suspend.m_Stroke;
  EXPECT_EQ(stroke.m_Head.m_ucInUse, 1);
  EXPECT_EQ(stroke.m_Header.m_ucCourse, 0);
  EXPECT_EQ(stroke.m_Header.m_ucHole, 0);
  EXPECT_EQ(stroke.m_Header.m_ucHoleCount, 3);
  EXPECT_EQ(stroke.m_Header.m_ucPlayerCount, 1);
  EXPECT_EQ(stroke.m_Player.m_sCharaId, 0);
  EXPECT_TRUE(game_->Running()) << game_->ErrorText();
  EXPECT_EQ(Log().find("is missing"), std::string::npos) << Log();
}

}  // namespace

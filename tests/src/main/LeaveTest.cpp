// The real program under an X server, full screen on the demo folder, as a user leaves it: Alt+F4
// through the keyboard it holds ends it with 0 at once, its save data whole, with and without a
// window manager; Alt+Tab before that neither ends it nor takes it from the front.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>

#include "ChildProcess.h"
#include "GameWindow.h"
#include "ScratchHome.h"
#include "VirtualDisplay.h"
#include "Watchdog.h"
#include "MemoryCardEx/SaveImage.h"
#include "qmk/qmkBase/qmkDebug.h"
#include "win32/codepage.h"

namespace {

class LeaveTest : public testing::TestWithParam<bool> {};

TEST_P(LeaveTest, AltF4EndsTheFullScreenGameAtOnceWithItsSaveDataWhole) {
  const bool windowManager = GetParam();
  VirtualDisplay display(1024, 768, windowManager);
  ASSERT_TRUE(display.ok()) << display.error();
  ScratchHome home;
  const std::string datat = home.root() + "/work/datat";
  std::filesystem::remove_all(datat);
  std::filesystem::copy(PELMO_DEMO_DATAT, datat, std::filesystem::copy_options::recursive);
  // Full screen is the settings' default: no "windowed" value is written.
  ChildProcess game(PELMO21T_PATH, {"-O"}, {"SDL_AUDIODRIVER=dummy", "HOME=" + home.root()},
                    home.root() + "/work", home.root() + "/errors.txt");
  ASSERT_TRUE(game.started());
  // The club house has loaded the save data and shows the title: the moment a user wants out.
  const bool menu = WaitUntil(
      [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return home.Read(home.LogPath()).find("menu: id 1\n") != std::string::npos;
      },
      90000);
  ASSERT_TRUE(menu) << home.Read(home.LogPath()) << game.ErrorText();
  const unsigned long window = GameWindow(display);
  ASSERT_NE(window, 0u);
  const std::string savePath = home.root() + "/data/QUELLMARK/Pelmo21t/DOZIDI-61094/DOZIDI-61094";
  const std::string saved = home.Read(savePath);
  ASSERT_EQ(saved.size(), SYSTEM_SAVE_SIZE);

  // Alt+Tab stays with the game, whose keyboard hook drops it: it runs on, its window in front.
  display.XdoTool("key --delay 100 alt+Tab");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ASSERT_TRUE(game.Running()) << game.ErrorText();
  if (windowManager) EXPECT_EQ(std::stoul("0" + display.XdoTool("getactivewindow")), window);

  display.XdoTool("key --delay 100 alt+F4");
  const auto pressed = std::chrono::steady_clock::now();
  ASSERT_TRUE(game.WaitForEnd(20000)) << "Alt+F4 did not end the game";
  const auto took =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - pressed);
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer's own work at the end (the leak scan of every heap) comes on top of the game's.
  constexpr long kLeaveMs = 10000;
#else
  constexpr long kLeaveMs = 1000;
#endif
  EXPECT_LT(took.count(), kLeaveMs) << "the game took " << took.count() << " ms to end";
  EXPECT_EQ(game.ExitCode(), 0) << game.ErrorText();
  const std::string after = home.Read(savePath);
  ASSERT_EQ(after.size(), SYSTEM_SAVE_SIZE);
  EXPECT_TRUE(IsSystemImageIntact(reinterpret_cast<const std::uint8_t*>(after.data())));
  EXPECT_EQ(after, saved);
  EXPECT_EQ(GameWindow(display, 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(Program, LeaveTest, testing::Values(false, true), [](const auto& info) {
  return info.param ? "WithWindowManager" : "WithoutWindowManager";
});

}  // namespace

// The real program started as a new user may start it, in a folder without its data folder, under an
// X server with a window manager: one message box names the folder it looked for, in text a reader
// (the OCR engine) reads, and once the box is answered the program ends with a failure status.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include "ChildProcess.h"
#include "Ocr.h"
#include "ScratchHome.h"
#include "VirtualDisplay.h"
#include "Watchdog.h"
#include "WindowPlay.h"
#include "qmk/qmkBase/qmkDebug.h"
#include "win32/codepage.h"

namespace {

TEST(Program, WithoutItsDataFolderSaysWhichInOneReadableBoxAndFails) {
  VirtualDisplay display(1024, 768, true);
  ASSERT_TRUE(display.ok()) << display.error();
  ScratchHome home;
  std::filesystem::remove_all(home.root() + "/work/datat");
  ChildProcess game(PELMO21T_PATH, {}, {"SDL_AUDIODRIVER=dummy", "HOME=" + home.root()},
                    home.root() + "/work", home.root() + "/errors.txt");
  ASSERT_TRUE(game.started());
  // With no window of its own the box takes the game's title as its caption.
  const std::string title = win32::Cp932ToUtf8(g_szAppTitle);
  const unsigned long box = display.WaitForWindow(title, 60000);
  ASSERT_NE(box, 0u) << game.ErrorText();

  // The box is read once its text is drawn: until the engine finds the message in the picture.
  const std::string message = win32::Cp932ToUtf8("データのフォルダが見つかりません");
  std::string text;
  VirtualDisplay::Image image;
  WaitUntil(
      [&] {
        if (display.CaptureWindow(box, &image))
          text = ocr::Compact(ocr::ReadText(image.pixels, image.width, image.height));
        return text.find(message) != std::string::npos;
      },
      60000);
  window_play::Dump(image, "no_data_box");
  EXPECT_NE(text.find(message), std::string::npos) << text;
  EXPECT_NE(text.find("/work/datat"), std::string::npos) << text;

  display.Keys(box, "Return");
  ASSERT_TRUE(game.WaitForEnd(30000)) << "the answered box did not end the program";
  EXPECT_EQ(game.ExitCode(), 1) << game.ErrorText();
  // It was the only box, and nothing but the box was shown.
  EXPECT_TRUE(display.WaitForNoWindow(title, 0));
}

}  // namespace

// The frame capture's settings: the folder made absolute and created, the chosen frame numbers, and
// numbers that do not read as frames skipped with one line each; the frames a watched log line asks for.
#include "qmk/Graphic/FrameCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "ScratchFolder.h"
#include "qmk/qmkBase/qmkDebug.h"

namespace {

TEST(FrameCapture, ReadsItsFolderAndFramesFromTheEnvironment) {
  support::ScratchFolder dir;
  dir.EnterAsWorkingFolder();
  unsetenv("PELMO_FRAME_CAPTURE");
  FrameCaptureReadEnvironment();
  EXPECT_FALSE(FrameCaptureOn());
  EXPECT_EQ(FrameCapturePath(1), "");

  setenv("PELMO_FRAME_CAPTURE", "shots", 1);
  setenv("PELMO_FRAME_CAPTURE_AT", "2,x,0,-3,90,", 1);
  testing::internal::CaptureStderr();
  FrameCaptureReadEnvironment();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(FrameCaptureOn());
  EXPECT_TRUE(std::filesystem::is_directory(dir / "shots"));
  EXPECT_EQ(FrameCapturePath(90), (dir / "shots").string() + "/frame-00090.bmp");
  for (const char* item : {"\"x\"", "\"0\"", "\"-3\"", "\"\""})
    EXPECT_NE(said.find(std::string("PELMO_FRAME_CAPTURE_AT: ") + item + " is not a frame number"),
              std::string::npos)
        << said;
  EXPECT_EQ(said.find("\"2\""), std::string::npos) << said;
  unsetenv("PELMO_FRAME_CAPTURE");
  unsetenv("PELMO_FRAME_CAPTURE_AT");
  FrameCaptureReadEnvironment();
  EXPECT_FALSE(FrameCaptureOn());
}

// The first line that starts with each watched beginning asks for the next presented frame and every
// 4th after it up to the 24th; later lines with it, and lines with neither, ask for nothing. The log
// says which line started a series at which frame.
TEST(FrameCapture, AWatchedLogLineAsksForTheFramesAfterIt) {
  support::ScratchFolder dir;
  dir.EnterAsWorkingFolder();
  const std::filesystem::path log = dir.UseAsDataHome() / "QUELLMARK/Pelmo21t/log.txt";
  AppLogRestartForTest();
  setenv("PELMO_FRAME_CAPTURE", "shots", 1);
  setenv("PELMO_FRAME_CAPTURE_AT", "2", 1);
  setenv("PELMO_FRAME_CAPTURE_ON", "effect: bounce||effect: ripple", 1);
  FrameCaptureReadEnvironment();
  // (without a device a present is counted, nothing is saved)
  for (int k = 0; k < 3; ++k) FrameCaptureBeforePresent();
  AppLog("effect: shot slot 4\n");
  AppLog("effect: bounce 0\n");
  AppLog("effect: bounce 1\n");
  for (int k = 0; k < 10; ++k) FrameCaptureBeforePresent();
  AppLog("effect: ripple\n");
  FrameCaptureBeforePresent();
  std::set<unsigned> chosen;
  for (unsigned frame = 1; frame < 100; ++frame)
    if (FrameCaptureChosen(frame)) chosen.insert(frame);
  // Frames 4 ... 14 were presented by now, 4, 8 and 12 of the bounce's series and 14, the first of the
  // ripple's, with them.
  EXPECT_EQ(chosen, (std::set<unsigned>{2, 16, 20, 24, 28, 18, 22, 26, 30, 34, 38}));
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("frame capture: \"effect: bounce\" from frame 4\n"), std::string::npos)
      << text.str();
  EXPECT_NE(text.str().find("frame capture: \"effect: ripple\" from frame 14\n"), std::string::npos)
      << text.str();
  unsetenv("PELMO_FRAME_CAPTURE");
  unsetenv("PELMO_FRAME_CAPTURE_AT");
  unsetenv("PELMO_FRAME_CAPTURE_ON");
  FrameCaptureReadEnvironment();
  AppLog("effect: bounce 2\n");
  EXPECT_FALSE(FrameCaptureChosen(16));
}

}  // namespace

// The frame capture's settings: the folder made absolute and created, the chosen frame numbers, and
// numbers that do not read as frames skipped with one line each.
#include "qmk/Graphic/FrameCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "ScratchFolder.h"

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

}  // namespace

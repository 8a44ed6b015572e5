#include "qmk/qmkBase/qmkAppData.h"
#include "qmk/qmkBase/qmkDebug.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "fixtures/DiskArchive.h"
#include "ScratchFolder.h"

namespace fs = std::filesystem;
using fixtures::Bytes;

namespace {

// Host paths of the per-user folder are written with '\', as the shell gives its folders.
std::string Backslashed(const fs::path& p) {
  std::string s = p.string();
  for (char& c : s)
    if (c == '/') c = '\\';
  return s;
}

}  // namespace

TEST(AppData, MakePathCreatesTheTwoFolders) {
  support::ScratchFolder dir;
  fs::path data = dir.UseAsDataHome();
  char out[MAX_PATH];
  ASSERT_EQ(qmkMakeAppDataPath(out, "/DOZIDI-61094/DOZIDI-61094"), 0);
  EXPECT_EQ(std::string(out), Backslashed(data / "QUELLMARK/Pelmo21t/DOZIDI-61094/DOZIDI-61094"));
  EXPECT_TRUE(fs::is_directory(data / "QUELLMARK/Pelmo21t"));
  EXPECT_FALSE(fs::exists(data / "QUELLMARK/Pelmo21t/DOZIDI-61094"));
  // A path without a leading '/' is joined without a separator.
  ASSERT_EQ(qmkMakeAppDataPath(out, "x"), 0);
  EXPECT_EQ(std::string(out), Backslashed(data / "QUELLMARK/Pelmo21tx"));
  // A result longer than the callers' buffers is refused.
  EXPECT_EQ(qmkMakeAppDataPath(out, ("/" + std::string(300, 'a')).c_str()), -1);
}

TEST(AppData, CreateAndListSaveDirectory) {
  support::ScratchFolder dir;
  fs::path data = dir.UseAsDataHome();
  SaveDirEntry entries[20];
  EXPECT_EQ(ListSaveDirectory("/SAVE", 20, entries), -4);
  EXPECT_EQ(CreateSaveDirectory("/SAVE"), 0);
  EXPECT_EQ(CreateSaveDirectory("/SAVE"), -4);
  EXPECT_EQ(CreateSaveDirectory("/save"), -4);  // names ignore case
  EXPECT_EQ(CreateSaveDirectory("/no/such/parent"), -11);
  fs::path save = data / "QUELLMARK/Pelmo21t/SAVE";
  fixtures::WriteBytes(save / "b.dat", Bytes(1234, 1));
  fixtures::WriteBytes(save / "a.dat", Bytes(10, 1));
  fs::create_directory(save / "c");

  std::memset(entries, 0xCC, sizeof entries);
  ASSERT_EQ(ListSaveDirectory("/SAVE", 20, entries), 3);
  EXPECT_STREQ(entries[0].name, "a.dat");
  EXPECT_STREQ(entries[1].name, "b.dat");
  EXPECT_STREQ(entries[2].name, "c");
  EXPECT_EQ(entries[1].size, 1234u);
  EXPECT_EQ(entries[1].attribute, 0x83);
  EXPECT_EQ(entries[2].attribute, 0xA4);
  EXPECT_EQ(entries[1].zero, 0u);
  EXPECT_GE(entries[1].modified.year, 2020);
  EXPECT_GE(entries[1].created.month, 1);
  EXPECT_EQ(entries[1].created.reserved, 0xCC);  // reserved bytes are not written
  EXPECT_EQ(entries[1].reserved[0], 0xCC);
  EXPECT_EQ(ListSaveDirectory("/SAVE", 2, entries), 2);

  // A file's path lists the file itself, taken from the card's root with or without its "/".
  for (const char* path : {"SAVE/b.dat", "/SAVE/b.dat"}) {
    std::memset(entries, 0, sizeof entries);
    ASSERT_EQ(ListSaveDirectory(path, 20, entries), 1) << path;
    EXPECT_STREQ(entries[0].name, "b.dat");
    EXPECT_EQ(entries[0].size, 1234u);
    EXPECT_GE(entries[0].created.year, 2020);
  }
  EXPECT_EQ(ListSaveDirectory("SAVE/none.dat", 20, entries), -4);
}

// A per-user folder that cannot be written does not stop the game: the log says once on standard
// error that it cannot be written, and every later line is dropped quietly.
TEST(AppData, UnwritableLogIsToldOnceOnStandardError) {
  support::ScratchFolder dir;
  fs::path data = dir.UseAsDataHome();
  fs::create_directories(data / "QUELLMARK/Pelmo21t");
  fs::create_directory(data / "QUELLMARK/Pelmo21t/log.txt");  // a folder where the log should be
  AppLogRestartForTest();
  testing::internal::CaptureStderr();
  EXPECT_EQ(AppLog("first\n"), 0);
  EXPECT_EQ(AppLog("second\n"), 0);
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("cannot be written"), std::string::npos) << errors;
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  AppLogRestartForTest();
}

/*
 * Checks the host file layer from its pure translations (open flags, device prefixes) up to real
 * files on disk. The file tests first enter a scratch folder as the working folder, so the
 * relative names left after a device prefix resolve inside it.
 */
#include "qmk/qmkBase/HostFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cstring>

#include "fixtures/DiskArchive.h"
#include "ScratchFolder.h"
#include "qmk/qmkBase/HostPath.h"

namespace fs = std::filesystem;
using fixtures::Bytes;

// Each flag bit is translated separately: 0x301 is 1 (write only) plus 0x100 (create) plus 0x200
// (truncate). O_CLOEXEC is expected on every valid result, so the table leaves it out.
TEST(HostFile, OpenFlagsAreTranslated) {
  const struct {
    int crt;
    int posix;
  } cases[] = {
      {0, O_RDONLY},
      {1, O_WRONLY},
      {2, O_RDWR},
      {0x8000, O_RDONLY},
      {0x4000, O_RDONLY},
      {0x102, O_RDWR | O_CREAT},
      {0x301, O_WRONLY | O_CREAT | O_TRUNC},
      {0x402, O_RDWR},  // exclusive without create means nothing
      {0x501, O_WRONLY | O_CREAT | O_EXCL},
      {0x109, O_WRONLY | O_CREAT | O_APPEND},
  };
  for (const auto& c : cases) EXPECT_EQ(CrtToPosixOpenFlags(c.crt), c.posix | O_CLOEXEC) << std::hex << c.crt;
  // 3 sets both access bits at once, which is no access mode.
  EXPECT_EQ(CrtToPosixOpenFlags(3), -1);
  EXPECT_EQ(CrtToPosixOpenFlags(0x208), -1);  // truncate needs write access
}

// keepDrive matters only for a one-letter drive: "C:" stays or goes with it, while longer device
// names are always dropped. A colon after a slash belongs to a file name and starts no prefix.
TEST(HostFile, DevicePrefix) {
  const struct {
    const char* path;
    bool keepDrive;
    const char* rest;
  } cases[] = {
      {"host0:trace.txt", true, "trace.txt"},
      {"host:a/b", true, "a/b"},
      {"C:\\data\\x", true, "C:\\data\\x"},
      {"C:\\data\\x", false, "\\data\\x"},
      {"plain/file", true, "plain/file"},
      {"/home/x:y/z", false, "/home/x:y/z"},
      {"pfs0:/z", false, "/z"},
  };
  for (const auto& c : cases) EXPECT_STREQ(HostDropDevicePrefix(c.path, c.keepDrive), c.rest) << c.path;
}

TEST(HostFile, ComponentsMatchIgnoringCase) {
  support::ScratchFolder dir;
  dir.EnterAsWorkingFolder();
  fixtures::WriteBytes(dir / "DIMG0/Menu0.ARC", Bytes{1, 2, 3});
  EXPECT_EQ(HostResolvePath("dimg0/menu0.arc"), "DIMG0/Menu0.ARC");
  EXPECT_EQ(HostResolvePath("dimg0\\MENU0.arc"), "DIMG0/Menu0.ARC");
  // Compares the files, not the strings, so the spelling of "./" and "//" in the result is left
  // open.
  EXPECT_TRUE(fs::equivalent(HostResolvePath("./DImg0//menu0.arc"), "DIMG0/Menu0.ARC"));
  EXPECT_EQ(HostResolvePath((dir.Path().string() + "/dimg0/menu0.arc").c_str()),
            dir.Path().string() + "/DIMG0/Menu0.ARC");
  // A missing name keeps its spelling (a file about to be created), in the matched folder.
  EXPECT_EQ(HostResolvePath("dimg0/new.bin"), "DIMG0/new.bin");
  EXPECT_EQ(HostResolvePath("nothing/menu0.arc"), "nothing/menu0.arc");
  // Code page 932 names become UTF-8 on disk.
  fixtures::WriteBytes(dir / "\xE3\x83\x86.txt", Bytes{9});  // katakana TE in UTF-8
  // The extension differs in case as well, so on a case-sensitive disk this open needs both the
  // conversion and the case-blind match.
  int fd = sceOpen("host0:\x83\x65.TXT", CRT_O_RDONLY);
  ASSERT_GE(fd, 0);
  HostFileClose(fd);
}

TEST(HostFile, OpenReadWriteSeek) {
  support::ScratchFolder dir;
  dir.EnterAsWorkingFolder();
  EXPECT_LT(sceOpen("host0:trace.txt", CRT_O_RDONLY), 0);
  int fd = sceOpen("host0:trace.txt", CRT_O_CREAT | CRT_O_TRUNC | CRT_O_WRONLY | CRT_O_BINARY);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(sceWrite(fd, "hello world", 11), 11);
  EXPECT_EQ(HostFileClose(fd), 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "trace.txt"));
  // No mode is passed to sceOpen, yet the new file must be open to its owner alone.
  EXPECT_EQ(std::filesystem::status(dir / "trace.txt").permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  fd = sceOpen("HOST0:TRACE.TXT", CRT_O_RDONLY);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(HostFileSeek(fd, 0, 2), 11);
  EXPECT_EQ(HostFileSeek(fd, 6, 0), 6);
  char buf[16] = {};
  // Only 5 of the 11 bytes remain after offset 6, so the read is short; the zeroed buffer ends the
  // string.
  EXPECT_EQ(sceRead(fd, buf, 16), 5);
  EXPECT_STREQ(buf, "world");
  // The read left the position at 11, so 3 back from there is 8.
  EXPECT_EQ(HostFileSeek(fd, -3, 1), 8);
  int pending = 7;
  EXPECT_EQ(HostFileIoctl(fd, 1, &pending), 0);
  EXPECT_EQ(pending, 0);
  // Command 1 cleared the value; command 2 must leave it as it was.
  pending = 7;
  HostFileIoctl(fd, 2, &pending);
  EXPECT_EQ(pending, 7);
  EXPECT_EQ(HostFileSeek(fd, 0, 5), -1);
  HostFileClose(fd);
}

TEST(HostFile, GetstatFillsRecord) {
  support::ScratchFolder dir;
  dir.EnterAsWorkingFolder();
  fixtures::WriteBytes(dir / "data.bin", Bytes(3000, 1));
  ConsoleStat st;
  // The fill pattern shows up any write by the failing call, and proves later that the zero fields
  // were really written.
  std::memset(&st, 0x5A, sizeof st);
  ConsoleStat untouched = st;
  EXPECT_EQ(sceGetstat("host0:missing", &st), -1);
  EXPECT_EQ(std::memcmp(&st, &untouched, sizeof st), 0);

  ASSERT_EQ(sceGetstat("host0:DATA.BIN", &st), 0);
  EXPECT_EQ(st.mode, CONSOLE_STAT_FILE | CONSOLE_STAT_READ | CONSOLE_STAT_WRITE);
  EXPECT_EQ(st.size, 3000u);
  EXPECT_EQ(st.attribute, 0u);
  EXPECT_EQ(st.sizeHigh, 0u);
  EXPECT_EQ(st.privateWords[0], 0u);
  EXPECT_GE(st.modified.month, 1);
  EXPECT_LE(st.modified.month, 12);
  EXPECT_GE(st.modified.yearHigh, 20);
  // With its drive letter dropped this is ".", the scratch folder; the mask keeps the type bits
  // and drops the permissions.
  ASSERT_EQ(sceGetstat("x:.", &st), 0);
  EXPECT_EQ(st.mode & 0xF000u, CONSOLE_STAT_DIRECTORY);
}

/*
 * Runs the memory card calls against real files in a scratch folder that stands in for the
 * per-user data folder. A call only starts an operation; its outcome is fetched afterwards with
 * McSync, which the Result helper wraps. Saves are written to a temporary file and take their
 * final name at a successful close, and several tests break the sequence halfway to check that the
 * earlier state survives. In these tests -4 stands for a missing path, or a folder that already
 * exists, and -11 for a failure of the storage itself.
 */
#include "qmk/console/MemoryCard.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "fixtures/DiskArchive.h"
#include "ScratchFolder.h"

namespace fs = std::filesystem;
using fixtures::Bytes;

namespace {

// Call it right after the operation in question, since it reports the latest one. The odd start
// value makes a result that McSync failed to store stand out from real codes.
int Result() {
  int r = 12345, cmd = 0;
  EXPECT_EQ(McSync(0, &cmd, &r), 1);
  return r;
}

class MemoryCard : public ::testing::Test {
 protected:
  // The data home must be redirected before the first card call, or the test would work on the
  // user's own saves.
  void SetUp() override { m_data = m_dir.UseAsDataHome() / "QUELLMARK/Pelmo21t"; }
  support::ScratchFolder m_dir;
  fs::path m_data;
};

}  // namespace

TEST_F(MemoryCard, InfoAndSlots) {
  int type = 0, free = 0, format = 0;
  EXPECT_EQ(McGetInfo(0, 0, &type, &free, &format), 0);
  EXPECT_EQ(Result(), 0);
  EXPECT_EQ(type, 2);
  EXPECT_EQ(free, 8192);
  EXPECT_EQ(format, 1);
  // The output pointers are optional, here and in McSync at the end.
  EXPECT_EQ(McGetInfo(0, 0, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(McGetSlotMax(0), 1);
  EXPECT_EQ(McGetSlotMax(1), 0);
  EXPECT_EQ(McFlush(0, 0), 0);
  EXPECT_EQ(Result(), 0);
  EXPECT_EQ(McSync(0, nullptr, nullptr), 1);
}

TEST_F(MemoryCard, CreateWriteReadListCycle) {
  McOpen(0, 0, "/DOZIDI-61094/DOZIDI-61094", 0);
  EXPECT_EQ(Result(), -4);
  McMkdir(0, 0, "/DOZIDI-61094");
  EXPECT_EQ(Result(), 0);
  McMkdir(0, 0, "/DOZIDI-61094");
  EXPECT_EQ(Result(), -4);
  McOpen(0, 0, "/DOZIDI-61094/DOZIDI-61094", 1);  // write without create: the file must exist
  EXPECT_EQ(Result(), -4);

  // 0x102 creates the file and opens it for writing, unlike the plain 1 just refused.
  McOpen(0, 0, "/DOZIDI-61094/DOZIDI-61094", 0x102);
  int fd = Result();
  ASSERT_GE(fd, 0);
  fs::path file = m_data / "DOZIDI-61094/DOZIDI-61094";
  EXPECT_FALSE(fs::exists(file));  // it appears whole, at the close
  Bytes save(197944);
  // The varying pattern exposes blocks that are lost, repeated or out of order, which a constant
  // fill would hide.
  for (std::size_t i = 0; i < save.size(); ++i) save[i] = std::uint8_t(i * 31);
  McWrite(fd, save.data(), int(save.size()));
  EXPECT_EQ(Result(), 197944);
  McClose(fd);
  EXPECT_EQ(Result(), 0);
  EXPECT_EQ(fixtures::ReadBytes(file), save);

  // Lower case must find the save created in upper case, though the host file system may tell the
  // two apart.
  McOpen(0, 0, "/dozidi-61094/dozidi-61094", 0);
  fd = Result();
  ASSERT_GE(fd, 0);
  Bytes back(save.size());
  McRead(fd, back.data(), int(back.size()));
  EXPECT_EQ(Result(), 197944);
  EXPECT_EQ(back, save);
  McClose(fd);
  EXPECT_EQ(Result(), 0);

  // Writing part of an existing file (mode 1) keeps the rest.
  McOpen(0, 0, "/DOZIDI-61094/DOZIDI-61094", 1);
  fd = Result();
  ASSERT_GE(fd, 0);
  McWrite(fd, "ABCD", 4);
  EXPECT_EQ(Result(), 4);
  McClose(fd);
  EXPECT_EQ(Result(), 0);
  Bytes now = fixtures::ReadBytes(file);
  ASSERT_EQ(now.size(), save.size());
  EXPECT_EQ(std::memcmp(now.data(), "ABCD", 4), 0);
  EXPECT_TRUE(std::equal(now.begin() + 4, now.end(), save.begin() + 4));

  SaveDirEntry table[20];
  // The result is the number of entries found, with 20 as the room in the table. A missing folder
  // gives -4 instead.
  McGetDir(0, 0, "/DOZIDI-61094", 0, 20, table);
  ASSERT_EQ(Result(), 1);
  EXPECT_STREQ(table[0].name, "DOZIDI-61094");
  EXPECT_EQ(table[0].size, 197944u);
  EXPECT_EQ(table[0].attribute, 0x83);
  McGetDir(0, 0, "/NOPE", 0, 20, table);
  EXPECT_EQ(Result(), -4);
}

TEST_F(MemoryCard, FailedWriteKeepsThePreviousSave) {
  McMkdir(0, 0, "/S");
  fs::path file = m_data / "S/F";
  fixtures::WriteBytes(file, Bytes(5000, 7));
  McOpen(0, 0, "/S/F", 0x102);
  int fd = Result();
  ASSERT_GE(fd, 0);
  // Mid-save the disk fills up: the file size limit stands for it.
  struct rlimit old;
  getrlimit(RLIMIT_FSIZE, &old);
  // Only the soft limit is lowered. The hard one stays, so the process is allowed to raise the
  // limit again afterwards.
  struct rlimit small = old;
  small.rlim_cur = 3000;
  // Going over the limit raises SIGXFSZ, which would kill the test process by default. Ignored, it
  // lets the write fail with an error that the card can report.
  signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  Bytes fresh(8000, 9);
  McWrite(fd, fresh.data(), int(fresh.size()));
  int written = Result();
  // Restored before any check, so that a failure message written to a file is not cut off by the
  // limit too.
  setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_EQ(written, -11);
  McClose(fd);
  // The close repeats the write's error and must not put the partial data in place of the old 5000
  // bytes.
  EXPECT_EQ(Result(), -11);
  EXPECT_EQ(fixtures::ReadBytes(file), Bytes(5000, 7));
  // No temporary file is left beside it.
  int files = 0;
  for (auto& e : fs::directory_iterator(m_data / "S")) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

// A save killed before its close leaves no file, not even for a first save, and only a temporary
// file, which the next save removes.
TEST_F(MemoryCard, KilledSavesLeaveNoPartialFileAndTheirTemporariesAreCleaned) {
  McMkdir(0, 0, "/DOZIDI-61094");
  const fs::path folder = m_data / "DOZIDI-61094";
  // The save is started in a child process so that it can end midway while this one looks at the
  // files left behind.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    McOpen(0, 0, "/DOZIDI-61094/DOZIDI-61094", 0x102);
    int fd = 0, cmd = 0;
    McSync(0, &cmd, &fd);
    Bytes half(1000, 7);
    McWrite(fd, half.data(), int(half.size()));
    // Unlike exit, this runs no exit handlers or static destructors, so nothing gets the chance to
    // finish the save.
    _exit(0);  // killed before the close
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Anything in the folder not named like the save counts as a temporary, whatever name the card
  // gives it.
  const auto temporaries = [&] {
    int n = 0;
    for (const auto& e : fs::directory_iterator(folder)) n += e.path().filename().string() != "DOZIDI-61094";
    return n;
  };
  EXPECT_FALSE(fs::exists(folder / "DOZIDI-61094"));
  EXPECT_EQ(temporaries(), 1);

  McOpen(0, 0, "/DOZIDI-61094/DOZIDI-61094", 0x102);
  const int fd = Result();
  ASSERT_GE(fd, 0);
  // The child's leftover is already gone once the new save is open, so the one file counted is the
  // new temporary.
  EXPECT_EQ(temporaries(), 1);  // only this save's own
  Bytes save(300, 9);
  McWrite(fd, save.data(), int(save.size()));
  McClose(fd);
  EXPECT_EQ(Result(), 0);
  EXPECT_EQ(fixtures::ReadBytes(folder / "DOZIDI-61094"), save);
  EXPECT_EQ(temporaries(), 0);
}

// The data home is made an ordinary file, so no folder can be created below it. The three calls
// must report -11 and not the -4 of a path that is merely missing.
TEST_F(MemoryCard, PathThatCannotBeBuiltIsMinus11) {
  fixtures::WriteBytes(m_dir / "plainfile", Bytes(1, 0));
  ::setenv("XDG_DATA_HOME", (m_dir / "plainfile").c_str(), 1);  // no usable per-user folder
  McOpen(0, 0, "/S/F", 0);
  EXPECT_EQ(Result(), -11);
  McMkdir(0, 0, "/S");
  EXPECT_EQ(Result(), -11);
  SaveDirEntry table[2];
  McGetDir(0, 0, "/S", 0, 2, table);
  EXPECT_EQ(Result(), -11);
}

// The settings tool deletes the save data with the file calls on the same per-user paths; the card
// then reports the file missing.
TEST_F(MemoryCard, DeletedSaveIsMissing) {
  McMkdir(0, 0, "/DOZIDI-61094ce");
  McOpen(0, 0, "/DOZIDI-61094ce/DOZIDI-61094ce", 0x102);
  int fd = Result();
  ASSERT_GE(fd, 0);
  McWrite(fd, "data", 4);
  McClose(fd);
  ASSERT_EQ(Result(), 0);
  char path[MAX_PATH];
  ASSERT_EQ(qmkMakeAppDataPath(path, "/DOZIDI-61094ce/DOZIDI-61094ce"), 0);
  EXPECT_TRUE(DeleteFileA(path));
  McOpen(0, 0, "/DOZIDI-61094ce/DOZIDI-61094ce", 0);
  EXPECT_EQ(Result(), -4);
  SaveDirEntry table[20];
  McGetDir(0, 0, "/DOZIDI-61094ce", 0, 20, table);
  // The folder itself still exists, so the listing succeeds with 0 entries. Only after the folder
  // is removed does the same call give -4.
  EXPECT_EQ(Result(), 0);
  ASSERT_EQ(qmkMakeAppDataPath(path, "/DOZIDI-61094ce"), 0);
  EXPECT_TRUE(RemoveDirectoryA(path));
  McGetDir(0, 0, "/DOZIDI-61094ce", 0, 20, table);
  EXPECT_EQ(Result(), -4);
}

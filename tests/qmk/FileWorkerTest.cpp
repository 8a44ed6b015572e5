/*
 * Checks how file requests are cut into pieces, and how a wait before the first piece and after
 * each one paces them. The first tests call qmk::CFile on the test's own thread, where the waits
 * pass without frame passes, and compare the steps that the trace hook collected in g_trace. The
 * later ones start the worker thread, post requests to it and release its waits with
 * FileWorkerFramePass or by stopping it. Host files lie in the scratch working folder and save
 * data below the scratch data home.
 */
#include "qmk/qmkApp/FileWorker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "fixtures/DiskArchive.h"
#include "ScratchFolder.h"
#include "qmk/qmkBase/qmkAppData.h"
#include "Watchdog.h"

namespace fs = std::filesystem;
using fixtures::Bytes;

namespace {

std::mutex g_traceLock;
std::vector<std::string> g_trace;

// A step with zero bytes is stored without a number, so a wait reads "wait" and a piece "piece
// 4464".
void Record(const char* what, int bytes) {
  std::lock_guard<std::mutex> lock(g_traceLock);
  g_trace.push_back(std::string(what) + (bytes ? " " + std::to_string(bytes) : ""));
}

// Copying and clearing under one lock keeps a step recorded in between from being lost.
std::vector<std::string> Taken() {
  std::lock_guard<std::mutex> lock(g_traceLock);
  auto t = g_trace;
  g_trace.clear();
  return t;
}

// The i * 7 part alone repeats every 256 bytes, so two pieces 32768 bytes apart would look the
// same. Over that distance i / 1000 grows by 32 or 33, which makes a misplaced piece show.
Bytes Pattern(std::size_t n) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = std::uint8_t(i * 7 + i / 1000);
  return b;
}

// FileWorkerStop waits without limit; the test gives it five seconds.
bool StopWithin5s() {
  // Static, because after a timeout the detached thread can still write it when this function has
  // returned.
  static std::atomic<bool> stopped;
  stopped = false;
  std::thread t([] {
    FileWorkerStop();
    stopped = true;
  });
  bool ok = WaitUntil([] { return stopped.load(); });
  if (ok)
    t.join();
  else
    t.detach();
  // On false the thread is still inside FileWorkerStop; joining it would have hung the test.
  return ok;
}

class FileWorker : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir.EnterAsWorkingFolder();
    m_data = m_dir.UseAsDataHome();
    FileWorkerSetTraceHook(Record);
    // Drops steps left over from an earlier test.
    Taken();
  }
  void TearDown() override { FileWorkerSetTraceHook(nullptr); }
  support::ScratchFolder m_dir;
  fs::path m_data;
};

}  // namespace

TEST_F(FileWorker, PiecesRemainderFirst) {
  // 70000 is two pieces of 32768 and a remainder of 4464, which goes first. An exact multiple has
  // no empty remainder piece, and an empty file still waits once.
  const struct {
    std::size_t size;
    std::vector<std::string> trace;
  } cases[] = {
      {70000, {"wait", "piece 4464", "wait", "piece 32768", "wait", "piece 32768", "wait"}},
      {65536, {"wait", "piece 32768", "wait", "piece 32768", "wait"}},
      {0, {"wait"}},
  };
  for (const auto& c : cases) {
    Bytes data = Pattern(c.size);
    fixtures::WriteBytes(m_dir / "big.bin", data);
    // The extra byte is a guard: it must still be 0xEE after the read.
    Bytes out(c.size + 1, 0xEE);
    FileWorkerRequest r{"host0:big.bin", out.data(), 0, nullptr, nullptr};
    EXPECT_EQ(qmk::CFile::Read(&r), 1) << c.size;
    EXPECT_EQ(Taken(), c.trace) << c.size;
    EXPECT_TRUE(std::equal(data.begin(), data.end(), out.begin()));
    EXPECT_EQ(out[c.size], 0xEE);
  }
  FileWorkerRequest missing{"host0:none.bin", nullptr, 0, nullptr, nullptr};
  EXPECT_EQ(qmk::CFile::Read(&missing), 0);
}

TEST_F(FileWorker, SaveDataReadAndWrite) {
  Bytes save = Pattern(197944);
  fs::path file = m_data / "QUELLMARK/Pelmo21t/DOZIDI-61094/DOZIDI-61094";
  FileWorkerRequest w{"/DOZIDI-61094/DOZIDI-61094", save.data(), std::uint32_t(save.size()), nullptr,
                      nullptr};
  EXPECT_EQ(qmk::CFile::WriteForMC(&w), 0);  // the file must exist: writing does not create it
  fixtures::WriteBytes(file, Bytes(10, 1));
  // Clears what the refused write may have traced, so the count below covers the successful one
  // alone.
  Taken();
  EXPECT_EQ(qmk::CFile::WriteForMC(&w), 1);
  auto trace = Taken();
  ASSERT_EQ(trace.size(), 15u);  // a wait, then 1,336 bytes and six whole pieces, each followed by a wait
  EXPECT_EQ(trace[1], "piece " + std::to_string(197944 % 32768));
  EXPECT_EQ(fixtures::ReadBytes(file), save);

  Bytes back(save.size());
  FileWorkerRequest r{"/DOZIDI-61094/DOZIDI-61094", back.data(), std::uint32_t(back.size()), nullptr,
                      nullptr};
  EXPECT_EQ(qmk::CFile::ReadForMC(&r), 1);
  EXPECT_EQ(back, save);
  // More than the file holds: a short piece fails.
  Bytes more(save.size() + 100);
  // 198044 bytes make a first piece of 1436 and six of 32768. The file ends 100 bytes before the
  // sixth is full.
  FileWorkerRequest longer{"/DOZIDI-61094/DOZIDI-61094", more.data(), std::uint32_t(more.size()), nullptr,
                           nullptr};
  EXPECT_EQ(qmk::CFile::ReadForMC(&longer), 0);
}

TEST_F(FileWorker, ThreadServesOnePiecePerFramePass) {
  Bytes data = Pattern(100000);
  fixtures::WriteBytes(m_dir / "paced.bin", data);
  ASSERT_EQ(FileWorkerStart(), 1);
  Bytes out(data.size());
  volatile int done = 0;
  // Once posted, the request is left to the worker; the test follows it through done and the
  // output buffer only.
  auto* r = new FileWorkerRequest{"host0:paced.bin", out.data(), 0, &done, nullptr};
  ASSERT_TRUE(PostThreadMessageA(g_dwFileWorkerThreadId, FILE_WORKER_READ, 0, reinterpret_cast<LPARAM>(r)));
  // Without frame passes the worker stays at its first wait.
  ASSERT_TRUE(WaitUntil([] { return g_bFileWorkerBusy.load() == 1; }));
  // Gives a worker that ignores the pacing time to finish and be caught.
  Sleep(20);
  EXPECT_EQ(done, 0);
  int passes = 0;
  EXPECT_TRUE(WaitUntil([&] {
    FileWorkerFramePass();
    ++passes;
    Sleep(2);
    return done == 1;
  }));
  // 100000 bytes are a remainder of 1696 and three whole pieces, so fewer than four passes would
  // mean that one pass let several pieces through.
  EXPECT_GE(passes, 4);
  EXPECT_EQ(out, data);
  // Polled, because done may be set before the worker clears its busy flag.
  ASSERT_TRUE(WaitUntil([] { return g_bFileWorkerBusy.load() == 0; }));

  // Save-data requests report to their callback.
  static std::atomic<int> result;
  // -1 stands for no report yet. The variable is static because the callback is a lambda without
  // captures.
  result = -1;
  auto* m = new FileWorkerRequest{"/NONE/NONE", out.data(), 10, nullptr,
                                  [](FileWorkerRequest*, int r) { result = r; }};
  PostThreadMessageA(g_dwFileWorkerThreadId, FILE_WORKER_READ_MC, 0, reinterpret_cast<LPARAM>(m));
  EXPECT_TRUE(WaitUntil([] {
    FileWorkerFramePass();
    return result.load() != -1;
  }));
  // The save file does not exist, so the callback reports failure as 0.
  EXPECT_EQ(result.load(), 0);

  ASSERT_TRUE(StopWithin5s());
  EXPECT_EQ(g_hFileWorkerThread, nullptr);
  EXPECT_EQ(g_hFileWorkerEvent, nullptr);
}

// No frame pass is made here, so the seven pieces of 200000 bytes can complete only because
// stopping releases the waits. The stop must not drop the request or leave the buffer half filled.
TEST_F(FileWorker, StopWhileWaitingFinishesTheRequestUnpaced) {
  Bytes data = Pattern(200000);
  fixtures::WriteBytes(m_dir / "stop.bin", data);
  ASSERT_EQ(FileWorkerStart(), 1);
  Bytes out(data.size());
  volatile int done = 0;
  auto* r = new FileWorkerRequest{"host0:stop.bin", out.data(), 0, &done, nullptr};
  PostThreadMessageA(g_dwFileWorkerThreadId, FILE_WORKER_READ, 0, reinterpret_cast<LPARAM>(r));
  ASSERT_TRUE(WaitUntil([] { return g_bFileWorkerBusy.load() == 1; }));
  ASSERT_TRUE(StopWithin5s());
  EXPECT_EQ(done, 1);
  EXPECT_EQ(out, data);
}

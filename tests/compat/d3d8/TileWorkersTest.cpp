// The flush's thread pool: every job of a run done once, before Run returns, whatever the pool's
// size, the number of workers woken and the runs that follow one another.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "Watchdog.h"
#include "compat/d3d8/src/TileWorkers.h"

namespace {

using pelmo_d3d8::TileWorkers;

// Runs `count` jobs and checks each index ran exactly once by the time Run returned.
void ExpectEachOnce(TileWorkers& pool, int count, int helpers, bool another, bool slowJobs = false) {
  std::unique_ptr<std::atomic<int>[]> runs(new std::atomic<int>[static_cast<std::size_t>(count) + 1]);
  for (int i = 0; i < count; ++i) runs[static_cast<std::size_t>(i)] = 0;
  pool.Run(
      count,
      [&](int i) {
        ASSERT_GE(i, 0);
        ASSERT_LT(i, count);
        if (slowJobs && i % 7 == 0) std::this_thread::sleep_for(std::chrono::microseconds(50));
        runs[static_cast<std::size_t>(i)].fetch_add(1, std::memory_order_relaxed);
      },
      helpers, another);
  for (int i = 0; i < count; ++i)
    ASSERT_EQ(runs[static_cast<std::size_t>(i)].load(), 1) << "job " << i << " of " << count;
}

TEST(TileWorkersTest, EveryJobRunsOnceBeforeRunReturns) {
  const int counts[] = {0, 1, 2, 3, 7, 8, 9, 80, 513};
  const int helperLimits[] = {0, 1, 3, 7, 64};
  for (int threads : {1, 2, 4, 8}) {
    TileWorkers pool(threads);
    for (int count : counts)
      for (int helpers : helperLimits)
        for (bool another : {false, true}) {
          SCOPED_TRACE(testing::Message() << threads << " threads, " << count << " jobs, " << helpers
                                          << " helpers, another " << another);
          ExpectEachOnce(pool, count, helpers, another);
        }
  }
}

TEST(TileWorkersTest, BackToBackRunsNeverMixTheirJobs) {
  // Workers still spinning or late from one run must take nothing of the next, which has other
  // jobs and another count; slow jobs leave shares to be taken by the others.
  TileWorkers pool(8);
  for (int round = 0; round < 300; ++round) {
    const int count = 1 + (round * 37) % 120;
    ExpectEachOnce(pool, count, round % 8, round % 3 != 0, round % 5 == 0);
  }
}

TEST(TileWorkersTest, OnlyTheCallerRunsWhenThePoolHasNoWorkers) {
  TileWorkers pool(1);
  std::set<std::thread::id> seen;
  pool.Run(
      50, [&](int) { seen.insert(std::this_thread::get_id()); }, 7);
  EXPECT_EQ(seen, std::set<std::thread::id>{std::this_thread::get_id()});
}

TEST(TileWorkersTest, SlowJobsAreSharedByTheWokenWorkers) {
  // Each job waits until a second thread has joined: the caller alone would never finish.
  TileWorkers pool(4);
  std::atomic<int> inside{0};
  std::atomic<bool> met{false};
  pool.Run(
      8,
      [&](int) {
        inside.fetch_add(1);
        if (WaitUntil([&] { return met.load() || inside.load() >= 2; })) met = true;
        inside.fetch_sub(1);
      },
      3);
  EXPECT_TRUE(met.load());
}

TEST(TileWorkersTest, RunsLongerThanAShareCountsGoInParts) {
  TileWorkers pool(4);
  ExpectEachOnce(pool, 0xFFFF * 2 + 5, 3, false);
}

}  // namespace

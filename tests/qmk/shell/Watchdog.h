#pragma once
// Runs a body that uses real threads and fails the test program if it does not finish in time, so a
// deadlock stops the run instead of hanging it.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>

constexpr unsigned kWatchdogMs = 10000;

inline void RunWithin(unsigned ms, const std::function<void()>& body) {
  std::mutex lock;
  std::condition_variable done;
  bool finished = false;
  std::thread runner([&] {
    body();
    std::lock_guard<std::mutex> guard(lock);
    finished = true;
    done.notify_all();
  });
  std::unique_lock<std::mutex> guard(lock);
  if (!done.wait_for(guard, std::chrono::milliseconds(ms), [&] { return finished; })) {
    std::fprintf(stderr, "deadlock: the body did not finish within %u ms\n", ms);
    std::fflush(stderr);
    std::abort();
  }
  guard.unlock();
  runner.join();
}

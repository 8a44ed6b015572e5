#pragma once
// Time limits for tests of real threads: a body that must finish in time, and waits that give up, so
// a deadlock stops the run or fails the test instead of hanging it.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>

constexpr unsigned kWatchdogMs = 10000;
// Milliseconds every real-thread wait of the tests allows before it fails.
constexpr unsigned kTestTimeoutMs = 5000;

// Polls until the condition holds; false when it still does not after ms.
template <class Pred>
bool WaitUntil(Pred condition, unsigned ms = kTestTimeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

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

// The same guard for a body that must run on the calling thread (the window thread of SDL): while
// it lives, a watcher ends the test program if the deadline passes.
class Deadline {
 public:
  explicit Deadline(unsigned ms)
      : watcher_([this, ms] {
          std::unique_lock<std::mutex> guard(lock_);
          if (!done_cv_.wait_for(guard, std::chrono::milliseconds(ms), [this] { return done_; })) {
            std::fprintf(stderr, "deadlock: the body did not finish within %u ms\n", ms);
            std::fflush(stderr);
            std::abort();
          }
        }) {}
  ~Deadline() {
    {
      std::lock_guard<std::mutex> guard(lock_);
      done_ = true;
    }
    done_cv_.notify_all();
    watcher_.join();
  }

 private:
  std::mutex lock_;
  std::condition_variable done_cv_;
  bool done_ = false;
  std::thread watcher_;
};

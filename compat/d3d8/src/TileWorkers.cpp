#include "TileWorkers.h"

#include <algorithm>

#include <x86intrin.h>

namespace pelmo_d3d8 {

TileWorkers::TileWorkers(int threads) {
  for (int i = 1; i < threads; ++i) threads_.emplace_back([this] { Loop(); });
}

TileWorkers::~TileWorkers() {
  {
    std::lock_guard<std::mutex> lock(mu_);
    stop_ = true;
    stopping_.store(true, std::memory_order_relaxed);
  }
  wake_.notify_all();
  for (auto& t : threads_) t.join();
}

void TileWorkers::Work(std::uint32_t generation, int count, const std::function<void(int)>& job) {
  // Jobs are handed out by one atomic step each: no lock taken per job.
  std::uint64_t seen = next_.load(std::memory_order_relaxed);
  for (;;) {
    if (static_cast<std::uint32_t>(seen >> 32) != generation || static_cast<int>(seen & 0xFFFFFFFFu) >= count)
      return;
    if (!next_.compare_exchange_weak(seen, seen + 1, std::memory_order_acq_rel, std::memory_order_relaxed))
      continue;
    job(static_cast<int>(seen & 0xFFFFFFFFu));
    if (finished_.fetch_add(1, std::memory_order_acq_rel) + 1 == count) {
      std::lock_guard<std::mutex> lock(mu_);
      done_.notify_all();
    }
    seen = next_.load(std::memory_order_relaxed);
  }
}

template <class Ready>
bool TileWorkers::SpinFor(Ready ready) {
  // A flush runs its set-up and its tiles back to back: a short spin catches the second run
  // without the cost of sleeping and being woken.
  const unsigned long long until = __rdtsc() + kSpinTicks;
  while (__rdtsc() < until) {
    if (ready()) return true;
    _mm_pause();
  }
  return ready();
}

void TileWorkers::Loop() {
  std::uint32_t seen = 0;
  bool spin = false;
  for (;;) {
    const std::function<void(int)>* job;
    int count;
    // Polling costs CPU time: only where the next run is known to follow at once.
    if (spin)
      SpinFor([&] {
        return static_cast<std::uint32_t>(next_.load(std::memory_order_relaxed) >> 32) != seen ||
               stopping_.load(std::memory_order_relaxed);
      });
    {
      std::unique_lock<std::mutex> lock(mu_);
      wake_.wait(lock, [&] { return stop_ || (generation_ != seen && job_); });
      if (stop_) return;
      seen = generation_;
      job = job_;
      count = count_;
      spin = another_;
    }
    // The run cannot end while this worker holds one of its jobs, so `job` stays valid for those.
    Work(seen, count, *job);
  }
}

void TileWorkers::Run(int count, const std::function<void(int)>& job, bool another) {
  std::uint32_t generation;
  {
    std::lock_guard<std::mutex> lock(mu_);
    job_ = &job;
    count_ = count;
    another_ = another;
    generation = ++generation_;
    finished_.store(0, std::memory_order_relaxed);
    next_.store(static_cast<std::uint64_t>(generation) << 32, std::memory_order_release);
  }
  // Only as many workers as there are jobs besides the caller's first.
  const int helpers = std::min<int>(static_cast<int>(threads_.size()), count - 1);
  if (helpers >= static_cast<int>(threads_.size()))
    wake_.notify_all();
  else
    for (int i = 0; i < helpers; ++i) wake_.notify_one();
  Work(generation, count, job);
  if (!SpinFor([&] { return finished_.load(std::memory_order_acquire) == count; })) {
    std::unique_lock<std::mutex> lock(mu_);
    done_.wait(lock, [&] { return finished_.load(std::memory_order_acquire) == count; });
  }
  std::lock_guard<std::mutex> lock(mu_);
  job_ = nullptr;
  count_ = 0;
}

}  // namespace pelmo_d3d8

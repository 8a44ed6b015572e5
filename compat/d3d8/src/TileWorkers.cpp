#include "TileWorkers.h"

#include <algorithm>

#include <x86intrin.h>

namespace pelmo_d3d8 {

namespace {
constexpr std::uint64_t Word(std::uint32_t generation, int next, int end) {
  return static_cast<std::uint64_t>(generation) << 32 | static_cast<std::uint64_t>(next) << 16 |
         static_cast<std::uint64_t>(end);
}
}  // namespace

TileWorkers::TileWorkers(int threads) : shares_(static_cast<std::size_t>(std::max(1, threads))) {
  for (int i = 1; i < threads; ++i) threads_.emplace_back([this, i] { Loop(i); });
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

int TileWorkers::Take(std::uint32_t generation, int s, bool owner) {
  std::atomic<std::uint64_t>& word = shares_[static_cast<std::size_t>(s)].word;
  std::uint64_t seen = word.load(std::memory_order_relaxed);
  for (;;) {
    const int next = static_cast<int>(seen >> 16 & 0xFFFFu), end = static_cast<int>(seen & 0xFFFFu);
    if (static_cast<std::uint32_t>(seen >> 32) != generation || next >= end) return -1;
    const std::uint64_t taken = owner ? Word(generation, next + 1, end) : Word(generation, next, end - 1);
    if (word.compare_exchange_weak(seen, taken, std::memory_order_acq_rel, std::memory_order_relaxed))
      return owner ? next : end - 1;
  }
}

void TileWorkers::Work(std::uint32_t generation, int self, int count, const std::function<void(int)>& job) {
  // A thread keeps to the same pixels from run to run, and so finds them in its own cache; what
  // is left of the others' shares it takes from their far ends.
  const int shares = static_cast<int>(shares_.size());
  for (int k = 0; k < shares; ++k) {
    const int s = (self + k) % shares;
    for (int index; (index = Take(generation, s, k == 0)) >= 0;) {
      job(index);
      if (finished_.fetch_add(1, std::memory_order_acq_rel) + 1 == count) {
        std::lock_guard<std::mutex> lock(mu_);
        done_.notify_all();
      }
    }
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

void TileWorkers::Loop(int self) {
  std::uint32_t seen = 0;
  bool spin = false;
  for (;;) {
    const std::function<void(int)>* job;
    int count;
    // Polling costs CPU time: only where the next run is known to follow at once.
    if (spin)
      SpinFor([&] {
        return static_cast<std::uint32_t>(shares_[0].word.load(std::memory_order_relaxed) >> 32) != seen ||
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
    Work(seen, self, count, *job);
  }
}

void TileWorkers::Run(int count, const std::function<void(int)>& job, int helpers, bool another) {
  // A share's indices have 16 bits: a longer run goes in parts, each a run of its own.
  if (count > kMaxRun) {
    for (int base = 0; base < count; base += kMaxRun) {
      const int part = std::min(kMaxRun, count - base);
      Run(
          part, [&](int i) { job(base + i); }, helpers, another || base + part < count);
    }
    return;
  }
  std::uint32_t generation;
  {
    std::lock_guard<std::mutex> lock(mu_);
    job_ = &job;
    count_ = count;
    another_ = another;
    generation = ++generation_;
    finished_.store(0, std::memory_order_relaxed);
    const int shares = static_cast<int>(shares_.size());
    // The caller's share last: a spinning worker sees the run begin there.
    for (int s = shares - 1; s >= 0; --s)
      shares_[static_cast<std::size_t>(s)].word.store(
          Word(generation, count * s / shares, count * (s + 1) / shares), std::memory_order_release);
  }
  // Only as many workers as there are jobs besides the caller's first.
  helpers = std::min({helpers, static_cast<int>(threads_.size()), count - 1});
  if (helpers >= static_cast<int>(threads_.size()))
    wake_.notify_all();
  else
    for (int i = 0; i < helpers; ++i) wake_.notify_one();
  Work(generation, 0, count, job);
  if (!SpinFor([&] { return finished_.load(std::memory_order_acquire) == count; })) {
    std::unique_lock<std::mutex> lock(mu_);
    done_.wait(lock, [&] { return finished_.load(std::memory_order_acquire) == count; });
  }
  std::lock_guard<std::mutex> lock(mu_);
  job_ = nullptr;
  count_ = 0;
}

}  // namespace pelmo_d3d8

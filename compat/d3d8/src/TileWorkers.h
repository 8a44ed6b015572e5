#pragma once
// A small pool of threads that runs the jobs of one flush and returns when all are done.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace pelmo_d3d8 {

class TileWorkers {
 public:
  explicit TileWorkers(int threads);
  ~TileWorkers();
  // Runs job(0) ... job(count - 1) over the pool and the calling thread; returns when all ended.
  // At most `helpers` workers are woken. `another`: a run follows at once, so the workers poll for
  // it before they sleep.
  void Run(int count, const std::function<void(int)>& job, int helpers, bool another = false);

 private:
  void Loop(int self);
  // Takes and runs the jobs of run `generation` until none is left, its own share first.
  void Work(std::uint32_t generation, int self, int count, const std::function<void(int)>& job);
  // One job taken from share `s`: from its front by its owner, from its back by the others; -1 when
  // the share is empty or the run is over.
  int Take(std::uint32_t generation, int s, bool owner);
  // Polls `ready` a short while; true as soon as it holds.
  template <class Ready>
  static bool SpinFor(Ready ready);
  static constexpr int kMaxRun = 0xFFFF;                   // jobs a share's 16-bit indices can count
  static constexpr unsigned long long kSpinTicks = 60000;  // time-stamp ticks: some 30 microseconds

  std::mutex mu_;
  std::condition_variable wake_, done_;
  std::vector<std::thread> threads_;
  // Guarded by mu_: what a waking worker reads.
  const std::function<void(int)>* job_ = nullptr;
  int count_ = 0;
  std::uint32_t generation_ = 0;
  bool another_ = false;
  bool stop_ = false;
  // Taken without the lock, one per thread (the caller's first): the run's generation (high half),
  // the share's next and end job indices (16 bits each), so that a worker late from an earlier run
  // can never take a job of the current one. A line each: the owners write them all the time.
  struct alignas(64) Share {
    std::atomic<std::uint64_t> word{0};
  };
  std::vector<Share> shares_;
  std::atomic<int> finished_{0};
  std::atomic<bool> stopping_{false};  // stop_, readable while spinning
};

}  // namespace pelmo_d3d8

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
  // `another`: a run follows at once, so the workers poll for it before they sleep.
  void Run(int count, const std::function<void(int)>& job, bool another = false);

 private:
  void Loop();
  // Takes and runs the jobs of run `generation` until none is left; false when it took none.
  void Work(std::uint32_t generation, int count, const std::function<void(int)>& job);
  // Polls `ready` a short while; true as soon as it holds.
  template <class Ready>
  static bool SpinFor(Ready ready);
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
  // Taken without the lock: the run's generation (high half) and its next job index (low half),
  // so that a worker late from an earlier run can never take a job of the current one.
  std::atomic<std::uint64_t> next_{0};
  std::atomic<int> finished_{0};
  std::atomic<bool> stopping_{false};  // stop_, readable while spinning
};

}  // namespace pelmo_d3d8

#pragma once
// A small pool of threads that runs the bands of one draw and returns when all are done.
#include <condition_variable>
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
  void Run(int count, const std::function<void(int)>& job);

 private:
  void Loop();
  bool TakeAndRun();

  std::mutex mu_;
  std::condition_variable wake_, done_;
  std::vector<std::thread> threads_;
  const std::function<void(int)>* job_ = nullptr;
  int next_ = 0, count_ = 0, finished_ = 0;
  unsigned generation_ = 0;
  bool stop_ = false;
};

}  // namespace pelmo_d3d8

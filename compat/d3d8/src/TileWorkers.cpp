#include "TileWorkers.h"

namespace pelmo_d3d8 {

TileWorkers::TileWorkers(int threads) {
  for (int i = 1; i < threads; ++i) threads_.emplace_back([this] { Loop(); });
}

TileWorkers::~TileWorkers() {
  {
    std::lock_guard<std::mutex> lock(mu_);
    stop_ = true;
  }
  wake_.notify_all();
  for (auto& t : threads_) t.join();
}

bool TileWorkers::TakeAndRun() {
  int index;
  const std::function<void(int)>* job;
  {
    std::lock_guard<std::mutex> lock(mu_);
    if (!job_ || next_ >= count_) return false;
    index = next_++;
    job = job_;
  }
  (*job)(index);
  {
    std::lock_guard<std::mutex> lock(mu_);
    if (++finished_ == count_) done_.notify_all();
  }
  return true;
}

void TileWorkers::Loop() {
  unsigned seen = 0;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mu_);
      wake_.wait(lock, [&] { return stop_ || (generation_ != seen && next_ < count_); });
      if (stop_) return;
      seen = generation_;
    }
    while (TakeAndRun()) {
    }
  }
}

void TileWorkers::Run(int count, const std::function<void(int)>& job) {
  {
    std::lock_guard<std::mutex> lock(mu_);
    job_ = &job;
    next_ = 0;
    count_ = count;
    finished_ = 0;
    ++generation_;
  }
  wake_.notify_all();
  while (TakeAndRun()) {
  }
  std::unique_lock<std::mutex> lock(mu_);
  done_.wait(lock, [&] { return finished_ == count_; });
  job_ = nullptr;
  count_ = 0;
}

}  // namespace pelmo_d3d8

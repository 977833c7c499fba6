#include "imaging/RowPasses.h"

#include <algorithm>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

namespace rzk {

int UsableProcessors() {
#ifdef __linux__
  // A process pinned to some processors (taskset, a container's share) should not run more threads than it
  // has processors: rows that wait for each other would only take turns.
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

bool RowRunner::Run(const std::function<void(int)>& row, ProgressMeter* meter) {
  std::vector<std::thread> pool;
  pool.reserve(static_cast<std::size_t>(threads_ - 1));
  for (int t = 1; t < threads_; ++t) pool.emplace_back([&] { Work(row, nullptr); });
  Work(row, meter);
  for (std::thread& thread : pool) thread.join();
  {
    MutexLock lock(failure_mutex_);  // the workers have ended; taken so that every read of failure_ is locked
    if (failure_) std::rethrow_exception(failure_);
  }
  if (meter != nullptr && !cancelled_) cancelled_ = !meter->Advance(rows_ - reported_);
  return !cancelled_;
}

void RowRunner::Work(const std::function<void(int)>& row, ProgressMeter* meter) {
  try {
    for (;;) {
      if (stop_.load(std::memory_order_relaxed)) return;
      const int y = next_.fetch_add(1, std::memory_order_relaxed);
      if (y >= rows_) return;
      row(y);
      const int done = done_.fetch_add(1, std::memory_order_relaxed) + 1;
      if (meter != nullptr) {
        if (!meter->Advance(done - reported_)) {
          cancelled_ = true;
          stop_.store(true);
        }
        reported_ = done;
      }
    }
  } catch (...) {
    {
      MutexLock lock(failure_mutex_);
      if (!failure_) failure_ = std::current_exception();
    }
    stop_.store(true);
  }
}

}  // namespace rzk

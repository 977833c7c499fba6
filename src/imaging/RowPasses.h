#pragma once
// Passes over the rows (or bands of rows) of a picture on several threads.
//
// Thread-safe: a RowRunner is shared by the threads of its one pass.
#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>

#include "base/Mutex.h"
#include "imaging/PassProgress.h"

namespace rzk {

// The threads a pass uses when the caller asks for 0: one per processor this process may run on.
int UsableProcessors();

// Runs `row` for every row 0..rows-1 on `threads` threads, handing rows out in increasing order. The calling
// thread works too and reports to `meter`; when the meter cancels, or a row throws, every thread ends after
// its current row. The first exception of any thread is rethrown here once all have ended. Returns false
// when cancelled.
class RowRunner {
 public:
  RowRunner(int rows, int threads) : rows_(rows), threads_(std::max(1, std::min(threads, rows))) {}

  bool Run(const std::function<void(int)>& row, ProgressMeter* meter);

 private:
  void Work(const std::function<void(int)>& row, ProgressMeter* meter);

  const int rows_;
  const int threads_;
  std::atomic<int> next_{0};
  std::atomic<int> done_{0};
  std::atomic<bool> stop_{false};
  // Only the calling thread touches these two.
  int reported_ = 0;
  bool cancelled_ = false;
  Mutex failure_mutex_;
  std::exception_ptr failure_ GUARDED_BY(failure_mutex_);
};

}  // namespace rzk

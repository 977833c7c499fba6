#include "form/BackgroundTask.h"

#include <exception>
#include <utility>

namespace rzk {

BackgroundTask::~BackgroundTask() {
  Cancel();
  std::thread worker;
  {
    MutexLock lock(mutex_);
    worker = std::move(worker_);
  }
  if (worker.joinable()) worker.join();
}

bool BackgroundTask::Start(Work work) {
  MutexLock lock(mutex_);
  if (running_) return false;
  // The previous worker has said it ended; it is at most leaving its function.
  if (worker_.joinable()) worker_.join();
  running_ = true;
  cancel_.store(false);
  Percent.Set(0);
  Running.Set(true);
  worker_ = std::thread([this, work = std::move(work)] { Run(work); });
  return true;
}

void BackgroundTask::Run(const Work& work) {
  const ProgressCallback progress = [this](int percent) {
    if (cancel_.load()) return false;
    Percent.Set(percent);
    return !cancel_.load();  // a cancel while the percentage was shown counts at once
  };
  End end = End::kFailed;
  std::string error;
  try {
    end = work(progress) ? End::kFinished : End::kCancelled;
  } catch (const std::exception& e) {
    error = e.what();
  }
  // Under the lock, so that a Start right after cannot set Running before this one clears it.
  MutexLock lock(mutex_);
  last_end_ = end;
  last_error_ = std::move(error);
  running_ = false;
  Ended.Update([](std::uint64_t& count) { ++count; });
  Running.Set(false);
}

BackgroundTask::End BackgroundTask::LastEnd() const {
  MutexLock lock(mutex_);
  return last_end_;
}

std::string BackgroundTask::LastError() const {
  MutexLock lock(mutex_);
  return last_error_;
}

}  // namespace rzk

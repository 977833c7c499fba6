#pragma once
// Holds a tab's background operation at its first report above 0 % until the test opens the gate, so that a
// window test sees the operation running and presses "Прервать" while it certainly still runs. The gate is
// opened at the latest when it goes, so a failed check cannot leave the worker waiting.
#include <atomic>
#include <thread>

#include "form/BackgroundTask.h"

namespace rzk::testing {

class TaskGate {
 public:
  explicit TaskGate(BackgroundTask& task) : task_(task) {
    id_ = task_.Percent.Subscribe([this] {
      if (task_.Percent.Get() == 0 || held_.exchange(true)) return;
      while (!open_) std::this_thread::yield();  // on the worker: the window thread goes on
    });
  }
  ~TaskGate() {
    Open();
    task_.Percent.Unsubscribe(id_);
  }
  TaskGate(const TaskGate&) = delete;
  TaskGate& operator=(const TaskGate&) = delete;

  bool Held() const { return held_.load(); }
  void Open() { open_ = true; }

 private:
  BackgroundTask& task_;
  int id_ = 0;
  std::atomic<bool> held_{false};
  std::atomic<bool> open_{false};
};

}  // namespace rzk::testing

#pragma once
// `CurrentAction`: what a stepping thread does once per pass (a step operation while jogging,
// `CalibrationPass`, the laying or burning pass of the work). The UI thread replaces it while a stepping
// thread may be about to call it.
//
// Thread-safe: Set and Call may run at the same time on any threads. A call runs the action that was in
// force when the call began, to its end, even when the action is replaced meanwhile; the replaced action
// stays alive until every call of it has returned.
#include <functional>
#include <memory>
#include <utility>

#include "base/Mutex.h"

namespace rzk {

class CurrentActionSlot {
 public:
  using Action = std::function<void()>;

  CurrentActionSlot() = default;
  CurrentActionSlot(const CurrentActionSlot&) = delete;
  CurrentActionSlot& operator=(const CurrentActionSlot&) = delete;

  // An empty action makes the slot nil again.
  void Set(Action action) {
    auto next = action ? std::make_shared<const Action>(std::move(action)) : nullptr;
    MutexLock lock(mutex_);
    action_.swap(next);
    // `next` now holds the old action and is released outside the lock.
  }

  bool IsNil() const {
    MutexLock lock(mutex_);
    return action_ == nullptr;
  }

  // Runs the action in force. Every starter of a stepping thread sets the slot first, so a nil slot is a
  // programming error; it does nothing. Whatever the action throws reaches the caller.
  void Call() const {
    std::shared_ptr<const Action> action;
    {
      MutexLock lock(mutex_);
      action = action_;
    }
    if (action) (*action)();
  }

 private:
  mutable Mutex mutex_;
  std::shared_ptr<const Action> action_ GUARDED_BY(mutex_);
};

}  // namespace rzk

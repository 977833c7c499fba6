#pragma once
// One long operation of a tab (the portal assignment of a whole palette, the colour count of a 12 MP
// picture) on a worker thread of its own, so that the window stays live. Percent follows the operation's
// progress; "Прервать" (Cancel) makes its progress callback answer false, and the operation then stops at
// its next report, leaving what it works on as it was (its own contract). One operation at a time.
//
// Thread-safety: every member may be used from any thread. Listeners of the fields run on the thread that
// changed them, the worker included, and some run under the task's lock: they may call Cancel, never Start,
// LastEnd or LastError (they would wait on themselves; the Qt view only posts a refresh). The destructor
// cancels and waits for the worker, so an owner declares its task after everything the operation uses.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "base/Mutex.h"
#include "base/Observable.h"
#include "imaging/PassProgress.h"

namespace rzk {

class BackgroundTask {
 public:
  // Returns true when it ran to its end, false when it stopped because `progress` answered false. May throw;
  // the error's text is kept.
  using Work = std::function<bool(const ProgressCallback& progress)>;
  enum class End { kNone, kFinished, kCancelled, kFailed };

  BackgroundTask() = default;
  ~BackgroundTask();
  BackgroundTask(const BackgroundTask&) = delete;
  BackgroundTask& operator=(const BackgroundTask&) = delete;

  // Starts `work` on a new worker: Percent becomes 0 and Running true. Returns false, starting nothing,
  // while an operation runs.
  bool Start(Work work);
  // Asks the running operation to stop; nothing when none runs.
  void Cancel() { cancel_.store(true); }

  // True from Start until the operation has ended and LastEnd says how.
  BoolField Running{false};
  // The latest percentage the operation reported, 0 to 100.
  IntField Percent{0};
  // Counts the operations that have ended; a view that reports the outcome watches it.
  Field<std::uint64_t> Ended{0};

  End LastEnd() const;
  // The text of the error that ended the latest operation; empty unless LastEnd is kFailed.
  std::string LastError() const;

 private:
  void Run(const Work& work);

  mutable Mutex mutex_;
  std::thread worker_ GUARDED_BY(mutex_);
  bool running_ GUARDED_BY(mutex_) = false;
  End last_end_ GUARDED_BY(mutex_) = End::kNone;
  std::string last_error_ GUARDED_BY(mutex_);
  std::atomic<bool> cancel_{false};
};

}  // namespace rzk

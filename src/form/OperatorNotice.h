#pragma once
// A message box that a worker thread shows and waits for. The work thread must not block the window, and the
// window must not block the work thread: the pass posts its text here and waits; whoever shows boxes (the Qt
// window, rzk-cli) is notified, shows the text and calls Acknowledge when the operator has closed the box.
//
// Thread-safe. Listeners run on the posting (worker) thread, outside every lock; a listener may acknowledge
// at once (a view without boxes), and ShowAndWait then returns without waiting.
#include <condition_variable>
#include <cstdint>
#include <optional>
#include <string>

#include "base/Mutex.h"
#include "base/Observable.h"
#include "project/OperatorBox.h"

namespace rzk {

class OperatorNotice : public Observable, public OperatorBox {
 public:
  OperatorNotice() = default;

  // Shows `text` and returns once the box has been acknowledged, or at once while released. Only one box is
  // open at a time; a second caller waits for its own box after the first.
  void ShowAndWait(const std::string& text) override;

  // The text of the box waiting to be closed, or nullopt.
  std::optional<std::string> Pending() const;
  // The box waiting to be closed with its serial number (counted from 1), or nullopt.
  struct Box {
    std::uint64_t serial = 0;
    std::string text;
  };
  std::optional<Box> PendingBox() const;
  // The operator closed the box: the waiting thread goes on. Nothing when no box waits.
  void Acknowledge();
  // The operator closed box `serial`: as Acknowledge() when that box is still the one waiting; nothing when it
  // was released meanwhile, so closing a stale box never answers a later one.
  void Acknowledge(std::uint64_t serial);

  // Lets every waiting thread go on as if its box had been closed, and every later ShowAndWait return at once,
  // until Hold. For an owner that is about to wait for the work thread (which may be waiting here) or to end.
  void Release();
  void Hold();

  // How many boxes were shown since construction (tests and the run summary).
  std::uint64_t ShownCount() const;

 private:
  mutable Mutex mutex_;
  std::condition_variable changed_;
  std::optional<std::string> pending_ GUARDED_BY(mutex_);
  std::uint64_t shown_ GUARDED_BY(mutex_) = 0;   // serial of the last box posted
  std::uint64_t closed_ GUARDED_BY(mutex_) = 0;  // serial of the last box closed
  bool released_ GUARDED_BY(mutex_) = false;
};

}  // namespace rzk

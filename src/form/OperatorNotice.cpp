/*
 * Passes one text at a time from a worker thread to whoever shows boxes, and holds the worker
 * until that box is closed. ShowAndWait numbers its box from shown_ and sleeps on changed_ until
 * closed_ reaches that number; Acknowledge and Release change the state under mutex_ and wake the
 * sleepers. Notify runs after the lock is dropped, so a listener can call back into this object.
 */
#include "form/OperatorNotice.h"

namespace rzk {

void OperatorNotice::ShowAndWait(const std::string& text) {
  std::uint64_t serial = 0;
  {
    MutexLock lock(mutex_);
    if (released_) return;
    lock.Wait(changed_, [&]() REQUIRES(mutex_) { return !pending_ || released_; });
    if (released_) return;
    pending_ = text;
    serial = ++shown_;
  }
  Notify();
  bool cleared = false;
  {
    MutexLock lock(mutex_);
    // Serials are compared because a second caller may post box 2 before the first thread wakes;
    // closed_ = 1 still lets box 1's thread go.
    lock.Wait(changed_, [&]() REQUIRES(mutex_) { return closed_ >= serial || released_; });
    if (closed_ < serial) {  // released: the box is no longer waited for
      closed_ = serial;
      pending_.reset();
      cleared = true;
    }
  }
  changed_.notify_all();
  if (cleared) Notify();
}

std::optional<std::string> OperatorNotice::Pending() const {
  MutexLock lock(mutex_);
  return pending_;
}

std::optional<OperatorNotice::Box> OperatorNotice::PendingBox() const {
  MutexLock lock(mutex_);
  if (!pending_) return std::nullopt;
  return Box{shown_, *pending_};
}

void OperatorNotice::Acknowledge() {
  {
    MutexLock lock(mutex_);
    if (!pending_) return;
    pending_.reset();
    closed_ = shown_;
  }
  changed_.notify_all();
  Notify();
}

void OperatorNotice::Acknowledge(std::uint64_t serial) {
  {
    MutexLock lock(mutex_);
    if (!pending_ || shown_ != serial) return;
    pending_.reset();
    closed_ = shown_;
  }
  changed_.notify_all();
  Notify();
}

void OperatorNotice::Release() {
  {
    MutexLock lock(mutex_);
    released_ = true;
  }
  changed_.notify_all();
}

void OperatorNotice::Hold() {
  MutexLock lock(mutex_);
  released_ = false;
}

std::uint64_t OperatorNotice::ShownCount() const {
  MutexLock lock(mutex_);
  return shown_;
}

}  // namespace rzk

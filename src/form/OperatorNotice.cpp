#include "form/OperatorNotice.h"

namespace rzk {

void OperatorNotice::ShowAndWait(const std::string& text) {
  std::uint64_t serial = 0;
  {
    std::unique_lock lock(mutex_);
    if (released_) return;
    changed_.wait(lock, [&] { return !pending_ || released_; });
    if (released_) return;
    pending_ = text;
    serial = ++shown_;
  }
  Notify();
  bool cleared = false;
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return closed_ >= serial || released_; });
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
  std::lock_guard lock(mutex_);
  return pending_;
}

std::optional<OperatorNotice::Box> OperatorNotice::PendingBox() const {
  std::lock_guard lock(mutex_);
  if (!pending_) return std::nullopt;
  return Box{shown_, *pending_};
}

void OperatorNotice::Acknowledge() {
  {
    std::lock_guard lock(mutex_);
    if (!pending_) return;
    pending_.reset();
    closed_ = shown_;
  }
  changed_.notify_all();
  Notify();
}

void OperatorNotice::Acknowledge(std::uint64_t serial) {
  {
    std::lock_guard lock(mutex_);
    if (!pending_ || shown_ != serial) return;
    pending_.reset();
    closed_ = shown_;
  }
  changed_.notify_all();
  Notify();
}

void OperatorNotice::Release() {
  {
    std::lock_guard lock(mutex_);
    released_ = true;
  }
  changed_.notify_all();
}

void OperatorNotice::Hold() {
  std::lock_guard lock(mutex_);
  released_ = false;
}

std::uint64_t OperatorNotice::ShownCount() const {
  std::lock_guard lock(mutex_);
  return shown_;
}

}  // namespace rzk

/*
 * Keeps the listeners in a locked list and calls a snapshot of them outside the lock, so a
 * listener may itself subscribe or unsubscribe.
 */
#include "base/Observable.h"

#include <algorithm>

namespace rzk {

int Observable::Subscribe(Listener listener) const {
  MutexLock lock(listeners_mutex_);
  const int id = next_id_++;
  listeners_.emplace_back(id, std::make_shared<Listener>(std::move(listener)));
  return id;
}

void Observable::Unsubscribe(int id) const {
  MutexLock lock(listeners_mutex_);
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void Observable::Notify() const {
  std::vector<std::shared_ptr<Listener>> copy;
  {
    MutexLock lock(listeners_mutex_);
    copy.reserve(listeners_.size());
    for (const auto& entry : listeners_) copy.push_back(entry.second);
  }
  // One unsubscribed meanwhile is still called in this round; the shared pointer keeps it alive.
  for (const auto& listener : copy) (*listener)();
}

}  // namespace rzk

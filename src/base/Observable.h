#pragma once
// The form model: thread-safe values that the window shows. Any thread may read or set a value; whoever
// shows it subscribes and is told after each change that really changed something. Listeners run on the
// thread that made the change, outside every lock, so a view must hand the news to its own thread (the Qt
// window posts a queued call) and must not block.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/Mutex.h"

namespace rzk {

class Observable {
 public:
  using Listener = std::function<void()>;

  Observable() = default;
  Observable(const Observable&) = delete;
  Observable& operator=(const Observable&) = delete;

  // Returns an id for Unsubscribe. Thread-safe.
  int Subscribe(Listener listener) const;
  // After it returns the listener is not called again by notifications that start later.
  void Unsubscribe(int id) const;

 protected:
  ~Observable() = default;
  void Notify() const;

 private:
  mutable Mutex listeners_mutex_;
  mutable std::vector<std::pair<int, std::shared_ptr<Listener>>> listeners_ GUARDED_BY(listeners_mutex_);
  mutable int next_id_ GUARDED_BY(listeners_mutex_) = 1;
};

// One value of a control: an edit's text, a check box state, a label caption.
template <class T>
class Field : public Observable {
 public:
  explicit Field(T initial = T{}) : value_(std::move(initial)) {}

  T Get() const {
    MutexLock lock(mutex_);
    return value_;
  }
  // Notifies only when the value changes, so a worker that writes the same status a million times a
  // second costs a lock and a compare, never a redraw.
  void Set(T value) {
    {
      MutexLock lock(mutex_);
      if (value_ == value) return;
      value_ = std::move(value);
    }
    Notify();
  }
  // Reads and writes under one lock; returns what `change` returns.
  template <class F>
  auto Update(F&& change) {
    using R = decltype(change(std::declval<T&>()));
    if constexpr (std::is_void_v<R>) {
      {
        MutexLock lock(mutex_);
        change(value_);
      }
      Notify();
    } else {
      R result;
      {
        MutexLock lock(mutex_);
        result = change(value_);
      }
      Notify();
      return result;
    }
  }

 private:
  mutable Mutex mutex_;
  T value_ GUARDED_BY(mutex_);
};

using TextField = Field<std::string>;
using BoolField = Field<bool>;
using IntField = Field<int>;

}  // namespace rzk

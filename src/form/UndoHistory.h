#pragma once
// The undo and redo steps of one tab. Each step is a state of what the tab changes (its picture and whatever
// goes with it, or only the part a change touched, as the tab decides), taken just before a change or just
// before an undo. The tab records a step before it
// changes anything; Undo gives back the state before the last change and keeps the state it replaces for Redo;
// a new change forgets the steps that could have been redone.
//
// The steps together hold at most `limit` bytes, as their states count them (State::Bytes()). When a new step
// would go over, the oldest steps go first, then the farthest redo steps; the calls say how many went, so the
// tab can tell the operator that those changes can no longer be undone. A state larger than the whole limit is
// not kept at all, and the steps it would have led on to go with it.
//
// Not thread-safe: the tab calls it under the lock that runs its operations one at a time.
#include <cstddef>
#include <deque>
#include <optional>
#include <utility>

#include "base/Messages.h"
#include "base/Mutex.h"

namespace rzk {

inline constexpr std::size_t kUndoMemoryLimit = std::size_t{512} << 20;

// What the operator reads when old steps had to go.
inline constexpr const char* kUndoStepsDroppedText =
    TrMark("Память отмены (512 МБ) заполнена: самые старые изменения больше нельзя отменить");

template <class State>
class UndoHistory {
 public:
  explicit UndoHistory(std::size_t limit = kUndoMemoryLimit) : limit_(limit) {}

  // `before` is the state the coming change replaces. Returns how many steps were dropped to stay within the
  // limit (the redo steps, which a change forgets anyway, are not counted).
  std::size_t Record(State before) {
    for (const State& step : redo_) bytes_ -= step.Bytes();
    redo_.clear();
    return Push(undo_, std::move(before));
  }

  // The step Undo or Redo would give back next, or null; the tab asks what kind of state to hand in for it.
  const State* NextUndo() const { return undo_.empty() ? nullptr : &undo_.back(); }
  const State* NextRedo() const { return redo_.empty() ? nullptr : &redo_.back(); }

  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  std::size_t UndoCount() const { return undo_.size(); }
  std::size_t RedoCount() const { return redo_.size(); }
  // What the kept steps hold, by their own count.
  std::size_t Bytes() const { return bytes_; }
  // Takes effect from the next step on.
  void SetLimit(std::size_t limit) { limit_ = limit; }

  // The state to go back to, with `current` kept for Redo; nullopt (and `current` dropped) when there is no
  // step to undo. `dropped`, when given, gets how many steps went to make room for `current`.
  std::optional<State> Undo(State current, std::size_t* dropped = nullptr) {
    return Move(undo_, redo_, std::move(current), dropped);
  }
  // The reverse of Undo.
  std::optional<State> Redo(State current, std::size_t* dropped = nullptr) {
    return Move(redo_, undo_, std::move(current), dropped);
  }

  void Clear() {
    undo_.clear();
    redo_.clear();
    bytes_ = 0;
  }

 private:
  // Both stacks have their newest step at the back.
  std::optional<State> Move(std::deque<State>& from, std::deque<State>& to, State current, std::size_t* dropped) {
    if (from.empty()) return std::nullopt;
    State back = std::move(from.back());
    from.pop_back();
    bytes_ -= back.Bytes();
    const std::size_t gone = Push(to, std::move(current));
    if (dropped) *dropped = gone;
    return back;
  }

  std::size_t Push(std::deque<State>& stack, State state) {
    const std::size_t size = state.Bytes();
    if (size > limit_) {
      // It can never be kept, and the steps beyond it on the same side lead from a state that is gone.
      const std::size_t gone = stack.size() + 1;
      for (const State& step : stack) bytes_ -= step.Bytes();
      stack.clear();
      return gone;
    }
    std::size_t gone = 0;
    while (bytes_ + size > limit_) {
      // The oldest undo step first: the front of the undo stack; then the redo step farthest away.
      std::deque<State>& victim = !undo_.empty() ? undo_ : redo_;
      bytes_ -= victim.front().Bytes();
      victim.pop_front();
      ++gone;
    }
    stack.push_back(std::move(state));
    bytes_ += size;
    return gone;
  }

  std::size_t limit_;
  std::size_t bytes_ = 0;
  std::deque<State> undo_;
  std::deque<State> redo_;
};

// What a tab tells of its undo steps, each read under the lock that runs the tab's operations one at a time, so
// never halfway through a change. `Tab` derives from UndoFigures<Tab>, befriends it and has `operation_mutex_`
// (that lock) and `history_` (its UndoHistory, touched only under the lock).
template <class Tab>
class UndoFigures {
 public:
  std::size_t UndoCount() const {
    MutexLock operation(TabOf().operation_mutex_);
    return TabOf().history_.UndoCount();
  }
  std::size_t RedoCount() const {
    MutexLock operation(TabOf().operation_mutex_);
    return TabOf().history_.RedoCount();
  }
  // What the kept steps hold, in bytes.
  std::size_t UndoBytes() const {
    MutexLock operation(TabOf().operation_mutex_);
    return TabOf().history_.Bytes();
  }
  // Another bound for the steps (tests, a machine short of memory); steps already kept stay until the next one.
  void SetUndoMemoryLimit(std::size_t bytes) {
    MutexLock operation(TabOf().operation_mutex_);
    TabOf().history_.SetLimit(bytes);
  }

 private:
  const Tab& TabOf() const { return static_cast<const Tab&>(*this); }
  Tab& TabOf() { return static_cast<Tab&>(*this); }
};

}  // namespace rzk

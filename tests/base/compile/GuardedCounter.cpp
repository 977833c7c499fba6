// Compiled, not run, by the thread-safety check of tests/base: clean as it stands, and each RZK_FAULT breaks
// one locking rule that clang's analysis must report through the marks of base/Mutex.h.
#include "base/Mutex.h"

namespace rzk {

class GuardedCounter {
 public:
  void Add() {
    MutexLock lock(mutex_);
    AddLocked();
    changed_.notify_all();
  }

  int WaitPositive() {
    MutexLock lock(mutex_);
    lock.Wait(changed_, [this]() REQUIRES(mutex_) { return count_ > 0; });
    return count_;
  }

  int Peek() {
#if RZK_FAULT == 1
    return count_;  // read without the lock
#else
    MutexLock lock(mutex_);
    return count_;
#endif
  }

  void AddTwice() {
    MutexLock lock(mutex_);
    AddLocked();
#if RZK_FAULT == 2
    lock.Unlock();  // the second call runs unlocked
#endif
    AddLocked();
  }

 private:
  void AddLocked() REQUIRES(mutex_) { ++count_; }

  Mutex mutex_;
  std::condition_variable changed_;
  int count_ GUARDED_BY(mutex_) = 0;
};

// Uses every member, so that nothing is left out of the analysis as unused.
int UseGuardedCounter() {
  GuardedCounter counter;
  counter.Add();
  counter.AddTwice();
  return counter.WaitPositive() + counter.Peek();
}

}  // namespace rzk

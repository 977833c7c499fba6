#pragma once
// A mutex and its scoped lock that clang's thread-safety analysis understands. A member marked
// GUARDED_BY(mutex_) may then only be touched while mutex_ is held, and a function marked REQUIRES(mutex_)
// only called so; a clang build with -Wthread-safety checks it at compile time. The standard library's
// std::mutex carries no such marks, hence this thin wrapper. On other compilers the marks are empty.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <utility>

#if defined(__clang__)
#define RZK_THREAD_ANNOTATION(x) __attribute__((x))
#else
#define RZK_THREAD_ANNOTATION(x)
#endif

#define CAPABILITY(x) RZK_THREAD_ANNOTATION(capability(x))
#define SCOPED_CAPABILITY RZK_THREAD_ANNOTATION(scoped_lockable)
#define GUARDED_BY(x) RZK_THREAD_ANNOTATION(guarded_by(x))
#define PT_GUARDED_BY(x) RZK_THREAD_ANNOTATION(pt_guarded_by(x))
#define REQUIRES(...) RZK_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
#define ACQUIRE(...) RZK_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
#define RELEASE(...) RZK_THREAD_ANNOTATION(release_capability(__VA_ARGS__))
#define TRY_ACQUIRE(...) RZK_THREAD_ANNOTATION(try_acquire_capability(__VA_ARGS__))
#define EXCLUDES(...) RZK_THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))
#define NO_THREAD_SAFETY_ANALYSIS RZK_THREAD_ANNOTATION(no_thread_safety_analysis)

namespace rzk {

class CAPABILITY("mutex") Mutex {
 public:
  Mutex() = default;
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

  void lock() ACQUIRE() { mutex_.lock(); }
  void unlock() RELEASE() { mutex_.unlock(); }
  bool try_lock() TRY_ACQUIRE(true) { return mutex_.try_lock(); }

 private:
  friend class MutexLock;
  std::mutex mutex_;
};

// Holds `mutex` from construction to destruction, like std::unique_lock: it may be released and taken again
// in between, and a condition variable may wait on it.
class SCOPED_CAPABILITY MutexLock {
 public:
  explicit MutexLock(Mutex& mutex) ACQUIRE(mutex) : lock_(mutex.mutex_) {}
  ~MutexLock() RELEASE() {}
  MutexLock(const MutexLock&) = delete;
  MutexLock& operator=(const MutexLock&) = delete;

  void Unlock() RELEASE() { lock_.unlock(); }
  void Lock() ACQUIRE() { lock_.lock(); }

  // The waits release the mutex while they sleep and hold it again when they return; for the analysis
  // the mutex stays held throughout.
  void Wait(std::condition_variable& changed) { changed.wait(lock_); }
  template <class Predicate>
  void Wait(std::condition_variable& changed, Predicate ready) {
    changed.wait(lock_, std::move(ready));
  }
  template <class Rep, class Period, class Predicate>
  bool WaitFor(std::condition_variable& changed, std::chrono::duration<Rep, Period> timeout, Predicate ready) {
    return changed.wait_for(lock_, timeout, std::move(ready));
  }
  template <class Clock, class Duration, class Predicate>
  bool WaitUntil(std::condition_variable& changed, std::chrono::time_point<Clock, Duration> deadline, Predicate ready) {
    return changed.wait_until(lock_, deadline, std::move(ready));
  }

 private:
  std::unique_lock<std::mutex> lock_;
};

}  // namespace rzk

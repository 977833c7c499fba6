#pragma once
// A thread component: a named worker thread that calls its OnRun handler again and again until it is
// stopped (TH1 "Mover2", TH2 "Stepper", THWork "workyu").
//
//  - Run loop of the worker: while not terminated: if stopped, it suspends until started again (and ends if
//    it was terminated meanwhile); then it calls OnRun once and begins again.
//  - Start: a worker that has ended (or was told to end) is discarded after waiting for its current OnRun
//    to return, and a new one is made and run; a stopped worker is resumed; a running one is left alone.
//  - Stop: in stop mode Terminate the worker ends when its current OnRun returns; in stop mode Suspend it
//    suspends itself before its next OnRun. A stop from inside OnRun does not cut that OnRun short.
//  - Terminate: the worker ends after its current OnRun; a suspended worker ends when it is next started.
//  - An exception escaping OnRun ends the worker; its text is appended to the event log given at
//    construction (never swallowed silently).
//  - OnTerminate, when set, runs on the worker thread as its last act, after the loop has ended.
//
// Thread-safe: every method may be called from any thread, also from inside OnRun, except where noted.
#include <array>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/Mutex.h"
#include "base/TextLines.h"

namespace rzk {

class CoreKeepers;

// The lines this process has written to an event log about real-time stepping (refused, or on one core), in
// order: rzk-cli shows them on the terminal, where no event log is seen.
std::vector<std::string> RealTimeNotices();

enum class StopMode { Terminate, Suspend };

// Mapped onto the host's scheduling (Linux: the thread's nice value, Idle 19 ... TimeCritical -20).
// Raising above Normal needs privileges; where they are missing the thread stays at Normal. TimeCritical
// also asks for real-time stepping (SetRealTime).
enum class ThreadPriority { Idle, Lowest, Lower, Normal, Higher, Highest, TimeCritical };

class ThreadComponent {
 public:
  using Handler = std::function<void(ThreadComponent&)>;

  // `event_log` receives the text of an error that ends the worker; it must outlive the component.
  ThreadComponent(std::string name, StopMode stop_mode, ThreadPriority priority, TextLines& event_log);
  // Terminates the worker, wakes it if it is suspended and waits for it.
  ~ThreadComponent();
  ThreadComponent(const ThreadComponent&) = delete;
  ThreadComponent& operator=(const ThreadComponent&) = delete;

  const std::string& Name() const { return name_; }

  // Handlers take effect for the next worker that Start makes. Set them before the first Start.
  void SetOnRun(Handler on_run);
  void SetOnTerminate(Handler on_terminate);
  StopMode GetStopMode() const;
  // Applies at once to a running worker.
  void SetPriority(ThreadPriority priority);
  ThreadPriority Priority() const;
  // Real-time stepping for the worker, also whenever the priority is TimeCritical: the FIFO real-time
  // scheduling class, the process's memory locked so that no page fault stalls a pass, and the thread on the
  // last two cores, moving between them within the kernel's real-time budget with a keeper on each while
  // it runs (RealTimeCores.h). Applies at once to a running worker. When the host refuses, the worker keeps
  // its nice value and the event log gets one line, once per process, saying why and what the operator can
  // do. The cores are those the worker's affinity allowed when real time began (taskset, isolated cores):
  // with fewer than three, or the idle class or the affinity refused, it stays on the last of them and sleeps
  // a part of every wait instead (PassPacer.h), and the event log says so once. Leaving real time gives the
  // worker back the cores it was allowed before.
  void SetRealTime(bool on);
  // Whether the running worker (or the last one) got real-time scheduling.
  bool RealTimeGranted() const;
  // Whether real-time stepping is asked for (SetRealTime, or the priority TimeCritical).
  bool RealTimeAsked() const;
  // The cores the running worker (or the last one) moved between in real-time stepping (nullopt: it did
  // not move), and the moves of all its workers so far.
  struct CoreMoves {
    std::optional<std::array<int, 2>> cores;
    long long hops = 0;
  };
  CoreMoves RealTimeMoves() const;

  // REQUIRES: not called from inside OnRun of a worker that was told to end (it would wait for itself);
  // that case throws Error instead.
  void Start();
  void Stop();
  void Terminate();
  // True when there is no worker or it is stopped, terminated or suspended.
  bool Stopped() const;
  // True while the worker waits in its suspension.
  bool Suspended() const;
  // How many workers an error (one written into the event log) has ended since construction.
  long long EndedByError() const { return ended_by_error_.load(); }

  // Tells the worker to end, wakes it if suspended, and waits until it has ended (OnTerminate included).
  // For owners whose OnRun handlers are about to go away. Not from inside OnRun.
  void TerminateAndWait();
  // Waits until the worker has ended; returns at once when there is none. REQUIRES: the worker was
  // stopped in mode Terminate or terminated (a suspended worker would never end). Not from inside OnRun.
  void WaitFor();

 private:
  struct Worker;
  void RunWorker(Worker* worker);
  // Returns the keepers it retired, to be stopped once the lock is released.
  [[nodiscard]] std::unique_ptr<CoreKeepers> ApplyPriorityLocked() REQUIRES(mutex_);
  void BeginHopsLocked(Worker& worker) REQUIRES(mutex_);
  void StartKeepersLocked(Worker& worker) REQUIRES(mutex_);
  void StayOnOneCoreLocked(Worker& worker, const std::string& why) REQUIRES(mutex_);
  void DiscardEndedWorkerLocked(MutexLock& lock) REQUIRES(mutex_);

  const std::string name_;
  TextLines& event_log_;
  mutable Mutex mutex_;
  std::condition_variable changed_;
  StopMode stop_mode_ GUARDED_BY(mutex_);
  bool realtime_ GUARDED_BY(mutex_) = false;
  bool realtime_granted_ GUARDED_BY(mutex_) = false;
  ThreadPriority priority_ GUARDED_BY(mutex_);
  Handler on_run_ GUARDED_BY(mutex_);
  Handler on_terminate_ GUARDED_BY(mutex_);
  std::unique_ptr<Worker> worker_ GUARDED_BY(mutex_);
  std::optional<std::array<int, 2>> hop_cores_ GUARDED_BY(mutex_);
  std::atomic<long long> hops_{0};
  std::atomic<long long> ended_by_error_{0};
};

}  // namespace rzk

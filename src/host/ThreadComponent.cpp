#include "host/ThreadComponent.h"

#include <atomic>
#include <cerrno>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "base/Error.h"
#include "base/Messages.h"
#include "base/SystemError.h"
#include "host/RealTimeCores.h"

#ifdef __linux__
#include <pthread.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace rzk {

struct ThreadComponent::Worker {
  std::thread thread;
  Handler on_run;
  Handler on_terminate;
  bool terminated = false;               // told to end, or ended: ends after the current OnRun
  bool stop_requested = false;           // stop mode Suspend: suspend before the next OnRun
  bool released = false;                 // a terminated worker may leave its suspension
  bool suspended = false;                // waiting in its suspension, and not yet resumed by a start
  unsigned long resumes = 0;             // counts the starts that resumed it: each one ends one suspension
  bool finished = false;                 // the thread has run its last line that needs the component
  long tid = 0;                          // the host's thread id while it runs, for priority changes
  std::unique_ptr<CoreHopper> hopper;    // its real-time moves between cores
  std::unique_ptr<CoreKeepers> keepers;  // while it moves and is not suspended
  // The cores it was allowed before real-time stepping moved it, given back when real time ends; held from
  // the first move until then.
  std::optional<std::vector<int>> cores_before_realtime;
};

namespace {

#ifdef __linux__
int NiceValue(ThreadPriority priority) {
  switch (priority) {
    case ThreadPriority::Idle:
      return 19;
    case ThreadPriority::Lowest:
      return 10;
    case ThreadPriority::Lower:
      return 5;
    case ThreadPriority::Normal:
      return 0;
    case ThreadPriority::Higher:
      return -5;
    case ThreadPriority::Highest:
      return -10;
    case ThreadPriority::TimeCritical:
      return -20;
  }
  return 0;
}
#endif

// The process's lines about real-time stepping, for rzk-cli to show (RealTimeNotices).
struct RealTimeNoteBook {
  Mutex mutex;
  std::vector<std::string> lines GUARDED_BY(mutex);
};

RealTimeNoteBook& TheRealTimeNoteBook() {
  static RealTimeNoteBook book;
  return book;
}

[[maybe_unused]] void NoteRealTime(TextLines& log, const std::string& line) {
  {
    RealTimeNoteBook& book = TheRealTimeNoteBook();
    MutexLock lock(book.mutex);
    book.lines.push_back(line);
  }
  log.Add(line);
}

#ifdef __linux__
// Above the kernel's own worker threads, below its watchdogs.
constexpr int kRealTimePriority = 80;

// Once per process: the memory of a stepping process stays in RAM. Returns 0 or the errno of the refusal.
int LockMemoryOnce() {
  static const int result = mlockall(MCL_CURRENT | MCL_FUTURE) == 0 ? 0 : errno;
  return result;
}

void ReportRealTimeRefusedOnce(TextLines& log, const std::string& what, int code) {
  static std::atomic<bool> reported{false};
  if (reported.exchange(true)) return;
  NoteRealTime(
      log, Tr("Реальное время для шагов недоступно (%1: %2), шаги идут с обычным приоритетом. Разрешите его: rtprio "
              "и memlock в /etc/security/limits.conf (ulimit -r 99, ulimit -l unlimited) или права программы: setcap "
              "cap_sys_nice,cap_ipc_lock+ep",
              {what, SystemErrorText(code)}));
}

void ReportOneCoreOnce(TextLines& log, const std::string& why) {
  static std::atomic<bool> reported{false};
  if (reported.exchange(true)) return;
  NoteRealTime(log,
               Tr("Шаги в реальном времени идут на одном ядре (%1): поток спит часть каждого ожидания, и шаги неровнее "
                  "на десятки микросекунд",
                  {why}));
}

#endif

}  // namespace

std::vector<std::string> RealTimeNotices() {
  RealTimeNoteBook& book = TheRealTimeNoteBook();
  MutexLock lock(book.mutex);
  return book.lines;
}

ThreadComponent::ThreadComponent(std::string name, StopMode stop_mode, ThreadPriority priority, TextLines& event_log)
    : name_(std::move(name)), event_log_(event_log), stop_mode_(stop_mode), priority_(priority) {}

ThreadComponent::~ThreadComponent() { TerminateAndWait(); }

void ThreadComponent::SetOnRun(Handler on_run) {
  MutexLock lock(mutex_);
  on_run_ = std::move(on_run);
}

void ThreadComponent::SetOnTerminate(Handler on_terminate) {
  MutexLock lock(mutex_);
  on_terminate_ = std::move(on_terminate);
}

StopMode ThreadComponent::GetStopMode() const {
  MutexLock lock(mutex_);
  return stop_mode_;
}

void ThreadComponent::SetPriority(ThreadPriority priority) {
  std::unique_ptr<CoreKeepers> retired;
  MutexLock lock(mutex_);
  priority_ = priority;
  retired = ApplyPriorityLocked();
  lock.Unlock();
}

ThreadPriority ThreadComponent::Priority() const {
  MutexLock lock(mutex_);
  return priority_;
}

void ThreadComponent::SetRealTime(bool on) {
  std::unique_ptr<CoreKeepers> retired;  // stopped after the lock: a keeper may take a while to be scheduled
  MutexLock lock(mutex_);
  realtime_ = on;
  retired = ApplyPriorityLocked();
  lock.Unlock();
}

bool ThreadComponent::RealTimeGranted() const {
  MutexLock lock(mutex_);
  return realtime_granted_;
}

bool ThreadComponent::RealTimeAsked() const {
  MutexLock lock(mutex_);
  return realtime_ || priority_ == ThreadPriority::TimeCritical;
}

ThreadComponent::CoreMoves ThreadComponent::RealTimeMoves() const {
  MutexLock lock(mutex_);
  return {hop_cores_, hops_.load()};
}

std::unique_ptr<CoreKeepers> ThreadComponent::ApplyPriorityLocked() {
#ifdef __linux__
  // Under the lock the worker cannot end, so its thread id names no other thread.
  if (!worker_ || worker_->tid == 0) return nullptr;
  const auto tid = static_cast<pid_t>(worker_->tid);
  const bool want_realtime = realtime_ || priority_ == ThreadPriority::TimeCritical;
  if (want_realtime) {
    sched_param param{};
    param.sched_priority = kRealTimePriority;
    if (sched_setscheduler(tid, SCHED_FIFO, &param) != 0) {
      ReportRealTimeRefusedOnce(event_log_, "SCHED_FIFO", errno);
    } else if (const int locked = LockMemoryOnce(); locked != 0) {
      ReportRealTimeRefusedOnce(event_log_, "mlockall", locked);
    }
    realtime_granted_ = sched_getscheduler(tid) == SCHED_FIFO;
    if (realtime_granted_) {
      // Once, before the first move: a thread that stays on one core comes back here with its own pin.
      if (!worker_->cores_before_realtime) worker_->cores_before_realtime = ThreadCores(tid);
      if (!worker_->hopper->Active()) BeginHopsLocked(*worker_);
      return nullptr;
    }
  } else if (sched_getscheduler(tid) == SCHED_FIFO) {
    worker_->hopper->End();
    sched_param param{};
    (void)sched_setscheduler(tid, SCHED_OTHER, &param);
    // Back where the operator (taskset, isolated cores) or the program had it; a mask that did not read
    // leaves it where it is.
    if (worker_->cores_before_realtime && !worker_->cores_before_realtime->empty())
      (void)SetThreadCores(tid, *worker_->cores_before_realtime);
    worker_->cores_before_realtime.reset();
    realtime_granted_ = false;
  }
  // Raising the priority needs privileges; without them the thread keeps the one it has.
  (void)setpriority(PRIO_PROCESS, static_cast<id_t>(tid), NiceValue(priority_));
  return std::move(worker_->keepers);
#else
  return nullptr;
#endif
}

void ThreadComponent::BeginHopsLocked(Worker& worker) {
#ifdef __linux__
  // Read from /proc once a process: a stepping thread starts a worker for every move, and the reading took
  // about a quarter of a millisecond before each move's first step. The cores come from the worker's own
  // affinity, one system call: it keeps to those it was given.
  struct HostStepping {
    std::vector<int> interrupted;
    HopPlan plan;
  };
  static const HostStepping host{CoresTakingDeviceInterrupts(), PlanHops(HostRealTimeBudget())};
  const std::optional<std::array<int, 2>> cores =
      ReservedCores(worker.cores_before_realtime.value_or(std::vector<int>{}), host.interrupted);
  const HopPlan& plan = host.plan;
  hop_cores_.reset();
  if (!cores) return StayOnOneCoreLocked(worker, Tr("ядер меньше трёх"));
  if (plan.kind == HopPlan::Kind::Refused)
    return StayOnOneCoreLocked(worker, Tr("sched_rt_runtime_us не больше половины sched_rt_period_us"));
  std::optional<HopSchedule::Clock::duration> interval;
  if (plan.kind == HopPlan::Kind::Hop) interval = plan.interval;
  if (const int code = worker.hopper->Begin(worker.tid, *cores, interval); code != 0)
    return StayOnOneCoreLocked(worker, "sched_setaffinity: " + SystemErrorText(code));
  if (interval) hop_cores_ = cores;
  StartKeepersLocked(worker);
#else
  (void)worker;
#endif
}

void ThreadComponent::StartKeepersLocked(Worker& worker) {
  if (worker.keepers || worker.suspended || !hop_cores_ || !worker.hopper->Active()) return;
  auto keepers = std::make_unique<CoreKeepers>(*hop_cores_);
  if (keepers->Refusal() == 0) {
    worker.keepers = std::move(keepers);
    return;
  }
  // Without keepers a move waits for a sleeping core; the thread stays on one core instead.
  const std::string why = keepers->Refused() + ": " + SystemErrorText(keepers->Refusal());
  StayOnOneCoreLocked(worker, why);
}

void ThreadComponent::StayOnOneCoreLocked(Worker& worker, const std::string& why) {
#ifdef __linux__
  worker.hopper->End();
  hop_cores_.reset();
  if (const std::optional<int> core = LoneCore(worker.cores_before_realtime.value_or(std::vector<int>{})))
    (void)SetThreadCores(worker.tid, {*core});
  ReportOneCoreOnce(event_log_, why);
#else
  (void)worker;
  (void)why;
#endif
}

void ThreadComponent::DiscardEndedWorkerLocked(MutexLock& lock) {
  while (worker_ && worker_->terminated) {
    Worker* worker = worker_.get();
    if (worker->thread.get_id() == std::this_thread::get_id())
      throw Error(Tr("Поток %1 не может перезапустить сам себя", {name_}));
    worker->released = true;
    changed_.notify_all();
    lock.Wait(changed_, [&]() REQUIRES(mutex_) { return worker_.get() != worker || worker->finished; });
    if (worker_.get() != worker) continue;  // another caller discarded it meanwhile
    worker->thread.join();
    worker_.reset();
  }
}

void ThreadComponent::Start() {
  MutexLock lock(mutex_);
  DiscardEndedWorkerLocked(lock);
  if (!worker_) {
    auto worker = std::make_unique<Worker>();
    worker->on_run = on_run_;
    worker->on_terminate = on_terminate_;
    worker->hopper = std::make_unique<CoreHopper>(hops_);
    Worker* raw = worker.get();
    worker_ = std::move(worker);
    raw->thread = std::thread(&ThreadComponent::RunWorker, this, raw);
    return;
  }
  if (worker_->stop_requested) {
    // Resumed as of now, not only once the worker has been scheduled again: Stopped() right after this
    // start must say false.
    worker_->stop_requested = false;
    worker_->suspended = false;
    ++worker_->resumes;
    changed_.notify_all();
  }
}

void ThreadComponent::Stop() {
  MutexLock lock(mutex_);
  if (!worker_) return;
  if (stop_mode_ == StopMode::Terminate) {
    worker_->terminated = true;
  } else {
    worker_->stop_requested = true;
  }
}

void ThreadComponent::Terminate() {
  MutexLock lock(mutex_);
  if (worker_) worker_->terminated = true;
}

bool ThreadComponent::Stopped() const {
  MutexLock lock(mutex_);
  return !worker_ || worker_->terminated || worker_->stop_requested || worker_->suspended;
}

bool ThreadComponent::Suspended() const {
  MutexLock lock(mutex_);
  return worker_ && worker_->suspended;
}

void ThreadComponent::TerminateAndWait() {
  MutexLock lock(mutex_);
  if (worker_) worker_->terminated = true;
  DiscardEndedWorkerLocked(lock);
}

void ThreadComponent::WaitFor() {
  MutexLock lock(mutex_);
  if (!worker_) return;
  Worker* worker = worker_.get();
  if (worker->thread.get_id() == std::this_thread::get_id())
    throw Error(Tr("Поток %1 не может ждать сам себя", {name_}));
  lock.Wait(changed_, [&]() REQUIRES(mutex_) { return worker_.get() != worker || worker->finished; });
}

void ThreadComponent::RunWorker(Worker* worker) {
#ifdef __linux__
  pthread_setname_np(pthread_self(), name_.substr(0, 15).c_str());
#endif
  const BindHopper bind(*worker->hopper);
  {
    MutexLock lock(mutex_);
#ifdef __linux__
    worker->tid = static_cast<long>(syscall(SYS_gettid));
#endif
    std::unique_ptr<CoreKeepers> none = ApplyPriorityLocked();  // a new worker has no keepers to retire
    if (!worker->on_run) worker->terminated = true;             // nothing to run: end at once rather than spin
  }
  for (;;) {
    {
      MutexLock lock(mutex_);
      if (worker->stop_requested && !worker->terminated) {
        if (worker->keepers) {
          // A suspended worker does not step: its keepers end first, outside the lock, and a start meanwhile
          // is seen on the next round.
          std::unique_ptr<CoreKeepers> parked = std::move(worker->keepers);
          lock.Unlock();
          parked.reset();
          lock.Lock();
          continue;
        }
        worker->suspended = true;
        const unsigned long resumes = worker->resumes;
        changed_.notify_all();
        lock.Wait(changed_, [&]() REQUIRES(mutex_) { return worker->resumes != resumes || worker->released; });
        worker->suspended = false;
        continue;  // a stop that came after the resume suspends it again before any OnRun
      }
      if (worker->terminated) break;
      StartKeepersLocked(*worker);  // again after a suspension
    }
    try {
      worker->on_run(*this);
    } catch (const std::exception& error) {
      event_log_.Add(error.what());
      ended_by_error_.fetch_add(1);
      MutexLock lock(mutex_);
      worker->terminated = true;
      break;
    } catch (...) {
      event_log_.Add(Tr("Поток %1 прерван неизвестной ошибкой", {name_}));
      ended_by_error_.fetch_add(1);
      MutexLock lock(mutex_);
      worker->terminated = true;
      break;
    }
  }
  if (worker->on_terminate) {
    try {
      worker->on_terminate(*this);
    } catch (const std::exception& error) {
      event_log_.Add(error.what());
    } catch (...) {
      event_log_.Add(Tr("Поток %1 прерван неизвестной ошибкой", {name_}));
    }
  }
  std::unique_ptr<CoreKeepers> keepers;
  {
    MutexLock lock(mutex_);
    worker->tid = 0;
    worker->hopper->End();
    keepers = std::move(worker->keepers);
  }
  keepers.reset();  // no keeper outlives its worker
  MutexLock lock(mutex_);
  worker->finished = true;
  changed_.notify_all();
}

}  // namespace rzk

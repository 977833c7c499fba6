/*
 * Lets real-time stepping threads take turns on two cores, so that neither core uses up the
 * kernel's real-time budget. The budget gives a hop interval through PlanHops, and ReservedCores
 * picks the pair. CoreHopper::Begin pins a thread according to one schedule shared by the process;
 * once BindHopper has tied the hopper to its thread, HopAtWaitStart moves that thread when the
 * schedule has changed sides. A hopper's own mutex is taken before the schedule's. CoreKeepers
 * separately holds idle-class threads spinning on the cores it is given.
 */
#include "host/RealTimeCores.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <fstream>
#include <sstream>

#include "host/BusyWait.h"
#include "host/ProcText.h"

#ifdef __linux__
#include <pthread.h>
#include <sched.h>
#include <unistd.h>
#endif

namespace rzk {

namespace {

// Below this a thread would move more often than it steps at usual pulses; the budget is too tight then.
constexpr auto kShortestHop = std::chrono::milliseconds(1);

// Not owned: BindHopper sets and clears it, so it must be made and destroyed on the thread that
// hops, and the hopper must outlive it.
thread_local CoreHopper* this_thread_hopper = nullptr;

#ifdef __linux__
// Without SetThreadCores' list: it runs in a real-time thread's wait, where nothing allocates.
int PinTo(pid_t tid, int core) {
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(core, &set);
  return sched_setaffinity(tid, sizeof set, &set) == 0 ? 0 : errno;
}
#endif

}  // namespace

std::optional<RealTimeBudget> ParseRealTimeBudget(std::string_view runtime, std::string_view period) {
  const std::optional<long long> r = WholeNumber(runtime);
  const std::optional<long long> p = WholeNumber(period);
  // A negative runtime passes, since the kernel writes -1 for no limit and PlanHops reads it so.
  if (!r || !p || *p <= 0) return std::nullopt;
  return RealTimeBudget{*r, *p};
}

RealTimeBudget HostRealTimeBudget() {
  const std::optional<RealTimeBudget> host = ParseRealTimeBudget(FileText("/proc/sys/kernel/sched_rt_runtime_us"),
                                                                 FileText("/proc/sys/kernel/sched_rt_period_us"));
  // With this fallback PlanHops gives an interval of 550000 - 500000 = 50000 us.
  return host ? *host : RealTimeBudget{550000, 1000000};
}

// Two cores taking turns each carry about half of a period, plus at most one stay that falls
// unevenly; the stay is therefore what the runtime leaves above half. 950000 of 1000000 gives
// 450000 us, 501000 gives the shortest allowed 1000 us, and 500000 is refused. Without a limit, or
// with a runtime as long as the period, there is no need to move.
HopPlan PlanHops(const RealTimeBudget& budget) {
  if (budget.runtime_us < 0 || budget.runtime_us >= budget.period_us) return {HopPlan::Kind::Stay, {}};
  const long long interval = budget.runtime_us - budget.period_us / 2;
  if (interval < std::chrono::duration_cast<std::chrono::microseconds>(kShortestHop).count())
    return {HopPlan::Kind::Refused, {}};
  return {HopPlan::Kind::Hop, std::chrono::microseconds(interval)};
}

// Takes the two highest cores, preferring those without device interrupts, and wants three so that
// one is left for other work. From 0 to 3 with 3 interrupted it gives 1 and 2; with 1, 2 and 3
// interrupted a single quiet core remains, so it falls back to 2 and 3.
std::optional<std::array<int, 2>> ReservedCores(std::vector<int> usable, const std::vector<int>& interrupted) {
  std::sort(usable.begin(), usable.end());
  usable.erase(std::unique(usable.begin(), usable.end()), usable.end());
  if (usable.size() < 3) return std::nullopt;
  std::vector<int> quiet;
  for (const int core : usable)
    if (std::find(interrupted.begin(), interrupted.end(), core) == interrupted.end()) quiet.push_back(core);
  const std::vector<int>& from = quiet.size() >= 2 ? quiet : usable;
  return std::array<int, 2>{from[from.size() - 2], from.back()};
}

std::optional<std::array<int, 2>> HostReservedCores() {
  return ReservedCores(UsableCores(), CoresTakingDeviceInterrupts());
}

// "0-2,5" gives 0, 1, 2, 5. One malformed item empties the whole result, and the bound of 4096
// keeps a wild range from filling memory.
std::vector<int> ParseCoreList(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
  std::vector<int> cores;
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    const std::string_view item = text.substr(0, comma);
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    const std::size_t dash = item.find('-');
    const std::optional<long long> first = WholeNumber(item.substr(0, dash));
    const std::optional<long long> last = dash == std::string_view::npos ? first : WholeNumber(item.substr(dash + 1));
    if (!first || !last || *first < 0 || *last < *first || *last >= 4096) return {};
    for (long long core = *first; core <= *last; ++core) cores.push_back(static_cast<int>(core));
  }
  return cores;
}

// The heading line drops out because its first word has no colon. In "9: 0 4 IO-APIC 9-fasteoi"
// the counts 0 and 4 mark interrupt 9 as fired, and reading stops at the name, so numbers after it
// are not taken for counts.
std::vector<int> FiredDeviceInterrupts(std::string_view proc_interrupts) {
  std::vector<int> fired;
  std::istringstream lines{std::string(proc_interrupts)};
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string label;
    fields >> label;
    if (label.size() < 2 || label.back() != ':') continue;
    const std::optional<long long> number = WholeNumber(std::string_view(label).substr(0, label.size() - 1));
    if (!number) continue;  // NMI, LOC and the other per-core interrupts
    bool any = false;
    for (std::string field; fields >> field;) {
      const std::optional<long long> value = WholeNumber(field);
      if (!value) break;  // the counts end where the controller's name begins
      any = any || *value > 0;
    }
    if (any) fired.push_back(static_cast<int>(*number));
  }
  return fired;
}

// An interrupt whose affinity file does not read adds no core, as its text is empty.
std::vector<int> CoresTakingDeviceInterrupts() {
  std::vector<int> cores;
  for (const int irq : FiredDeviceInterrupts(FileText("/proc/interrupts"))) {
    const std::string path = "/proc/irq/" + std::to_string(irq) + "/effective_affinity_list";
    const std::vector<int> these = ParseCoreList(FileText(path.c_str()));
    cores.insert(cores.end(), these.begin(), these.end());
  }
  std::sort(cores.begin(), cores.end());
  cores.erase(std::unique(cores.begin(), cores.end()), cores.end());
  return cores;
}

std::optional<int> LoneCore(std::vector<int> allowed) {
  if (allowed.empty()) return std::nullopt;
  return *std::max_element(allowed.begin(), allowed.end());
}

#ifdef __linux__
// The process id names the main thread, so the answer does not shrink when the calling thread has
// been pinned.
std::vector<int> UsableCores() { return ThreadCores(getpid()); }
#else
std::vector<int> UsableCores() { return {}; }
#endif

std::vector<int> ThreadCores(long tid) {
  std::vector<int> cores;
#ifdef __linux__
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(static_cast<pid_t>(tid), sizeof set, &set) != 0) return cores;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &set)) cores.push_back(cpu);
#else
  (void)tid;
#endif
  return cores;
}

int SetThreadCores(long tid, const std::vector<int>& cores) {
#ifdef __linux__
  cpu_set_t set;
  CPU_ZERO(&set);
  for (const int core : cores) {
    // One core out of range rejects the whole list before any change is made to the thread.
    if (core < 0 || core >= CPU_SETSIZE) return EINVAL;
    CPU_SET(core, &set);
  }
  return sched_setaffinity(static_cast<pid_t>(tid), sizeof set, &set) == 0 ? 0 : errno;
#else
  (void)tid;
  (void)cores;
  return ENOSYS;
#endif
}

HopSchedule::HopSchedule(std::array<int, 2> cores, std::optional<Clock::duration> interval, Clock::time_point now)
    : cores_(cores), interval_(interval), arrived_(now) {}

// The next stay is counted from the actual move, not from when it was due: with 450 ms, a wait at
// 449 stays, one at 452 moves, and the next move comes no earlier than 902.
std::optional<int> HopSchedule::AtWaitStart(Clock::time_point now) {
  if (!interval_ || now - arrived_ < *interval_) return std::nullopt;
  side_ = 1 - side_;
  arrived_ = now;
  return Core();
}

namespace {

// The one schedule of the process's stepping threads.
struct SharedSchedule {
  Mutex mutex;
  std::array<int, 2> cores GUARDED_BY(mutex){};
  std::optional<HopSchedule::Clock::duration> interval GUARDED_BY(mutex);
  std::optional<HopSchedule> schedule GUARDED_BY(mutex);
};

SharedSchedule& TheSchedule() {
  static SharedSchedule shared;
  return shared;
}

}  // namespace

// An unchanged schedule is joined, not restarted, so time already spent on the current core still
// counts. A refused pin returns its errno and leaves this hopper's own state as it was.
int CoreHopper::Begin(long tid, std::array<int, 2> cores, std::optional<HopSchedule::Clock::duration> interval) {
  MutexLock lock(mutex_);
  int core = 0;
  {
    SharedSchedule& shared = TheSchedule();
    MutexLock shared_lock(shared.mutex);
    if (!shared.schedule || shared.cores != cores || shared.interval != interval) {
      shared.schedule.emplace(cores, interval, HopSchedule::Clock::now());
      shared.cores = cores;
      shared.interval = interval;
    }
    core = shared.schedule->Core();
  }
#ifdef __linux__
  if (const int refused = PinTo(static_cast<pid_t>(tid), core); refused != 0) return refused;
#else
  (void)tid;
#endif
  core_ = core;
  active_.store(true);
  return 0;
}

// Taking the mutex waits out a move under way, so none follows once this returns. The thread stays
// on the core it has.
void CoreHopper::End() {
  MutexLock lock(mutex_);
  active_.store(false);
}

void CoreHopper::AtWaitStart() {
  // This check without the lock keeps the wait cheap while hopping is off; it is repeated under
  // the lock because End may have come in between.
  if (!active_.load(std::memory_order_relaxed)) return;
  MutexLock lock(mutex_);
  if (!active_.load()) return;
  int core = 0;
  {
    SharedSchedule& shared = TheSchedule();
    MutexLock shared_lock(shared.mutex);
    if (!shared.schedule) return;
    // The result is not used: another thread may already have turned the schedule, so the core it
    // now names is compared with this thread's own.
    shared.schedule->AtWaitStart(HopSchedule::Clock::now());
    core = shared.schedule->Core();
  }
  if (core == core_) return;
#ifdef __linux__
  // A refusal now (the core went offline) leaves it where it is; the next wait tries again.
  if (PinTo(0, core) != 0) return;
#endif
  core_ = core;
  hops_.fetch_add(1, std::memory_order_relaxed);
}

BindHopper::BindHopper(CoreHopper& hopper) { this_thread_hopper = &hopper; }
BindHopper::~BindHopper() { this_thread_hopper = nullptr; }

void HopAtWaitStart() {
  if (this_thread_hopper) this_thread_hopper->AtWaitStart();
}

bool ThisThreadHops() { return this_thread_hopper && this_thread_hopper->Active(); }

#ifdef __linux__
// What a keeper thread reports once it is in the idle class, or why not.
struct CoreKeepers::Start {
  CoreKeepers* keepers = nullptr;
  Mutex mutex;
  std::condition_variable reported;
  int count GUARDED_BY(mutex) = 0;
  int refusal GUARDED_BY(mutex) = 0;
  std::string refused GUARDED_BY(mutex);

  // Successes count too, as the creator waits for every started thread. The first refusal is kept.
  // The notification is sent under the lock, because the creator may destroy this object as soon
  // as it sees the full count.
  void Report(int code, const char* what) {
    MutexLock lock(mutex);
    ++count;
    if (code != 0 && refusal == 0) {
      refusal = code;
      refused = what;
    }
    reported.notify_all();
  }
};

// Spins in the idle class until Stop, so the core does not go idle yet ordinary threads take it at
// once. The reference to the keepers is fetched before Report, after which `start` may not be
// touched.
void* CoreKeepers::Keep(void* start_ptr) {
  Start& start = *static_cast<Start*>(start_ptr);
  CoreKeepers& keepers = *start.keepers;
  pthread_setname_np(pthread_self(), "rzk-keeper");
  sched_param param{};
  const int code = sched_setscheduler(0, SCHED_IDLE, &param) == 0 ? 0 : errno;
  start.Report(code, "SCHED_IDLE");  // `start` is gone after this
  if (code != 0) return nullptr;
  while (!keepers.stop_.load(std::memory_order_relaxed)) BusyWait(64);
  return nullptr;
}
#endif

CoreKeepers::CoreKeepers(std::array<int, 2> cores) {
#ifdef __linux__
  Start start;
  start.keepers = this;
  int started = 0;
  for (const int core : cores) {
    // Made in the normal class on its core with a small stack: the creator may be a real-time thread of a
    // process whose memory is locked, whose class, core and 8 MB stack a new thread would inherit.
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 256 * 1024);
    pthread_attr_setinheritsched(&attr, PTHREAD_EXPLICIT_SCHED);
    pthread_attr_setschedpolicy(&attr, SCHED_OTHER);
    sched_param param{};
    pthread_attr_setschedparam(&attr, &param);
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(core, &set);
    pthread_attr_setaffinity_np(&attr, sizeof set, &set);
    pthread_t thread{};
    const int code = pthread_create(&thread, &attr, &CoreKeepers::Keep, &start);
    pthread_attr_destroy(&attr);
    if (code != 0) {
      refusal_ = code;
      refused_ = "sched_setaffinity";
      break;
    }
    threads_.push_back(thread);
    ++started;
  }
  {
    MutexLock lock(start.mutex);
    // Waits even after a failed creation, because the threads already started still hold a pointer
    // to the local `start`.
    lock.Wait(start.reported, [&]() REQUIRES(start.mutex) { return start.count == started; });
    if (refusal_ == 0 && start.refusal != 0) {
      refusal_ = start.refusal;
      refused_ = start.refused;
    }
  }
  // It is all or nothing: one refusal ends the keepers that did start.
  if (refusal_ != 0) Stop();
#else
  (void)cores;
  refusal_ = ENOSYS;
  refused_ = "SCHED_IDLE";
#endif
}

CoreKeepers::~CoreKeepers() { Stop(); }

// The flag must be set before joining, or the spinning threads would never end. Clearing the list
// lets the destructor call this again after a failed construction without joining a thread twice.
void CoreKeepers::Stop() {
  stop_.store(true);
#ifdef __linux__
  for (const pthread_t thread : threads_) pthread_join(thread, nullptr);
#endif
  threads_.clear();
}

}  // namespace rzk

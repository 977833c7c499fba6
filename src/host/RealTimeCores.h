#pragma once
// Real-time stepping that the kernel never stops.
//
// The kernel lets a real-time thread run only `runtime` of every `period` on one core (sched_rt_runtime_us
// and sched_rt_period_us, 950 ms of every second by default) and then takes the core from it for the rest
// of the period: a 50 ms stop that a motor at speed cannot follow. The budget is kept per core, so a
// stepping thread that runs all the time moves between two reserved cores, staying on each well inside its
// budget. It moves at the start of a wait, right after a step edge, never in the middle of one.
//
// On an idle core the processor sleeps, and under a hypervisor waking it adds ~100 µs to the pass that
// moves there; one keeper thread of the idle class spins on each reserved core meanwhile so that both
// stay awake. The idle class gives way at once to any other thread, so a keeper delays nothing.
//
// The planning (budget, cores, when to move) is pure and takes the time as an argument; CoreHopper and
// CoreKeepers apply it to threads.
#include <array>
#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Mutex.h"

namespace rzk {

// A real-time thread may run `runtime_us` of every `period_us` on a core; a runtime of -1 is no limit.
struct RealTimeBudget {
  long long runtime_us = 0;
  long long period_us = 0;
};

// The budget from the texts of /proc/sys/kernel/sched_rt_runtime_us and sched_rt_period_us; nullopt when
// either is not a whole number or the period is not above 0.
std::optional<RealTimeBudget> ParseRealTimeBudget(std::string_view runtime, std::string_view period);
// The host's budget; when the files do not read, 550 ms of every second: the plan then moves every 50 ms,
// which keeps inside any budget above 525 ms of the usual 1 s period.
RealTimeBudget HostRealTimeBudget();

// How a thread that runs all the time keeps inside the budget with two cores.
struct HopPlan {
  enum class Kind {
    Stay,     // no limit: it stays on one core
    Hop,      // it moves to the other core after `interval` on one
    Refused,  // two cores cannot carry it (runtime at most half the period), or only by moving every few µs
  };
  Kind kind = Kind::Refused;
  std::chrono::microseconds interval{0};
};
// Moving every h, a thread runs on one core at most period/2 + h/2 of any period, which must stay under
// the runtime: h < 2 runtime - period. The plan takes half of that bound.
HopPlan PlanHops(const RealTimeBudget& budget);

// The two cores a real-time stepping thread moves between: the last two of `usable` that take no device
// interrupts (`interrupted`: a disk's or network card's interrupt and the work it brings run on its core
// ahead of any thread, 100 µs and more), or the last two of `usable` when fewer than two are free of them.
// nullopt with fewer than three usable cores, where the rest of the program would be left without one.
std::optional<std::array<int, 2>> ReservedCores(std::vector<int> usable, const std::vector<int>& interrupted = {});
// The host's: of UsableCores(), avoiding CoresTakingDeviceInterrupts().
std::optional<std::array<int, 2>> HostReservedCores();
// The one core a real-time stepping thread stays on when it does not move between two: the last of the cores
// its affinity allows (`allowed`), so that a thread the operator put on some cores (taskset, isolated cores)
// stays among them; nullopt when `allowed` is empty (it is then left where it is).
std::optional<int> LoneCore(std::vector<int> allowed);
// The online cores this process may run on.
std::vector<int> UsableCores();
// The cores thread `tid` may run on (0: the calling thread), ascending; empty when they do not read. The
// kernel gives only online cores.
std::vector<int> ThreadCores(long tid);
// Lets thread `tid` (0: the calling thread) run on `cores` only. Returns 0 or the errno of the refusal.
int SetThreadCores(long tid, const std::vector<int>& cores);
// The cores of a list such as /proc/irq/N/effective_affinity_list: "0-3,8\n"; empty when it does not read.
std::vector<int> ParseCoreList(std::string_view text);
// The device interrupts (numbered lines) of a /proc/interrupts text that have fired at least once.
std::vector<int> FiredDeviceInterrupts(std::string_view proc_interrupts);
// The cores the fired device interrupts are delivered to now (their effective affinity).
std::vector<int> CoresTakingDeviceInterrupts();

// When to move: it starts on the second core and moves to the other one at the first wait that begins
// `interval` or more after it arrived on this one.
class HopSchedule {
 public:
  using Clock = std::chrono::steady_clock;
  // `interval` nullopt: it never moves.
  HopSchedule(std::array<int, 2> cores, std::optional<Clock::duration> interval, Clock::time_point now);
  int Core() const { return cores_[side_]; }
  // At the start of a wait at `now`: the core to move to, or nullopt to stay.
  std::optional<int> AtWaitStart(Clock::time_point now);

 private:
  std::array<int, 2> cores_;
  std::optional<Clock::duration> interval_;
  Clock::time_point arrived_;
  int side_ = 1;
};

// The moves of one stepping thread. Its owner begins and ends them from any thread; the thread itself
// moves at the start of each wait (HopAtWaitStart, once the hopper is bound to it). Every stepping thread
// of the process follows one schedule: a core's budget is spent by whichever of them runs there, and a
// worker that ends and a new one that begins must not stay on one core between them for longer than one.
class CoreHopper {
 public:
  // `hops` counts the moves made; it must outlive the hopper.
  explicit CoreHopper(std::atomic<long long>& hops) : hops_(hops) {}
  // Pins thread `tid` to the core the process's stepping is on now and lets it move from now on. A schedule
  // of other cores or another interval starts again. Returns 0 or the errno of a refused affinity (nothing
  // begins then).
  int Begin(long tid, std::array<int, 2> cores, std::optional<HopSchedule::Clock::duration> interval);
  // No more moves; the thread stays where it is until its owner pins it elsewhere.
  void End();
  bool Active() const { return active_.load(); }
  // On the thread itself.
  void AtWaitStart();

 private:
  std::atomic<long long>& hops_;
  std::atomic<bool> active_{false};
  Mutex mutex_;
  int core_ GUARDED_BY(mutex_) = -1;  // where its thread is
};

// Binds `hopper` to the calling thread while it lives.
class BindHopper {
 public:
  explicit BindHopper(CoreHopper& hopper);
  ~BindHopper();
  BindHopper(const BindHopper&) = delete;
  BindHopper& operator=(const BindHopper&) = delete;
};

// At the start of a wait: moves the calling thread when its hopper says so.
void HopAtWaitStart();
// True when the calling thread is a real-time thread whose hopper is active: it may spin whole waits.
bool ThisThreadHops();

// One idle-class thread spinning on each of `cores` while it lives; its destructor stops and joins them.
class CoreKeepers {
 public:
  explicit CoreKeepers(std::array<int, 2> cores);
  ~CoreKeepers();
  CoreKeepers(const CoreKeepers&) = delete;
  CoreKeepers& operator=(const CoreKeepers&) = delete;
  // 0, or the errno of the first refusal (idle class or affinity); the keepers have ended then.
  int Refusal() const { return refusal_; }
  // What was refused: "SCHED_IDLE" or "sched_setaffinity" (empty with no refusal).
  const std::string& Refused() const { return refused_; }

 private:
  struct Start;
  static void* Keep(void* start);
  void Stop();

  std::atomic<bool> stop_{false};
  std::vector<unsigned long> threads_;  // pthread_t
  int refusal_ = 0;
  std::string refused_;
};

}  // namespace rzk

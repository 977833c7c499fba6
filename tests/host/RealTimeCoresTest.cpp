#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/Mutex.h"
#include "base/TextLines.h"
#include "host/RealTimeCores.h"
#include "host/ThreadComponent.h"
#include "support/Eventually.h"

#ifdef __linux__
#include <sched.h>
#endif

namespace rzk {
namespace {

using std::chrono::milliseconds;
using testing::Eventually;

TEST(RealTimeBudgetTest, ReadsTheKernelsTextsOrNothing) {
  struct Case {
    const char* runtime;
    const char* period;
    std::optional<RealTimeBudget> budget;
  };
  const Case cases[] = {
      {"950000\n", "1000000\n", RealTimeBudget{950000, 1000000}},
      {"-1\n", "1000000\n", RealTimeBudget{-1, 1000000}},
      {"0", "1000000", RealTimeBudget{0, 1000000}},
      {"", "1000000\n", std::nullopt},
      {"950000\n", "", std::nullopt},
      {"95x\n", "1000000\n", std::nullopt},
      {"950000\n", "0\n", std::nullopt},
      {"950000\n", "-5\n", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.runtime) + " / " + c.period);
    const std::optional<RealTimeBudget> budget = ParseRealTimeBudget(c.runtime, c.period);
    ASSERT_EQ(budget.has_value(), c.budget.has_value());
    if (!budget) continue;
    EXPECT_EQ(budget->runtime_us, c.budget->runtime_us);
    EXPECT_EQ(budget->period_us, c.budget->period_us);
  }
}

// The most a thread that runs all the time and moves every `interval` between two cores runs on one of
// them in a window of `period`, found by walking windows that start anywhere in a whole cycle of moves.
long long MostOnOneCore(long long interval, long long period) {
  const long long cycle = 2 * interval;
  const auto on_until = [&](long long t) {  // time on core 0, which it holds in [0, interval) of each cycle
    return (t / cycle) * interval + std::min(t % cycle, interval);
  };
  long long most = 0;
  for (long long start = 0; start < cycle; start += std::max(1LL, cycle / 4000))
    most = std::max(most, on_until(start + period) - on_until(start));
  return most;
}

TEST(HopPlanTest, KeepsEachCoreInsideItsBudget) {
  struct Case {
    RealTimeBudget budget;
    HopPlan::Kind kind;
  };
  const Case cases[] = {
      {{950000, 1000000}, HopPlan::Kind::Hop},  // the kernel's default
      {{800000, 1000000}, HopPlan::Kind::Hop},
      {{550000, 1000000}, HopPlan::Kind::Hop},
      {{95000, 100000}, HopPlan::Kind::Hop},  // a shorter period
      {{-1, 1000000}, HopPlan::Kind::Stay},   // no limit
      {{1000000, 1000000}, HopPlan::Kind::Stay},
      {{500000, 1000000}, HopPlan::Kind::Refused},  // half: two cores cannot carry it
      {{300000, 1000000}, HopPlan::Kind::Refused},
      {{500400, 1000000}, HopPlan::Kind::Refused},  // it would move every 400 µs
      {{0, 1000000}, HopPlan::Kind::Refused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.budget.runtime_us) + " of " + std::to_string(c.budget.period_us));
    const HopPlan plan = PlanHops(c.budget);
    ASSERT_EQ(plan.kind, c.kind);
    if (plan.kind != HopPlan::Kind::Hop) continue;
    EXPECT_GE(plan.interval, milliseconds(1));
    const long long most = MostOnOneCore(plan.interval.count(), c.budget.period_us);
    // Inside the budget with a quarter of the room above half the period to spare, for the kernel's own
    // real-time work on that core.
    EXPECT_LT(most + (c.budget.runtime_us - c.budget.period_us / 2) / 4, c.budget.runtime_us);
  }
}

TEST(HopPlanTest, TheDefaultBudgetIsOneThatMovesOften) {
  // Where the host's budget cannot be read the plan must still keep inside a tighter budget than usual.
  const HopPlan plan = PlanHops(RealTimeBudget{550000, 1000000});
  ASSERT_EQ(plan.kind, HopPlan::Kind::Hop);
  EXPECT_LT(MostOnOneCore(plan.interval.count(), 1000000), 600000);
}

TEST(ReservedCoresTest, TheLastTwoOfThreeOrMoreThatTakeNoDeviceInterrupts) {
  struct Case {
    std::vector<int> usable;
    std::vector<int> interrupted;
    std::optional<std::array<int, 2>> reserved;
  };
  const std::vector<int> all{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
  const Case cases[] = {
      {all, {}, std::array<int, 2>{13, 14}},
      {all, {0, 5, 6, 8, 11, 12, 14}, std::array<int, 2>{10, 13}},  // this host: the disk's interrupt on 14
      {all, {13, 14}, std::array<int, 2>{11, 12}},
      {all, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, std::array<int, 2>{13, 14}},  // one quiet core
      {all, all, std::array<int, 2>{13, 14}},
      {{0, 1, 2}, {}, std::array<int, 2>{1, 2}},
      {{0, 1, 2}, {2}, std::array<int, 2>{0, 1}},
      {{12, 3, 9, 7}, {20}, std::array<int, 2>{9, 12}},  // a cpuset with gaps, in any order
      {{2, 2, 5, 5, 5}, {}, std::nullopt},               // two cores, named twice
      {{0, 1}, {}, std::nullopt},
      {{0}, {}, std::nullopt},
      {{}, {}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.usable) + " but " + ::testing::PrintToString(c.interrupted));
    EXPECT_EQ(ReservedCores(c.usable, c.interrupted), c.reserved);
  }
}

// A stepping thread keeps to the cores its affinity allows (taskset -c 3, isolated cores): it moves between two
// of them when there are three or more, else it stays on the last of them; with no mask read it is left as is.
TEST(ReservedCoresTest, AThreadKeepsToTheCoresItsAffinityAllows) {
  struct Case {
    std::vector<int> allowed;  // on a host of 16 cores
    std::optional<std::array<int, 2>> reserved;
    std::optional<int> lone;
  };
  const Case cases[] = {
      {{3}, std::nullopt, 3},
      {{0, 1}, std::nullopt, 1},
      {{9, 4}, std::nullopt, 9},
      {{2, 5, 9}, std::array<int, 2>{5, 9}, 9},
      {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, std::array<int, 2>{14, 15}, 15},
      {{}, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.allowed));
    EXPECT_EQ(ReservedCores(c.allowed), c.reserved);
    EXPECT_EQ(LoneCore(c.allowed), c.lone);
  }
}

TEST(ReservedCoresTest, ReadsCoreLists) {
  struct Case {
    const char* text;
    std::vector<int> cores;
  };
  const Case cases[] = {
      {"14\n", {14}},
      {"0-3,8\n", {0, 1, 2, 3, 8}},
      {"0-14", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
      {"2,4-5", {2, 4, 5}},
      {"", {}},
      {"3-1", {}},
      {"a", {}},
      {"1,,2", {}},
      {"-3", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseCoreList(c.text), c.cores);
  }
}

TEST(ReservedCoresTest, FindsTheDeviceInterruptsThatFired) {
  const char* interrupts =
      "           CPU0       CPU1       CPU2\n"
      "  24:          0          0          0   IO-APIC   5-edge      ACPI:Ged\n"
      "  36:          0          0    5675235  PCI-MSIX-0000:00:02.0   1-edge      virtio1-req.0\n"
      "  42:      80149          0          0  PCI-MSIX-0000:00:04.0   2-edge      virtio3-tx\n"
      " 123:          0          7          0  PCI-MSIX-0000:00:05.0   1-edge      virtio4-input\n"
      " NMI:          5          5          5   Non-maskable interrupts\n"
      " LOC:    1953000    1722000    1610000   Local timer interrupts\n"
      " ERR:          0\n";
  EXPECT_EQ(FiredDeviceInterrupts(interrupts), (std::vector<int>{36, 42, 123}));
  EXPECT_TRUE(FiredDeviceInterrupts("").empty());
}

TEST(HopScheduleTest, MovesAtTheFirstWaitAfterItsInterval) {
  const auto t0 = HopSchedule::Clock::time_point{} + std::chrono::hours(1);
  struct Wait {
    milliseconds at;
    std::optional<int> moves_to;
  };
  HopSchedule schedule({6, 7}, milliseconds(400), t0);
  EXPECT_EQ(schedule.Core(), 7);
  const Wait waits[] = {
      {milliseconds(0), std::nullopt},
      {milliseconds(399), std::nullopt},
      {milliseconds(400), 6},
      {milliseconds(401), std::nullopt},
      {milliseconds(799), std::nullopt},
      {milliseconds(950), 7},
      // counted from the move, not from the plan: 950 + 400
      {milliseconds(1300), std::nullopt},
      {milliseconds(1350), 6},
      {milliseconds(5000), 7},
      {milliseconds(5001), std::nullopt},
  };
  for (const Wait& w : waits) {
    SCOPED_TRACE(w.at.count());
    EXPECT_EQ(schedule.AtWaitStart(t0 + w.at), w.moves_to);
    if (w.moves_to) {
      EXPECT_EQ(schedule.Core(), *w.moves_to);
    }
  }
}

TEST(HopScheduleTest, WithoutAnIntervalItNeverMoves) {
  const auto t0 = HopSchedule::Clock::time_point{};
  HopSchedule schedule({0, 3}, std::nullopt, t0);
  for (const auto at : {std::chrono::hours(0), std::chrono::hours(1), std::chrono::hours(1000)})
    EXPECT_EQ(schedule.AtWaitStart(t0 + at), std::nullopt);
  EXPECT_EQ(schedule.Core(), 3);
}

#ifdef __linux__
int OnlyCore() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0 || CPU_COUNT(&set) != 1) return -1;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &set)) return cpu;
  return -1;
}

// The threads of this process named `name` and the scheduling class of each.
std::vector<int> PoliciesOfThreadsNamed(const std::string& name) {
  std::vector<int> policies;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string text;
    std::getline(comm, text);
    if (text == name) policies.push_back(sched_getscheduler(std::stoi(task.path().filename().string())));
  }
  return policies;
}

// No keeper thread is left. A joined thread may still show in /proc for a moment while the kernel reaps
// it, hence the wait; a keeper that was never stopped spins on and fails it.
bool NoKeeperLeft() {
  return Eventually([] { return PoliciesOfThreadsNamed("rzk-keeper").empty(); });
}

// A hopper bound to a thread moves that thread, at its own waits and only while it is active. An interval
// of 0 makes every wait a move, so no clock is involved.
TEST(CoreHopperTest, MovesItsOwnThreadAtEachWaitWhileActive) {
  const std::vector<int> usable = UsableCores();
  if (usable.size() < 2) GTEST_SKIP() << "one core";
  const std::array<int, 2> cores{usable[usable.size() - 2], usable.back()};
  std::atomic<long long> hops{0};
  std::vector<int> seen;
  bool hopped_unbound = true;
  std::thread thread([&] {
    CoreHopper hopper(hops);
    ASSERT_EQ(hopper.Begin(0, cores, HopSchedule::Clock::duration::zero()), 0);
    seen.push_back(OnlyCore());
    HopAtWaitStart();  // not bound yet: stays
    hopped_unbound = OnlyCore() != seen.back();
    {
      const BindHopper bind(hopper);
      EXPECT_TRUE(ThisThreadHops());
      for (int wait = 0; wait < 4; ++wait) {
        HopAtWaitStart();
        seen.push_back(OnlyCore());
      }
      hopper.End();
      EXPECT_FALSE(ThisThreadHops());
      HopAtWaitStart();
      seen.push_back(OnlyCore());
    }
    EXPECT_FALSE(ThisThreadHops());
  });
  thread.join();
  EXPECT_FALSE(hopped_unbound);
  ASSERT_FALSE(seen.empty());
  const int first = seen[0];
  const int other = first == cores[0] ? cores[1] : cores[0];
  EXPECT_TRUE(first == cores[0] || first == cores[1]) << first;
  EXPECT_EQ(seen, (std::vector<int>{first, other, first, other, first, first}));
  EXPECT_EQ(hops.load(), 4);
}

// A new stepping thread begins where the last one left the schedule, not on a core of its own choosing:
// otherwise a worker that ends and the next one would spend one core's budget between them.
TEST(CoreHopperTest, TheNextThreadBeginsWhereTheLastOneMovedTo) {
  const std::vector<int> usable = UsableCores();
  if (usable.size() < 2) GTEST_SKIP() << "one core";
  const std::array<int, 2> cores{usable[usable.size() - 2], usable.back()};
  std::atomic<long long> hops{0};
  int left_on = -1;
  int began_on = -1;
  std::thread([&] {
    CoreHopper hopper(hops);
    ASSERT_EQ(hopper.Begin(0, cores, HopSchedule::Clock::duration::zero()), 0);
    const BindHopper bind(hopper);
    HopAtWaitStart();
    left_on = OnlyCore();
    hopper.End();
  }).join();
  std::thread([&] {
    CoreHopper hopper(hops);
    ASSERT_EQ(hopper.Begin(0, cores, HopSchedule::Clock::duration::zero()), 0);
    began_on = OnlyCore();
  }).join();
  EXPECT_EQ(hops.load(), 1);
  EXPECT_NE(left_on, -1);
  EXPECT_EQ(began_on, left_on);
}

TEST(CoreKeepersTest, OneIdleThreadOnEachCoreWhileTheyLastAndNoneAfter) {
  const std::vector<int> usable = UsableCores();
  if (usable.size() < 2) GTEST_SKIP() << "one core";
  ASSERT_TRUE(NoKeeperLeft());  // of an earlier test
  {
    const CoreKeepers keepers({usable[usable.size() - 2], usable.back()});
    if (keepers.Refusal() == 0) {
      EXPECT_EQ(PoliciesOfThreadsNamed("rzk-keeper"), (std::vector<int>{SCHED_IDLE, SCHED_IDLE}));
    } else {
      EXPECT_FALSE(keepers.Refused().empty());
    }
  }
  EXPECT_TRUE(NoKeeperLeft());
}

TEST(CoreKeepersTest, ACoreOutsideTheHostIsRefusedAndLeavesNoThread) {
  const CoreKeepers keepers({0, CPU_SETSIZE - 1});
  EXPECT_NE(keepers.Refusal(), 0);
  EXPECT_EQ(keepers.Refused(), "sched_setaffinity");
  EXPECT_TRUE(NoKeeperLeft());
}

// The calling thread's cores, given back when the test ends however it ends.
struct KeepThisThreadsCores {
  std::vector<int> cores = ThreadCores(0);
  ~KeepThisThreadsCores() { (void)SetThreadCores(0, cores); }
};

// A worker made by a thread that runs on some cores only (as under taskset) stays among them in real time, and
// has exactly them again once real time ends.
TEST(RealTimeStepperTest, StaysOnTheCoresItWasGivenAndGetsThemBack) {
  const std::vector<int> usable = UsableCores();
  if (usable.size() < 4) GTEST_SKIP() << "fewer than four cores";
  const KeepThisThreadsCores keep;
  // The first cores: the last ones are where a stepper goes that ignores its mask.
  for (const std::vector<int>& given : {std::vector<int>{usable[0]}, std::vector<int>{usable[0], usable[1]},
                                        std::vector<int>{usable[0], usable[1], usable[2]}}) {
    SCOPED_TRACE(::testing::PrintToString(given));
    ASSERT_EQ(SetThreadCores(0, given), 0);  // the worker is made by this thread and starts with its cores
    TextLines Memo1{{"События системы..."}};
    ThreadComponent thread("Stepper", StopMode::Suspend, ThreadPriority::Normal, Memo1);
    Mutex mutex;
    std::vector<int> in_realtime, after;
    std::atomic<bool> given_back{false};
    thread.SetOnRun([&](ThreadComponent& self) {
      const std::vector<int> cores = ThreadCores(0);
      {
        MutexLock lock(mutex);
        (given_back.load() ? after : in_realtime) = cores;
      }
      self.Stop();
    });
    thread.SetRealTime(true);
    thread.Start();
    ASSERT_TRUE(Eventually([&] { return thread.Suspended(); }));
    if (!thread.RealTimeGranted()) GTEST_SKIP() << "the host refuses real time";
    {
      MutexLock lock(mutex);
      ASSERT_EQ(in_realtime.size(), 1u) << ::testing::PrintToString(in_realtime);
      EXPECT_NE(std::find(given.begin(), given.end(), in_realtime[0]), given.end()) << in_realtime[0];
      if (given.size() < 3) {
        EXPECT_EQ(in_realtime[0], given.back());
      }
    }
    thread.SetRealTime(false);
    given_back.store(true);
    thread.Start();
    ASSERT_TRUE(Eventually([&] {
      MutexLock lock(mutex);
      return !after.empty() && thread.Suspended();
    }));
    MutexLock lock(mutex);
    EXPECT_EQ(after, given);
    lock.Unlock();
    thread.TerminateAndWait();
  }
}

// A real-time worker runs on one of the two reserved cores with a keeper on each while it runs; the keepers
// end when it suspends and when it ends. Where the host cannot give that (refused real time, fewer than
// three cores, no budget to move in), the worker stays on one core without keepers and the event log says
// why once.
TEST(RealTimeStepperTest, KeepersLiveWhileTheWorkerMovesAndEndWithIt) {
  ASSERT_TRUE(NoKeeperLeft());  // of an earlier test
  TextLines Memo1{{"События системы..."}};
  std::atomic<int> core{-1};
  std::atomic<int> keepers{-1};
  std::atomic<int> idle_keepers{-1};
  std::atomic<int> runs{0};
  {
    ThreadComponent thread("Stepper", StopMode::Suspend, ThreadPriority::Normal, Memo1);
    thread.SetOnRun([&](ThreadComponent& self) {
      const std::vector<int> policies = PoliciesOfThreadsNamed("rzk-keeper");
      keepers.store(static_cast<int>(policies.size()));
      idle_keepers.store(static_cast<int>(std::count(policies.begin(), policies.end(), SCHED_IDLE)));
      core.store(OnlyCore());
      ++runs;
      self.Stop();
    });
    thread.SetRealTime(true);
    // Which two cores depends on where the host delivers its interrupts now, which may change meanwhile;
    // that it moves depends only on the cores and the budget.
    const std::vector<int> usable = UsableCores();
    const bool moves = usable.size() >= 3 && PlanHops(HostRealTimeBudget()).kind == HopPlan::Kind::Hop;
    for (int round = 1; round <= 2; ++round) {  // the second round resumes the suspended worker
      SCOPED_TRACE(round);
      thread.Start();
      ASSERT_TRUE(Eventually([&] { return runs.load() == round && thread.Suspended(); }));
      EXPECT_TRUE(NoKeeperLeft());
      if (!thread.RealTimeGranted()) {
        EXPECT_EQ(keepers.load(), 0);
        continue;
      }
      if (moves) {
        const std::optional<std::array<int, 2>> reserved = thread.RealTimeMoves().cores;
        ASSERT_TRUE(reserved.has_value());
        EXPECT_NE((*reserved)[0], (*reserved)[1]);
        for (const int reserved_core : *reserved)
          EXPECT_NE(std::find(usable.begin(), usable.end(), reserved_core), usable.end()) << reserved_core;
        EXPECT_TRUE(core.load() == (*reserved)[0] || core.load() == (*reserved)[1]) << core.load();
        EXPECT_EQ(keepers.load(), 2);
        EXPECT_EQ(idle_keepers.load(), 2);
      } else {
        EXPECT_NE(core.load(), -1);  // on one core
        EXPECT_EQ(keepers.load(), 0);
        EXPECT_EQ(thread.RealTimeMoves().cores, std::nullopt);
      }
    }
    if (thread.RealTimeGranted() && !moves) {
      int lines = 0;
      for (const std::string& line : Memo1.Lines())
        lines += line.rfind("Шаги в реальном времени идут на одном ядре (", 0) == 0;
      EXPECT_LE(lines, 1);
    }
    // Turned off while a new worker runs: its keepers have ended when SetRealTime returns.
    const bool granted = thread.RealTimeGranted();
    std::atomic<bool> inside{false};
    std::atomic<bool> release{false};
    thread.TerminateAndWait();
    thread.SetOnRun([&](ThreadComponent& self) {
      inside.store(true);
      while (!release.load()) std::this_thread::sleep_for(milliseconds(1));
      self.Stop();
    });
    thread.Start();
    ASSERT_TRUE(Eventually([&] { return inside.load(); }));
    EXPECT_EQ(PoliciesOfThreadsNamed("rzk-keeper").size(), granted && moves ? 2u : 0u);
    thread.SetRealTime(false);
    EXPECT_TRUE(NoKeeperLeft());
    release.store(true);
    ASSERT_TRUE(Eventually([&] { return thread.Suspended(); }));
  }
  EXPECT_TRUE(NoKeeperLeft());
}
#endif

}  // namespace
}  // namespace rzk

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "base/Error.h"
#include "host/ThreadComponent.h"
#include "support/Eventually.h"

#ifdef __linux__
#include <pthread.h>
#include <sys/resource.h>
#endif

namespace rzk {
namespace {

using testing::Eventually;

struct ThreadRig {
  TextLines Memo1{{"События системы..."}};
  std::atomic<int> runs{0};
  std::atomic<int> ends{0};
  ThreadComponent thread;

  explicit ThreadRig(StopMode mode, const char* name = "Stepper") : thread(name, mode, ThreadPriority::Normal, Memo1) {
    thread.SetOnTerminate([this](ThreadComponent&) { ends++; });
  }
  // OnRun counts its calls and stops the component at call `stop_at`.
  void StopAt(int stop_at) {
    thread.SetOnRun([this, stop_at](ThreadComponent& self) {
      if (++runs == stop_at) self.Stop();
    });
  }
};

TEST(ThreadComponentTest, StoppedWithoutAWorker) {
  ThreadRig rig(StopMode::Terminate);
  EXPECT_TRUE(rig.thread.Stopped());
  EXPECT_FALSE(rig.thread.Suspended());
  rig.thread.Stop();
  rig.thread.Terminate();
  rig.thread.WaitFor();
  EXPECT_EQ(rig.runs, 0);
}

TEST(ThreadComponentTest, StopFromInsideOnRunEndsAfterThatOnRun) {
  ThreadRig rig(StopMode::Terminate);
  std::atomic<bool> finished_pass{false};
  rig.thread.SetOnRun([&](ThreadComponent& self) {
    if (++rig.runs == 3) {
      self.Stop();
      EXPECT_TRUE(self.Stopped());
      finished_pass = true;  // the pass goes on after the stop
    }
  });
  rig.thread.Start();
  rig.thread.WaitFor();
  EXPECT_EQ(rig.runs, 3);
  EXPECT_TRUE(finished_pass);
  EXPECT_EQ(rig.ends, 1);
  EXPECT_TRUE(rig.thread.Stopped());
}

TEST(ThreadComponentTest, StartAfterTheEndMakesANewWorker) {
  ThreadRig rig(StopMode::Terminate);
  rig.StopAt(1);
  rig.thread.Start();
  rig.thread.WaitFor();
  EXPECT_TRUE(rig.thread.Stopped());
  rig.StopAt(2);  // handlers set now are taken by the new worker
  rig.thread.Start();
  rig.thread.WaitFor();
  // Each worker ran its OnTerminate once: two workers.
  EXPECT_EQ(rig.runs, 2);
  EXPECT_EQ(rig.ends, 2);
}

TEST(ThreadComponentTest, StartOfARunningWorkerLeavesItAlone) {
  ThreadRig rig(StopMode::Terminate);
  std::atomic<bool> release{false};
  rig.thread.SetOnRun([&](ThreadComponent& self) {
    ++rig.runs;
    while (!release) std::this_thread::yield();
    self.Stop();
  });
  rig.thread.Start();
  ASSERT_TRUE(Eventually([&] { return rig.runs == 1; }));
  EXPECT_FALSE(rig.thread.Stopped());
  rig.thread.Start();
  release = true;
  rig.thread.WaitFor();
  EXPECT_EQ(rig.runs, 1);
  EXPECT_EQ(rig.ends, 1);
}

TEST(ThreadComponentTest, SuspendModeStopPausesAndStartResumes) {
  ThreadRig rig(StopMode::Suspend, "workyu");
  rig.thread.SetOnRun([&](ThreadComponent& self) {
    const int run = ++rig.runs;
    if (run == 3 || run == 6) self.Stop();
  });
  rig.thread.Start();
  ASSERT_TRUE(Eventually([&] { return rig.thread.Suspended(); }));
  EXPECT_EQ(rig.runs, 3);
  EXPECT_TRUE(rig.thread.Stopped());
  EXPECT_EQ(rig.ends, 0);
  rig.thread.Start();
  ASSERT_TRUE(Eventually([&] { return rig.runs == 6 && rig.thread.Suspended(); }));
  EXPECT_EQ(rig.ends, 0);
}

TEST(ThreadComponentTest, StartResumesASuspendedWorkerBeforeItReturns) {
  // The pause and stop buttons ask right after a resume whether the worker runs: it must, at once, not only
  // once the worker thread has been scheduled again.
  ThreadRig rig(StopMode::Suspend, "workyu");
  std::atomic<bool> release{false};
  rig.thread.SetOnRun([&](ThreadComponent& self) {
    if (++rig.runs == 2) {
      while (!release) std::this_thread::yield();
    }
    self.Stop();
  });
  rig.thread.Start();
  ASSERT_TRUE(Eventually([&] { return rig.thread.Suspended(); }));
  rig.thread.Start();
  EXPECT_FALSE(rig.thread.Suspended());
  EXPECT_FALSE(rig.thread.Stopped());
  release = true;
  ASSERT_TRUE(Eventually([&] { return rig.runs == 2 && rig.thread.Suspended(); }));
  EXPECT_EQ(rig.ends, 0);
}

TEST(ThreadComponentTest, TerminatedSuspendedWorkerEndsAtTheNextStart) {
  ThreadRig rig(StopMode::Suspend, "workyu");
  rig.StopAt(2);
  rig.thread.Start();
  ASSERT_TRUE(Eventually([&] { return rig.thread.Suspended(); }));
  rig.thread.Terminate();
  // Still waiting in its suspension: a terminate alone does not wake it.
  EXPECT_TRUE(rig.thread.Suspended());
  EXPECT_EQ(rig.ends, 0);
  rig.StopAt(4);  // the next worker stops itself at the 4th call overall
  rig.thread.Start();
  EXPECT_EQ(rig.ends, 1);  // the old worker has ended before Start returned
  ASSERT_TRUE(Eventually([&] { return rig.runs == 4 && rig.thread.Suspended(); }));
  EXPECT_EQ(rig.ends, 1);
}

TEST(ThreadComponentTest, ErrorInOnRunEndsTheWorkerAndIsLogged) {
  ThreadRig rig(StopMode::Suspend);
  rig.thread.SetOnRun([&](ThreadComponent&) {
    if (++rig.runs == 2) throw ConvertError("'x' не является правильным целым числом");
  });
  rig.thread.Start();
  ASSERT_TRUE(Eventually([&] { return rig.ends == 1; }));
  rig.thread.WaitFor();
  EXPECT_EQ(rig.runs, 2);
  EXPECT_TRUE(rig.thread.Stopped());
  EXPECT_EQ(rig.Memo1.Last(), "'x' не является правильным целым числом");
  EXPECT_EQ(rig.Memo1.Count(), 2u);
}

TEST(ThreadComponentTest, StartFromInsideOnRunOfAnEndingWorkerIsRefused) {
  ThreadRig rig(StopMode::Terminate);
  rig.thread.SetOnRun([&](ThreadComponent& self) {
    ++rig.runs;
    self.Terminate();
    self.Start();  // would wait for itself
  });
  rig.thread.Start();
  rig.thread.WaitFor();
  EXPECT_EQ(rig.runs, 1);
  EXPECT_EQ(rig.Memo1.Last(), "Поток Stepper не может перезапустить сам себя");
}

TEST(ThreadComponentTest, DestructionEndsASuspendedWorker) {
  TextLines Memo1;
  std::atomic<int> ends{0};
  {
    ThreadComponent thread("workyu", StopMode::Suspend, ThreadPriority::Normal, Memo1);
    thread.SetOnRun([](ThreadComponent& self) { self.Stop(); });
    thread.SetOnTerminate([&](ThreadComponent&) { ++ends; });
    thread.Start();
    ASSERT_TRUE(Eventually([&] { return thread.Suspended(); }));
  }
  EXPECT_EQ(ends, 1);
}

#ifdef __linux__
TEST(ThreadComponentTest, WorkerCarriesItsNameAndPriority) {
  TextLines Memo1;
  ThreadComponent thread("Mover2", StopMode::Terminate, ThreadPriority::Lower, Memo1);
  std::atomic<int> nice_value{-100};
  std::atomic<bool> lowered{false};
  char name[32] = {};
  std::atomic<bool> named{false};
  thread.SetOnRun([&](ThreadComponent& self) {
    if (!named) {
      pthread_getname_np(pthread_self(), name, sizeof name);
      named = true;
    }
    errno = 0;
    nice_value = getpriority(PRIO_PROCESS, 0);  // this thread's own nice value
    if (lowered && nice_value == 10) self.Stop();
  });
  thread.Start();
  ASSERT_TRUE(Eventually([&] { return named && nice_value == 5; }));
  EXPECT_STREQ(name, "Mover2");
  // Lowering needs no privilege, so it works for any user while the worker runs.
  thread.SetPriority(ThreadPriority::Lowest);
  lowered = true;
  thread.WaitFor();
  EXPECT_EQ(nice_value, 10);
  EXPECT_EQ(thread.Priority(), ThreadPriority::Lowest);
}
#endif

}  // namespace
}  // namespace rzk

#ifdef __linux__
namespace rzk {
namespace {

// Real-time stepping either is granted (the worker runs in the FIFO class on one core, and gives it back when
// asked) or is refused with one line in the event log that says what to do. Both are checked, whichever the
// host allows.
TEST(ThreadComponentRealTimeTest, GrantedOnOneCoreOrRefusedWithOneLine) {
  for (const bool by_priority : {false, true}) {
    SCOPED_TRACE(by_priority ? "TimeCritical" : "SetRealTime");
    TextLines Memo1{{"События системы..."}};
    ThreadComponent thread("Stepper", StopMode::Suspend, ThreadPriority::Normal, Memo1);
    std::atomic<int> policy{-1};
    std::atomic<int> cores{0};
    std::atomic<bool> give_back{false};
    std::atomic<int> policy_after{-1};
    thread.SetOnRun([&](ThreadComponent& self) {
      if (give_back.load()) {
        policy_after.store(sched_getscheduler(0));
        self.Stop();
        return;
      }
      policy.store(sched_getscheduler(0));
      cpu_set_t set;
      CPU_ZERO(&set);
      if (sched_getaffinity(0, sizeof set, &set) == 0) cores.store(CPU_COUNT(&set));
      self.Stop();
    });
    if (by_priority) {
      thread.SetPriority(ThreadPriority::TimeCritical);
    } else {
      thread.SetRealTime(true);
    }
    thread.Start();
    ASSERT_TRUE(Eventually([&] { return thread.Suspended(); }));
    if (thread.RealTimeGranted()) {
      EXPECT_EQ(policy.load(), SCHED_FIFO);
      EXPECT_EQ(cores.load(), 1);
      // Back to normal scheduling while the worker waits in its suspension.
      if (by_priority) {
        thread.SetPriority(ThreadPriority::Normal);
      } else {
        thread.SetRealTime(false);
      }
      give_back.store(true);
      thread.Start();
      ASSERT_TRUE(Eventually([&] { return policy_after.load() != -1 && thread.Suspended(); }));
      EXPECT_EQ(policy_after.load(), SCHED_OTHER);
      EXPECT_FALSE(thread.RealTimeGranted());
    } else {
      EXPECT_NE(policy.load(), SCHED_FIFO);
      int lines = 0;
      for (const std::string& line : Memo1.Lines())
        lines += line.rfind("Реальное время для шагов недоступно (", 0) == 0;
      EXPECT_LE(lines, 1);  // once per process: an earlier case may have said it
    }
    thread.TerminateAndWait();
  }
}

}  // namespace
}  // namespace rzk
#endif

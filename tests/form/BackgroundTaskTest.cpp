/*
 * Drives a BackgroundTask through a finish, a failure, a cancel and its own destruction while a
 * worker runs. The work is a lambda given to Start; it reports percentages through a callback that
 * answers false once it should stop, and its return value or exception decides LastEnd. Ends waits
 * for the count of ends and for Running to drop, so that the next Start is not refused.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "form/BackgroundTask.h"
#include "support/Eventually.h"

namespace rzk {
namespace {

using ::rzk::testing::Eventually;
using End = BackgroundTask::End;

// Holds a worker until the test lets it go; lets it go at the latest when the test ends, so that a failed
// check cannot leave the task's destructor waiting for ever.
struct Gate {
  std::atomic<bool> reached{false};
  std::atomic<bool> open{false};
  ~Gate() { open = true; }
  void Pass() {
    reached = true;
    while (!open) std::this_thread::yield();
  }
};

bool Ends(const BackgroundTask& task, std::uint64_t count) {
  return Eventually([&] { return task.Ended.Get() == count && !task.Running.Get(); });
}

TEST(BackgroundTaskTest, EachEndIsCountedAndSaysHowItCame) {
  BackgroundTask task;
  EXPECT_EQ(task.LastEnd(), End::kNone);
  ASSERT_TRUE(task.Start([](const ProgressCallback& progress) { return progress(100); }));
  ASSERT_TRUE(Ends(task, 1));
  EXPECT_EQ(task.LastEnd(), End::kFinished);
  EXPECT_EQ(task.Percent.Get(), 100);

  ASSERT_TRUE(task.Start([](const ProgressCallback&) -> bool { throw std::runtime_error("Нет палитры"); }));
  ASSERT_TRUE(Ends(task, 2));
  EXPECT_EQ(task.LastEnd(), End::kFailed);
  EXPECT_EQ(task.LastError(), "Нет палитры");
  EXPECT_EQ(task.Percent.Get(), 0) << "a new start shows 0 %";

  // Work that returns false counts as cancelled even though nobody called Cancel; the error text
  // of the failed run before it is cleared.
  ASSERT_TRUE(task.Start([](const ProgressCallback&) { return false; }));
  ASSERT_TRUE(Ends(task, 3));
  EXPECT_EQ(task.LastEnd(), End::kCancelled);
  EXPECT_EQ(task.LastError(), "");
}

TEST(BackgroundTaskTest, CancelStopsTheWorkAtItsNextReportAndASecondStartWaitsItsTurn) {
  BackgroundTask task;
  Gate gate;
  std::atomic<int> reports_after_cancel{0};
  ASSERT_TRUE(task.Start([&](const ProgressCallback& progress) {
    if (!progress(10)) return false;
    gate.Pass();
    for (int percent = 11; percent <= 100; ++percent) {
      if (!progress(percent)) return false;
      ++reports_after_cancel;
    }
    return true;
  }));
  ASSERT_TRUE(Eventually([&] { return gate.reached.load(); }));
  EXPECT_TRUE(task.Running.Get());
  EXPECT_EQ(task.Percent.Get(), 10);
  // The refused start leaves no trace: the count reaches 1, not 2, when the first operation ends.
  EXPECT_FALSE(task.Start([](const ProgressCallback&) { return true; })) << "one operation at a time";
  task.Cancel();
  gate.open = true;
  ASSERT_TRUE(Ends(task, 1));
  EXPECT_EQ(task.LastEnd(), End::kCancelled);
  // The first report after the gate, 11, already gets false, so the counter stays 0 and Percent
  // keeps the 10 reported before the cancel.
  EXPECT_EQ(reports_after_cancel.load(), 0);
  EXPECT_EQ(task.Percent.Get(), 10);

  // The next start is not cancelled by the last one's cancel.
  ASSERT_TRUE(task.Start([](const ProgressCallback& progress) { return progress(100); }));
  ASSERT_TRUE(Ends(task, 2));
  EXPECT_EQ(task.LastEnd(), End::kFinished);
}

TEST(BackgroundTaskTest, DestructionCancelsARunningOperationAndWaitsForIt) {
  // Lives outside the block so that it can be read once the task is gone. The worker loops until a
  // report is refused, so only the destructor's cancel can end it, and the flag is sure to be set
  // only if the destructor also waits.
  std::atomic<bool> stopped{false};
  {
    BackgroundTask task;
    std::atomic<bool> started{false};
    ASSERT_TRUE(task.Start([&](const ProgressCallback& progress) {
      started = true;
      while (progress(50)) std::this_thread::yield();
      stopped = true;
      return false;
    }));
    ASSERT_TRUE(Eventually([&] { return started.load(); }));
  }
  EXPECT_TRUE(stopped.load());
}

}  // namespace
}  // namespace rzk

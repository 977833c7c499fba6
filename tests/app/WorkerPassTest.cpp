/*
 * Runs whole passes of a WorkerPass on real threads and checks who calls the handlers, what
 * outcome comes back, and how cancelling, a refused start, destruction and the attached widgets
 * behave. The pass body runs off the test's thread; its progress and outcome are queued to that
 * thread and reach the handlers only when its event loop runs, so the tests call WaitFor before
 * they look at results. The handlers fill a Seen on the test's thread, so its fields are plain,
 * while flags shared with a pass body are atomic. Flags such as give_up and release bound a pass,
 * so that a broken cancel ends in a failed check and not in a hang.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "app/WorkerPass.h"
#include "base/Error.h"
#include "support/QtWaitFor.h"

namespace rzk::app {
namespace {

using ::rzk::testing::WaitFor;

// Needs a living QCoreApplication: the UI thread is taken to be the one that object belongs to.
bool OnUiThread() { return QThread::currentThread() == QCoreApplication::instance()->thread(); }

// Spins the test's thread without running its event loop, so queued calls pile up meanwhile.
void SpinUntil(const std::atomic<bool>& flag) {
  while (!flag.load()) std::this_thread::yield();
}

// What the handlers of one pass saw.
struct Seen {
  // In order of arrival. It can be shorter than the number of reports, since waiting reports are
  // merged.
  std::vector<int> percents;
  // Starts true and is and-ed with each call, so a single call on the wrong thread leaves it
  // false; with no calls at all it stays true.
  bool progress_on_ui = true;
  // A count and not a flag, so that an outcome delivered twice would show.
  int completions = 0;
  bool completion_on_ui = false;
  // Sampled inside the handler, because Running() turns false once the handler has returned.
  bool running_in_completion = false;
  PassOutcome outcome;
};

// The handler keeps a reference, so `seen` must live as long as progress can still be delivered.
WorkerPass::ProgressHandler RecordProgress(Seen& seen) {
  return [&seen](int percent) {
    seen.percents.push_back(percent);
    seen.progress_on_ui = seen.progress_on_ui && OnUiThread();
  };
}

// Holds references to both arguments; `worker` is asked from within the completion, the one moment
// at which its state there can be seen.
WorkerPass::Completion RecordOutcome(Seen& seen, const WorkerPass& worker) {
  return [&seen, &worker](const PassOutcome& outcome) {
    ++seen.completions;
    seen.completion_on_ui = OnUiThread();
    seen.running_in_completion = worker.Running();
    seen.outcome = outcome;
  };
}

TEST(WorkerPassTest, ProgressAndOutcomeReachTheUiThreadInOrder) {
  WorkerPass worker;
  Seen seen;
  std::atomic<bool> pass_on_ui{true};
  ASSERT_TRUE(worker.Start(
      [&](const ProgressCallback& progress) {
        pass_on_ui = OnUiThread();
        // Eleven reports, 0 to 100. The UI thread may be shown fewer, so the checks below ask for
        // sorted values ending in 100 and not for the full list.
        for (int percent = 0; percent <= 100; percent += 10)
          if (!progress(percent)) return false;
        return true;
      },
      RecordProgress(seen), RecordOutcome(seen, worker)));
  // Certain even if the pass has already returned: its outcome waits for the event loop, which has
  // not run since Start.
  EXPECT_TRUE(worker.Running());
  ASSERT_TRUE(WaitFor([&] { return seen.completions == 1; }));

  EXPECT_FALSE(pass_on_ui.load());
  EXPECT_TRUE(seen.progress_on_ui);
  EXPECT_TRUE(seen.completion_on_ui);
  ASSERT_FALSE(seen.percents.empty());
  EXPECT_TRUE(std::is_sorted(seen.percents.begin(), seen.percents.end()));
  EXPECT_EQ(seen.percents.back(), 100);  // the last report is shown before the outcome
  EXPECT_TRUE(seen.outcome.finished);
  EXPECT_FALSE(seen.outcome.Failed());
  EXPECT_TRUE(seen.running_in_completion);
  EXPECT_FALSE(worker.Running());
}

TEST(WorkerPassTest, ReportsWhileTheUiThreadIsBusyComeAsOneUpdateWithTheLatestPercentage) {
  WorkerPass worker;
  Seen seen;
  std::atomic<bool> reported{false};
  constexpr int kReports = 200000;
  ASSERT_TRUE(worker.Start(
      [&](const ProgressCallback& progress) {
        // Only the last report gives 100: 199999 * 100 / 200000 is 99. A single update showing 100
        // therefore proves that the newest value was taken and not the one that was first queued.
        for (int i = 1; i <= kReports; ++i) progress(static_cast<int>(static_cast<long long>(i) * 100 / kReports));
        reported = true;
        return true;
      },
      RecordProgress(seen), RecordOutcome(seen, worker)));
  // Keeps the event loop still until the last report is made; with WaitFor here, updates would be
  // shown along the way and the list would hold more than one value.
  SpinUntil(reported);
  ASSERT_TRUE(WaitFor([&] { return seen.completions == 1; }));
  EXPECT_EQ(seen.percents, std::vector<int>{100});
}

TEST(WorkerPassTest, CancelStopsThePassAtItsNextReport) {
  WorkerPass worker;
  Seen seen;
  std::atomic<bool> give_up{false};  // ends the pass if cancelling is broken
  std::atomic<bool> cancel_returned{false};
  std::atomic<int> went_on_after_cancel{0};
  ASSERT_TRUE(worker.Start(
      [&](const ProgressCallback& progress) {
        while (!give_up) {
          // Read before the report, not after it. If it is true here, Cancel() had already
          // returned, so the report must be refused; read afterwards, it could blame a report that
          // rightly passed just before the cancel.
          const bool after_cancel = cancel_returned;
          const bool go_on = progress(50);
          if (after_cancel && go_on) ++went_on_after_cancel;
          if (!go_on) return false;
          std::this_thread::yield();
        }
        return true;
      },
      RecordProgress(seen), RecordOutcome(seen, worker)));
  // A shown percentage proves that the pass is under way, so the cancel hits a running pass and
  // not one still starting.
  ASSERT_TRUE(WaitFor([&] { return !seen.percents.empty(); }));
  EXPECT_TRUE(worker.Running());
  worker.Cancel();
  cancel_returned = true;
  // Kept in a variable and asserted only after give_up is set: an assertion here would leave the
  // test with the pass still looping.
  const bool ended = WaitFor([&] { return seen.completions == 1; });
  give_up = true;
  ASSERT_TRUE(ended);
  EXPECT_EQ(went_on_after_cancel.load(), 0);
  EXPECT_TRUE(seen.outcome.Cancelled());
  EXPECT_FALSE(seen.outcome.finished);
  EXPECT_FALSE(worker.Running());

  // The next pass starts uncancelled.
  Seen next;
  // Uses the same worker: a cancel left over from the last pass would make progress(100) return
  // false, and the outcome would not be finished.
  ASSERT_TRUE(worker.Start([](const ProgressCallback& progress) { return progress(100); }, RecordProgress(next),
                           RecordOutcome(next, worker)));
  ASSERT_TRUE(WaitFor([&] { return next.completions == 1; }));
  EXPECT_TRUE(next.outcome.finished);
}

TEST(WorkerPassTest, OutcomeCarriesTheResultOrTheErrorText) {
  // The table covers three endings: finished, stopped with an empty error, and failed with a text.
  // The fallback text stands in for an empty what() and for a thrown value that is no exception
  // class.
  struct Case {
    const char* name;
    WorkerPass::Pass pass;
    bool finished;
    const char* error;
  };
  const Case cases[] = {
      {"ran to its end", [](const ProgressCallback&) { return true; }, true, ""},
      {"stopped", [](const ProgressCallback&) { return false; }, false, ""},
      {"operator error",
       [](const ProgressCallback&) -> bool { throw Error("'abc' не является правильным целым числом"); }, false,
       "'abc' не является правильным целым числом"},
      {"Russian text",
       [](const ProgressCallback& progress) -> bool {
         // One report goes out before the throw, so that an error after progress is covered too.
         progress(40);
         throw Error("Невозможно открыть файл");
       },
       false, "Невозможно открыть файл"},
      {"library error", [](const ProgressCallback&) -> bool { throw std::bad_alloc(); }, false, "std::bad_alloc"},
      {"error without text", [](const ProgressCallback&) -> bool { throw std::runtime_error(""); }, false,
       "Неизвестная ошибка"},
      {"not an exception class", [](const ProgressCallback&) -> bool { throw 42; }, false, "Неизвестная ошибка"},
  };
  WorkerPass worker;  // one for all: each pass starts after the last one's outcome
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Seen seen;
    ASSERT_TRUE(worker.Start(c.pass, RecordProgress(seen), RecordOutcome(seen, worker)));
    ASSERT_TRUE(WaitFor([&] { return seen.completions == 1; }));
    EXPECT_EQ(seen.outcome.finished, c.finished);
    EXPECT_EQ(seen.outcome.error.toStdString(), c.error);
    // Failed() must agree with the error text: a pass that merely returned false has none and does
    // not count as failed.
    EXPECT_EQ(seen.outcome.Failed(), *c.error != '\0');
    EXPECT_FALSE(worker.Running());
  }
}

TEST(WorkerPassTest, SecondStartIsRefusedWhileAPassRuns) {
  WorkerPass worker;
  Seen seen;
  std::atomic<bool> release{false};
  std::atomic<bool> second_ran{false};
  ASSERT_TRUE(worker.Start(
      [&](const ProgressCallback&) {
        // Holds the first pass until `release`, so the second Start surely meets a running one.
        SpinUntil(release);
        return true;
      },
      RecordProgress(seen), RecordOutcome(seen, worker)));

  Seen refused;
  EXPECT_FALSE(worker.Start(
      [&](const ProgressCallback&) {
        second_ran = true;
        return true;
      },
      RecordProgress(refused), RecordOutcome(refused, worker)));
  EXPECT_TRUE(worker.Running());
  release = true;
  ASSERT_TRUE(WaitFor([&] { return seen.completions == 1; }));
  // Delivers anything the refused start might have queued, since the checks below could otherwise
  // pass merely because it had not arrived yet.
  QCoreApplication::sendPostedEvents();
  EXPECT_FALSE(second_ran.load());
  EXPECT_EQ(refused.completions, 0);
  EXPECT_TRUE(seen.outcome.finished);  // the refusal did not touch the running pass

  // A start from inside the completion is refused too: the window has not yet taken the outcome.
  bool start_in_completion = true;
  ASSERT_TRUE(worker.Start([](const ProgressCallback&) { return true; }, {},
                           [&](const PassOutcome&) {
                             start_in_completion = worker.Start([](const ProgressCallback&) { return true; }, {}, {});
                           }));
  // Waits on Running() and not on a flag set in the handler, because the worker is still running
  // while the handler executes.
  ASSERT_TRUE(WaitFor([&] { return !worker.Running(); }));
  EXPECT_FALSE(start_in_completion);
}

TEST(WorkerPassTest, DestructionCancelsAndDropsWhatHasNotReachedTheWindow) {
  struct Case {
    const char* name;
    bool pass_ended;  // the pass has returned, its outcome still queued
  };
  // In the first case the body reports until it is refused; in the second it returns right after
  // its first report.
  for (const Case c : {Case{"in the middle of the pass", false}, Case{"outcome still queued", true}}) {
    SCOPED_TRACE(c.name);
    Seen seen;
    std::atomic<bool> started{false};
    std::atomic<bool> ended{false};
    std::atomic<bool> saw_cancel{false};
    std::atomic<bool> give_up{false};
    // On the heap, so that the test picks the moment of destruction while `seen` and the flags
    // live on.
    auto worker = std::make_unique<WorkerPass>();
    ASSERT_TRUE(worker->Start(
        [&, wait = !c.pass_ended](const ProgressCallback& progress) {
          started = true;
          // Leaves an update in the queue that must never be shown. If the destructor's cancel
          // comes before this report, go_on is already false and the loop is skipped, with the
          // same result.
          bool go_on = progress(10);
          while (wait && go_on && !give_up) {
            std::this_thread::yield();
            go_on = progress(20);
          }
          saw_cancel = !go_on;
          ended = true;
          return go_on;
        },
        RecordProgress(seen), RecordOutcome(seen, *worker)));
    // Spins without the event loop, so the progress, and in the second case the outcome, are still
    // queued when the worker goes.
    SpinUntil(c.pass_ended ? ended : started);
    worker.reset();  // must return: it cancels the pass and waits for it
    EXPECT_TRUE(ended.load());
    // A pass that ended by itself before the destruction was never refused a report, so true is
    // expected only for the first case.
    EXPECT_EQ(saw_cancel.load(), !c.pass_ended);
    // Gives calls that outlived the worker their chance to run; one that did would show up in
    // `seen`.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(seen.percents.empty());
    EXPECT_EQ(seen.completions, 0);
  }
}

TEST(WorkerPassTest, BarAndCancelButtonShowOnlyWhileAPassRuns) {
  QProgressBar bar;
  QPushButton cancel;
  WorkerPass worker;
  worker.ShowOn(&bar, &cancel);
  EXPECT_TRUE(bar.isHidden());
  EXPECT_TRUE(cancel.isHidden());

  bar.setValue(70);  // left over from an earlier pass
  std::atomic<bool> give_up{false};
  std::atomic<int> value_at_start{-1};
  bool hidden_in_completion = false;
  PassOutcome outcome;
  ASSERT_TRUE(worker.Start(
      [&](const ProgressCallback& progress) {
        while (!give_up && progress(30)) std::this_thread::yield();
        return false;
      },
      {},
      [&](const PassOutcome& o) {
        // The widgets must be hidden before the completion runs, so a handler that opens something
        // does not find them still on show.
        hidden_in_completion = bar.isHidden() && cancel.isHidden();
        outcome = o;
      }));
  // Read before the event loop runs, so this is the value set by Start and not yet the reported
  // 30; the old 70 must be gone.
  value_at_start = bar.value();
  EXPECT_FALSE(bar.isHidden());
  EXPECT_FALSE(cancel.isHidden());
  EXPECT_TRUE(WaitFor([&] { return bar.value() == 30; }));
  // The test never calls Cancel() itself: only the button's connection made by ShowOn can end this
  // pass as cancelled.
  cancel.click();
  const bool ended = WaitFor([&] { return !worker.Running(); });
  give_up = true;
  ASSERT_TRUE(ended);
  EXPECT_EQ(value_at_start.load(), 0);
  EXPECT_TRUE(outcome.Cancelled());
  EXPECT_TRUE(hidden_in_completion);
  EXPECT_TRUE(bar.isHidden());
  EXPECT_TRUE(cancel.isHidden());
}

TEST(WorkerPassTest, WidgetsMayGoBeforeThePass) {
  WorkerPass worker;
  auto bar = std::make_unique<QProgressBar>();
  auto cancel = std::make_unique<QPushButton>();
  worker.ShowOn(bar.get(), cancel.get());
  std::atomic<bool> release{false};
  bool done = false;
  ASSERT_TRUE(worker.Start(
      [&](const ProgressCallback& progress) {
        // Holds the pass until both widgets are deleted, so its report of 100 and its end come
        // when there is nothing left to update or hide.
        SpinUntil(release);
        return progress(100);
      },
      {}, [&](const PassOutcome& outcome) { done = outcome.finished; }));
  bar.reset();
  cancel.reset();
  release = true;
  ASSERT_TRUE(WaitFor([&] { return !worker.Running(); }));
  EXPECT_TRUE(done);
}

TEST(WorkerPassTest, CancelAndRunningAreHarmlessWithoutAPass) {
  WorkerPass worker;
  EXPECT_FALSE(worker.Running());
  // With no pass running this must do nothing lasting; a flag that stayed set would stop the pass
  // started next.
  worker.Cancel();
  Seen seen;
  ASSERT_TRUE(worker.Start([](const ProgressCallback& progress) { return progress(100); }, RecordProgress(seen),
                           RecordOutcome(seen, worker)));
  ASSERT_TRUE(WaitFor([&] { return seen.completions == 1; }));
  EXPECT_TRUE(seen.outcome.finished);  // a cancel before Start does not reach the pass
}

}  // namespace
}  // namespace rzk::app

#pragma once
// Runs one long core pass (a reduction, a resize, a generation) on a worker thread while the window stays
// live. The pass gets a ProgressCallback; what it reports reaches the window on the UI thread, and "Прервать"
// (Cancel) makes the callback answer false, so the pass stops at its next report. When the pass has ended,
// the completion runs on the UI thread with its outcome: ran to its end, cancelled, or the error text.
//
// Progress is coalesced: at most one progress event waits in the UI thread's queue at a time, and it shows
// the latest percentage when it runs. A pass may report a million times a second; the window sees as many
// updates as it has time for, never a backlog.
//
// One pass at a time: Start refuses while a pass runs, from Start until its completion has returned (so a
// panel whose buttons follow Running() stays locked while it shows the outcome).
//
// Destruction cancels a running pass and waits for its thread; the progress and completion that had not yet
// reached the UI thread are dropped. A panel that holds a WorkerPass as a member may therefore close in the
// middle of a pass, provided what the pass itself uses outlives the panel.
//
// Thread-safety: construct, Start and destroy on the UI thread (the thread of the Qt event loop), never from
// inside its own progress or completion handler. Cancel and Running may be called from any thread.
#include <QPointer>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "imaging/PassProgress.h"

class QAbstractButton;
class QObject;
class QProgressBar;

namespace rzk::app {

// How a pass ended.
struct PassOutcome {
  // The pass returned true: it ran to its end.
  bool finished = false;
  // The text of the error that ended the pass; empty when it returned.
  QString error;

  bool Failed() const { return !error.isEmpty(); }
  bool Cancelled() const { return !finished && error.isEmpty(); }
};

class WorkerPass {
 public:
  // Runs on the worker. Returns true when it ran to its end, false when it stopped because `progress`
  // answered false. May throw; the error's text goes to the completion.
  using Pass = std::function<bool(const ProgressCallback& progress)>;
  // Run on the UI thread.
  using ProgressHandler = std::function<void(int percent)>;
  using Completion = std::function<void(const PassOutcome& outcome)>;

  WorkerPass();
  // Cancels a running pass and waits for its thread. Its pending progress and completion are never run.
  ~WorkerPass();

  WorkerPass(const WorkerPass&) = delete;
  WorkerPass& operator=(const WorkerPass&) = delete;

  // Shows every pass on `bar` and `cancel` (either may be null): both are visible only while a pass runs, the
  // bar starts at 0 and follows the reported percentages, and a click on `cancel` cancels. They are hidden
  // before the completion runs. UI thread, before Start; the widgets may be destroyed before this object.
  void ShowOn(QProgressBar* bar, QAbstractButton* cancel);

  // Starts `pass` on a new worker thread. `on_progress` (may be empty) gets the percentages it reports,
  // `on_done` (may be empty) its outcome, both on the UI thread. Returns false and runs nothing when a pass
  // is already running. The handlers must stay valid while this WorkerPass lives.
  bool Start(Pass pass, ProgressHandler on_progress, Completion on_done);

  // Asks the running pass to stop: its progress callback answers false from now on. Nothing when no pass
  // runs. Any thread.
  void Cancel() { cancel_.store(true); }

  // True from a successful Start until its completion has returned. Any thread.
  bool Running() const { return running_.load(); }

 private:
  // UI thread.
  void DeliverProgress();
  void Finish(const PassOutcome& outcome);
  void ShowRunning(bool running);

  // The UI thread's end of the queued calls. Destroyed with this object, which drops the calls still queued.
  std::unique_ptr<QObject> receiver_;
  std::thread worker_;
  // UI thread only.
  ProgressHandler on_progress_;
  Completion on_done_;
  QPointer<QProgressBar> bar_;
  QPointer<QAbstractButton> cancel_button_;

  std::atomic<bool> running_{false};
  std::atomic<bool> cancel_{false};
  // The latest percentage, and whether an event to show it is already queued.
  std::atomic<int> percent_{0};
  std::atomic<bool> progress_queued_{false};
};

}  // namespace rzk::app

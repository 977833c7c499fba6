#include "app/WorkerPass.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QObject>
#include <QProgressBar>
#include <exception>

namespace rzk::app {
namespace {

constexpr const char* kUnknownError = QT_TRANSLATE_NOOP("rzk::app::WorkerPass", "Неизвестная ошибка");

QString ErrorText(const char* what) {
  const QString text = QString::fromUtf8(what);
  return text.isEmpty() ? QCoreApplication::translate("rzk::app::WorkerPass", kUnknownError) : text;
}

}  // namespace

WorkerPass::WorkerPass() : receiver_(std::make_unique<QObject>()) {}

WorkerPass::~WorkerPass() {
  cancel_.store(true);
  if (worker_.joinable()) worker_.join();
  // The worker has posted its last call; removing the receiver drops whatever of it is still queued.
  receiver_.reset();
}

void WorkerPass::ShowOn(QProgressBar* bar, QAbstractButton* cancel) {
  bar_ = bar;
  cancel_button_ = cancel;
  // The connection ends with the receiver, so a click after this object has gone does nothing.
  if (cancel) QObject::connect(cancel, &QAbstractButton::clicked, receiver_.get(), [this] { Cancel(); });
  ShowRunning(running_.load());
}

void WorkerPass::ShowRunning(bool running) {
  if (bar_) {
    if (running) bar_->setValue(0);
    bar_->setVisible(running);
  }
  if (cancel_button_) cancel_button_->setVisible(running);
}

bool WorkerPass::Start(Pass pass, ProgressHandler on_progress, Completion on_done) {
  if (running_.load()) return false;
  // Finish has joined the last worker; this only matters for a thread that ended without one.
  if (worker_.joinable()) worker_.join();
  running_.store(true);
  cancel_.store(false);
  percent_.store(0);
  progress_queued_.store(false);
  on_progress_ = std::move(on_progress);
  on_done_ = std::move(on_done);
  ShowRunning(true);

  worker_ = std::thread([this, pass = std::move(pass)] {
    const ProgressCallback progress = [this](int percent) {
      percent_.store(percent);
      if (!progress_queued_.exchange(true))
        QMetaObject::invokeMethod(
            receiver_.get(), [this] { DeliverProgress(); }, Qt::QueuedConnection);
      return !cancel_.load();
    };
    PassOutcome outcome;
    try {
      outcome.finished = pass(progress);
    } catch (const std::exception& e) {
      outcome.error = ErrorText(e.what());
    } catch (...) {
      // An exception of no known type must not end the program from a worker thread.
      outcome.error = QCoreApplication::translate("rzk::app::WorkerPass", kUnknownError);
    }
    // Queued after every progress event of this pass, so the window sees the outcome last.
    QMetaObject::invokeMethod(
        receiver_.get(), [this, outcome] { Finish(outcome); }, Qt::QueuedConnection);
  });
  return true;
}

void WorkerPass::DeliverProgress() {
  // Cleared before the read: a report that comes after the read queues a new event.
  progress_queued_.store(false);
  const int percent = percent_.load();
  if (bar_) bar_->setValue(percent);
  if (on_progress_) on_progress_(percent);
}

void WorkerPass::Finish(const PassOutcome& outcome) {
  if (worker_.joinable()) worker_.join();
  const Completion done = std::move(on_done_);
  on_done_ = nullptr;
  on_progress_ = nullptr;
  ShowRunning(false);
  // Running stays true while the window takes the outcome, and turns false even if that throws.
  struct ClearRunning {
    std::atomic<bool>& running;
    ~ClearRunning() { running.store(false); }
  } clear{running_};
  if (done) done(outcome);
}

}  // namespace rzk::app

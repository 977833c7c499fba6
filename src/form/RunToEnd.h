#pragma once
// A run from "Старт" to its end without an operator at the window: what rzk-cli and the demonstration need.
// The limit message box is closed at once and the run that the limit switch paused is ended with "Стоп", as an
// operator would end it; a cancel request ends it the same way.
//
// Thread-safety: belongs to the thread that owns the run control (the UI thread or rzk-cli's main thread); the
// run itself goes on THWork. `progress` is called on the calling thread.
#include <atomic>
#include <functional>
#include <string>

#include "form/RunControl.h"
#include "machine/Machine.h"
#include "project/WorkProgress.h"

namespace rzk {

struct RunOutcome {
  enum class End { Finished, LimitSwitch, Cancelled, Failed };
  End end = End::Finished;
  std::string text;         // the limit message, or the text of the error that ended the run
  double wall_seconds = 0;  // from "Старт" to the end of the work thread
};

// Presses "Старт" (RunControl::StartRun, whose Error propagates) and waits until the work thread has
// ended. `machine` must be the one `run` drives. `cancel` may be null. `progress` (may be empty) gets the
// figures about ten times a second and once at the end.
RunOutcome RunToEnd(RunControl& run, Machine& machine, const std::atomic<bool>* cancel,
                    const std::function<void(const WorkProgress::Figures&)>& progress);
// The same with `press_start` in place of "Старт": a start that does more than StartRun, whose Error it lets
// through.
RunOutcome RunToEnd(RunControl& run, Machine& machine, const std::atomic<bool>* cancel,
                    const std::function<void(const WorkProgress::Figures&)>& progress,
                    const std::function<void()>& press_start);

}  // namespace rzk

/*
 * Starts a run and polls it from the calling thread until the work thread has ended, folding what
 * it sees into one outcome. The short overload passes StartRun as the press; the loop in the other
 * watches the limit box, a pause and the cancel flag, and a pause or a cancel makes it call
 * StopRun. An error of the run is looked at last and outranks the other ends.
 */
#include "form/RunToEnd.h"

#include <chrono>
#include <optional>
#include <thread>

#include "machine/Motion.h"

namespace rzk {

RunOutcome RunToEnd(RunControl& run, Machine& machine, const std::atomic<bool>* cancel,
                    const std::function<void(const WorkProgress::Figures&)>& progress) {
  return RunToEnd(run, machine, cancel, progress, [&run] { run.StartRun(); });
}

RunOutcome RunToEnd(RunControl& run, Machine& machine, const std::atomic<bool>* cancel,
                    const std::function<void(const WorkProgress::Figures&)>& progress,
                    const std::function<void()>& press_start) {
  using Clock = std::chrono::steady_clock;
  RunOutcome outcome;
  const Clock::time_point began = Clock::now();
  // The clock is read before the press, so the start's own time counts in wall_seconds. An error
  // thrown here leaves before there is anything to wait for.
  press_start();
  Clock::time_point shown = began;
  while (run.RunActive()) {
    if (const std::optional<std::string> box = run.LimitBox.Pending()) {
      outcome.end = RunOutcome::End::LimitSwitch;
      outcome.text = *box;
      // Closing the box does not leave the loop: StopRun follows once the pause or a cancel is
      // seen.
      run.LimitBox.Acknowledge();
    }
    // Nobody pauses this run, so a paused worker was paused by a limit switch (the pass's own check logs it
    // without a box when the switch closes between passes).
    const bool paused = run.CurrentPhase() == RunControl::Phase::Paused && machine.THWork.Suspended();
    if (paused && outcome.end != RunOutcome::End::LimitSwitch) {
      outcome.end = RunOutcome::End::LimitSwitch;
      outcome.text = kLimitSwitchMessage;
    }
    const bool cancelled = cancel && cancel->load();
    // A limit switch noticed first stays the outcome even when a cancel arrives in the same pass.
    if (cancelled && outcome.end == RunOutcome::End::Finished) outcome.end = RunOutcome::End::Cancelled;
    if (paused || cancelled) {
      run.StopRun();
      break;
    }
    if (progress && Clock::now() - shown >= std::chrono::milliseconds(100)) {
      progress(run.Progress.Read());
      shown = Clock::now();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // The loop may have been left right after StopRun, so the time, the last figures and the error
  // are read after the thread has ended.
  machine.THWork.WaitFor();
  outcome.wall_seconds = std::chrono::duration<double>(Clock::now() - began).count();
  if (progress) progress(run.Progress.Read());
  if (std::string error = run.RunError(); !error.empty()) {
    outcome.end = RunOutcome::End::Failed;
    outcome.text = std::move(error);
  }
  return outcome;
}

}  // namespace rzk

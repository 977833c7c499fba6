#pragma once
// The wait of a stepping pass (step 3 in Motion.h) in its three forms:
//   cycles   TimeSleep + 1 iterations of the busy-wait loop; the only form unless a profile asks for more;
//   PulseUs  each pass waits until its deadline, the end of the previous wait plus PulseUs, on the monotonic
//            clock: asleep for the most of it and busy-waiting for the last part, so the pace no longer
//            depends on the processor;
//   ramp     as PulseUs, with a StepRamp planning each gap from the steps the pass made (never shorter
//            than PulseUs when that is set too); a step of an axis whose time has not come is left for a
//            later pass.
// The step operations report each step and the steps left after it; the wait closes the pass.
//
// Whatever the form, a profile may also give what its step drivers need (each off unless its key is set):
// StepPulseUs, the shortest time the step pin holds each level (a step is one edge, so that is the shortest
// gap between two edges of one axis), and DirSetupUs, the time from a change of the direction pin to the next
// step edge. A port write takes about 1 µs and common drivers need 2.5-5 µs, so a step that would come too
// early is held within its pass (Hold) until its time; the next pass's deadline moves by the hold, so the
// passes keep their gaps. XBacklash (Y, Z), in mm, is the play an axis takes up when it turns: as many extra
// steps as it is long, made at the axis's start pace before the step that turns, and not counted.
//
// A simulated machine may follow the time of the passes instead of the clock: then every wait hands its
// length to the clock sink, and with ClockOnly the paced forms do not wait at all, so a simulated run is
// deterministic and takes no longer than its arithmetic.
//
// Thread-safe: any thread may report steps and wait; the state is under one lock, the waiting outside it.
#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <optional>

#include "base/Mutex.h"
#include "machine/Axis.h"
#include "machine/MotionSettings.h"
#include "machine/StepRamp.h"

namespace rzk {

enum class PaceForm { Cycles, PulseUs, Ramp };

// The pace the settings ask for now. Throws Error (ConvertError for a text) when PulseUs or a speed edit
// does not convert, is not above 0, or the speeds are set for some axes only.
struct PaceSettings {
  PaceForm form = PaceForm::Cycles;
  double pulse_us = 0;  // 0: not set
  std::optional<std::array<AxisRamp, 3>> ramp;
  // The drivers' timing and play; 0: not set.
  double step_pulse_us = 0;
  double dir_setup_us = 0;
  std::array<double, 3> backlash_mm{};
  bool soft_limits = false;
};
PaceSettings ReadPaceSettings(const MotionSettings& settings);

class PassPacer {
 public:
  // `settings` must outlive the pacer.
  explicit PassPacer(const MotionSettings& settings);
  ~PassPacer();
  PassPacer(const PassPacer&) = delete;
  PassPacer& operator=(const PassPacer&) = delete;

  // The form the settings ask for now. Throws as ReadPaceSettings.
  PaceForm Form();

  // Whether a step of `axis`, with `left` steps of its move after it, may be made in this pass: always but
  // with a ramp, and then when the axis's time has come. A step left for later keeps the axis moving.
  bool Admit(Axis axis, long long left);
  // A step of `axis` was made, with `left` steps of its move after it (kStepsUnbounded: no set end), by a
  // move that keeps under `cap_mm_s` (0: no cap of its own). The paced forms make the pass after it long
  // enough for that speed; the cycles form does not know its time and ignores the cap.
  void StepMade(Axis axis, long long left, double cap_mm_s = 0);
  // The wait of one pass. Throws as ReadPaceSettings, and ConvertError for a TimeSleep that is not an
  // integer in the cycles form; nothing is waited then.
  void Wait();

  // The steps `axis` needs to brake from its present speed to its start speed; 0 without a ramp.
  long long BrakingSteps(Axis axis);

  // The drivers' timing as the settings gave it at the last wait (0: not set).
  double StepPulseUs() const { return step_pulse_us_.load(std::memory_order_relaxed); }
  double DirSetupUs() const { return dir_setup_us_.load(std::memory_order_relaxed); }
  // Extra steps a turn of `axis` takes up (0: none), and whether soft limits are on, as at the last wait.
  long long BacklashSteps(Axis axis) const { return backlash_steps_[AxisIndex(axis)].load(std::memory_order_relaxed); }
  bool SoftLimits() const { return soft_limits_.load(std::memory_order_relaxed); }
  // The time of the passes in µs: with a clock sink or ClockOnly the sum of the waits and holds (the time the
  // simulated machine keeps), the monotonic clock otherwise. Only differences mean anything.
  double NowUs();
  // Holds the calling step until NowUs() reaches `until_us` (nothing when it has): waits that long on the
  // clock unless ClockOnly, and hands the hold to the sink; the next pass's deadline moves by the hold.
  void Hold(double until_us);
  // One wait at the pace `axis` may start and stop at without a ramp: its start speed with a ramp, PulseUs, or
  // one TimeSleep of the cycles form. Throws as Wait.
  void StartPaceWait(Axis axis);

  // Every wait's length in microseconds goes to `sink` (nullptr: none).
  void SetClockSink(std::function<void(double us)> sink);
  // How long a wait of the cycles form counts for the sink (0 until set: the loop's time is not known).
  void SetCyclesWaitUs(double us);
  // True: the paced forms only hand their length to the sink and do not wait.
  void SetClockOnly(bool clock_only) { clock_only_.store(clock_only); }

 private:
  // Under mutex_: rebuilds the ramp when a setting changed since.
  void RefreshLocked() REQUIRES(mutex_);
  // NowUs under mutex_.
  double NowUsLocked() REQUIRES(mutex_);

  const MotionSettings& settings_;
  std::vector<std::pair<const TextField*, int>> subscriptions_;
  std::atomic<bool> dirty_{true};
  std::atomic<PaceForm> form_{PaceForm::Cycles};
  std::atomic<bool> clock_only_{false};
  std::atomic<double> step_pulse_us_{0};
  std::atomic<double> dir_setup_us_{0};
  std::array<std::atomic<long long>, 3> backlash_steps_{};
  std::atomic<bool> soft_limits_{false};

  Mutex mutex_;
  PaceSettings pace_ GUARDED_BY(mutex_);
  std::optional<StepRamp> ramp_ GUARDED_BY(mutex_);
  double capped_gap_us_ GUARDED_BY(mutex_) = 0;  // the PulseUs form's longest gap a capped step asks
  PassSteps pass_ GUARDED_BY(mutex_);
  std::optional<std::chrono::steady_clock::time_point> last_end_ GUARDED_BY(mutex_);
  std::function<void(double)> sink_ GUARDED_BY(mutex_);
  double cycles_wait_us_ GUARDED_BY(mutex_) = 0;
  double pass_clock_us_ GUARDED_BY(mutex_) = 0;  // the sum of the waits and holds since construction
};

// Sleeps until shortly before `deadline` and busy-waits the rest on the monotonic clock. A real-time thread
// that cannot move between cores sleeps for at least a fifth of every wait, so that it never runs long
// enough for the kernel to take the processor from it; one that moves waits as a normal thread does.
void WaitUntil(std::chrono::steady_clock::time_point deadline);

}  // namespace rzk

#pragma once
// Axis steps, the machine position and the stepping pass that paces all motion.
//
// How motion is timed (the one account; the other headers point here). A stepping thread (TH1 for
// continuous jog and auto-calibration, TH2 for counted moves, THWork for the work cycle) calls its pass
// again and again. One pass (SteppingPass):
//   1. asks the X, Y and Z limit switches, stopping at the first active one; an active switch writes
//      "Обработка прервана - сработал один из концевых выключателей" to Memo1 and tells the thread to stop,
//      which takes effect when the pass returns, so the pass still goes on;
//   2. switches the jog hold timer KlavT off;
//   3. waits: TimeSleep + 1 empty loop iterations (none when TimeSleep is negative), a pure processor loop
//      (PulseWait, BusyWait) that no clock or sleep replaces;
//   4. runs its action once: one step (CurrentAction), one calibration pass or one work pass.
// So the pace of the machine is one action per wait, and the wait loop is its only clock; its length in time
// depends on the processor, which is what the operator tunes TimeSleep for (BusyWaitRate measures it). Two
// moves wait the same loop outside a pass: a counted jog (TH2) waits before each of its steps, and the climb
// to the travel height (GoToFlatLevel) after each of its Z steps. Settings are read as texts at the moment
// of use: a TimeSleep or step size typed while the machine runs takes effect at the next pass or step.
// Nothing carries over between passes but the position counters and what the action keeps for itself.
//
// A profile may ask for more (PassPacer.h; off unless its keys are set): a pulse in microseconds on the
// monotonic clock (PulseUs), and acceleration per axis, when each gap between passes is planned from the
// steps the last pass made and the steps its moves have left (StepRamp.h). The movers then say how many
// steps remain: the work cycles and the climb from their distances, a counted jog from its count; a held
// jog has no end until its button is released, and then brakes within the steps its speed needs.
// Auto-calibration's steps are not counted and report nothing, so it seeks its switches at the pace of a
// pass without steps, the slowest start speed.
//
// A step is one edge of the axis's step pin in the direction its direction pin gives, and adds the step
// size (Xd, Yd or Zd) to PosX, PosY or PosZ. Two threads may step the same axis at once (a continuous jog
// while a counted move runs, a jog during work): the direction, the edge and the count of one step are made
// under the axis's lock, so a step never goes out in the other thread's direction and the counters always
// agree with the edges the machine saw.
//
// The drivers' timing, backlash and soft limits (PassPacer.h; each off unless its key is set) are kept here,
// under the axis's lock: a step edge waits for its pulse and direction setup, a turn takes up the play with
// uncounted steps first, and once an axis is homed (MarkHomed) with soft limits on, a move that would leave
// 0..its size (XSize, YSize, ZSize) brakes to arrive at the limit and stops there with a line that says so.
//
// Thread-safe: every method may be called from any thread.
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/Messages.h"
#include "base/Mutex.h"
#include "base/Observable.h"
#include "base/ParsedText.h"
#include "base/TextLines.h"
#include "host/ThreadComponent.h"
#include "machine/Axis.h"
#include "machine/CurrentAction.h"
#include "machine/HoldTimer.h"
#include "machine/Machine.h"
#include "machine/MachinePosition.h"
#include "machine/ManualMotionGuard.h"
#include "machine/MotionSettings.h"
#include "machine/PassPacer.h"

namespace rzk {

enum class Travel { Plus, Minus };

inline constexpr const char* kLimitSwitchMessage =
    TrMark("Обработка прервана - сработал один из концевых выключателей");

class Motion {
 public:
  // Sets TH1's OnRun to TH1Run. `machine` must outlive this object. The first form keeps its own PosX,
  // PosY, PosZ; the second counts into `position` (the process's), which must outlive this object too.
  explicit Motion(Machine& machine);
  Motion(Machine& machine, MachinePosition& position);
  // Ends TH1 and waits for it, since its passes call into this object.
  ~Motion();
  Motion(const Motion&) = delete;
  Motion& operator=(const Motion&) = delete;

 private:
  std::unique_ptr<MachinePosition> own_position_;  // only for the first constructor

 public:
  // PosX, PosY, PosZ. 0 at start-up.
  MachinePosition& Position;
  // The jog hold timer (2000 ms, off at start); the window's clock drives it (see HoldTimer.h).
  HoldTimer KlavT;
  // What each stepping pass does; nil at start-up. Every starter of a stepping thread sets it first.
  CurrentActionSlot CurrentAction;
  // Asked by the jog, the counted moves and auto-calibration before they move anything.
  ManualMotionGuard ManualGuard;

  // The six step operations. Each converts the axis's step-size text first: when it does not convert the
  // ConvertError is thrown before any pin is touched, so the step is neither made nor counted. Then the
  // direction slot (which writes only when the pin is not already at that level), the step slot (one edge),
  // and the count. A nil slot throws Error before the count changes.
  void StepXPlus() { Step(Axis::X, Travel::Plus); }
  void StepXMinus() { Step(Axis::X, Travel::Minus); }
  void StepYPlus() { Step(Axis::Y, Travel::Plus); }
  void StepYMinus() { Step(Axis::Y, Travel::Minus); }
  void StepZPlus() { Step(Axis::Z, Travel::Plus); }
  void StepZMinus() { Step(Axis::Z, Travel::Minus); }
  void Step(Axis axis, Travel travel) { Step(axis, travel, StepsLeftHint.load(std::memory_order_relaxed)); }
  // The same, with the steps its move has left after this one (kStepsUnbounded: no set end). With a ramp a
  // step whose time has not come is not made in this pass (PassPacer::Admit); the mover asks again in the next.
  void Step(Axis axis, Travel travel, long long left);
  // What a step without its own count reports as its steps left (counted and braking jogs set it).
  std::atomic<long long> StepsLeftHint{kStepsUnbounded};

  // An edge of the axis's step pin that the position does not count (auto-calibration), and a direction
  // change on its own. Both under the axis's lock, like a counted step.
  void ToggleStepUncounted(Axis axis);
  void SetDirection(Axis axis, Travel travel);
  // The travel the axis's direction output was last set for in this process (by a step or SetDirection);
  // nullopt before the first.
  std::optional<Travel> LastTravel(Axis axis) const;
  // The axis's step edges since start-up, counted or not: a change says that something moved it.
  unsigned long long StepEdges(Axis axis) const;
  // Homing put the axis's 0 on its switch: soft limits apply to it from now on.
  void MarkHomed(Axis axis) { homed_[AxisIndex(axis)].store(true); }
  bool Homed(Axis axis) const { return homed_[AxisIndex(axis)].load(); }
  // The limit switch of one axis (XLimitActive, YLimitActive or ZLimitActive). Throws Error when its slot is nil.
  bool LimitActive(Axis axis);

  // Step 1 of a pass: true when a limit switch is active; then the message is in Memo1 and `thread` has
  // been told to stop. Throws Error when a limit slot is nil.
  bool CheckLimits(ThreadComponent& thread);

  // How a stepping pass treats the limit switches: not at all, or step 1 above followed by `on_active`
  // (nothing when empty) when a switch was active.
  struct LimitCheck {
    bool enabled = true;
    std::function<void()> on_active;
  };
  // Steps 1 to 4 of the pass above for `thread`, with `action` as step 4. Errors (a TimeSleep that does not
  // convert, an error of the action) propagate; the thread component then ends the worker and writes the
  // text to Memo1.
  void SteppingPass(ThreadComponent& thread, const std::function<void()>& action, const LimitCheck& limits);
  // OnRun of TH1: the stepping pass with CurrentAction, with the limit check unless TH1SkipsLimitCheck is set.
  void TH1Run(ThreadComponent& thread);

  // Steps a held jog makes to brake after its release; negative while it is held or not braking. The
  // pass that finds it at 0 stops TH1.
  std::atomic<long long> BrakeStepsLeft{-1};
  // The wait of every pass of this machine.
  PassPacer Pacer;

  // Set by auto-calibration once its run is under way: it steps only the axes whose switch is open and
  // ends the run itself when all three are closed, so a switch reached on the way must not end it. Every
  // starter of TH1 clears it first.
  std::atomic<bool> TH1SkipsLimitCheck{false};

  Machine& GetMachine() { return machine_; }

 private:
  struct AxisWiring;
  const AxisWiring& Wiring(Axis axis) const;
  void Start();
  // Under the axis's lock: the direction output for `travel`, and the step edge after its drivers' times.
  void DirectionLocked(Axis axis, Travel travel);
  void EdgeLocked(Axis axis);
  // Under the axis's lock: `left` cut to the steps that keep a homed axis within its soft limits; throws
  // Error when this step would already leave them.
  long long WithinSoftLimits(Axis axis, Travel travel, double step_mm, long long left);

  Machine& machine_;
  std::array<Mutex, 3> axis_mutex_;
  std::array<ParsedText<double>, 3> step_mm_;  // under the axis's lock
  // Written under the axis's lock, read without it.
  std::array<std::atomic<int>, 3> last_travel_{};  // 0 none yet, else 1 + Travel
  std::array<std::atomic<unsigned long long>, 3> edges_{};
  std::array<std::atomic<bool>, 3> homed_{};
  // The drivers' times, on the pacer's clock, under the axis's lock.
  struct EdgeTimes {
    std::optional<double> last_edge_us;
    std::optional<double> direction_changed_us;  // until the next edge
  };
  std::array<EdgeTimes, 3> edge_times_{};
  std::array<ParsedText<double>, 3> size_mm_;  // under the axis's lock
};

}  // namespace rzk

/*
 * Turns step requests, which may come from several threads, into pin edges and a position count
 * that agree. A step converts its size, cuts its remaining count to the soft limits, asks the
 * pacer for leave, sets the direction, takes up play, sends the edge and only then changes the
 * position, so a refusal on the way leaves the position as it was. One mutex per axis covers that
 * sequence, while atomics let other threads read the results without it. TH1 enters through
 * TH1Run, which runs CurrentAction at most once per pass and counts down a braking jog.
 */
#include "machine/Motion.h"

#include <algorithm>
#include <cmath>

#include "base/Error.h"
#include "base/NumberText.h"

namespace rzk {

// Pointers to members, not to objects, so one static table serves every Motion and the same step
// code works for all three axes.
struct Motion::AxisWiring {
  ActionSlot SignalSlots::*dir_plus;
  ActionSlot SignalSlots::*dir_minus;
  ActionSlot SignalSlots::*step;
  std::atomic<double> MachinePosition::*position;
};

// own_position_ is declared before Position, so it already exists when the reference is bound;
// swapping those two members would dereference an unbuilt pointer.
Motion::Motion(Machine& machine)
    : own_position_(std::make_unique<MachinePosition>()),
      Position(*own_position_),
      Pacer(machine.Mechanics),
      machine_(machine) {
  Start();
}

Motion::Motion(Machine& machine, MachinePosition& position)
    : Position(position), Pacer(machine.Mechanics), machine_(machine) {
  Start();
}

void Motion::Start() {
  machine_.TH1.SetOnRun([this](ThreadComponent& thread) { TH1Run(thread); });
  // Whoever keeps the time of the passes (a simulated machine) hears of every wait.
  if (machine_.ClockSink()) Pacer.SetClockSink(machine_.ClockSink());
}

// The wait has to come first: TH1's handler captures this, and the members it uses are destroyed
// right after this body.
Motion::~Motion() { machine_.TH1.TerminateAndWait(); }

const Motion::AxisWiring& Motion::Wiring(Axis axis) const {
  static const std::array<AxisWiring, 3> table{{
      {&SignalSlots::XDirPlus, &SignalSlots::XDirMinus, &SignalSlots::XStepToggle, &MachinePosition::PosX},
      {&SignalSlots::YDirPlus, &SignalSlots::YDirMinus, &SignalSlots::YStepToggle, &MachinePosition::PosY},
      {&SignalSlots::ZDirPlus, &SignalSlots::ZDirMinus, &SignalSlots::ZStepToggle, &MachinePosition::PosZ},
  }};
  return table[AxisIndex(axis)];
}

void Motion::Step(Axis axis, Travel travel, long long left) {
  const AxisWiring& wiring = Wiring(axis);
  const std::size_t index = AxisIndex(axis);
  MutexLock lock(axis_mutex_[index]);
  // Converted before the pins move: a step that cannot be counted is not made.
  const double size = step_mm_[index].Of(machine_.Mechanics.StepSizeText(axis).Get(),
                                         [axis](const std::string& text) { return StepSize(axis, text).Mm(); });
  // Cut before Admit, so the pacer plans toward the limit when that is nearer than the move's own
  // end.
  if (Pacer.SoftLimits() && homed_[index].load()) left = WithinSoftLimits(axis, travel, size, left);
  // With a ramp each axis keeps its own time: a step asked for before it is due waits for a later pass.
  if (!Pacer.Admit(axis, left)) return;
  // Read before DirectionLocked overwrites it; afterwards a turn could not be told from a straight
  // run.
  const int before = last_travel_[index].load();
  DirectionLocked(axis, travel);
  // The play of a turn: steps the carriage does not follow, at a pace the motor starts and stops at.
  if (before != 0 && before != 1 + static_cast<int>(travel)) {
    // After a Minus step the stored value is 2 and a Plus step compares it with 1, so play is
    // taken up; a stored 0 means no direction was set yet, so there is no turn. These edges raise
    // StepEdges but not the position.
    for (long long play = Pacer.BacklashSteps(axis); play > 0; --play) {
      EdgeLocked(axis);
      Pacer.StartPaceWait(axis);
    }
  }
  EdgeLocked(axis);
  (Position.*wiring.position).fetch_add(travel == Travel::Plus ? size : -size);
  Pacer.StepMade(axis, left);
}

// The new travel is stored after the slot call, so if the slot throws, the next call still sees a
// turn.
void Motion::DirectionLocked(Axis axis, Travel travel) {
  const AxisWiring& wiring = Wiring(axis);
  const std::size_t index = AxisIndex(axis);
  const bool turns = last_travel_[index].load() != 1 + static_cast<int>(travel);
  (machine_.Signals.*(travel == Travel::Plus ? wiring.dir_plus : wiring.dir_minus))();
  last_travel_[index].store(1 + static_cast<int>(travel));
  if (turns && Pacer.DirSetupUs() > 0) edge_times_[index].direction_changed_us = Pacer.NowUs();
}

// Waits for the later of two times. With the last edge at 100 µs, a pulse of 5, a direction change
// at 103 and a setup of 10, the edge is due at max(105, 113) = 113.
void Motion::EdgeLocked(Axis axis) {
  const std::size_t index = AxisIndex(axis);
  EdgeTimes& times = edge_times_[index];
  const double pulse = Pacer.StepPulseUs();
  const double setup = Pacer.DirSetupUs();
  std::optional<double> due;
  if (pulse > 0 && times.last_edge_us) due = *times.last_edge_us + pulse;
  if (setup > 0 && times.direction_changed_us) due = std::max(due.value_or(0), *times.direction_changed_us + setup);
  times.direction_changed_us.reset();
  if (due) Pacer.Hold(*due);
  (machine_.Signals.*Wiring(axis).step)();
  if (pulse > 0) times.last_edge_us = Pacer.NowUs();
  edges_[index].fetch_add(1);
}

// With size 1000, position 999.8 and step 0.1, a Plus move has room for 2 steps, so this one may
// go and 1 is left after it. At 1000 the fit is 0 and the step throws.
long long Motion::WithinSoftLimits(Axis axis, Travel travel, double step_mm, long long left) {
  const std::size_t index = AxisIndex(axis);
  const double size = size_mm_[index].Of(machine_.Mechanics.AxisSizeText(axis).Get(),
                                         [](const std::string& text) { return StrToFloat(text); });
  const double at = (Position.*Wiring(axis).position).load();
  const double room = travel == Travel::Plus ? size - at : at;
  // Steps that end within half a step of the limit: the counters add step sizes, which are not exact.
  const double fit = std::floor(room / std::fabs(step_mm) + 0.5);
  // Written as a negation so that a NaN is refused too, such as 0 / 0 from a step size of 0
  // exactly at the limit.
  if (!(fit >= 1)) {
    static constexpr const char* kNames[3] = {"X", "Y", "Z"};
    throw Error(Tr("Ось %1 остановлена на программном пределе %2 мм: движение вышло бы за 0..%3 мм",
                   {kNames[index], FloatToStr(travel == Travel::Plus ? size : 0.0), FloatToStr(size)}));
  }
  // Brakes to arrive at the limit: the steps this move may still make after this one.
  const long long room_left = fit > 4e18 ? kStepsUnbounded : static_cast<long long>(fit) - 1;
  // An infinite or huge fit, as a step size of 0 gives away from the limit, was not cast, because
  // converting such a double to long long is undefined; it leaves the count as it came.
  if (room_left == kStepsUnbounded) return left;
  return left == kStepsUnbounded ? room_left : std::min(left, room_left);
}

void Motion::ToggleStepUncounted(Axis axis) {
  MutexLock lock(axis_mutex_[AxisIndex(axis)]);
  EdgeLocked(axis);
}

void Motion::SetDirection(Axis axis, Travel travel) {
  MutexLock lock(axis_mutex_[AxisIndex(axis)]);
  DirectionLocked(axis, travel);
}

std::optional<Travel> Motion::LastTravel(Axis axis) const {
  const int travel = last_travel_[AxisIndex(axis)].load();
  if (travel == 0) return std::nullopt;
  return static_cast<Travel>(travel - 1);
}

unsigned long long Motion::StepEdges(Axis axis) const { return edges_[AxisIndex(axis)].load(); }

bool Motion::LimitActive(Axis axis) {
  static constexpr std::array<PredicateSlot SignalSlots::*, 3> kLimits{
      &SignalSlots::XLimitActive, &SignalSlots::YLimitActive, &SignalSlots::ZLimitActive};
  return (machine_.Signals.*kLimits[AxisIndex(axis)])();
}

bool Motion::CheckLimits(ThreadComponent& thread) {
  SignalSlots& signals = machine_.Signals;
  if (!signals.XLimitActive() && !signals.YLimitActive() && !signals.ZLimitActive()) return false;
  machine_.EventLog.Add(kLimitSwitchMessage);
  thread.Stop();
  return true;
}

void Motion::SteppingPass(ThreadComponent& thread, const std::function<void()>& action, const LimitCheck& limits) {
  if (limits.enabled && CheckLimits(thread) && limits.on_active) limits.on_active();
  KlavT.SwitchOff();
  Pacer.Wait();
  action();
}

void Motion::TH1Run(ThreadComponent& thread) {
  SteppingPass(
      thread,
      [this, &thread] {
        // A count of 2 gives two passes that run the action with hints 1 and 0, then a third that
        // stops the thread. The hint reaches the pacer through the Step overload that takes no
        // count.
        const long long brake = BrakeStepsLeft.load();
        if (brake < 0) return CurrentAction.Call();
        if (brake == 0) return thread.Stop();  // down at the start speed
        BrakeStepsLeft.store(brake - 1);
        StepsLeftHint.store(brake - 1);
        CurrentAction.Call();
        StepsLeftHint.store(kStepsUnbounded);
      },
      LimitCheck{!TH1SkipsLimitCheck.load(), {}});
}

}  // namespace rzk

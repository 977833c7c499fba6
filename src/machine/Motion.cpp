#include "machine/Motion.h"

#include "base/NumberText.h"

namespace rzk {

struct Motion::AxisWiring {
  ActionSlot SignalSlots::*dir_plus;
  ActionSlot SignalSlots::*dir_minus;
  ActionSlot SignalSlots::*step;
  std::atomic<double> MachinePosition::*position;
};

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
  SignalSlots& signals = machine_.Signals;
  MutexLock lock(axis_mutex_[AxisIndex(axis)]);
  // Converted before the pins move: a step that cannot be counted is not made.
  const double size =
      step_mm_[AxisIndex(axis)].Of(machine_.Mechanics.StepSizeText(axis).Get(),
                                   [axis](const std::string& text) { return StepSize(axis, text).Mm(); });
  // With a ramp each axis keeps its own time: a step asked for before it is due waits for a later pass.
  if (!Pacer.Admit(axis, left)) return;
  (signals.*(travel == Travel::Plus ? wiring.dir_plus : wiring.dir_minus))();
  (signals.*wiring.step)();
  (Position.*wiring.position).fetch_add(travel == Travel::Plus ? size : -size);
  last_travel_[AxisIndex(axis)].store(1 + static_cast<int>(travel));
  edges_[AxisIndex(axis)].fetch_add(1);
  Pacer.StepMade(axis, left);
}

void Motion::ToggleStepUncounted(Axis axis) {
  MutexLock lock(axis_mutex_[AxisIndex(axis)]);
  (machine_.Signals.*Wiring(axis).step)();
  edges_[AxisIndex(axis)].fetch_add(1);
}

void Motion::SetDirection(Axis axis, Travel travel) {
  const AxisWiring& wiring = Wiring(axis);
  MutexLock lock(axis_mutex_[AxisIndex(axis)]);
  (machine_.Signals.*(travel == Travel::Plus ? wiring.dir_plus : wiring.dir_minus))();
  last_travel_[AxisIndex(axis)].store(1 + static_cast<int>(travel));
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

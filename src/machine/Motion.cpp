#include "machine/Motion.h"

#include "base/NumberText.h"
#include "machine/PulseWait.h"

namespace rzk {

struct Motion::AxisWiring {
  ActionSlot SignalSlots::*dir_plus;
  ActionSlot SignalSlots::*dir_minus;
  ActionSlot SignalSlots::*step;
  std::atomic<double> MachinePosition::*position;
};

Motion::Motion(Machine& machine)
    : own_position_(std::make_unique<MachinePosition>()), Position(*own_position_), machine_(machine) {
  machine_.TH1.SetOnRun([this](ThreadComponent& thread) { TH1Run(thread); });
}

Motion::Motion(Machine& machine, MachinePosition& position) : Position(position), machine_(machine) {
  machine_.TH1.SetOnRun([this](ThreadComponent& thread) { TH1Run(thread); });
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

void Motion::Step(Axis axis, Travel travel) {
  const AxisWiring& wiring = Wiring(axis);
  // Converted before the pins move: a step that cannot be counted is not made.
  const double size = machine_.Mechanics.StepSize(axis).Mm();
  SignalSlots& signals = machine_.Signals;
  std::lock_guard lock(axis_mutex_[AxisIndex(axis)]);
  (signals.*(travel == Travel::Plus ? wiring.dir_plus : wiring.dir_minus))();
  (signals.*wiring.step)();
  (Position.*wiring.position).fetch_add(travel == Travel::Plus ? size : -size);
}

void Motion::ToggleStepUncounted(Axis axis) {
  std::lock_guard lock(axis_mutex_[AxisIndex(axis)]);
  (machine_.Signals.*Wiring(axis).step)();
}

void Motion::SetDirection(Axis axis, Travel travel) {
  const AxisWiring& wiring = Wiring(axis);
  std::lock_guard lock(axis_mutex_[AxisIndex(axis)]);
  (machine_.Signals.*(travel == Travel::Plus ? wiring.dir_plus : wiring.dir_minus))();
}

bool Motion::CheckLimits(ThreadComponent& thread) {
  SignalSlots& signals = machine_.Signals;
  if (!signals.XLimitActive() && !signals.YLimitActive() && !signals.ZLimitActive()) return false;
  machine_.Memo1.Add(kLimitSwitchMessage);
  thread.Stop();
  return true;
}

void Motion::SteppingPass(ThreadComponent& thread, const std::function<void()>& action, const LimitCheck& limits) {
  if (limits.enabled && CheckLimits(thread) && limits.on_active) limits.on_active();
  KlavT.SwitchOff();
  PulseWait(machine_.Mechanics.TimeSleep.Get());
  action();
}

void Motion::TH1Run(ThreadComponent& thread) {
  SteppingPass(
      thread, [this] { CurrentAction.Call(); }, LimitCheck{!TH1SkipsLimitCheck.load(), {}});
}

}  // namespace rzk

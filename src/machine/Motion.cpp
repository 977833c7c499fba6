#include "machine/Motion.h"

#include "base/NumberText.h"
#include "machine/PulseWait.h"

namespace rzk {

struct Motion::AxisWiring {
  ActionSlot SignalSlots::*dir_plus;
  ActionSlot SignalSlots::*dir_minus;
  ActionSlot SignalSlots::*step;
  TextField MotionSettings::*step_size;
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
      {&SignalSlots::XDirPlus, &SignalSlots::XDirMinus, &SignalSlots::XStepToggle, &MotionSettings::Xd,
       &MachinePosition::PosX},
      {&SignalSlots::YDirPlus, &SignalSlots::YDirMinus, &SignalSlots::YStepToggle, &MotionSettings::Yd,
       &MachinePosition::PosY},
      {&SignalSlots::ZDirPlus, &SignalSlots::ZDirMinus, &SignalSlots::ZStepToggle, &MotionSettings::Zd,
       &MachinePosition::PosZ},
  }};
  return table[static_cast<std::size_t>(axis)];
}

void Motion::Step(Axis axis, Travel travel) {
  const AxisWiring& wiring = Wiring(axis);
  // Converted before the pins move: a step that cannot be counted is not made.
  const double size = StrToFloat((machine_.Motion.*wiring.step_size).Get());
  SignalSlots& signals = machine_.Signals;
  std::lock_guard lock(axis_mutex_[static_cast<std::size_t>(axis)]);
  (signals.*(travel == Travel::Plus ? wiring.dir_plus : wiring.dir_minus))();
  (signals.*wiring.step)();
  (Position.*wiring.position).fetch_add(travel == Travel::Plus ? size : -size);
}

void Motion::ToggleStepUncounted(Axis axis) {
  std::lock_guard lock(axis_mutex_[static_cast<std::size_t>(axis)]);
  (machine_.Signals.*Wiring(axis).step)();
}

void Motion::SetDirection(Axis axis, Travel travel) {
  const AxisWiring& wiring = Wiring(axis);
  std::lock_guard lock(axis_mutex_[static_cast<std::size_t>(axis)]);
  (machine_.Signals.*(travel == Travel::Plus ? wiring.dir_plus : wiring.dir_minus))();
}

bool Motion::CheckLimits(ThreadComponent& thread) {
  SignalSlots& signals = machine_.Signals;
  if (!signals.XLimitActive() && !signals.YLimitActive() && !signals.ZLimitActive()) return false;
  machine_.Memo1.Add(kLimitSwitchMessage);
  thread.Stop();
  return true;
}

void Motion::SteppingPass(ThreadComponent& thread, bool check_limits) {
  if (check_limits) CheckLimits(thread);
  KlavT.SwitchOff();
  PulseWait(machine_.Motion.TimeSleep.Get());
  CurrentAction.Call();
}

}  // namespace rzk

#include "machine/AutoCalibration.h"

namespace rzk {

AutoCalibration::AutoCalibration(Motion& motion) : motion_(motion), machine_(motion.GetMachine()) {}

AutoCalibration::~AutoCalibration() {
  if (started_.load()) machine_.TH1.TerminateAndWait();
}

void AutoCalibration::SetPanelsEnabled(bool enabled) {
  for (BoolField* panel : {&PortChoiceEnabled, &JogEnabled, &PortalTableEnabled, &MechanicsEnabled, &PinBoxesEnabled}) {
    panel->Set(enabled);
  }
}

bool AutoCalibration::PanelsLocked() const {
  return !PortChoiceEnabled.Get() || !JogEnabled.Get() || !PortalTableEnabled.Get() || !MechanicsEnabled.Get() ||
         !PinBoxesEnabled.Get();
}

void AutoCalibration::StartCalibration() {
  motion_.ManualGuard.Check();
  SetPanelsEnabled(false);
  CalibrationStopRequested.store(false);
  StopCalibrateEnabled.Set(true);
  AutoCalibrateEnabled.Set(false);
  machine_.BindSignals();
  for (auto& steps : steps_made_) steps.store(0);
  motion_.SetDirection(Axis::X, Travel::Minus);
  started_.store(true);
  motion_.TH1SkipsLimitCheck.store(false);  // a switch closed at the click still ends the run
  motion_.CurrentAction.Set([this] { CalibrationPass(); });
  machine_.TH1.Start();
}

void AutoCalibration::StepUncounted(Axis axis) {
  motion_.ToggleStepUncounted(axis);
  // A seek has no known end: with a ramp the axis speeds up to its cruise and stops at its switch.
  motion_.Pacer.StepMade(axis, kStepsUnbounded);
  steps_made_[static_cast<std::size_t>(axis)].fetch_add(1);
}

void AutoCalibration::CalibrationPass() {
  SignalSlots& signals = machine_.Signals;
  if (!signals.XLimitActive()) StepUncounted(Axis::X);
  if (!signals.YLimitActive()) StepUncounted(Axis::Y);
  if (!signals.ZLimitActive()) StepUncounted(Axis::Z);
  // From the second pass on, the switches are the goal: the pass must not end the run at the first one.
  motion_.TH1SkipsLimitCheck.store(true);
  if (signals.XLimitActive() && signals.YLimitActive() && signals.ZLimitActive()) {
    machine_.TH1.Stop();
    SetPanelsEnabled(true);
  }
  if (CalibrationStopRequested.load()) {
    SetPanelsEnabled(true);
    machine_.TH1.Stop();
  }
}

void AutoCalibration::StopCalibration() {
  CalibrationStopRequested.store(true);
  StopCalibrateEnabled.Set(false);
  AutoCalibrateEnabled.Set(true);
  SetPanelsEnabled(true);
}

}  // namespace rzk

/*
 * Runs the axes to their limit switches and, for axes with homing keys, sets the zero position
 * there. StartCalibration checks the settings, prepares the state of each axis and gives the
 * thread TH1 an action to repeat. A pass makes at most one step per axis, so progress between
 * passes is kept in members such as homing_ and homing_turn_. Without keys CalibrationPass moves
 * the axes together; with keys on at least one axis HomingPass takes them one after another.
 */
#include "machine/AutoCalibration.h"

#include <cmath>

#include "base/Error.h"
#include "base/NumberText.h"

namespace rzk {

namespace {

constexpr const char* kAxisNames[3] = {"X", "Y", "Z"};
// Z first, so that the head is up before it travels (as long as Z's - end is up).
constexpr Axis kHomingOrder[3] = {Axis::Z, Axis::X, Axis::Y};

std::atomic<double>& PositionOf(MachinePosition& position, Axis axis) {
  switch (axis) {
    case Axis::X:
      return position.PosX;
    case Axis::Y:
      return position.PosY;
    case Axis::Z:
      break;
  }
  return position.PosZ;
}

}  // namespace

std::optional<AxisHoming> AxisHomingOf(const char* axis_name, const std::string& seek, const std::string& latch,
                                       const std::string& pull_off) {
  if (seek.empty() && latch.empty() && pull_off.empty()) return std::nullopt;
  const std::string keys =
      std::string(axis_name) + "HomeSeek, " + axis_name + "HomeLatch, " + axis_name + "HomePullOff";
  if (seek.empty() || latch.empty() || pull_off.empty())
    throw Error(Tr("Поиск нуля оси %1: задайте все три ключа %2", {axis_name, keys}));
  const auto number = [axis_name](const std::string& text) {
    double value = 0;
    if (!TryStrToFloat(text, value) || !std::isfinite(value))
      throw ConvertError(Tr("Поиск нуля оси %1: %2", {axis_name, NotFloatMessage(text)}));
    return value;
  };
  const AxisHoming homing{number(seek), number(latch), number(pull_off)};
  if (!(homing.latch_mm_s > 0) || !(homing.seek_mm_s >= homing.latch_mm_s) || !(homing.pull_off_mm > 0))
    throw Error(Tr("Поиск нуля оси %1: нужно 0 < %2 <= %3 и %4 > 0",
                   {axis_name, std::string(axis_name) + "HomeLatch", std::string(axis_name) + "HomeSeek",
                    std::string(axis_name) + "HomePullOff"}));
  return homing;
}

AutoCalibration::AutoCalibration(Motion& motion) : motion_(motion), machine_(motion.GetMachine()) {}

AutoCalibration::~AutoCalibration() {
  // The action set for TH1 holds a pointer to this object, so the thread must have ended before
  // the members go. started_ stays set after a finished run, so the wait is made then too.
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
  // The homing keys are read before anything changes, so a bad one leaves all as it was.
  std::array<HomingState, 3> homing{};
  bool any_homed = false;
  const MotionSettings& settings = machine_.Mechanics;
  for (const Axis axis : kAxes) {
    const MotionSettings::HomingFields fields = settings.HomingText(axis);
    HomingState& state = homing[AxisIndex(axis)];
    state.keys =
        AxisHomingOf(kAxisNames[AxisIndex(axis)], fields.seek.Get(), fields.latch.Get(), fields.pull_off.Get());
    if (!state.keys) continue;
    any_homed = true;
    state.phase = HomePhase::Seek;
    const double step_mm = settings.StepSize(axis).ForWork();
    // 1 mm at 0.0125 mm a step gives 80 steps; 0.001 mm at 0.01 would round to 0, and the lower
    // bound keeps one step.
    state.pull_off_steps = std::max(1LL, std::llround(state.keys->pull_off_mm / step_mm));
  }
  if (any_homed && motion_.Pacer.Form() == PaceForm::Cycles)
    throw Error(Tr("Поиск нуля: скорости поиска и касания требуют импульса в мкс или разгона осей"));
  SetPanelsEnabled(false);
  // Clears a request left by an earlier StopCalibration; otherwise the first pass would end the
  // new run.
  CalibrationStopRequested.store(false);
  StopCalibrateEnabled.Set(true);
  AutoCalibrateEnabled.Set(false);
  machine_.BindSignals();
  for (auto& steps : steps_made_) steps.store(0);
  for (auto& homed : homed_) homed.store(false);
  homing_ = homing;
  homing_run_ = any_homed;
  homing_turn_ = 0;
  motion_.SetDirection(Axis::X, Travel::Minus);
  started_.store(true);
  // A switch closed at the click still ends a run without homing; a homing run starts from it.
  motion_.TH1SkipsLimitCheck.store(any_homed);
  motion_.CurrentAction.Set([this] { homing_run_ ? HomingPass() : CalibrationPass(); });
  machine_.TH1.Start();
}

// `left` is the number of steps of this move still to come after this one, passed to the pacer
// with the speed cap. The direction is set each time because the homing phases reverse it.
void AutoCalibration::StepUncounted(Axis axis, Travel travel, long long left, double cap_mm_s) {
  motion_.SetDirection(axis, travel);
  motion_.ToggleStepUncounted(axis);
  motion_.Pacer.StepMade(axis, left, cap_mm_s);
  steps_made_[AxisIndex(axis)].fetch_add(1);
}

void AutoCalibration::StepUncounted(Axis axis) {
  motion_.ToggleStepUncounted(axis);
  // A seek has no known end: with a ramp the axis speeds up to its cruise and stops at its switch.
  motion_.Pacer.StepMade(axis, kStepsUnbounded);
  steps_made_[AxisIndex(axis)].fetch_add(1);
}

void AutoCalibration::EndRun() {
  machine_.TH1.Stop();
  SetPanelsEnabled(true);
}

// Each pass moves every axis whose switch is open by one step, so the axes travel together and
// drop out one by one. The switches are tested again after the steps to see whether the run is
// over.
void AutoCalibration::CalibrationPass() {
  SignalSlots& signals = machine_.Signals;
  if (!signals.XLimitActive()) StepUncounted(Axis::X);
  if (!signals.YLimitActive()) StepUncounted(Axis::Y);
  if (!signals.ZLimitActive()) StepUncounted(Axis::Z);
  // From the second pass on, the switches are the goal: the pass must not end the run at the first one.
  motion_.TH1SkipsLimitCheck.store(true);
  if (signals.XLimitActive() && signals.YLimitActive() && signals.ZLimitActive()) EndRun();
  if (CalibrationStopRequested.load()) EndRun();
}

// HomingStep returns true when it made a step, which ends the pass, and false when the axis is
// finished, which lets the next axis start in the same pass.
void AutoCalibration::HomingPass() {
  while (homing_turn_ < 3 && !HomingStep(kHomingOrder[homing_turn_])) ++homing_turn_;
  if (homing_turn_ == 3 || CalibrationStopRequested.load()) EndRun();
}

AutoCalibration::PhaseStep AutoCalibration::StepUntil(Axis axis, bool closed, bool until_closed, Travel travel,
                                                      double cap_mm_s) {
  HomingState& h = homing_[AxisIndex(axis)];
  // brake_left is -1 while the axis still travels towards the wanted switch state. Once braking
  // has begun the switch is no longer looked at, so a bouncing contact cannot restart the travel.
  if (h.brake_left < 0 && closed != until_closed) {
    StepUncounted(axis, travel, kStepsUnbounded, cap_mm_s);
    return PhaseStep::Stepped;
  }
  if (h.brake_left < 0) h.brake_left = motion_.Pacer.BrakingSteps(axis);
  // With 3 braking steps, three calls return Braked with 2, 1 and 0 steps left; the fourth makes
  // no step, restores -1 for the next phase and returns Done. With 0 the first call is already
  // Done.
  if (h.brake_left == 0) {
    h.brake_left = -1;
    return PhaseStep::Done;
  }
  --h.brake_left;
  StepUncounted(axis, travel, h.brake_left, cap_mm_s);
  return PhaseStep::Braked;
}

bool AutoCalibration::HomingStep(Axis axis) {
  HomingState& h = homing_[AxisIndex(axis)];
  const bool closed = motion_.LimitActive(axis);
  if (!h.keys) {
    if (closed) return false;
    StepUncounted(axis);
    return true;
  }
  const AxisHoming& keys = *h.keys;
  // A phase that ends makes no step, so `closed` holds for the next one.
  switch (h.phase) {
    case HomePhase::Seek:
      if (StepUntil(axis, closed, true, Travel::Minus, keys.seek_mm_s) != PhaseStep::Done) return true;
      h.phase = HomePhase::BackOff;
      [[fallthrough]];
    case HomePhase::BackOff:
      if (StepUntil(axis, closed, false, Travel::Plus, keys.latch_mm_s) != PhaseStep::Done) return true;
      h.phase = HomePhase::Latch;
      [[fallthrough]];
    case HomePhase::Latch: {
      // Its braking steps go past the point where the switch closed, which becomes 0 less the pull-off.
      const PhaseStep step = StepUntil(axis, closed, true, Travel::Minus, keys.latch_mm_s);
      if (step == PhaseStep::Braked) ++h.overrun;
      if (step != PhaseStep::Done) return true;
      h.phase = HomePhase::PullOff;
      // If the latch braked for 4 steps and the pull-off is 80, the axis goes back 84 steps and
      // stands 80 from where the switch closed.
      h.pull_left = h.overrun + h.pull_off_steps;
      [[fallthrough]];
    }
    case HomePhase::PullOff:
      if (h.pull_left > 0) {
        --h.pull_left;
        StepUncounted(axis, Travel::Plus, h.pull_left, keys.seek_mm_s);
        return true;
      }
      // Zero is stored before the homed flag, so a thread that sees the flag finds the new
      // position.
      PositionOf(motion_.Position, axis).store(0.0);
      homed_[AxisIndex(axis)].store(true);
      motion_.MarkHomed(axis);
      h.phase = HomePhase::Done;
      [[fallthrough]];
    case HomePhase::Done:
      break;
  }
  return false;
}

void AutoCalibration::StopCalibration() {
  // TH1 is not waited for: it reads this flag at the end of a pass, after any step that pass
  // makes.
  CalibrationStopRequested.store(true);
  StopCalibrateEnabled.Set(false);
  AutoCalibrateEnabled.Set(true);
  SetPanelsEnabled(true);
}

}  // namespace rzk

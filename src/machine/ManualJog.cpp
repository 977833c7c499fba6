#include "machine/ManualJog.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "base/Error.h"
#include "base/Messages.h"
#include "base/NumberText.h"
#include "host/PulseWait.h"

namespace rzk {

namespace {

constexpr std::array<JogButtonInfo, 6> kJogButtons{{
    {JogButton::CalLX, "CalLX", "X+", Axis::X, Travel::Plus},
    {JogButton::CalRX, "CalRX", "X-", Axis::X, Travel::Minus},
    {JogButton::CalUY, "CalUY", "Y+", Axis::Y, Travel::Plus},
    {JogButton::CalDY, "CalDY", "Y-", Axis::Y, Travel::Minus},
    {JogButton::CalZUp, "CalZUp", "Z+", Axis::Z, Travel::Plus},
    {JogButton::CalZDown, "CalZDown", "Z-", Axis::Z, Travel::Minus},
}};

// The toolkit's texts for a floating-point division that has no result.
constexpr const char kDivisionByZero[] = "Floating point division by zero";
constexpr const char kInvalidOperation[] = "Invalid floating point operation";

// "X+" for the X axis in its + direction.
const char* HintOf(Axis axis, Travel travel) {
  for (const JogButtonInfo& info : kJogButtons)
    if (info.axis == axis && info.travel == travel) return info.hint;
  return "";
}

// Whatever ends a step of a move with a count, the steps after it are not that move's.
struct HintReset {
  std::atomic<long long>& hint;
  ~HintReset() { hint.store(kStepsUnbounded); }
};

}  // namespace

const JogButtonInfo& JogButtonOf(JogButton button) { return kJogButtons[static_cast<std::size_t>(button)]; }

ManualJog::ManualJog(Motion& motion) : motion_(motion), machine_(motion.GetMachine()) {
  machine_.TH2.SetOnRun([this](ThreadComponent& thread) { TH2Run(thread); });
}

ManualJog::~ManualJog() {
  closing_.store(true);
  machine_.TH2.TerminateAndWait();
  if (pressed_.load()) machine_.TH1.TerminateAndWait();
}

void ManualJog::Press(JogButton button) {
  motion_.ManualGuard.Check();
  machine_.BindSignals();
  // A held move still braking finishes its braking first: turned to this button at speed, or stopped at once,
  // its motor would lose steps. TH1 ends itself once down at the start speed.
  if (motion_.BrakeStepsLeft.load() > 0) machine_.TH1.WaitFor();
  motion_.TH1SkipsLimitCheck.store(false);
  const JogButtonInfo& info = JogButtonOf(button);
  pressed_.store(true);
  // With a ramp, a counted move under way for another button brakes to its start speed before it turns:
  // turned at speed, its motor would lose steps. The move takes the new button once braked.
  const int running = action_button_.load();
  const bool other = running >= 0 && running != static_cast<int>(button);
  const bool held_moving = holding_.load() && !machine_.TH1.Stopped();
  if (counted_running_.load() && other && RampOn()) {
    turn_to_.store(static_cast<int>(button));
  } else if (held_moving && other && RampOn()) {
    // The held move brakes the same way, on TH1: its steps, then the turn.
    turn_to_.store(static_cast<int>(button));
    BrakeHeldMove(static_cast<JogButton>(running));
  } else {
    turn_to_.store(-1);
    SetAction(button);
  }
  RequestFixedStep(machine_.Mechanics.StepSizeText(info.axis).Get());
  motion_.KlavT.SwitchOn();
  JogHeld.store(true);
}

void ManualJog::SetAction(JogButton button) {
  const JogButtonInfo& info = JogButtonOf(button);
  motion_.CurrentAction.Set([this, axis = info.axis, travel = info.travel] { JogStep(axis, travel); });
  action_button_.store(static_cast<int>(button));
}

void ManualJog::BrakeHeldMove(JogButton from) {
  const JogButtonInfo& info = JogButtonOf(from);
  held_brake_left_.store(motion_.Pacer.BrakingSteps(info.axis));
  motion_.CurrentAction.Set([this, axis = info.axis, travel = info.travel] {
    const long long left = held_brake_left_.load();
    if (left > 0) {
      held_brake_left_.store(left - 1);
      motion_.StepsLeftHint.store(left - 1);
      const HintReset hint_reset{motion_.StepsLeftHint};
      JogStep(axis, travel);
      if (left > 1) return;
    }
    TakeTurn();  // down at the start speed: the next pass steps the new button's way
  });
}

bool ManualJog::RampOn() {
  try {
    return motion_.Pacer.Form() == PaceForm::Ramp;
  } catch (const Error&) {
    return false;  // speeds that do not read: the next pass reports them
  }
}

bool ManualJog::TakeTurn() {
  const int button = turn_to_.exchange(-1);
  if (button < 0) return false;
  SetAction(static_cast<JogButton>(button));
  return true;
}

void ManualJog::Release(JogButton button) {
  JogHeld.store(false);
  holding_.store(false);
  motion_.KlavT.SwitchOff();
  if (machine_.TH1.Stopped()) return;
  // With a ramp the held move slows down to its start speed first: TH1 stops itself once braked.
  long long brake = 0;
  try {
    if (motion_.Pacer.Form() == PaceForm::Ramp) brake = motion_.Pacer.BrakingSteps(JogButtonOf(button).axis);
  } catch (const Error&) {
    // Speeds that do not read: the move ends at once, and its next pass reports them.
  }
  if (brake > 0) {
    motion_.BrakeStepsLeft.store(brake);
  } else {
    machine_.TH1.Stop();
  }
}

bool ManualJog::StepBy(JogButton button, const std::string& length_mm) {
  motion_.ManualGuard.Check();
  if (counted_running_.load() || !machine_.TH1.Stopped()) return false;
  machine_.BindSignals();
  motion_.TH1SkipsLimitCheck.store(false);
  const JogButtonInfo& info = JogButtonOf(button);
  pressed_.store(true);
  turn_to_.store(-1);
  SetAction(button);
  FixedStepSize.Set(machine_.Mechanics.StepSizeText(info.axis).Get());
  {
    MutexLock lock(step_length_mutex_);
    step_length_ = length_mm;
  }
  counted_running_.store(true);
  machine_.TH2.Start();
  return true;
}

void ManualJog::RequestFixedStep(const std::string& step_size_text) {
  motion_.ManualGuard.Check();
  const bool delta_set = FixedStepFieldSet(machine_.Mechanics.CalStepDelta.Get());
  const bool imp_set = FixedStepFieldSet(machine_.Mechanics.CalStepImp.Get());
  // An axis has one mover at a time: two threads stepping it through one pace would put two steps into one
  // gap, more than the motor can follow.
  if (delta_set != imp_set && holding_.load() && !machine_.TH1.Stopped()) {
    machine_.EventLog.Add(kCountedMoveRefused);
    return;
  }
  if (delta_set == imp_set) return;
  if (delta_set) FixedStepSize.Set(step_size_text);
  // The axis is the move's from the press on, not from its thread's first pass: a hold timer that fires in
  // between must find it taken.
  counted_running_.store(true);
  machine_.TH2.Start();
}

void ManualJog::KlavTTimer() {
  if (!motion_.KlavT.Enabled()) return;
  // A counted move still under way keeps the axis: the held button takes over at the first interval after
  // the move's last step (the move rearms the timer at every step).
  if (counted_running_.load()) return;
  if (JogHeld.exchange(false)) {
    if (motion_.ManualGuard.Refuses()) return;  // a button held since before the run started moves nothing
    motion_.TH1SkipsLimitCheck.store(false);
    motion_.BrakeStepsLeft.store(-1);
    holding_.store(true);
    machine_.TH1.Start();
  }
}

int ManualJog::FixedStepCount() const {
  const std::string delta = machine_.Mechanics.CalStepDelta.Get();
  const std::string imp = machine_.Mechanics.CalStepImp.Get();
  const bool delta_set = FixedStepFieldSet(delta);
  const bool imp_set = FixedStepFieldSet(imp);
  if (imp_set && !delta_set) return StrToInt(imp);
  if (!delta_set || imp_set) return 0;  // both or neither: the fields were changed after the press
  return StepCountOf(delta);
}

int ManualJog::StepCountOf(const std::string& length_text) const {
  const double length = StrToFloat(length_text);
  const double step_size = StrToFloat(FixedStepSize.Get());
  if (step_size == 0.0) throw Error(length == 0.0 ? kInvalidOperation : kDivisionByZero);
  const double steps = length / step_size;
  // Beyond what a count of steps can hold there is no nearest integer to take.
  if (!(std::fabs(steps) < 4.0e18)) throw Error(kInvalidOperation);
  const long long count = Round(steps);
  if (count < INT32_MIN || count > INT32_MAX) throw Error(kInvalidOperation);
  return static_cast<int>(count);
}

void ManualJog::TH2Run(ThreadComponent& thread) {
  // From before the first step to after the last, whatever ends the move.
  struct Running {
    std::atomic<bool>& flag;
    explicit Running(std::atomic<bool>& running) : flag(running) { flag.store(true); }
    ~Running() { flag.store(false); }
  } running(counted_running_);
  // Taken first, so that a move that fails leaves no length to the next one.
  std::optional<std::string> step_length;
  {
    MutexLock lock(step_length_mutex_);
    step_length.swap(step_length_);
  }
  motion_.CheckLimits(thread);
  motion_.KlavT.SwitchOff();
  const int wait = StrToInt(machine_.Mechanics.TimeSleep.Get());
  const int count = step_length ? StepCountOf(*step_length) : FixedStepCount();
  machine_.EventLog.Add(Tr("Сделать %1 шагов", {IntToStr(count)}));
  // A step that throws (a closed switch ahead, a step size that no longer converts) ends the move; the steps
  // after it are not the move's, whoever makes them.
  const HintReset hint_reset{motion_.StepsLeftHint};
  // A stop request does not cut the move short: all steps are made in this run, and the worker ends after.
  const bool paced = motion_.Pacer.Form() != PaceForm::Cycles;
  // A turn asked for by another button: the steps the move still makes the old way to come down to its start
  // speed, part of its count.
  long long braking = 0;
  for (int i = 0; i < count && !closing_.load(std::memory_order_relaxed); ++i) {
    if (paced) {
      motion_.Pacer.Wait();
    } else {
      PulseWait(wait);
    }
    if (braking == 0 && turn_to_.load() >= 0) {
      const int turning = action_button_.load();
      braking = turning < 0
                    ? 0
                    : std::min<long long>(motion_.Pacer.BrakingSteps(JogButtonOf(static_cast<JogButton>(turning)).axis),
                                          count - i);
      if (braking == 0) TakeTurn();
    }
    motion_.StepsLeftHint.store(braking > 0 ? braking - 1 : count - 1 - i);
    motion_.CurrentAction.Call();
    motion_.StepsLeftHint.store(kStepsUnbounded);
    if (braking > 0 && --braking == 0) TakeTurn();
    motion_.KlavT.SwitchOn();
    thread.Stop();
  }
  TakeTurn();  // the move ended before its braking did: the button pressed last has the axis now
  if (count <= 0) thread.Stop();
}

void ManualJog::JogStep(Axis axis, Travel travel) {
  const std::size_t index = AxisIndex(axis);
  const bool closed = motion_.LimitActive(axis);
  {
    MutexLock lock(switch_mutex_);
    SwitchSide& side = switch_side_[index];
    if (!closed) {
      side.known = false;
    } else {
      if (!side.known || side.edges != motion_.StepEdges(axis)) {
        side.side = motion_.LastTravel(axis).value_or(Travel::Minus);
        side.known = true;
      }
      if (travel == side.side) {
        SwitchRefusals.fetch_add(1);
        const std::string_view hint = HintOf(axis, travel);
        throw Error(
            Tr("Перемещение %1 остановлено: концевой выключатель оси %2 сработал в этом направлении; от "
               "выключателя ось отводится кнопкой %3",
               {hint, hint.substr(0, 1), HintOf(axis, travel == Travel::Plus ? Travel::Minus : Travel::Plus)}));
      }
    }
  }
  motion_.Step(axis, travel);
  if (closed) {
    MutexLock lock(switch_mutex_);
    switch_side_[index].edges = motion_.StepEdges(axis);
  }
}

void ManualJog::ZeroPosition() { motion_.Position.Zero(); }

}  // namespace rzk

/*
 * Models the machine behind the port: output writes move the axes and the gripper, and the
 * resulting limit switches are folded into a status byte. OnOutputsWritten carries the main path,
 * comparing new pin levels with remembered ones, optionally asking the motor model whether the
 * carriage follows, and recording put-downs. Time moves only through AdvanceClock, so waits must
 * be reported between writes for the motor model to see real gaps. Everything but the atomic
 * status byte and the settings reference is guarded by one mutex, which the methods ending in
 * Locked expect to be held.
 */
#include "sim/SimulatedMachine.h"

#include <algorithm>
#include <cmath>

#include "base/NumberText.h"
#include "lptio/PortCodes.h"
#include "machine/Pins.h"

namespace rzk {

namespace {

// These three tables share one index with position_ and the other per-axis arrays: 0 is X, 1 is Y,
// 2 is Z.
constexpr Signal kStepSignal[3] = {Signal::XStep, Signal::YStep, Signal::ZStep};
constexpr Signal kDirSignal[3] = {Signal::XDir, Signal::YDir, Signal::ZDir};
constexpr Signal kLimitSignal[3] = {Signal::XLimit, Signal::YLimit, Signal::ZLimit};
constexpr int kStatusInputPins[] = {10, 11, 12, 13, 15};
// Bits 0-2 of the status register are not wired to the connector; they read as 1.
constexpr std::uint8_t kUnwiredStatusBits = 0x07;
// Keeps a placement computed from 1000 / 0,1 at 10000 steps despite the binary fraction.
constexpr double kPlacementEpsilon = 1e-9;

// Placement from the step size and axis size texts; nullopt when either does not give a usable number.
std::optional<SimulatedMachine::LimitPlacement> PlacementFrom(const StepSize& step_size, const TextField& size_text) {
  const std::optional<double> usable = step_size.IfUsable();
  double size = 0;
  if (!usable || !TryStrToFloat(size_text.Get(), size) || !std::isfinite(size)) return std::nullopt;
  const double step = *usable;
  // Rounding up puts the switch at 5 mm or just beyond it. With 0.3 mm steps, 5 / 0.3 = 16.67
  // becomes 17, closed at -17; a size of 1000 mm gives 3333 whole steps, closed at 3334.
  const double minus_steps = std::ceil(SimulatedMachine::kMinusLimitMm / step - kPlacementEpsilon);
  const double plus_steps = std::floor(size / step + kPlacementEpsilon) + 1;  // closed beyond the size
  // Bounds both values before the casts, because converting a double outside the range of long
  // long is undefined.
  if (std::fabs(minus_steps) > 1e15 || std::fabs(plus_steps) > 1e15) return std::nullopt;
  return SimulatedMachine::LimitPlacement{-static_cast<long long>(minus_steps), static_cast<long long>(plus_steps)};
}

}  // namespace

SimulatedMachine::SimulatedMachine(const MotionSettings& settings) : settings_(settings) {
  placement_.fill(LimitPlacement{-50, 10001});  // 0,1 mm a step on 1000 mm, if the settings give nothing
  MutexLock lock(mutex_);
  UpdatePlacementsLocked();
  UpdateStatusLocked();
}

void SimulatedMachine::UpdatePlacementsLocked() {
  for (const Axis axis : kAxes)
    if (auto placement = PlacementFrom(settings_.StepSize(axis), settings_.AxisSizeText(axis)))
      placement_[AxisIndex(axis)] = *placement;
}

bool SimulatedMachine::OutputLevelLocked(int pin) const {
  const PinInfo* info = FindPin(pin);
  // A pin that is not found or is not an output reads as low.
  if (!info || !info->output) return false;
  return PinLevelIn(*info, info->reg == RegData ? data_ : control_);
}

bool SimulatedMachine::AxisLimitClosedLocked(std::size_t axis) const {
  return position_[axis] <= placement_[axis].minus_closed_at || position_[axis] >= placement_[axis].plus_closed_at;
}

void SimulatedMachine::UpdateStatusLocked() {
  std::uint8_t status = kUnwiredStatusBits;
  for (const int pin : kStatusInputPins) {
    const PinInfo& info = *FindPin(pin);
    if (!info.inverted) status |= info.mask;  // idle inputs are pulled high
  }
  const auto drive = [&status](int pin, bool high) {
    const PinInfo* info = FindPin(pin);
    if (!info || info->reg != RegStatus) return;  // an output pin: the machine cannot drive it
    // An inverted bit shows a high pin as 0, so the level and the bit differ exactly when the pin
    // is inverted.
    const bool bit = high != info->inverted;
    status = bit ? static_cast<std::uint8_t>(status | info->mask) : static_cast<std::uint8_t>(status & ~info->mask);
  };
  for (std::size_t axis = 0; axis < 3; ++axis) limit_closed_[axis] = AxisLimitClosedLocked(axis);
  // Inputs sharing a pin: a closed switch pulls the pin to its active level whatever the others say.
  for (const bool active_pass : {false, true}) {
    // With X closed and Y open on one pin, the first pass drives Y's idle level and the second
    // puts X's active level over it. In a single pass the later axis would win.
    for (std::size_t axis = 0; axis < 3; ++axis) {
      const SignalWire& wire = wiring_[kLimitSignal[axis]];
      const bool active = limit_closed_[axis];
      if (active == active_pass) drive(wire.pin, active ? wire.level == 1 : wire.level != 1);
    }
    if (active_pass) {
      const SignalWire& enable = wiring_[Signal::Enable];  // the machine is always enabled
      drive(enable.pin, enable.level == 1);
    }
  }
  // Pairs with the acquire load in StatusRegister, which reads the byte without the mutex. The
  // byte is built in a local first, so a reader never sees it half assembled.
  status_.store(status, std::memory_order_release);
}

void SimulatedMachine::Rewire(const SignalWiring& wiring) {
  MutexLock lock(mutex_);
  wiring_ = wiring;
  UpdatePlacementsLocked();
  // wiring_ has to be replaced before this, as the baseline is the level on the new pins with the
  // register bytes already written.
  for (std::size_t axis = 0; axis < 3; ++axis) step_level_[axis] = OutputLevelLocked(wiring_[kStepSignal[axis]].pin);
  const SignalWire& gripper = wiring_[Signal::Control1];
  gripper_closed_ = gripper.pin != 0 && OutputLevelLocked(gripper.pin) == (gripper.level == 1);
  // A tile is lost without a put-down when the new wiring reads the gripper as open, and a gripper
  // that now reads closed gains none.
  tile_held_ = tile_held_ && gripper_closed_;
  UpdateStatusLocked();
}

SignalWiring SimulatedMachine::Wiring() const {
  MutexLock lock(mutex_);
  return wiring_;
}

void SimulatedMachine::OnOutputsWritten(std::uint8_t written, std::uint8_t data, std::uint8_t control) {
  MutexLock lock(mutex_);
  // Data 0x5a with control 0x04 is logged as 0x5a04. The wait mark 0x10000 lies above these 16
  // bits, so the two cannot be confused.
  if (logging_) log_.push_back(static_cast<std::uint32_t>(data) << 8 | control);
  if (recorder_) recorder_(elapsed_ns_, written, written == RegControl ? control : data);
  // Stored before the pins are examined: when one write changes both a step and its direction, the
  // step takes the new direction.
  data_ = data;
  control_ = control;
  bool switch_changed = false;
  for (std::size_t axis = 0; axis < 3; ++axis) {
    const int step_pin = wiring_[kStepSignal[axis]].pin;
    if (step_pin == 0) continue;
    const bool level = OutputLevelLocked(step_pin);
    // Rising and falling levels both get past this test, so a pulse up and back down makes two
    // steps.
    if (level == step_level_[axis]) continue;
    step_level_[axis] = level;
    ++edges_[axis];
    const SignalWire& dir = wiring_[kDirSignal[axis]];
    // No direction wire: the driver's direction input floats to + travel.
    const bool plus = dir.pin == 0 || OutputLevelLocked(dir.pin) == (dir.level == 1);
    counted_[axis] += plus ? 1 : -1;
    // MotorFollowsLocked updates the motor's history and the lost count, so it must run exactly
    // once per edge. counted_ has already moved, and a lost step leaves position_ behind it by
    // one.
    if (!motors_ || MotorFollowsLocked(axis, plus)) position_[axis] += plus ? 1 : -1;
    // The status only changes when a switch opens or closes, not with every step.
    switch_changed = switch_changed || AxisLimitClosedLocked(axis) != limit_closed_[axis];
  }
  // Handled after the axes, so a write that both steps and opens the gripper records the place
  // after the step.
  const SignalWire& gripper = wiring_[Signal::Control1];
  if (gripper.pin != 0) {
    const bool closed = OutputLevelLocked(gripper.pin) == (gripper.level == 1);
    if (closed != gripper_closed_) {
      gripper_closed_ = closed;
      const StepPosition here{position_[0], position_[1], position_[2]};
      if (closed) {
        tile_held_ = pick_rule_ ? pick_rule_(here) : true;
        picked_at_ = here;
      } else {
        put_downs_.push_back(PutDown{here, tile_held_, tile_held_ ? picked_at_ : StepPosition{}});
        counted_put_downs_.push_back(StepPosition{counted_[0], counted_[1], counted_[2]});
        if (put_down_listener_) put_down_listener_(put_downs_.back());
        tile_held_ = false;
      }
    }
  }
  // Done once after the loop, so a reader sees the switches of all axes change together.
  if (switch_changed) UpdateStatusLocked();
}

StepPosition SimulatedMachine::Position() const {
  MutexLock lock(mutex_);
  return StepPosition{position_[0], position_[1], position_[2]};
}

long long SimulatedMachine::Position(Axis axis) const {
  MutexLock lock(mutex_);
  return position_[AxisIndex(axis)];
}

void SimulatedMachine::SetPosition(StepPosition position) {
  MutexLock lock(mutex_);
  position_ = {position.x, position.y, position.z};
  // The count is set level with the carriage, so steps lost earlier no longer make later put-downs
  // look misplaced.
  counted_ = position_;
  UpdateStatusLocked();
}

long long SimulatedMachine::StepEdges(Axis axis) const {
  MutexLock lock(mutex_);
  return edges_[AxisIndex(axis)];
}

void SimulatedMachine::ClearRecord() {
  MutexLock lock(mutex_);
  put_downs_.clear();
  counted_put_downs_.clear();
  edges_.fill(0);
  lost_.fill(0);
  clock_ns_ = 0;
  // The motors' edge times are measured on clock_ns_, so they must be reset along with it; an old
  // time against a restarted clock would give a negative gap, which reads as standstill.
  motor_state_ = {};
}

SimulatedMachine::LimitPlacement SimulatedMachine::Placement(Axis axis) const {
  MutexLock lock(mutex_);
  return placement_[AxisIndex(axis)];
}

void SimulatedMachine::SetPlacement(Axis axis, LimitPlacement placement) {
  MutexLock lock(mutex_);
  placement_[AxisIndex(axis)] = placement;
  UpdateStatusLocked();
}

bool SimulatedMachine::LimitClosed(Axis axis) const {
  MutexLock lock(mutex_);
  return AxisLimitClosedLocked(AxisIndex(axis));
}

bool SimulatedMachine::GripperClosed() const {
  MutexLock lock(mutex_);
  return gripper_closed_;
}

std::vector<PutDown> SimulatedMachine::PutDowns() const {
  MutexLock lock(mutex_);
  return put_downs_;
}

std::vector<StepPosition> SimulatedMachine::CountedPutDowns() const {
  MutexLock lock(mutex_);
  return counted_put_downs_;
}

void SimulatedMachine::SetPutDownListener(std::function<void(const PutDown&)> listener) {
  MutexLock lock(mutex_);
  put_down_listener_ = std::move(listener);
}

void SimulatedMachine::SetPickRule(std::function<bool(const StepPosition&)> rule) {
  MutexLock lock(mutex_);
  pick_rule_ = std::move(rule);
}

namespace {

// The rates a gap of `gap_ns` may stand for, the clock's nanosecond either way: [lo, hi] mm/s for steps of
// `d` mm. A gap of -1 is standstill.
struct RateSpan {
  double lo = 0;
  double hi = 0;
};
RateSpan RateOfGap(double d, std::int64_t gap_ns) {
  if (gap_ns < 0) return {};
  // For 0.1 mm and a gap of 1,000,000 ns the rate is 100 mm/s, give or take about 0.0001. A gap of
  // 0 or 1 ns has no upper bound.
  const double lo = d * 1e9 / static_cast<double>(gap_ns + 1);
  const double hi = gap_ns > 1 ? d * 1e9 / static_cast<double>(gap_ns - 1) : HUGE_VAL;
  return {lo, hi};
}

// Whether a motor can go from `before` to `after` over one step of `d` mm: up to its maximum speed, and
// speeding up or slowing down within its acceleration, counting from pull-in when a rate lies below it.
bool CanChangeRate(const MotorLimits& limits, double d, RateSpan before, RateSpan after) {
  const double floor = limits.pull_in_mm_s;
  const auto square_from_pull_in = [floor](double rate) {
    const double r = std::max(rate, floor);
    return r * r;
  };
  // From v^2 = 2ad. With pull-in 10 mm/s, 1000 mm/s^2 and 0.1 mm steps this is 200, so from
  // standstill the next rate may reach the root of 100 + 200, about 17.3 mm/s.
  const double most = 2 * limits.max_accel_mm_s2 * d;  // the change of v^2 one step allows
  // Compares the slowest possible new rate with the fastest possible old one, and the reverse for
  // slowing down, so clock rounding alone does not stall a motor.
  const double speeding_up = square_from_pull_in(after.lo) - square_from_pull_in(before.hi);
  const double slowing_down = square_from_pull_in(before.lo) - square_from_pull_in(after.hi);
  return after.lo <= limits.max_mm_s && speeding_up <= most && slowing_down <= most;
}

}  // namespace

bool SimulatedMachine::MotorFollowsLocked(std::size_t axis, bool plus) {
  const MotorLimits& limits = (*motors_)[axis];
  MotorState& state = motor_state_[axis];
  const std::optional<double> step = settings_.StepSize(kAxes[axis]).IfUsable();
  // Without a usable step size this falls back to 0.1 mm, the same step the default placement
  // assumes.
  const double d = step ? *step : 0.1;
  // The first edge has no gap and counts as standstill, so a motor that is following takes it.
  const std::int64_t gap = state.last_edge_ns < 0 ? -1 : clock_ns_ - state.last_edge_ns;
  const RateSpan before = RateOfGap(d, state.gap_ns);
  const RateSpan after = gap < 0 ? RateSpan{} : RateOfGap(d, gap);
  // Must be worked out before state.plus is overwritten below. A turn needs both rates within
  // reach of standstill: with the limits of the example above, at most about 17.3 mm/s before and
  // after.
  const bool turns = plus != state.plus;
  // The history advances for lost steps too, so recovery is judged by the rate the program asks
  // for and not by the carriage.
  state.last_edge_ns = clock_ns_;
  state.gap_ns = gap;
  state.plus = plus;
  if (!state.following) {
    // A stalled motor catches on again as soon as the rate is down to pull-in, and the step that
    // shows this is already followed. Direction and the earlier rate play no part.
    state.following = after.lo <= limits.pull_in_mm_s;
  } else if (turns) {
    // A turn passes through standstill: down to it, then up again.
    state.following = CanChangeRate(limits, d, before, RateSpan{}) && CanChangeRate(limits, d, RateSpan{}, after);
  } else {
    state.following = CanChangeRate(limits, d, before, after);
  }
  if (!state.following) ++lost_[axis];
  return state.following;
}

void SimulatedMachine::SetMotors(std::optional<std::array<MotorLimits, 3>> motors) {
  MutexLock lock(mutex_);
  motors_ = motors;
  // New limits start from standstill with the motors following; the lost-step counts and the clock
  // are kept.
  motor_state_ = {};
}

void SimulatedMachine::AdvanceClock(double us) {
  MutexLock lock(mutex_);
  const double exact_ns = us * 1e3 + carry_ns_;
  const double whole_ns = std::round(exact_ns);
  // The remainder can be negative. Two waits of 0.3334 us give 333 ns with 0.4 carried, then 333.8
  // rounded to 334 with -0.2 carried.
  carry_ns_ = exact_ns - whole_ns;
  const auto ns = static_cast<std::int64_t>(whole_ns);
  clock_ns_ += ns;
  elapsed_ns_ += ns;
  if (logging_) log_.push_back(kLogWait);
}

double SimulatedMachine::ClockSeconds() const {
  MutexLock lock(mutex_);
  return static_cast<double>(clock_ns_) * 1e-9;
}

std::int64_t SimulatedMachine::ClockNs() const {
  MutexLock lock(mutex_);
  return clock_ns_;
}

void SimulatedMachine::SetWriteRecorder(WriteRecorder recorder) {
  // Since the recorder runs under this lock, an earlier recorder is no longer running once this
  // call returns.
  MutexLock lock(mutex_);
  recorder_ = std::move(recorder);
}

long long SimulatedMachine::LostSteps(Axis axis) const {
  MutexLock lock(mutex_);
  return lost_[AxisIndex(axis)];
}

void SimulatedMachine::StartOutputLog() {
  MutexLock lock(mutex_);
  logging_ = true;
  log_.clear();
}

std::vector<std::uint32_t> SimulatedMachine::OutputLog() const {
  MutexLock lock(mutex_);
  return log_;
}

}  // namespace rzk

#pragma once
// Acceleration of the stepping passes. With a ramp the speed of an axis is set by the time between its
// steps: a step of d mm followed by t s until the axis's next step moves at d / t mm/s. Each axis keeps its
// own time: a pass steps an axis that asks for a step only when that axis's time has come (Due), so a pass
// may step some of the axes that ask and leave the others for a later pass.
//
// After every pass it looks at the axes that stepped in it and, for each, the speed it may have after that
// step:
//   v' = min(max speed, sqrt(v^2 + 2 a d), sqrt(v0^2 + 2 a d n))
// where v is the speed the axis had up to this step (d over the time since its step before; its start speed
// v0 when it was not moving), a its acceleration and n the steps it has left after this one. The first term
// caps the speed, the second is the acceleration from where the axis is, the third the braking curve: the
// steps that remain are always enough to slow down to the start speed, for any move length, so a move too
// short to reach its cruise simply turns from speeding up to slowing down (a triangle). The axis's next step
// is due d / v' after this one. The gap to the next pass is the shortest time until any asking axis is due,
// never shorter than the pulse: each axis speeds up, cruises and brakes within its own limits whatever the
// others do, and an axis that goes on when another ends its move keeps its speed. An axis that no longer asks
// stops; a pass in which none asks lasts as long as the slowest start-speed step, so whatever steps next
// starts from its start speed.
//
// Pure arithmetic: no clock, no port. Not thread-safe: its owner locks.
#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "machine/Axis.h"

namespace rzk {

struct AxisRamp {
  double start_mm_s = 0;  // a move may begin and end here without a ramp
  double max_mm_s = 0;
  double accel_mm_s2 = 0;
};

// Steps left after this one when a move has no set end (a held jog button).
inline constexpr long long kStepsUnbounded = -1;

struct PassSteps {
  std::array<bool, 3> stepped{};
  std::array<bool, 3> asked{};  // asked for a step and was not due: it goes on moving
  std::array<long long, 3> left{kStepsUnbounded, kStepsUnbounded, kStepsUnbounded};
  // A speed the axis's move keeps under (homing's seek and latch), on top of its limits; 0: none.
  std::array<double, 3> cap_mm_s{};
};

class StepRamp {
 public:
  // REQUIRES: every step_mm > 0, 0 < start <= max, accel > 0 (see CheckAxisRamp). With `min_gap_s` (the
  // pulse) above 0 every speed is capped at a step in that time.
  StepRamp(const std::array<AxisRamp, 3>& axes, const std::array<double, 3>& step_mm, double min_gap_s = 0);

  // The gap in seconds from the pass that made `steps` to the next pass; the speeds move on to it.
  double NextGap(const PassSteps& steps);
  // The speed of the axis after its last step; its start speed when it did not step in the last pass.
  double Speed(Axis axis) const { return speed_[AxisIndex(axis)]; }
  // Whether the axis may step in the pass now under way: it is not moving, or its time has come.
  bool Due(Axis axis) const;
  // The steps the axis needs from its speed now to come down to its start speed.
  long long BrakingSteps(Axis axis) const;
  // Puts the axis at `mm_s`, due at once, as a planner does that replays a stretch of passes it has timed
  // before.
  void SetSpeed(Axis axis, double mm_s);
  const std::array<AxisRamp, 3>& Axes() const { return axes_; }
  const std::array<double, 3>& StepMm() const { return step_mm_; }

 private:
  std::array<AxisRamp, 3> axes_;
  std::array<double, 3> step_mm_;
  std::array<double, 3> speed_;
  std::array<double, 3> wait_{};  // until the axis's next step is due
  std::array<double, 3> since_;   // since its last step; below 0 while it is not moving
  double min_gap_ = 0;
  double idle_gap_ = 0;  // the gap after a pass without steps
};

// The speed limit of one axis as its three edits give it: nullopt when all three are empty (no ramp);
// an Error naming the axis when only some are set, one does not convert, or they are not
// 0 < start <= maximum, acceleration > 0.
std::optional<AxisRamp> AxisRampOf(const char* axis_name, const std::string& start, const std::string& max,
                                   const std::string& accel);

}  // namespace rzk

#include "machine/StepRamp.h"

#include <algorithm>
#include <cmath>

#include "base/Error.h"
#include "base/Messages.h"
#include "base/NumberText.h"

namespace rzk {

StepRamp::StepRamp(const std::array<AxisRamp, 3>& axes, const std::array<double, 3>& step_mm, double min_gap_s)
    : axes_(axes), step_mm_(step_mm), min_gap_(std::max(min_gap_s, 0.0)) {
  for (std::size_t i = 0; i < 3; ++i) {
    // No gap is shorter than the pulse, so no axis goes faster than a step a pulse: a cruise planned above
    // it would only be braked from a speed the axis never reached.
    if (min_gap_s > 0) {
      const double fastest = step_mm_[i] / min_gap_s;
      axes_[i].max_mm_s = std::min(axes_[i].max_mm_s, fastest);
      axes_[i].start_mm_s = std::min(axes_[i].start_mm_s, axes_[i].max_mm_s);
    }
    speed_[i] = axes_[i].start_mm_s;
    since_[i] = -1;
    idle_gap_ = std::max(idle_gap_, step_mm_[i] / axes_[i].start_mm_s);
  }
}

double StepRamp::NextGap(const PassSteps& steps) {
  double gap = 0;
  bool any = false;
  for (std::size_t i = 0; i < 3; ++i) {
    const AxisRamp& ramp = axes_[i];
    const double d = step_mm_[i];
    if (steps.stepped[i]) {
      // The speed the axis really had: its step before came this long ago (none: it starts).
      const double v = since_[i] > 0 ? d / since_[i] : ramp.start_mm_s;
      double next = std::min(ramp.max_mm_s, std::sqrt(v * v + 2 * ramp.accel_mm_s2 * d));
      if (steps.cap_mm_s[i] > 0) next = std::min(next, steps.cap_mm_s[i]);
      if (steps.left[i] != kStepsUnbounded) {
        const double left = static_cast<double>(std::max(steps.left[i], 0LL));
        const double v0 = ramp.start_mm_s;
        next = std::min(next, std::sqrt(v0 * v0 + 2 * ramp.accel_mm_s2 * d * left));
      }
      wait_[i] = d / next;
      speed_[i] = d / wait_[i];
      since_[i] = 0;
    } else if (!steps.asked[i]) {
      wait_[i] = 0;
      speed_[i] = ramp.start_mm_s;
      since_[i] = -1;
      continue;
    }
    gap = any ? std::min(gap, wait_[i]) : wait_[i];
    any = true;
  }
  if (!any) gap = idle_gap_;
  gap = std::max(gap, min_gap_);
  for (std::size_t i = 0; i < 3; ++i) {
    if (since_[i] < 0) continue;
    wait_[i] -= gap;
    since_[i] += gap;
  }
  return gap;
}

bool StepRamp::Due(Axis axis) const {
  const std::size_t i = AxisIndex(axis);
  // A picosecond is far below any pulse: an axis whose time differs from the pass's by rounding alone is due.
  return since_[i] < 0 || wait_[i] <= 1e-12;
}

void StepRamp::SetSpeed(Axis axis, double mm_s) {
  const std::size_t i = AxisIndex(axis);
  speed_[i] = mm_s;
  wait_[i] = 0;
  since_[i] = mm_s > axes_[i].start_mm_s ? step_mm_[i] / mm_s : -1;
}

// For v0 = 1, v = 2, a = 50 and d = 0.01 this is (4 - 1) / 1 = 3 steps. The 1e-9 absorbs rounding:
// a quotient a hair above 3 would otherwise count as 4.
long long StepRamp::BrakingSteps(Axis axis) const {
  const std::size_t i = AxisIndex(axis);
  const AxisRamp& ramp = axes_[i];
  const double v = speed_[i];
  const double v0 = ramp.start_mm_s;
  if (v <= v0) return 0;
  // The fewest n with sqrt(v0^2 + 2 a d n) >= v: n steps at the braking curve come down from v to v0.
  return static_cast<long long>(std::ceil((v * v - v0 * v0) / (2 * ramp.accel_mm_s2 * step_mm_[i]) - 1e-9));
}

std::optional<AxisRamp> AxisRampOf(const char* axis_name, const std::string& start, const std::string& max,
                                   const std::string& accel) {
  const bool any = !start.empty() || !max.empty() || !accel.empty();
  if (!any) return std::nullopt;
  if (start.empty() || max.empty() || accel.empty())
    throw Error(Tr("Разгон оси %1: задайте начальную скорость, максимальную скорость и ускорение", {axis_name}));
  const auto number = [axis_name](const std::string& text) {
    double value = 0;
    if (!TryStrToFloat(text, value) || !std::isfinite(value))
      throw ConvertError(Tr("Разгон оси %1: %2", {axis_name, NotFloatMessage(text)}));
    return value;
  };
  AxisRamp ramp{number(start), number(max), number(accel)};
  if (!(ramp.start_mm_s > 0) || !(ramp.max_mm_s >= ramp.start_mm_s) || !(ramp.accel_mm_s2 > 0))
    throw Error(
        Tr("Разгон оси %1: нужно 0 < начальная скорость <= максимальная скорость и ускорение > 0", {axis_name}));
  return ramp;
}

}  // namespace rzk

#include "machine/StepRamp.h"

#include <algorithm>
#include <cmath>

#include "base/Error.h"
#include "base/Messages.h"
#include "base/NumberText.h"

namespace rzk {

StepRamp::StepRamp(const std::array<AxisRamp, 3>& axes, const std::array<double, 3>& step_mm)
    : axes_(axes), step_mm_(step_mm) {
  for (std::size_t i = 0; i < 3; ++i) {
    speed_[i] = axes_[i].start_mm_s;
    idle_gap_ = std::max(idle_gap_, step_mm_[i] / axes_[i].start_mm_s);
  }
}

double StepRamp::NextGap(const PassSteps& steps) {
  std::array<double, 3> wanted{};
  double gap = 0;
  bool any = false;
  for (std::size_t i = 0; i < 3; ++i) {
    const AxisRamp& ramp = axes_[i];
    if (!steps.stepped[i]) continue;
    const double d = step_mm_[i];
    const double v = speed_[i];
    double next = std::min(ramp.max_mm_s, std::sqrt(v * v + 2 * ramp.accel_mm_s2 * d));
    if (steps.cap_mm_s[i] > 0) next = std::min(next, steps.cap_mm_s[i]);
    if (steps.left[i] != kStepsUnbounded) {
      const double left = static_cast<double>(std::max(steps.left[i], 0LL));
      const double v0 = ramp.start_mm_s;
      next = std::min(next, std::sqrt(v0 * v0 + 2 * ramp.accel_mm_s2 * d * left));
    }
    wanted[i] = next;
    gap = std::max(gap, d / next);
    any = true;
  }
  if (!any) gap = idle_gap_;
  for (std::size_t i = 0; i < 3; ++i) speed_[i] = steps.stepped[i] ? step_mm_[i] / gap : axes_[i].start_mm_s;
  return gap;
}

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

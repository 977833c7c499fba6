#pragma once
// An independent check of the machine's step timing, from the simulator's edge log alone ("T_NS REG VALUE"
// lines, sim/EdgeLog.h): it decodes each axis's steps and direction from the pins it is told, with the port's
// own inversions (control pins 1, 14 and 17 read inverted), measures each step's speed from the gap since the
// axis's step before, and counts every step beyond the given limits. It shares nothing with the planner: a
// fault of the planner's arithmetic shows here as a violation.
//
// The rules, per axis: no step faster than the maximum speed; the change of speed from one step to the next
// within the acceleration, speeding up and braking alike, where a speed under the start speed counts as the
// start speed (the axis may start and stop there at once); a turn only from a speed it can brake from to the
// start speed in one step. Gaps are
// whole nanoseconds, so each is taken to within a nanosecond in the axis's favour.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>

namespace rzk::testing {

struct AxisWires {
  int step_pin = 0;
  int dir_pin = 0;
  int dir_level = 1;  // the direction pin's level for + travel
  double step_mm = 0.1;
};

struct AxisTimingLimits {
  double start_mm_s = 0;
  double max_mm_s = 0;
  double accel_mm_s2 = 0;
};

struct StepTimingReport {
  std::array<long long, 3> steps{};
  std::array<long long, 3> reversals{};
  std::array<long long, 3> over_speed{};
  std::array<long long, 3> over_acceleration{};
  std::array<long long, 3> over_braking{};
  std::array<long long, 3> fast_turns{};  // turned from above the start speed
  std::array<double, 3> top_mm_s{};
  std::array<long long, 3> net_steps{};  // + travel less - travel
  long long Violations() const {
    long long n = 0;
    for (std::size_t i = 0; i < 3; ++i) n += over_speed[i] + over_acceleration[i] + over_braking[i] + fast_turns[i];
    return n;
  }
  std::string Text() const {
    std::string out;
    for (std::size_t i = 0; i < 3; ++i)
      out += std::string(1, static_cast<char>('X' + i)) + ": steps " + std::to_string(steps[i]) + ", turns " +
             std::to_string(reversals[i]) + ", over speed " + std::to_string(over_speed[i]) + ", over acceleration " +
             std::to_string(over_acceleration[i]) + ", over braking " + std::to_string(over_braking[i]) +
             ", fast turns " + std::to_string(fast_turns[i]) + "\n";
    return out;
  }
};

namespace step_timing_detail {

// The level of a pin in the registers as they are: data pins 2-9 are bits 0-7 of the data register; control
// pins 1, 14, 16 and 17 bits 0-3 of the control register, all but 16 inverted by the port.
inline bool PinLevel(int pin, int data, int control) {
  if (pin >= 2 && pin <= 9) return (data >> (pin - 2)) & 1;
  switch (pin) {
    case 1:
      return !(control & 1);
    case 14:
      return !(control & 2);
    case 16:
      return (control & 4) != 0;
    case 17:
      return !(control & 8);
    default:
      return false;
  }
}

}  // namespace step_timing_detail

// Calls `on_write` with the time and both registers after each write of an edge log, in order.
inline void ForEachPortWrite(const std::string& log,
                             const std::function<void(long long t_ns, int data, int control)>& on_write) {
  int data = 0, control = 0;
  std::istringstream in(log);
  std::string line;
  while (std::getline(in, line)) {
    long long t = 0;
    char reg[16] = {};
    unsigned value = 0;
    if (std::sscanf(line.c_str(), "%lld %15s 0x%x", &t, reg, &value) != 3) continue;
    (std::string(reg) == "control" ? control : data) = static_cast<int>(value);
    on_write(t, data, control);
  }
}

// Told every step: the axis (0 X, 1 Y, 2 Z), its net steps after it, its travel and its speed.
using StepObserver = std::function<void(std::size_t axis, long long net_steps, bool plus, double mm_s)>;

inline StepTimingReport CheckStepTiming(const std::string& log, const std::array<AxisWires, 3>& wires,
                                        const std::array<AxisTimingLimits, 3>& limits,
                                        const StepObserver& on_step = {}) {
  using step_timing_detail::PinLevel;
  StepTimingReport report;
  std::array<bool, 3> level{};
  for (std::size_t i = 0; i < 3; ++i) level[i] = PinLevel(wires[i].step_pin, 0, 0);
  std::array<long long, 3> last_ns{-1, -1, -1};
  std::array<double, 3> last_lo{}, last_hi{};  // the speed of the axis's last step, as a span
  std::array<bool, 3> last_plus{true, true, true};
  ForEachPortWrite(log, [&](long long t, int data, int control) {
    for (std::size_t i = 0; i < 3; ++i) {
      const AxisWires& w = wires[i];
      const bool now = PinLevel(w.step_pin, data, control);
      if (w.step_pin == 0 || now == level[i]) continue;
      level[i] = now;
      ++report.steps[i];
      const bool plus = w.dir_pin == 0 || PinLevel(w.dir_pin, data, control) == (w.dir_level == 1);
      const AxisTimingLimits& l = limits[i];
      const double d = w.step_mm;
      const double floor_square = l.start_mm_s * l.start_mm_s;
      const auto sq = [&](double v) { return std::max(v * v, floor_square); };
      double lo = 0, hi = 0;  // standstill for the first step
      if (last_ns[i] >= 0) {
        const long long gap = t - last_ns[i];
        lo = d * 1e9 / static_cast<double>(gap + 1);
        hi = gap > 1 ? d * 1e9 / static_cast<double>(gap - 1) : HUGE_VAL;
      }
      // A long pause is a stop: braking to it is judged as any braking, to the start speed.
      double before_lo = last_lo[i], before_hi = last_hi[i];
      const double most = 2 * l.accel_mm_s2 * d * (1 + 1e-9);
      if (plus != last_plus[i] && last_ns[i] >= 0) {
        // A turn is a stop and a new start: the axis must be able to brake to standstill first.
        ++report.reversals[i];
        if (sq(before_lo) - floor_square > most) ++report.fast_turns[i];
        before_lo = before_hi = 0;
      }
      if (lo > l.max_mm_s * (1 + 1e-9)) ++report.over_speed[i];
      if (sq(lo) - sq(before_hi) > most) ++report.over_acceleration[i];
      if (sq(before_lo) - sq(hi) > most) ++report.over_braking[i];
      report.top_mm_s[i] = std::max(report.top_mm_s[i], lo);
      report.net_steps[i] += plus ? 1 : -1;
      if (on_step) on_step(i, report.net_steps[i], plus, lo);
      last_ns[i] = t;
      last_lo[i] = lo;
      last_hi[i] = hi;
      last_plus[i] = plus;
    }
  });
  return report;
}

}  // namespace rzk::testing

#pragma once
// The checker's view of a machine: the step and direction pins of each axis as the last BindSignals wired them,
// with the step sizes as they are; and the ramp edits set from the checker's limits.
#include <array>

#include "base/NumberText.h"
#include "machine/Machine.h"
#include "machine/MotionSettings.h"
#include "support/StepTimingChecker.h"

namespace rzk::testing {

// The ramp edits of each axis from `limits`.
inline void SetRampEdits(MotionSettings& s, const std::array<AxisTimingLimits, 3>& limits) {
  TextField* fields[3][3] = {{&s.XStartSpeed, &s.XMaxSpeed, &s.XAcceleration},
                             {&s.YStartSpeed, &s.YMaxSpeed, &s.YAcceleration},
                             {&s.ZStartSpeed, &s.ZMaxSpeed, &s.ZAcceleration}};
  for (std::size_t i = 0; i < 3; ++i) {
    fields[i][0]->Set(FloatToStr(limits[i].start_mm_s));
    fields[i][1]->Set(FloatToStr(limits[i].max_mm_s));
    fields[i][2]->Set(FloatToStr(limits[i].accel_mm_s2));
  }
}

inline std::array<AxisWires, 3> WiresOf(const Machine& machine, const MotionSettings& settings) {
  const SignalWiring wiring = machine.Signals.Wiring();
  const Signal step[3] = {Signal::XStep, Signal::YStep, Signal::ZStep};
  const Signal dir[3] = {Signal::XDir, Signal::YDir, Signal::ZDir};
  std::array<AxisWires, 3> wires;
  for (std::size_t i = 0; i < 3; ++i)
    wires[i] = {wiring[step[i]].pin, wiring[dir[i]].pin, wiring[dir[i]].level,
                settings.StepSize(static_cast<Axis>(i)).ForWork()};
  return wires;
}

}  // namespace rzk::testing

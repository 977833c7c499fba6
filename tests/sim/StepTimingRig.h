#pragma once
// A MotionRig seen through the step-timing checker: its wires as the checker reads them, and ramps set per axis.
#include <array>

#include "MotionRig.h"
#include "support/StepTimingChecker.h"

namespace rzk::testing {

// The ramp of each axis from `limits`, on simulated time.
inline void SetRamp(MotionRig& rig, const std::array<AxisTimingLimits, 3>& limits) {
  rig.motion.Pacer.SetClockOnly(true);
  MotionSettings& s = rig.settings;
  TextField* fields[3][3] = {{&s.XStartSpeed, &s.XMaxSpeed, &s.XAcceleration},
                             {&s.YStartSpeed, &s.YMaxSpeed, &s.YAcceleration},
                             {&s.ZStartSpeed, &s.ZMaxSpeed, &s.ZAcceleration}};
  for (std::size_t i = 0; i < 3; ++i) {
    fields[i][0]->Set(FloatToStr(limits[i].start_mm_s));
    fields[i][1]->Set(FloatToStr(limits[i].max_mm_s));
    fields[i][2]->Set(FloatToStr(limits[i].accel_mm_s2));
  }
}

// The step and direction pins of each axis as the last BindSignals wired them, with the step sizes as they are.
inline std::array<AxisWires, 3> WiresOf(const MotionRig& rig) {
  const SignalWiring wiring = rig.machine.Signals.Wiring();
  const Signal step[3] = {Signal::XStep, Signal::YStep, Signal::ZStep};
  const Signal dir[3] = {Signal::XDir, Signal::YDir, Signal::ZDir};
  std::array<AxisWires, 3> wires;
  for (std::size_t i = 0; i < 3; ++i)
    wires[i] = {wiring[step[i]].pin, wiring[dir[i]].pin, wiring[dir[i]].level,
                rig.settings.StepSize(static_cast<Axis>(i)).ForWork()};
  return wires;
}

}  // namespace rzk::testing

#pragma once
// A MotionRig seen through the step-timing checker: its wires as the checker reads them, and ramps set per axis.
#include <array>

#include "MotionRig.h"
#include "support/StepTimingChecker.h"
#include "support/StepTimingWires.h"

namespace rzk::testing {

// The ramp of each axis from `limits`, on simulated time.
inline void SetRamp(MotionRig& rig, const std::array<AxisTimingLimits, 3>& limits) {
  rig.motion.Pacer.SetClockOnly(true);
  SetRampEdits(rig.settings, limits);
}

inline std::array<AxisWires, 3> WiresOf(const MotionRig& rig) { return WiresOf(rig.machine, rig.settings); }

}  // namespace rzk::testing

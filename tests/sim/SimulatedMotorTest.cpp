// The simulated motors judge every step's change of rate: speeding up, slowing down and turning, each within
// the motor's limits, on a clock that is as exact late in a long run as at its start.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "MotionRig.h"

namespace rzk::testing {
namespace {

constexpr double kStepMm = 0.05;
constexpr MotorLimits kMotor{10, 100, 500};  // pull-in, maximum mm/s, mm/s^2

// One step: its direction and the wait before it.
struct TimedStep {
  bool plus = true;
  double gap_us = 0;
};

// The gaps of a move of `steps` steps from pull-in up to the maximum speed and down again, each step's rate
// exactly at the motor's limits: v' = min(max, sqrt(v^2 + 2 a d), sqrt(v0^2 + 2 a d left)).
std::vector<TimedStep> RampAtTheLimits(int steps, bool plus) {
  std::vector<TimedStep> out;
  double v = kMotor.pull_in_mm_s;
  out.push_back({plus, kStepMm / v * 1e6});
  for (int i = 1; i < steps; ++i) {
    const double left = steps - 1 - i;
    v = std::min({kMotor.max_mm_s, std::sqrt(v * v + 2 * kMotor.max_accel_mm_s2 * kStepMm),
                  std::sqrt(kMotor.pull_in_mm_s * kMotor.pull_in_mm_s + 2 * kMotor.max_accel_mm_s2 * kStepMm * left)});
    out.push_back({plus, kStepMm / v * 1e6});
  }
  return out;
}

// Accelerates at the limits to the maximum speed and keeps it for `steps` steps in all.
std::vector<TimedStep> UpToFullSpeed(int steps, bool plus) {
  std::vector<TimedStep> out;
  double v = kMotor.pull_in_mm_s;
  for (int i = 0; i < steps; ++i) {
    out.push_back({plus, kStepMm / v * 1e6});
    v = std::min(kMotor.max_mm_s, std::sqrt(v * v + 2 * kMotor.max_accel_mm_s2 * kStepMm));
  }
  return out;
}

std::vector<TimedStep> Then(std::vector<TimedStep> a, const std::vector<TimedStep>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(SimulatedMotorTest, LosesStepsWhenSpeededUpBrakedOrTurnedBeyondItsLimits) {
  struct Case {
    const char* name;
    double start_s;  // simulated time before the move
    std::vector<TimedStep> steps;
    bool loses;
  };
  const double full_speed_gap = kStepMm / kMotor.max_mm_s * 1e6;
  const Case cases[] = {
      {"a ramp at the limits", 0, RampAtTheLimits(2000, true), false},
      {"the same ramp late in a long run", 2049, RampAtTheLimits(2000, true), false},
      {"a ramp and back at the limits", 2049, Then(RampAtTheLimits(500, true), RampAtTheLimits(500, false)), false},
      {"full speed from standstill", 0, std::vector<TimedStep>(50, TimedStep{true, full_speed_gap}), true},
      {"stopped at once from full speed", 0, Then(UpToFullSpeed(600, true), {{true, 1e6}}), true},
      {"braked to pull-in in one step", 0,
       Then(UpToFullSpeed(600, true), {{true, kStepMm / kMotor.pull_in_mm_s * 1e6}}), true},
      {"turned at full speed", 0, Then(UpToFullSpeed(600, true), {{false, full_speed_gap}}), true},
      {"turned at pull-in", 0, Then(RampAtTheLimits(600, true), {{false, kStepMm / kMotor.pull_in_mm_s * 1e6}}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MotionRig rig;
    rig.settings.Xd.Set(FloatToStr(kStepMm));
    rig.machine.BindSignals();
    rig.Sim().SetMotors(std::array<MotorLimits, 3>{kMotor, kMotor, kMotor});
    rig.Sim().AdvanceClock(c.start_s * 1e6);
    rig.Sim().AdvanceClock(1e6);  // a pause before the move: it starts from standstill
    SignalSlots& pins = rig.machine.Signals;
    for (const TimedStep& step : c.steps) {
      rig.Sim().AdvanceClock(step.gap_us);
      if (step.plus) {
        pins.XDirPlus();
      } else {
        pins.XDirMinus();
      }
      pins.XStepToggle();
    }
    EXPECT_EQ(rig.Sim().LostSteps(Axis::X) > 0, c.loses) << rig.Sim().LostSteps(Axis::X) << " lost";
  }
}

}  // namespace
}  // namespace rzk::testing

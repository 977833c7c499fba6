#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "base/Error.h"
#include "machine/StepRamp.h"

namespace rzk {
namespace {

constexpr double kTolerance = 1e-9;

struct Profile {
  double step_mm;
  AxisRamp ramp;
};

// One axis moved `steps` steps, the mover counting down what is left; returns the speed of every gap
// between two of its steps (d / gap), plus the speed it is left with.
struct Move {
  std::vector<double> gap_speeds;
  double seconds = 0;
  double end_speed = 0;
};

Move MoveOneAxis(const Profile& p, long long steps) {
  StepRamp ramp({p.ramp, p.ramp, p.ramp}, {p.step_mm, p.step_mm, p.step_mm});
  Move move;
  for (long long k = 0; k < steps; ++k) {
    PassSteps pass;
    pass.stepped[0] = true;
    pass.left[0] = steps - 1 - k;
    const double gap = ramp.NextGap(pass);
    if (k + 1 < steps) {
      move.gap_speeds.push_back(p.step_mm / gap);
      move.seconds += gap;
    }
    move.end_speed = ramp.Speed(Axis::X);
  }
  return move;
}

// The speed changes between gaps stay within the acceleration, both ways, and no gap exceeds the maximum;
// the first and last gaps are reachable from the start speed within one step.
void ExpectWithinLimits(const Profile& p, const Move& move) {
  const AxisRamp& r = p.ramp;
  const double one_step = std::sqrt(r.start_mm_s * r.start_mm_s + 2 * r.accel_mm_s2 * p.step_mm);
  double before = r.start_mm_s;
  for (std::size_t i = 0; i < move.gap_speeds.size(); ++i) {
    const double v = move.gap_speeds[i];
    ASSERT_LE(v, r.max_mm_s * (1 + kTolerance)) << "gap " << i;
    ASSERT_LE(std::fabs(v * v - before * before) / (2 * p.step_mm), r.accel_mm_s2 * (1 + kTolerance)) << "gap " << i;
    before = v;
  }
  if (!move.gap_speeds.empty()) {
    EXPECT_LE(move.gap_speeds.front(), one_step * (1 + kTolerance));
    EXPECT_LE(move.gap_speeds.back(), one_step * (1 + kTolerance));
  }
  EXPECT_NEAR(move.end_speed, r.start_mm_s, r.start_mm_s * kTolerance) << "arrives at the start speed";
}

TEST(StepRampTest, EveryMoveLengthSpeedsUpAndSlowsDownWithinItsLimits) {
  const Profile profiles[] = {
      {0.05, {10, 100, 500}},  // the demonstration's X and Y
      {0.02, {5, 40, 200}},    // a Z axis
      {0.1, {20, 20, 1000}},   // start speed is the maximum: constant speed
      {0.01, {1, 1000, 50}},   // far cruise
  };
  for (const Profile& p : profiles) {
    for (const long long steps : {1LL, 2LL, 3LL, 4LL, 7LL, 50LL, 999LL, 20000LL}) {
      SCOPED_TRACE(::testing::Message() << "step " << p.step_mm << " mm, " << steps << " steps");
      ExpectWithinLimits(p, MoveOneAxis(p, steps));
    }
  }
}

TEST(StepRampTest, ALongMoveTakesTheTimeOfItsTrapezoid) {
  // 500 mm at 0.05 mm a step, 10 -> 100 mm/s at 500 mm/s²: ramps of 9.9 mm each way, 0.18 s each.
  const Profile p{0.05, {10, 100, 500}};
  const long long steps = 10000;
  const Move move = MoveOneAxis(p, steps);
  const double ramp_mm = (100.0 * 100 - 10.0 * 10) / (2 * 500);
  const double ramp_s = (100.0 - 10) / 500;
  const double distance = (steps - 1) * p.step_mm;
  const double expected = 2 * ramp_s + (distance - 2 * ramp_mm) / 100;
  EXPECT_NEAR(move.seconds, expected, expected * 0.005);
  EXPECT_NEAR(*std::max_element(move.gap_speeds.begin(), move.gap_speeds.end()), 100, 1e-6) << "cruise reached";
}

TEST(StepRampTest, AShortMoveTurnsBeforeCruise) {
  const Profile p{0.05, {10, 100, 500}};
  const Move move = MoveOneAxis(p, 100);  // 5 mm: less than the two 9.9 mm ramps
  const double peak = *std::max_element(move.gap_speeds.begin(), move.gap_speeds.end());
  EXPECT_LT(peak, 100);
  // The triangle's peak: sqrt(v0² + a * distance) with the distance shared between the two ramps.
  EXPECT_NEAR(peak, std::sqrt(10.0 * 10 + 500 * 99 * 0.05), 2.0);
}

// X and Y asked for together as the work cycle asks, each while it has steps left, and stepped when due; the
// times of each axis's steps.
std::array<std::vector<double>, 2> StepTimes(StepRamp& ramp, std::array<long long, 2> steps) {
  std::array<std::vector<double>, 2> times;
  double now = 0;
  while (steps[0] > 0 || steps[1] > 0) {
    PassSteps pass;
    for (std::size_t i = 0; i < 2; ++i) {
      if (steps[i] <= 0) continue;
      pass.left[i] = steps[i] - 1;
      if (ramp.Due(static_cast<Axis>(i))) {
        pass.stepped[i] = true;
        times[i].push_back(now);
        --steps[i];
      } else {
        pass.asked[i] = true;
      }
    }
    now += ramp.NextGap(pass);
  }
  return times;
}

TEST(StepRampTest, AxesAskingTogetherEachTakeTheirOwnSpeed) {
  StepRamp ramp({AxisRamp{10, 100, 500}, AxisRamp{10, 30, 100}, AxisRamp{5, 40, 200}}, {0.05, 0.05, 0.02});
  const std::array<std::vector<double>, 2> times = StepTimes(ramp, {8000, 1500});
  ASSERT_EQ(times[0].size(), 8000u);
  ASSERT_EQ(times[1].size(), 1500u);
  const auto speed = [&](std::size_t axis, std::size_t k) { return 0.05 / (times[axis][k + 1] - times[axis][k]); };
  // Y at its own cruise in the middle of its move while X, not held back by it, is at its own.
  EXPECT_NEAR(speed(1, 750), 30, 1e-6);
  EXPECT_NEAR(speed(0, 750), 100, 1e-6);
  // X goes on at its cruise when Y ends its move, no dip.
  const std::size_t y_end =
      static_cast<std::size_t>(std::lower_bound(times[0].begin(), times[0].end(), times[1].back()) - times[0].begin());
  ASSERT_LT(y_end + 1, times[0].size());
  EXPECT_NEAR(speed(0, y_end), 100, 1e-6);
}

// Every axis is judged on its own from the times of its steps: speed d / interval, acceleration from two
// intervals in a row.
TEST(StepRampTest, EachAxisKeepsItsOwnLimitsWhateverTheOtherDoes) {
  struct Limits {
    const char* name;
    AxisRamp x, y;
    double y_step_mm;
  };
  const Limits limits[] = {
      {"equal", {10, 100, 500}, {10, 100, 500}, 0.05},
      {"X 1000, Y 200 mm/s2", {10, 100, 1000}, {10, 100, 200}, 0.05},
      {"X 200, Y 1000 mm/s2", {10, 100, 200}, {10, 100, 1000}, 0.05},
      {"Y finer steps", {10, 100, 1000}, {5, 60, 200}, 0.02},
  };
  const struct {
    const char* name;
    long long x, y;
  } shapes[] = {{"long", 4000, 4000},     {"triangular", 60, 60},   {"one step", 1, 1},
                {"X shorter", 500, 4000}, {"Y shorter", 4000, 500}, {"X one step, Y long", 1, 3000}};
  for (const Limits& l : limits) {
    for (const auto& shape : shapes) {
      SCOPED_TRACE(::testing::Message() << l.name << ", " << shape.name);
      const std::array<AxisRamp, 3> axes{l.x, l.y, AxisRamp{5, 40, 200}};
      const std::array<double, 3> step_mm{0.05, l.y_step_mm, 0.02};
      StepRamp ramp(axes, step_mm);
      const std::array<std::vector<double>, 2> times = StepTimes(ramp, {shape.x, shape.y});
      for (std::size_t i = 0; i < 2; ++i) {
        const AxisRamp& r = axes[i];
        const double d = step_mm[i];
        const double one_step = std::sqrt(r.start_mm_s * r.start_mm_s + 2 * r.accel_mm_s2 * d);
        double before = r.start_mm_s;
        for (std::size_t k = 1; k < times[i].size(); ++k) {
          // Below its start speed an axis starts and stops without a ramp.
          const double v = std::max(d / (times[i][k] - times[i][k - 1]), r.start_mm_s);
          ASSERT_LE(v, r.max_mm_s * (1 + kTolerance)) << "axis " << i << ", interval " << k;
          ASSERT_LE(std::fabs(v * v - before * before) / (2 * d), r.accel_mm_s2 * (1 + kTolerance))
              << "axis " << i << ", interval " << k << " at " << v << " mm/s after " << before;
          if (k == 1 || k + 1 == times[i].size()) {
            EXPECT_LE(v, one_step * (1 + kTolerance)) << "axis " << i;
          }
          before = v;
        }
      }
    }
  }
}

TEST(StepRampTest, NoAxisIsPlannedFasterThanAStepAPulse) {
  // 0.05 mm a pulse of 1 ms: 50 mm/s at most, however fast the profile allows.
  StepRamp ramp({AxisRamp{10, 100, 500}, AxisRamp{10, 100, 500}, AxisRamp{150, 200, 500}}, {0.05, 0.05, 0.1}, 1e-3);
  PassSteps pass;
  pass.stepped[0] = true;
  for (int k = 0; k < 2000; ++k) ramp.NextGap(pass);
  EXPECT_NEAR(ramp.Speed(Axis::X), 50, 1e-9);
  // Braking from 50 mm/s, not from the 100 mm/s it never reached: (50² - 10²) / (2 * 500 * 0.05) = 48 steps.
  EXPECT_EQ(ramp.BrakingSteps(Axis::X), 48);
  EXPECT_DOUBLE_EQ(ramp.Axes()[2].start_mm_s, 100) << "a start speed above the cap is the cap";
}

TEST(StepRampTest, AHeldMoveBrakesInTheStepsItsSpeedNeeds) {
  const Profile p{0.05, {10, 100, 500}};
  for (const int held : {3, 40, 2000}) {
    SCOPED_TRACE(::testing::Message() << held << " steps held");
    StepRamp ramp({p.ramp, p.ramp, p.ramp}, {p.step_mm, p.step_mm, p.step_mm});
    PassSteps pass;
    pass.stepped[0] = true;
    for (int k = 0; k < held; ++k) ramp.NextGap(pass);
    const long long brake = ramp.BrakingSteps(Axis::X);
    const double v = ramp.Speed(Axis::X);
    // No fewer steps than the distance v² - v0² over 2a needs, and not more than one beyond it.
    const double needed = (v * v - 100) / (2 * 500 * p.step_mm);
    EXPECT_GE(static_cast<double>(brake), needed - 1e-9);
    EXPECT_LT(static_cast<double>(brake), needed + 1);
    double before = v;
    for (long long k = 0; k < brake; ++k) {
      pass.left[0] = brake - 1 - k;
      const double after = p.step_mm / ramp.NextGap(pass);
      ASSERT_LE(before * before - after * after, 2 * 500 * p.step_mm * (1 + kTolerance)) << "braking step " << k;
      before = after;
    }
    EXPECT_NEAR(ramp.Speed(Axis::X), 10, 1e-9);
  }
}

TEST(StepRampTest, APassWithoutStepsLastsTheSlowestStartSpeedStep) {
  StepRamp ramp({AxisRamp{10, 100, 500}, AxisRamp{10, 100, 500}, AxisRamp{5, 40, 200}}, {0.05, 0.05, 0.02});
  EXPECT_DOUBLE_EQ(ramp.NextGap(PassSteps{}), 0.05 / 10);
}

TEST(StepRampTest, SpeedEditsAreAllOrNothingAndOrdered) {
  EXPECT_EQ(AxisRampOf("X", "", "", ""), std::nullopt);
  const std::optional<AxisRamp> ramp = AxisRampOf("X", "10", "100", "500");
  ASSERT_TRUE(ramp);
  EXPECT_DOUBLE_EQ(ramp->max_mm_s, 100);
  const struct {
    const char *start, *max, *accel;
  } bad[] = {{"10", "", "500"},   {"", "100", ""},    {"a", "100", "500"}, {"0", "100", "500"},
             {"50", "20", "500"}, {"10", "100", "0"}, {"10", "100", "-1"}};
  for (const auto& b : bad) {
    try {
      AxisRampOf("Y", b.start, b.max, b.accel);
      ADD_FAILURE() << "accepted " << b.start << " / " << b.max << " / " << b.accel;
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()).rfind("Разгон оси Y: ", 0), 0u) << e.what();
    }
  }
}

}  // namespace
}  // namespace rzk

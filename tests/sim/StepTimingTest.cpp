// Counted jogs on ramps, checked from the simulator's edge log by the independent step-timing checker: every
// axis within its own limits, whatever the move's shape.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StepTimingRig.h"
#include "base/FileIO.h"
#include "sim/EdgeLog.h"
#include "support/StepTimingChecker.h"
#include "support/TempDir.h"

namespace rzk::testing {
namespace {

constexpr double kStepMm = 0.05;

// A counted move of `steps` steps, as a jog button with CalStepImp set.
void Jog(MotionRig& rig, const char* hint, int steps) {
  rig.settings.CalStepDelta.Set("0");
  rig.settings.CalStepImp.Set(std::to_string(steps));
  for (JogButton b : {JogButton::CalLX, JogButton::CalRX, JogButton::CalUY, JogButton::CalDY, JogButton::CalZUp,
                      JogButton::CalZDown}) {
    if (std::string(JogButtonOf(b).hint) != hint) continue;
    rig.jog.Press(b);
    rig.jog.Release(b);
    WaitUntilEnded(rig.machine.TH2);
    return;
  }
  FAIL() << "no button " << hint;
}

TEST(StepTimingTest, EveryMoveShapeKeepsEachAxisWithinItsLimits) {
  struct Limits {
    const char* name;
    std::array<AxisTimingLimits, 3> axes;
  };
  const Limits limit_sets[] = {
      {"equal", {AxisTimingLimits{10, 100, 500}, {10, 100, 500}, {10, 100, 500}}},
      {"X quick, Y slow", {AxisTimingLimits{10, 100, 1000}, {5, 40, 200}, {10, 50, 300}}},
  };
  struct Move {
    const char* hint;
    int steps;
  };
  struct Shape {
    const char* name;
    std::vector<Move> moves;
  };
  const Shape shapes[] = {
      {"long", {{"X+", 3000}}},
      {"triangular", {{"Y+", 40}}},
      {"one step", {{"X+", 1}, {"Y-", 1}}},
      {"reversal", {{"X+", 300}, {"X-", 300}}},
      {"two axes of unequal length", {{"X+", 900}, {"Y+", 150}}},
  };
  for (const Limits& limits : limit_sets) {
    for (const Shape& shape : shapes) {
      SCOPED_TRACE(std::string(limits.name) + ", " + shape.name);
      MotionRig rig;
      for (TextField* d : {&rig.settings.Xd, &rig.settings.Yd, &rig.settings.Zd}) d->Set(FloatToStr(kStepMm));
      for (TextField* size : {&rig.settings.XSize, &rig.settings.YSize}) size->Set("100000");
      rig.machine.BindSignals();
      rig.Sim().SetPosition({100000, 100000, 0});  // far from every switch
      SetRamp(rig, limits.axes);
      TempDir dir;
      EdgeLogFile log(dir.File("edges.log"), rig.Sim());
      long long expected_steps = 0;
      for (const Move& move : shape.moves) {
        Jog(rig, move.hint, move.steps);
        expected_steps += move.steps;
      }
      log.Finish();
      const StepTimingReport report = CheckStepTiming(ReadWholeFile(log.Path()), WiresOf(rig), limits.axes);
      EXPECT_EQ(report.steps[0] + report.steps[1], expected_steps) << report.Text();
      EXPECT_EQ(report.Violations(), 0) << report.Text();
    }
  }
}

// X at 100000 steps with every switch open, on a ramp of 10..100 mm/s at 500 mm/s² with motors of those
// limits; returns the ramp.
AxisTimingLimits FarFromTheSwitches(MotionRig& rig) {
  for (TextField* d : {&rig.settings.Xd, &rig.settings.Yd, &rig.settings.Zd}) d->Set(FloatToStr(kStepMm));
  rig.settings.XSize.Set("100000");
  rig.machine.BindSignals();
  rig.Sim().SetPosition({100000, 0, 0});
  const AxisTimingLimits axis{10, 100, 500};
  rig.RampOnMotorsOfItsLimits(axis.start_mm_s, axis.max_mm_s, axis.accel_mm_s2);
  return axis;
}

// A second jog button pressed during a counted move at cruise brakes the axis before it turns.
TEST(StepTimingTest, ASecondButtonDuringACountedMoveBrakesBeforeItTurns) {
  MotionRig rig;
  const AxisTimingLimits axis = FarFromTheSwitches(rig);
  TempDir dir;
  EdgeLogFile log(dir.File("edges.log"), rig.Sim());
  const int count = 20000;
  rig.settings.CalStepDelta.Set("0");
  rig.settings.CalStepImp.Set(std::to_string(count));
  rig.jog.Press(JogButton::CalLX);
  rig.jog.Release(JogButton::CalLX);
  // Past the 198 steps of speeding up: at cruise.
  ASSERT_TRUE(Eventually([&] { return rig.Sim().Position(Axis::X) >= 100000 + 400; }));
  rig.jog.Press(JogButton::CalRX);
  rig.jog.Release(JogButton::CalRX);
  ASSERT_LT(rig.Sim().Position(Axis::X), 100000 + count) << "the first move ended before the second press";
  WaitUntilEnded(rig.machine.TH2);
  log.Finish();
  const StepTimingReport report = CheckStepTiming(ReadWholeFile(log.Path()), WiresOf(rig), {axis, axis, axis});
  EXPECT_GE(report.reversals[0], 1) << report.Text();
  EXPECT_EQ(report.Violations(), 0) << report.Text();
  EXPECT_EQ(rig.Sim().LostSteps(Axis::X), 0);
}

// A second jog button pressed while a held button moves the axis at cruise brakes it before it turns.
TEST(StepTimingTest, ASecondButtonDuringAHeldMoveBrakesBeforeItTurns) {
  MotionRig rig;
  const AxisTimingLimits axis = FarFromTheSwitches(rig);
  TempDir dir;
  EdgeLogFile log(dir.File("edges.log"), rig.Sim());
  rig.settings.CalStepDelta.Set("0");
  rig.settings.CalStepImp.Set("0");
  rig.jog.Press(JogButton::CalLX);
  rig.jog.KlavTTimer();
  ASSERT_TRUE(Eventually([&] { return rig.Sim().Position(Axis::X) >= 100000 + 400; }));  // at cruise
  rig.jog.Press(JogButton::CalRX);
  // Turned and back where it started, by the count: a motor that stalled at the turn stays behind.
  ASSERT_TRUE(Eventually([&] { return rig.motion.Position.PosX.load() <= 0; }));
  rig.jog.Release(JogButton::CalRX);
  WaitUntilEnded(rig.machine.TH1);
  log.Finish();
  const StepTimingReport report = CheckStepTiming(ReadWholeFile(log.Path()), WiresOf(rig), {axis, axis, axis});
  EXPECT_EQ(report.reversals[0], 1) << report.Text();
  EXPECT_EQ(report.Violations(), 0) << report.Text();
  EXPECT_EQ(rig.Sim().LostSteps(Axis::X), 0);
  EXPECT_NEAR(rig.motion.Position.PosX.load(), static_cast<double>(rig.Sim().Position(Axis::X) - 100000) * kStepMm,
              1e-6);
}

// A counted move longer than the hold timer, with the button held, is stepped by one thread at a time.
TEST(StepTimingTest, AHeldButtonDuringALongCountedMoveLeavesTheAxisOneOwner) {
  MotionRig rig;
  const AxisTimingLimits axis = FarFromTheSwitches(rig);
  TempDir dir;
  EdgeLogFile log(dir.File("edges.log"), rig.Sim());
  // On the clock: the counted move must still run when the hold timer's interval elapses.
  rig.motion.Pacer.SetClockOnly(false);
  rig.settings.CalStepImp.Set("0");
  rig.settings.CalStepDelta.Set("20");  // 400 steps, about 0,3 s
  rig.jog.Press(JogButton::CalLX);
  ASSERT_TRUE(Eventually([&] { return rig.motion.KlavT.Enabled(); }));
  // The timer fires while the move is under way, maybe before its thread's first pass.
  rig.jog.KlavTTimer();
  ASSERT_LT(rig.Sim().StepEdges(Axis::X), 400) << "the counted move ended before the timer";
  ASSERT_TRUE(Eventually([&] { return rig.Sim().StepEdges(Axis::X) >= 300; }));  // edges: a stalled carriage stays
  rig.jog.Release(JogButton::CalLX);
  WaitUntilEnded(rig.machine.TH2);
  WaitUntilEnded(rig.machine.TH1);
  log.Finish();
  const StepTimingReport report = CheckStepTiming(ReadWholeFile(log.Path()), WiresOf(rig), {axis, axis, axis});
  EXPECT_EQ(report.Violations(), 0) << report.Text();
  EXPECT_EQ(rig.Sim().LostSteps(Axis::X), 0);
}

// The checker itself, on logs made by hand: X on data pins 2 and 3, Z on the inverted control pins 14 and 17.
TEST(StepTimingCheckerTest, FindsEachKindOfViolation) {
  const std::array<AxisWires, 3> wires{AxisWires{2, 3, 1, 0.05}, {}, AxisWires{14, 17, 1, 0.05}};
  const std::array<AxisTimingLimits, 3> limits{AxisTimingLimits{10, 100, 500}, {10, 100, 500}, {10, 100, 500}};
  // Steps of X (data bit 0) at the given gaps in ns, + travel (bit 1 set) unless the gap is negative.
  const auto x_log = [](const std::vector<long long>& gaps) {
    std::string text;
    long long t = 0;
    int data = 0;
    for (const long long gap : gaps) {
      t += gap < 0 ? -gap : gap;
      data = (data ^ 1) & 1;
      data |= gap < 0 ? 0 : 2;
      text += EdgeLogLine(t, RegData, static_cast<std::uint8_t>(data)) + "\n";
    }
    return text;
  };
  const long long at_start = 5000000, at_max = 500000;  // 10 and 100 mm/s
  struct Case {
    const char* name;
    std::string log;
    std::array<long long, 3> StepTimingReport::*kind;
  };
  const Case cases[] = {
      {"too fast at once", x_log({at_start, at_max}), &StepTimingReport::over_acceleration},
      {"faster than the maximum", x_log({at_start, 400000}), &StepTimingReport::over_speed},
      {"stopped from full speed", x_log({at_start, 4900000, 4800000, at_max / 100 * 99, 1000000000}),
       &StepTimingReport::over_braking},
      {"turned at speed", x_log({at_start, 4082483, 3535534, -3535534}), &StepTimingReport::fast_turns},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const StepTimingReport report = CheckStepTiming(c.log, wires, limits);
    EXPECT_GT((report.*c.kind)[0], 0) << report.Text();
  }
  // Z: pin 14 reads low when control bit 1 is set; three edges, + travel while pin 17 is high (bit 3 clear).
  const std::string z_log = EdgeLogLine(at_start, RegControl, 0x02) + "\n" +
                            EdgeLogLine(2 * at_start, RegControl, 0x00) + "\n" +
                            EdgeLogLine(3 * at_start, RegControl, 0x0A) + "\n";
  const StepTimingReport z = CheckStepTiming(z_log, wires, limits);
  EXPECT_EQ(z.steps[2], 3);
  EXPECT_EQ(z.reversals[2], 1) << "the last edge turned with pin 17";
  EXPECT_EQ(z.Violations(), 0) << z.Text();
}

}  // namespace
}  // namespace rzk::testing

// What real step drivers need, seen from the simulator's edge log and its motors: the step pulse's length and
// the direction's setup time before a step edge, the play an axis takes up when it turns, and the soft limits
// of a homed axis.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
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

// A counted move of `steps` steps, as the jog button `button` with CalStepImp set.
void Jog(MotionRig& rig, JogButton button, int steps) {
  rig.settings.CalStepDelta.Set("0");
  rig.settings.CalStepImp.Set(std::to_string(steps));
  rig.jog.Press(button);
  rig.jog.Release(button);
  WaitUntilEnded(rig.machine.TH2);
}

// Far from every switch, with small steps.
void FarFromTheSwitches(MotionRig& rig) {
  for (TextField* d : {&rig.settings.Xd, &rig.settings.Yd, &rig.settings.Zd}) d->Set(FloatToStr(kStepMm));
  for (TextField* size : {&rig.settings.XSize, &rig.settings.YSize}) size->Set("100000");
  rig.machine.BindSignals();
  rig.Sim().SetPosition({100000, 100000, 0});
}

// The lines of Memo1 that hold `text`.
long LinesWith(const MotionRig& rig, const std::string& text) {
  const std::vector<std::string> lines = rig.Memo1.Lines();
  return std::count_if(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
}
bool LogHas(const MotionRig& rig, const std::string& text) { return LinesWith(rig, text) > 0; }

// Per axis, from the edge log: the shortest time between two edges of its step pin, and the shortest time
// from a change of its direction pin to the step edge after it (LLONG_MAX when there was none).
struct EdgeGaps {
  std::array<long long, 3> pulse_ns{LLONG_MAX, LLONG_MAX, LLONG_MAX};
  std::array<long long, 3> dir_setup_ns{LLONG_MAX, LLONG_MAX, LLONG_MAX};
  std::array<long long, 3> turns{};
};

EdgeGaps GapsOf(const std::string& log, const std::array<AxisWires, 3>& wires) {
  using step_timing_detail::PinLevel;
  EdgeGaps gaps;
  std::array<bool, 3> step{}, dir{};
  std::array<long long, 3> last_edge{-1, -1, -1}, dir_changed{-1, -1, -1};
  for (std::size_t i = 0; i < 3; ++i) {
    step[i] = PinLevel(wires[i].step_pin, 0, 0);
    dir[i] = PinLevel(wires[i].dir_pin, 0, 0);
  }
  ForEachPortWrite(log, [&](long long t, int data, int control) {
    for (std::size_t i = 0; i < 3; ++i) {
      const bool d = PinLevel(wires[i].dir_pin, data, control);
      if (d != dir[i]) {
        dir[i] = d;
        dir_changed[i] = t;
        ++gaps.turns[i];
      }
      const bool s = PinLevel(wires[i].step_pin, data, control);
      if (s == step[i]) continue;
      step[i] = s;
      if (last_edge[i] >= 0) gaps.pulse_ns[i] = std::min(gaps.pulse_ns[i], t - last_edge[i]);
      if (dir_changed[i] >= 0) gaps.dir_setup_ns[i] = std::min(gaps.dir_setup_ns[i], t - dir_changed[i]);
      last_edge[i] = t;
      dir_changed[i] = -1;
    }
  });
  return gaps;
}

TEST(DriverTimingTest, EveryStepEdgeKeepsThePulseAndTheDirectionSetup) {
  struct Pace {
    const char* name;
    const char* pulse_us;  // PulseUs
    bool ramp;
    bool pulses_too_short;  // without the keys
    bool on_the_clock;      // waits on the monotonic clock; the simulated machine still keeps the time
  };
  // Every pace turns an axis in the pass of its next step; the cycles form, counting its waits as 1 us, and a
  // 2 us PulseUs also step faster than a 5 us pulse.
  const Pace paces[] = {{"cycles", "", false, true, false},
                        {"PulseUs 2", "2", false, true, false},
                        {"PulseUs 2 on the clock", "2", false, true, true},
                        {"ramp", "", true, false, false}};
  struct Timing {
    double step_pulse_us;  // 0: the keys are not set
    double dir_setup_us;
  };
  const Timing timings[] = {{0, 0}, {5, 4}, {3.5, 12}};
  for (const Pace& pace : paces) {
    for (const Timing& timing : timings) {
      const double pulse = timing.step_pulse_us;
      const double setup = timing.dir_setup_us;
      SCOPED_TRACE(std::string(pace.name) + ", StepPulseUs " + FloatToStr(pulse) + ", DirSetupUs " + FloatToStr(setup));
      MotionRig rig;
      FarFromTheSwitches(rig);
      rig.motion.Pacer.SetClockOnly(!pace.on_the_clock);
      rig.motion.Pacer.SetCyclesWaitUs(1);
      rig.settings.PulseUs.Set(pace.pulse_us);
      if (pace.ramp) SetRampEdits(rig.settings, {AxisTimingLimits{10, 100, 500}, {10, 100, 500}, {10, 100, 500}});
      if (pulse > 0) rig.settings.StepPulseUs.Set(FloatToStr(pulse));
      if (setup > 0) rig.settings.DirSetupUs.Set(FloatToStr(setup));
      TempDir dir;
      EdgeLogFile log(dir.File("edges.log"), rig.Sim());
      Jog(rig, JogButton::CalLX, 30);
      Jog(rig, JogButton::CalRX, 30);
      Jog(rig, JogButton::CalUY, 5);
      Jog(rig, JogButton::CalLX, 2);
      log.Finish();
      const EdgeGaps gaps = GapsOf(ReadWholeFile(log.Path()), WiresOf(rig));
      EXPECT_EQ(rig.Sim().Position(), (StepPosition{100002, 100005, 0}));
      EXPECT_GE(gaps.turns[0], 2);
      for (const std::size_t axis : {0u, 1u}) {
        SCOPED_TRACE("axis " + std::to_string(axis));
        if (pulse == 0) {
          // Without the keys the pins move as fast as the pace: the faults the keys are there for.
          if (pace.pulses_too_short) {
            EXPECT_LT(gaps.pulse_ns[axis], 5000);
          }
          EXPECT_LT(gaps.dir_setup_ns[axis], 4000);
          continue;
        }
        EXPECT_GE(gaps.pulse_ns[axis], pulse * 1000);
        EXPECT_GE(gaps.dir_setup_ns[axis], setup * 1000);
      }
    }
  }
}

TEST(DriverTimingTest, DriverKeysThatDoNotReadStopTheMoveBeforeAnyStep) {
  const struct {
    const char* key;
    const char* text;
    const char* says;
  } cases[] = {
      {"StepPulseUs", "fast", "StepPulseUs: 'fast'"},  {"DirSetupUs", "0", "DirSetupUs = '0'"},
      {"StepPulseUs", "5000", "StepPulseUs = '5000'"}, {"XBacklash", "-1", "XBacklash = '-1'"},
      {"SoftLimits", "yes", "SoftLimits = 'yes'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.text);
    MotionRig rig;
    FarFromTheSwitches(rig);
    TextField* fields[] = {&rig.settings.StepPulseUs, &rig.settings.DirSetupUs, &rig.settings.XBacklash,
                           &rig.settings.SoftLimits};
    const char* names[] = {"StepPulseUs", "DirSetupUs", "XBacklash", "SoftLimits"};
    for (std::size_t i = 0; i < 4; ++i)
      if (std::string(names[i]) == c.key) fields[i]->Set(c.text);
    rig.Sim().ClearRecord();
    Jog(rig, JogButton::CalLX, 10);
    EXPECT_EQ(rig.Sim().StepEdges(Axis::X), 0);
    EXPECT_EQ(rig.motion.Position.PosX.load(), 0.0);
    const std::vector<std::string> lines = rig.Memo1.Lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.find(c.says) != std::string::npos;
    })) << lines.back();
  }
}

TEST(BacklashTest, ATurnTakesUpThePlayWithStepsThePositionDoesNotCount) {
  struct Case {
    const char* name;
    double x_backlash;  // mm; 0: the key is not set
    bool ramp;
    long long play_steps;  // each turn's extra steps
  };
  const Case cases[] = {
      {"no key", 0, false, 0},
      {"0.5 mm, cycles", 0.5, false, 10},
      {"0.5 mm, ramp with motors of its limits", 0.5, true, 10},
      {"0.12 mm, a step's nearest", 0.12, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MotionRig rig;
    FarFromTheSwitches(rig);
    if (c.ramp) rig.RampOnMotorsOfItsLimits(10, 100, 500);
    if (c.x_backlash > 0) rig.settings.XBacklash.Set(FloatToStr(c.x_backlash));
    TempDir dir;
    EdgeLogFile log(dir.File("edges.log"), rig.Sim());
    // Out, back, out again: the first move finds no play (the machine does not know where it lies at start),
    // each turn after it does. Y never turns.
    const struct {
      JogButton button;
      int steps;
      long long carriage_x;  // where the simulated carriage is after the move, from 100000
      double pos_x;          // what the program counts
    } moves[] = {
        {JogButton::CalLX, 100, 100100, 5.0},
        {JogButton::CalRX, 60, 100040 - c.play_steps, 2.0},
        {JogButton::CalRX, 20, 100020 - c.play_steps, 1.0},
        {JogButton::CalLX, 20, 100040, 2.0},
        {JogButton::CalUY, 10, 100040, 2.0},
    };
    for (const auto& move : moves) {
      Jog(rig, move.button, move.steps);
      EXPECT_EQ(rig.Sim().Position(Axis::X), move.carriage_x);
      EXPECT_NEAR(rig.motion.Position.PosX.load(), move.pos_x, 1e-9);
    }
    EXPECT_EQ(rig.Sim().Position(Axis::Y), 100010);
    log.Finish();
    EXPECT_EQ(rig.Sim().LostSteps(Axis::X), 0);
    if (c.ramp) {
      const AxisTimingLimits axis{10, 100, 500};
      const StepTimingReport report = CheckStepTiming(ReadWholeFile(log.Path()), WiresOf(rig), {axis, axis, axis});
      EXPECT_EQ(report.Violations(), 0) << report.Text();
      EXPECT_EQ(report.steps[0], 200 + 2 * c.play_steps);
    }
  }
}

TEST(SoftLimitsTest, AHomedAxisStopsAtItsLimitsWithALineThatSaysSo) {
  const AxisTimingLimits axis{10, 100, 500};
  struct Case {
    const char* name;
    const char* soft_limits;
    bool homed;
    bool held;     // the held button instead of counted moves
    double out_x;  // PosX after 12 mm out from 0
  };
  const Case cases[] = {
      {"on, homed", "1", true, false, 10},      {"on, homed, the button held", "1", true, true, 10},
      {"on, not homed", "1", false, false, 12}, {"off, homed", "0", true, false, 12},
      {"no key, homed", "", true, false, 12},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MotionRig rig;
    for (TextField* d : {&rig.settings.Xd, &rig.settings.Yd, &rig.settings.Zd}) d->Set(FloatToStr(kStepMm));
    rig.settings.XSize.Set("10");
    rig.machine.BindSignals();
    rig.RampOnMotorsOfItsLimits(axis.start_mm_s, axis.max_mm_s, axis.accel_mm_s2);
    rig.settings.SoftLimits.Set(c.soft_limits);
    if (c.homed) {
      // Every axis off its switch at the end, so that a held button is not stopped by a closed one.
      for (TextField* f : {&rig.settings.XHomeSeek, &rig.settings.YHomeSeek, &rig.settings.ZHomeSeek}) f->Set("40");
      for (TextField* f : {&rig.settings.XHomeLatch, &rig.settings.YHomeLatch, &rig.settings.ZHomeLatch}) f->Set("2");
      for (TextField* f : {&rig.settings.XHomePullOff, &rig.settings.YHomePullOff, &rig.settings.ZHomePullOff})
        f->Set("1");
      rig.calibration.StartCalibration();
      WaitUntilEnded(rig.machine.TH1);
      ASSERT_TRUE(rig.calibration.Homed(Axis::X));
    } else {
      rig.Sim().SetPosition({-80, 0, 0});  // where homing would leave it: the + switch lies 14 mm on
    }
    const long long zero_at = rig.Sim().Position(Axis::X);
    TempDir dir;
    EdgeLogFile log(dir.File("edges.log"), rig.Sim());
    const auto move = [&](JogButton button) {
      if (!c.held) return Jog(rig, button, 240);
      rig.settings.CalStepImp.Set("0");
      rig.settings.CalStepDelta.Set("0");
      rig.jog.Press(button);
      rig.jog.KlavTTimer();
      // Held until the limit stops it, or 12 mm when there is none.
      const double from = rig.motion.Position.PosX.load();
      const long stops = LinesWith(rig, "программном пределе");
      ASSERT_TRUE(Eventually([&] {
        return LinesWith(rig, "программном пределе") > stops || std::fabs(rig.motion.Position.PosX.load() - from) >= 12;
      }));
      rig.jog.Release(button);
      WaitUntilEnded(rig.machine.TH1);
    };
    move(JogButton::CalLX);
    EXPECT_NEAR(rig.motion.Position.PosX.load(), c.out_x, 1e-6);
    EXPECT_EQ(LogHas(rig, "Ось X остановлена на программном пределе 10 мм"), c.out_x == 10);
    move(JogButton::CalRX);
    EXPECT_NEAR(rig.motion.Position.PosX.load(), c.out_x == 10 ? 0 : c.out_x - 12, 1e-6);
    EXPECT_EQ(LogHas(rig, "Ось X остановлена на программном пределе 0 мм"), c.out_x == 10);
    log.Finish();
    // The carriage is where the count says, and it braked to the limit instead of stopping at speed.
    EXPECT_EQ(rig.Sim().Position(Axis::X), zero_at);
    EXPECT_EQ(rig.Sim().LostSteps(Axis::X), 0);
    const StepTimingReport report = CheckStepTiming(ReadWholeFile(log.Path()), WiresOf(rig), {axis, axis, axis});
    EXPECT_EQ(report.Violations(), 0) << report.Text();
  }
}

}  // namespace
}  // namespace rzk::testing

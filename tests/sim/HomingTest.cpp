// Homing with the three keys of each axis, seen from the simulator's edge log by the independent step-timing
// checker and from motors that stall beyond the ramp's limits.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "StepTimingRig.h"
#include "base/Error.h"
#include "base/FileIO.h"
#include "sim/EdgeLog.h"
#include "support/TempDir.h"

namespace rzk::testing {
namespace {

struct HomingKeys {
  const char* seek;
  const char* latch;
  const char* pull_off;
};

constexpr double kStepMm[3] = {0.05, 0.05, 0.02};

void SetHomingKeys(MotionRig& rig, Axis axis, const HomingKeys& keys) {
  MotionSettings& s = rig.settings;
  TextField* fields[3][3] = {{&s.XHomeSeek, &s.XHomeLatch, &s.XHomePullOff},
                             {&s.YHomeSeek, &s.YHomeLatch, &s.YHomePullOff},
                             {&s.ZHomeSeek, &s.ZHomeLatch, &s.ZHomePullOff}};
  TextField** f = fields[AxisIndex(axis)];
  f[0]->Set(keys.seek);
  f[1]->Set(keys.latch);
  f[2]->Set(keys.pull_off);
}

// A rig with the given step sizes, the tables far beyond the + switches, and `start` as the carriage's place.
void Prepare(MotionRig& rig, const StepPosition& start) {
  TextField* steps[3] = {&rig.settings.Xd, &rig.settings.Yd, &rig.settings.Zd};
  for (std::size_t i = 0; i < 3; ++i) steps[i]->Set(FloatToStr(kStepMm[i]));
  for (TextField* size : {&rig.settings.XSize, &rig.settings.YSize, &rig.settings.ZSize}) size->Set("100000");
  rig.machine.BindSignals();
  rig.Sim().SetPosition(start);
}

// Where each switch closed under a step in - travel, and at what speed, in the order of the steps.
struct SwitchContacts {
  std::array<std::vector<double>, 3> mm_s;
};

StepObserver ContactsOf(const MotionRig& rig, const StepPosition& start, SwitchContacts& contacts) {
  const long long from[3] = {start.x, start.y, start.z};
  std::array<long long, 3> closes_at{};
  for (const Axis axis : kAxes) closes_at[AxisIndex(axis)] = rig.simulator.Placement(axis).minus_closed_at;
  return [from, closes_at, &contacts](std::size_t axis, long long net, bool plus, double mm_s) {
    if (!plus && from[axis] + net == closes_at[axis]) contacts.mm_s[axis].push_back(mm_s);
  };
}

struct HomingRun {
  StepTimingReport report;
  SwitchContacts contacts;
};

// Clicks "Автокалибровка по КВ" on `rig`, whose carriage stands at `start`, waits for the run's end and checks its
// edge log against `limits`.
HomingRun Calibrate(MotionRig& rig, const StepPosition& start, const std::array<AxisTimingLimits, 3>& limits) {
  TempDir dir;
  EdgeLogFile log(dir.File("edges.log"), rig.Sim());
  rig.calibration.StartCalibration();
  WaitUntilEnded(rig.machine.TH1);
  log.Finish();
  HomingRun run;
  run.report = CheckStepTiming(ReadWholeFile(log.Path()), WiresOf(rig), limits, ContactsOf(rig, start, run.contacts));
  return run;
}

TEST(HomingTest, EachAxisTouchesItsSwitchAtTheLatchSpeedWithinItsLimitsAndEndsAtZero) {
  const HomingKeys usual{"40", "2", "5"};
  struct Case {
    const char* name;
    AxisTimingLimits limits;
    std::array<std::optional<HomingKeys>, 3> keys;
    StepPosition start;  // steps
  };
  const AxisTimingLimits quick{10, 100, 500};
  const Case cases[] = {
      {"from 300 mm, latch under the start speed", quick, {usual, usual, usual}, {6000, 2000, 1000}},
      {"latch above the start speed, ramped both ways",
       {5, 100, 500},
       {HomingKeys{"60", "20", "3"}, usual, usual},
       {6000, 40, 300}},
      {"seek above the axis's maximum", {10, 30, 300}, {HomingKeys{"80", "5", "2"}, usual, usual}, {3000, 3000, 3000}},
      {"on the switches at the click", quick, {usual, usual, usual}, {-103, -101, -300}},
      {"Y without keys seeks as it always did", quick, {usual, std::nullopt, usual}, {6000, 0, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MotionRig rig;
    Prepare(rig, c.start);
    const std::array<AxisTimingLimits, 3> limits{c.limits, c.limits, c.limits};
    SetRamp(rig, limits);
    const MotorLimits motor{c.limits.start_mm_s, c.limits.max_mm_s, c.limits.accel_mm_s2};
    rig.Sim().SetMotors(std::array<MotorLimits, 3>{motor, motor, motor});
    for (const Axis axis : kAxes)
      if (const auto& keys = c.keys[AxisIndex(axis)]) SetHomingKeys(rig, axis, *keys);
    rig.motion.Position.PosX.store(12.5);  // where the count had it before: homing replaces it
    const HomingRun run = Calibrate(rig, c.start, limits);
    const StepTimingReport& report = run.report;
    const SwitchContacts& contacts = run.contacts;
    EXPECT_FALSE(rig.calibration.PanelsLocked());
    EXPECT_EQ(report.Violations(), 0) << report.Text();
    const double positions[3] = {rig.motion.Position.PosX.load(), rig.motion.Position.PosY.load(),
                                 rig.motion.Position.PosZ.load()};
    for (const Axis axis : kAxes) {
      const std::size_t i = AxisIndex(axis);
      SCOPED_TRACE("axis " + std::to_string(i));
      EXPECT_EQ(rig.Sim().LostSteps(axis), 0);
      const long long closes_at = rig.Sim().Placement(axis).minus_closed_at;
      if (!c.keys[i]) {
        EXPECT_FALSE(rig.calibration.Homed(axis));
        EXPECT_EQ(rig.Sim().Position(axis), closes_at);
        continue;
      }
      const HomingKeys& keys = *c.keys[i];
      EXPECT_TRUE(rig.calibration.Homed(axis));
      const long long pull_off = std::llround(StrToFloat(keys.pull_off) / kStepMm[i]);
      EXPECT_EQ(rig.Sim().Position(axis), closes_at + pull_off);
      EXPECT_EQ(positions[i], 0.0);
      EXPECT_FALSE(rig.Sim().LimitClosed(axis));
      // The seek's touch (none when the axis started on its switch), then the latch's, slow enough.
      ASSERT_FALSE(contacts.mm_s[i].empty());
      EXPECT_LE(contacts.mm_s[i].size(), 2u);
      EXPECT_LE(contacts.mm_s[i].back(), StrToFloat(keys.latch) * (1 + 1e-6));
      EXPECT_LE(contacts.mm_s[i].front(), StrToFloat(keys.seek) * (1 + 1e-6));
    }
  }
}

// The speed at which X reaches its switch from 300 mm on a ramp of 10..100 mm/s at 500 mm/s², with and
// without homing keys (recorded for the operator's notes; the bounds are the keys' own).
TEST(HomingTest, TheSwitchIsReachedAtTheLatchSpeedOnlyWithTheKeys) {
  const AxisTimingLimits quick{10, 100, 500};
  for (const bool keys : {false, true}) {
    SCOPED_TRACE(keys ? "with keys" : "without keys");
    MotionRig rig;
    const StepPosition start{6000, 0, 0};
    Prepare(rig, start);
    SetRamp(rig, {quick, quick, quick});
    if (keys)
      for (const Axis axis : kAxes) SetHomingKeys(rig, axis, {"40", "2", "5"});
    const SwitchContacts contacts = Calibrate(rig, start, {quick, quick, quick}).contacts;
    ASSERT_FALSE(contacts.mm_s[0].empty());
    const double first = contacts.mm_s[0].front(), last = contacts.mm_s[0].back();
    ::testing::Test::RecordProperty(keys ? "with_keys_seek_touch_mm_s" : "without_keys_touch_mm_s", FloatToStr(first));
    ::testing::Test::RecordProperty(keys ? "with_keys_latch_touch_mm_s" : "without_keys_last_touch_mm_s",
                                    FloatToStr(last));
    ::testing::Test::RecordProperty(keys ? "with_keys_s" : "without_keys_s", FloatToStr(rig.Sim().ClockSeconds()));
    if (keys) {
      EXPECT_LE(first, 40 * (1 + 1e-6));
      EXPECT_LE(last, 2 * (1 + 1e-6));
    } else {
      EXPECT_GT(last, 40.0) << "the plain seek reaches its switch at cruise";
    }
  }
}

// Without a ramp the pulse alone paces the passes: the keys' speeds make the passes longer.
TEST(HomingTest, APulseWithoutRampKeepsTheSeekAndLatchSpeeds) {
  MotionRig rig;
  const StepPosition start{400, -80, -200};
  Prepare(rig, start);
  rig.motion.Pacer.SetClockOnly(true);
  rig.settings.PulseUs.Set("100");  // 500 mm/s at 0,05 mm a step
  for (const Axis axis : kAxes) SetHomingKeys(rig, axis, {"40", "2", "5"});
  const AxisTimingLimits any{1000, 1000, 1e9};
  const SwitchContacts contacts = Calibrate(rig, start, {any, any, any}).contacts;
  for (const Axis axis : kAxes) {
    const std::size_t i = AxisIndex(axis);
    ASSERT_EQ(contacts.mm_s[i].size(), 2u) << i;
    EXPECT_NEAR(contacts.mm_s[i][0], 40, 0.01) << i;
    EXPECT_NEAR(contacts.mm_s[i][1], 2, 0.001) << i;
    EXPECT_TRUE(rig.calibration.Homed(axis));
    EXPECT_EQ(rig.Sim().Position(axis), rig.Sim().Placement(axis).minus_closed_at + std::llround(5 / kStepMm[i]));
  }
}

TEST(HomingTest, BadKeysOrNoClockAreRefusedAndNothingMoves) {
  struct Case {
    const char* name;
    HomingKeys x;
    bool paced;
    const char* message;
  };
  const Case cases[] = {
      {"a key missing", {"40", "", "5"}, true, "задайте все три ключа XHomeSeek, XHomeLatch, XHomePullOff"},
      {"not a number", {"fast", "2", "5"}, true, "Поиск нуля оси X: 'fast'"},
      {"latch above seek", {"2", "40", "5"}, true, "нужно 0 < XHomeLatch <= XHomeSeek и XHomePullOff > 0"},
      {"no pull-off", {"40", "2", "0"}, true, "XHomePullOff > 0"},
      {"cycles form", {"40", "2", "5"}, false, "требуют импульса в мкс или разгона"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MotionRig rig;
    Prepare(rig, {100, 100, 100});
    if (c.paced) SetRamp(rig, {AxisTimingLimits{10, 100, 500}, {10, 100, 500}, {10, 100, 500}});
    SetHomingKeys(rig, Axis::X, c.x);
    rig.Sim().ClearRecord();
    try {
      rig.calibration.StartCalibration();
      ADD_FAILURE() << "not refused";
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_FALSE(rig.calibration.PanelsLocked());
    EXPECT_TRUE(rig.calibration.AutoCalibrateEnabled.Get());
    EXPECT_TRUE(rig.machine.TH1.Stopped());
    for (const Axis axis : kAxes) EXPECT_EQ(rig.Sim().StepEdges(axis), 0);
  }
}

}  // namespace
}  // namespace rzk::testing

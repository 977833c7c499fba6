// A laying run on unequal axis limits, checked from the simulator's edge log by the independent step-timing
// checker.
#include <gtest/gtest.h>

#include <string>

#include "WorkRig.h"
#include "base/FileIO.h"
#include "form/RunControl.h"
#include "sim/EdgeLog.h"
#include "support/StepTimingWires.h"
#include "support/TempDir.h"

namespace rzk::testing {
namespace {

// Y is never braked beyond its own acceleration when a shorter X travel of the same pass brakes.
TEST(AxisLimitsRunTest, TwoAxesTravellingTogetherKeepEachWithinItsOwnLimits) {
  BenchSetup setup;
  setup.step = "0,05";
  setup.matrix = {{"1", "2", "1", "1"}, {"2", "2", "1", "2"}};
  // The portals lie far apart in Y and close in X: each travel's X part ends well before its Y part.
  setup.portals = {{"40", "70", "2", RGBToColor(255, 0, 0)}, {"44", "95", "3", RGBToColor(0, 255, 0)}};
  WorkBench bench(setup);
  bench.motion.Pacer.SetClockOnly(true);
  const std::array<AxisTimingLimits, 3> limits{AxisTimingLimits{10, 100, 1000}, {10, 100, 200}, {10, 100, 500}};
  MotionSettings& s = bench.settings;
  SetRampEdits(s, limits);
  RunControl run{bench.motion, bench.portals, bench.tab};
  TempDir dir;
  EdgeLogFile log(dir.File("edges.log"), bench.Sim());
  run.StartRun();
  ASSERT_TRUE(Eventually([&] {
    return bench.LogCount(bench.tab.Memo3, kWorkEndedLine) >= 1 && run.CurrentPhase() == RunControl::Phase::Idle;
  })) << "the run never ended";
  ASSERT_EQ(run.RunError(), "");
  log.Finish();
  const StepTimingReport report = CheckStepTiming(ReadWholeFile(log.Path()), WiresOf(bench.machine, s), limits);
  EXPECT_GT(report.steps[0], 0);
  EXPECT_GT(report.steps[1], 0);
  EXPECT_EQ(report.Violations(), 0) << report.Text();
}

}  // namespace
}  // namespace rzk::testing

// Runs of the laying cycle with the optional pace keys: in microseconds, with acceleration, and on a simulated
// machine whose motors stall. The simulated machine keeps the time of the passes, so every run here is
// deterministic.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "WorkRig.h"
#include "form/BusyWaitRate.h"
#include "form/RunControl.h"
#include "project/JobEstimate.h"
#include "support/TempDir.h"

namespace rzk::testing {
namespace {

class PacedRig : public WorkBench {
 public:
  explicit PacedRig(const BenchSetup& setup) : WorkBench(setup) { motion.Pacer.SetClockOnly(true); }

  void SetRamp(const std::string& start, const std::string& max, const std::string& accel) {
    for (TextField* f : {&settings.XStartSpeed, &settings.YStartSpeed, &settings.ZStartSpeed}) f->Set(start);
    for (TextField* f : {&settings.XMaxSpeed, &settings.YMaxSpeed, &settings.ZMaxSpeed}) f->Set(max);
    for (TextField* f : {&settings.XAcceleration, &settings.YAcceleration, &settings.ZAcceleration}) f->Set(accel);
  }
  void LayAndWait() {
    Sim().ClearRecord();
    run.StartRun();
    ASSERT_TRUE(Eventually([&] {
      return LogCount(tab.Memo3, kWorkEndedLine) >= 1 && run.CurrentPhase() == RunControl::Phase::Idle;
    })) << "the run never ended";
    ASSERT_EQ(run.RunError(), "");
  }
  long long Lost() const {
    const SimulatedMachine& sim = *form.Simulator();
    return sim.LostSteps(Axis::X) + sim.LostSteps(Axis::Y) + sim.LostSteps(Axis::Z);
  }
  // Put-downs whose carriage was not where the count had it.
  int Misplaced() const {
    const std::vector<PutDown> real = form.Simulator()->PutDowns();
    const std::vector<StepPosition> counted = form.Simulator()->CountedPutDowns();
    int misplaced = 0;
    for (std::size_t i = 0; i < real.size(); ++i) misplaced += !(real[i].at == counted[i]);
    return misplaced;
  }

  // Built from members of the base class, which are complete by then, and destroyed before them.
  RunControl run{motion, portals, tab};
};

// A small job of 3 rows of 4 elements, 7 for portal 1 and 5 for portal 2, at 0,05 mm a step.
BenchSetup Job() {
  BenchSetup setup;
  setup.step = "0,05";
  setup.matrix = {{"1", "2", "1", "1"}, {"2", "2", "1", "2"}, {"1", "1", "2", "1"}};
  return setup;
}

// The successive values of the data register's bits `pins` (pin 2 is bit 0) in an output log.
std::vector<std::uint32_t> Changes(const std::vector<std::uint32_t>& log, std::uint32_t pins) {
  std::vector<std::uint32_t> changes;
  for (const std::uint32_t entry : log) {
    if (entry == SimulatedMachine::kLogWait) continue;
    const std::uint32_t value = (entry >> 8) & pins;
    if (changes.empty() || changes.back() != value) changes.push_back(value);
  }
  return changes;
}

TEST(PacedRunTest, ThePaceKeysChangeWhenPassesComeNeverWhatThePinsDo) {
  struct Pace {
    const char* name;
    std::string pulse_us;
    bool ramp;
  };
  std::vector<std::uint32_t> reference;
  double reference_waits = 0;
  for (const Pace& pace : {Pace{"cycles", "", false}, Pace{"PulseUs", "7", false}, Pace{"ramp", "", true},
                           Pace{"ramp and PulseUs", "40", true}}) {
    SCOPED_TRACE(pace.name);
    PacedRig rig(Job());
    rig.settings.PulseUs.Set(pace.pulse_us);
    if (pace.ramp) rig.SetRamp("10", "100", Decimal("500"));
    rig.Sim().StartOutputLog();
    rig.LayAndWait();
    const std::vector<std::uint32_t> log = rig.Sim().OutputLog();
    const double waits = static_cast<double>(std::count(log.begin(), log.end(), SimulatedMachine::kLogWait));
    if (reference.empty()) {
      reference = log;
      reference_waits = waits;
      EXPECT_EQ(rig.Sim().ClockSeconds(), 0.0) << "the loop's time is not known";
      continue;
    }
    if (pace.ramp) {
      // Each axis keeps its own time, so X and Y may step in different passes; every axis makes the same
      // edges in the same order, and Z and the gripper the same as well.
      for (const std::uint32_t pins : {0x03u, 0x0Cu, 0x70u})
        EXPECT_EQ(Changes(log, pins), Changes(reference, pins)) << pins;
      EXPECT_GE(rig.Sim().ClockSeconds(), waits * 40e-6 - 1e-9) << "a ramp's gap is never shorter than PulseUs";
      EXPECT_GE(waits, reference_waits);
      continue;
    }
    // Pass for pass: the same writes between the same waits.
    ASSERT_EQ(log.size(), reference.size());
    EXPECT_TRUE(log == reference);
    EXPECT_NEAR(rig.Sim().ClockSeconds(), waits * 7e-6, 1e-9);
    EXPECT_EQ(waits, reference_waits);
  }
}

// A whole laying run with unequal accelerations, judged per axis from the simulated machine's position after
// every wait (not through the planner): each step goes out right after a wait, at that wait's end.
TEST(PacedRunTest, EveryAxisStaysWithinItsOwnLimitsWhenTheirAccelerationsDiffer) {
  struct Limits {
    const char* name;
    const char *x_accel, *y_accel;
  };
  for (const Limits& l : {Limits{"X 1000, Y 200 mm/s2", "1000", "200"}, Limits{"X 200, Y 1000 mm/s2", "200", "1000"}}) {
    SCOPED_TRACE(l.name);
    BenchSetup setup = Job();
    setup.portals = {{"300", "5", "2", RGBToColor(255, 0, 0)}, {"40", "250", "3", RGBToColor(0, 255, 0)}};
    PacedRig rig(setup);
    rig.SetRamp("10", "100", "500");
    rig.settings.XAcceleration.Set(l.x_accel);
    rig.settings.YAcceleration.Set(l.y_accel);
    std::mutex mutex;
    double now = 0;
    std::vector<std::pair<double, StepPosition>> after_wait;
    SimulatedMachine* sim = &rig.Sim();
    rig.motion.Pacer.SetClockSink([&, sim](double us) {
      sim->AdvanceClock(us);
      std::lock_guard lock(mutex);
      now += us * 1e-6;
      after_wait.emplace_back(now, sim->Position());
    });
    rig.LayAndWait();
    std::lock_guard lock(mutex);
    after_wait.emplace_back(now, rig.Sim().Position());
    const struct {
      long long StepPosition::*at;
      double d, v0, max, accel;
    } axes[] = {{&StepPosition::x, 0.05, 10, 100, StrToFloat(l.x_accel)},
                {&StepPosition::y, 0.05, 10, 100, StrToFloat(l.y_accel)}};
    for (const auto& axis : axes) {
      double last_step = -1, before = axis.v0;
      long long last_direction = 0, steps = 0;
      for (std::size_t k = 0; k + 1 < after_wait.size(); ++k) {
        const long long moved = after_wait[k + 1].second.*axis.at - after_wait[k].second.*axis.at;
        if (moved == 0) continue;
        ASSERT_EQ(std::abs(moved), 1) << "one step a pass";
        const double t = after_wait[k].first;
        // Below its start speed an axis starts, stops and turns without a ramp.
        const double v =
            last_step < 0 || moved != last_direction ? axis.v0 : std::max(axis.d / (t - last_step), axis.v0);
        ASSERT_LE(v, axis.max * (1 + 1e-9)) << "step " << steps;
        ASSERT_LE(std::fabs(v * v - before * before) / (2 * axis.d), axis.accel * (1 + 1e-6))
            << "step " << steps << " at " << v << " mm/s after " << before;
        before = v;
        last_step = t;
        last_direction = moved;
        ++steps;
      }
      EXPECT_GT(steps, 10000) << "the moves reached their cruise";
    }
  }
}

TEST(PacedRunTest, AStallingMotorLosesStepsAtConstantSpeedAndNoneWithTheRamp) {
  const std::array<MotorLimits, 3> motors{MotorLimits{20, 150, 800}, MotorLimits{20, 150, 800},
                                          MotorLimits{20, 150, 800}};
  // 0,05 mm a step: a pass of 1 ms is 50 mm/s, above pull-in; of 5 ms, 10 mm/s.
  struct Case {
    const char* name;
    double cycles_wait_us;
    bool ramp;
    bool loses;
  };
  for (const Case& c : {Case{"constant 50 mm/s", 1000, false, true}, Case{"constant 10 mm/s", 5000, false, false},
                        Case{"ramp 10 to 100 mm/s", 0, true, false}}) {
    SCOPED_TRACE(c.name);
    PacedRig rig(Job());
    rig.motion.Pacer.SetCyclesWaitUs(c.cycles_wait_us);
    if (c.ramp) rig.SetRamp("10", "100", Decimal("500"));
    rig.Sim().SetMotors(motors);
    rig.LayAndWait();
    // Put-downs are expected for all selected elements even in the stalling case: the cycle goes
    // by its own count and lays on, and the error shows only in where the tiles land.
    const std::size_t tiles = rig.tab.Work.SelectedElements()->size();
    ASSERT_EQ(rig.Sim().PutDowns().size(), tiles);
    if (c.loses) {
      EXPECT_GT(rig.Lost(), 0);
      EXPECT_GT(rig.Misplaced(), 0);
    } else {
      EXPECT_EQ(rig.Lost(), 0);
      EXPECT_EQ(rig.Misplaced(), 0);
      // Without lost steps the simulator's real position equals the form's position, converted to
      // steps, on all three axes.
      EXPECT_EQ(rig.Sim().Position(),
                (StepPosition{rig.Steps(rig.motion.Position.PosX.load()), rig.Steps(rig.motion.Position.PosY.load()),
                              rig.Steps(rig.motion.Position.PosZ.load())}));
    }
  }
}

TEST(PacedRunTest, TheEstimateBeforeTheRunIsItsSimulatedTime) {
  struct Case {
    const char* name;
    double cycles_wait_us;
    std::string pulse_us;
    bool ramp;
    bool burn;
  };
  // In "ramp and PulseUs" the two limits meet: 3000 µs a step allows at most 0,05 mm / 3 ms, about
  // 16,7 mm/s, which lies between the ramp's 10 and 100 mm/s and so cuts it off early.
  for (const Case& c : {Case{"cycles", 50, "", false, false}, Case{"PulseUs", 0, "300", false, false},
                        Case{"ramp", 0, "", true, false}, Case{"ramp and PulseUs", 0, "3000", true, false},
                        Case{"burning, PulseUs", 0, "300", false, true}, Case{"burning, ramp", 0, "", true, true}}) {
    SCOPED_TRACE(c.name);
    BenchSetup setup = Job();
    // Portals apart and far from the elements, so the moves reach their cruise.
    setup.portals = {{"300", "5", "2", RGBToColor(255, 0, 0)}, {"40", "250", "3", RGBToColor(0, 255, 0)}};
    PacedRig rig(setup);
    rig.motion.Pacer.SetCyclesWaitUs(c.cycles_wait_us);
    rig.settings.PulseUs.Set(c.pulse_us);
    if (c.ramp) rig.SetRamp("10", "100", "500");
    if (c.burn) rig.run.ChooseBurning();
    rig.Sim().StartOutputLog();
    const MachinePosition& p = rig.motion.Position;
    // The job is taken before the run, because the estimate starts from the machine's present
    // position and the run moves it. Burning is chosen on the run control, so it has to be set in
    // the job separately.
    EstimateJob job = EstimateJobOf(rig.tab, rig.portals, rig.settings, {p.PosX.load(), p.PosY.load(), p.PosZ.load()});
    job.burn = c.burn;
    const JobTime estimate = EstimateJobTime(job, ReadPaceSettings(rig.settings), c.cycles_wait_us);
    rig.LayAndWait();
    const std::vector<std::uint32_t> log = rig.Sim().OutputLog();
    const auto waits = static_cast<std::uint64_t>(std::count(log.begin(), log.end(), SimulatedMachine::kLogWait));
    // A move whose length is a whole number of steps may take one step more on the machine, as the position
    // adds up its steps in floating point: a few waits in a thousand.
    EXPECT_NEAR(static_cast<double>(estimate.waits), static_cast<double>(waits), 0.002 * static_cast<double>(waits));
    EXPECT_NEAR(estimate.seconds, rig.Sim().ClockSeconds(), 0.01 * rig.Sim().ClockSeconds());
  }
}

TEST(PacedRunTest, TheTimeLeftShownIsThePlanOfWhatRemains) {
  struct Case {
    const char* name;
    std::string pulse_us;
    bool ramp;
  };
  for (const Case& c : {Case{"PulseUs", "300", false}, Case{"ramp", "", true}}) {
    SCOPED_TRACE(c.name);
    BenchSetup setup = Job();
    setup.portals = {{"300", "5", "2", RGBToColor(255, 0, 0)}, {"40", "250", "3", RGBToColor(0, 255, 0)}};
    PacedRig rig(setup);
    rig.settings.PulseUs.Set(c.pulse_us);
    if (c.ramp) rig.SetRamp("10", "100", "500");
    // At the first status of each element: the time left the view shows then, and the simulated time.
    struct Seen {
      std::size_t done;
      std::optional<double> left;
      double at;
    };
    std::mutex mutex;
    std::vector<Seen> seen;
    const int id = rig.tab.Status.Subscribe([&] {
      const WorkProgress::Figures figures = rig.run.Progress.Read();
      std::lock_guard lock(mutex);
      if (seen.empty() || seen.back().done != figures.done)
        seen.push_back({figures.done, figures.seconds_left, rig.Sim().ClockSeconds()});
    });
    rig.LayAndWait();
    rig.tab.Status.Unsubscribe(id);
    const double total = rig.Sim().ClockSeconds();
    const std::size_t tiles = rig.tab.Work.SelectedElements()->size();
    std::lock_guard lock(mutex);
    ASSERT_EQ(seen.size(), tiles + 1);  // one for each element begun, and the end
    for (const Seen& s : seen) {
      SCOPED_TRACE(s.done);
      ASSERT_TRUE(s.left.has_value());
      // What is left of the run from here on, as the run then took it.
      EXPECT_NEAR(*s.left, total - s.at, 0.01 * total);
    }
    EXPECT_GT(*seen.front().left, 0.9 * total);
  }
}

}  // namespace
}  // namespace rzk::testing

namespace rzk::testing {
namespace {

// The rate is in cycles per µs: 199999 cycles at 4000 make 50,0 µs, and 0,05 mm in that time is
// 1000 mm/s. A count or step that does not read, or a rate of 0, gives an empty text and no error.
// The separator scope is needed because inputs and expected texts use a decimal comma.
TEST(PulseReadoutTest, SaysWhatTheCycleCountMeansAtTheMeasuredRate) {
  const SeparatorScope scope(',');
  const struct {
    const char *time_sleep, *xd;
    double rate;
    const char* text;
  } cases[] = {
      {"199999", "0,05", 4000, "≈ 50,0 мкс, 1000,0 мм/с"},  // 0,05 mm in 50 µs
      {"-1", "0,05", 4000, ""},                             // no wait: no pace to tell
      {"3999", "0,1", 4000, "≈ 1,0 мкс, 100000,0 мм/с"},
      {"abc", "0,05", 4000, ""},
      {"1000", "x", 4000, ""},
      {"1000", "0,05", 0, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(PulseReadout(c.time_sleep, c.xd, c.rate), c.text) << c.time_sleep;
}

TEST(ProjectTabEstimateTest, AMatrixChoiceShowsTheEstimateOfTheForm) {
  FormModel form;
  form.Start();
  ASSERT_EQ(form.project.Estimate.Get(), "");
  const TempDir dir;
  const std::string path = dir.File("job.rzk");
  WriteProjectFile(MakeMosaic(MosaicSpec{}), path);
  form.project.OpenProject(path);
  form.portals.SetPortalCount(2);
  for (int row : {1, 2}) {
    form.portals.Rows.SetCell(PortalTable::kNumberCol, row, std::to_string(row));
    form.portals.Rows.SetCell(PortalTable::kXCol, row, std::to_string(100 * row));
    form.portals.Rows.SetCell(PortalTable::kYCol, row, "5");
    form.portals.Rows.SetCell(PortalTable::kZCol, row, "2");
  }
  form.Settings.PulseUs.Set("1000");
  form.project.MatrixList.SetItemIndex(0);
  form.project.ChooseMatrix();
  const std::string shown = form.project.Estimate.Get();
  EXPECT_EQ(shown.rfind(ProjectTab::kEstimatePrefix, 0), 0u) << shown;
  const MachinePosition& p = form.motion.Position;
  const double seconds =
      EstimateJobTime(EstimateJobOf(form.project, form.portals, form.Settings, {p.PosX.load(), p.PosY.load(), 0}),
                      ReadPaceSettings(form.Settings), 0)
          .seconds;
  EXPECT_EQ(shown, ProjectTab::kEstimatePrefix + EstimateText(seconds));
  form.Settings.PulseUs.Set("fast");  // a pace that does not read gives no estimate
  form.project.ChooseMatrix();
  EXPECT_EQ(form.project.Estimate.Get(), "");
}

}  // namespace
}  // namespace rzk::testing

namespace rzk::testing {
namespace {

TEST(PacedRunTest, ThePlanTimesEveryElementTheRunWorks) {
  struct Case {
    const char* name;
    std::vector<std::string> only;                 // none: all portals
    int from_row, from_column, to_row, to_column;  // 0: the whole matrix
  };
  // Element 0 has portal 1: a run with only portal 2 chosen still lays it first.
  for (const Case& c : {Case{"only portal 2", {"2"}, 0, 0, 0, 0}, Case{"only portal 2, 1,1 to 3,1", {"2"}, 1, 1, 3, 1},
                        Case{"all, 1,2 to 2,4", {}, 1, 2, 2, 4}}) {
    SCOPED_TRACE(c.name);
    PacedRig rig(Job());
    rig.settings.PulseUs.Set("300");
    if (!c.only.empty()) {
      rig.tab.WorkOnlySelectedPortals();
      rig.tab.XMLSP.SetItems(c.only);
    }
    if (c.from_row > 0) {
      rig.tab.WorkFromStartToStop();
      rig.tab.MRowStart.SetItemIndex(c.from_row - 1);
      rig.tab.MColStart.SetItemIndex(c.from_column - 1);
      rig.tab.MRowStop.SetItemIndex(c.to_row - 1);
      rig.tab.MColStop.SetItemIndex(c.to_column - 1);
      rig.tab.Work.ElementIndex.Set(rig.run.Cycle.StartElementIndex());
    }
    const MachinePosition& p = rig.motion.Position;
    const JobTime plan = EstimateJobTime(
        EstimateJobOf(rig.tab, rig.portals, rig.settings, {p.PosX.load(), p.PosY.load(), p.PosZ.load()}),
        ReadPaceSettings(rig.settings), 0);
    rig.LayAndWait();
    EXPECT_EQ(plan.element_end_seconds.size(), rig.Sim().PutDowns().size());
    EXPECT_EQ(rig.run.Progress.Read().planned, rig.Sim().PutDowns().size());
    EXPECT_NEAR(plan.seconds, rig.Sim().ClockSeconds(), 0.01 * rig.Sim().ClockSeconds());
  }
}

TEST(ProjectTabEstimateTest, TheEstimateShownIsOfTheWorkKindChosen) {
  PacedRig rig(Job());
  rig.settings.PulseUs.Set("300");
  const MachinePosition& p = rig.motion.Position;
  const auto estimate_of = [&](bool burn) {
    EstimateJob job = EstimateJobOf(rig.tab, rig.portals, rig.settings, {p.PosX.load(), p.PosY.load(), p.PosZ.load()});
    job.burn = burn;
    return ProjectTab::kEstimatePrefix + EstimateText(EstimateJobTime(job, ReadPaceSettings(rig.settings), 0).seconds);
  };
  ASSERT_NE(estimate_of(true), estimate_of(false));  // the two differ for this matrix
  rig.form.run.ChooseBurning();
  EXPECT_EQ(rig.tab.Estimate.Get(), estimate_of(true));
  rig.tab.ChooseMatrix();  // a new choice keeps the kind
  EXPECT_EQ(rig.tab.Estimate.Get(), estimate_of(true));
  rig.form.run.ChooseLaying();
  EXPECT_EQ(rig.tab.Estimate.Get(), estimate_of(false));
}

}  // namespace
}  // namespace rzk::testing

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <vector>

#include "MotionRig.h"
#include "base/Error.h"
#include "machine/AutoCalibration.h"
#include "support/SeparatorScope.h"

namespace rzk {
namespace {

using testing::Eventually;
using testing::MotionRig;
using testing::SimAxis;
using testing::WaitUntilEnded;

constexpr SimAxis kAxes[] = {SimAxis::X, SimAxis::Y, SimAxis::Z};

StepPosition WithAxis(StepPosition position, SimAxis axis, long long value) {
  (axis == SimAxis::X ? position.x : axis == SimAxis::Y ? position.y : position.z) = value;
  return position;
}

class AutoCalibrationTest : public ::testing::Test {
 protected:
  std::vector<BoolField*> Panels() {
    AutoCalibration& c = rig_.calibration;
    return {&c.PortChoiceEnabled, &c.JogEnabled, &c.PortalTableEnabled, &c.MechanicsEnabled, &c.PinBoxesEnabled};
  }
  void ExpectPanelsLocked(bool locked) {
    for (BoolField* panel : Panels()) EXPECT_EQ(panel->Get(), !locked);
  }

  MotionRig rig_;
};

// Every value a field takes, from whichever thread sets it: the calibration thread may unlock the panels
// before the test looks at them, so the test reads what happened rather than what is.
class FieldHistory {
 public:
  explicit FieldHistory(BoolField& field) : field_(field) {
    id_ = field_.Subscribe([this] {
      std::lock_guard lock(mutex_);
      values_.push_back(field_.Get());
    });
  }
  ~FieldHistory() { field_.Unsubscribe(id_); }
  FieldHistory(const FieldHistory&) = delete;
  FieldHistory& operator=(const FieldHistory&) = delete;
  std::vector<bool> Values() const {
    std::lock_guard lock(mutex_);
    return values_;
  }

 private:
  BoolField& field_;
  int id_ = 0;
  mutable std::mutex mutex_;
  std::vector<bool> values_;
};

TEST_F(AutoCalibrationTest, DrivesEveryAxisOntoItsSwitchAndUnlocksThePanels) {
  // From the start position all three switches are the same number of steps away in - travel (Y and Z
  // direction outputs are still low, which is - with level "1").
  std::vector<std::unique_ptr<FieldHistory>> histories;
  for (BoolField* panel : Panels()) histories.push_back(std::make_unique<FieldHistory>(*panel));
  rig_.calibration.StartCalibration();
  EXPECT_FALSE(rig_.calibration.AutoCalibrateEnabled.Get());
  EXPECT_TRUE(rig_.calibration.StopCalibrateEnabled.Get());
  WaitUntilEnded(rig_.machine.TH1);
  // Locked by the click, unlocked once, at the end of the calibration.
  for (const auto& history : histories) EXPECT_EQ(history->Values(), (std::vector<bool>{false, true}));

  SimulatedMachine& sim = rig_.Sim();
  for (SimAxis axis : kAxes) {
    EXPECT_EQ(sim.Position(axis), sim.Placement(axis).minus_closed_at);
    EXPECT_EQ(rig_.calibration.StepsMade(static_cast<Axis>(axis)), -sim.Placement(axis).minus_closed_at);
    EXPECT_TRUE(sim.LimitClosed(axis));
  }
  ExpectPanelsLocked(false);
  EXPECT_EQ(rig_.LogCount(kLimitSwitchMessage), 0);
  // The buttons wait for StopCalibrate; the positions are not counted.
  EXPECT_FALSE(rig_.calibration.AutoCalibrateEnabled.Get());
  EXPECT_TRUE(rig_.calibration.StopCalibrateEnabled.Get());
  const MachinePosition& pos = rig_.motion.Position;
  EXPECT_EQ(pos.PosX.load(), 0.0);
  EXPECT_EQ(pos.PosY.load(), 0.0);
  EXPECT_EQ(pos.PosZ.load(), 0.0);

  rig_.calibration.StopCalibration();
  EXPECT_TRUE(rig_.calibration.AutoCalibrateEnabled.Get());
  EXPECT_FALSE(rig_.calibration.StopCalibrateEnabled.Get());
}

TEST_F(AutoCalibrationTest, AxesAtDifferentDistancesEachGoOnToTheirOwnSwitch) {
  struct Case {
    int z_steps_first;  // a Z- counted move before the click: Z starts that much nearer its switch
    const char* zd;     // and a finer Z step puts its switch farther away
  };
  for (const Case& c : {Case{2, "0,1"}, Case{0, "0,02"}, Case{7, "0,05"}}) {
    MotionRig rig;
    rig.settings.Zd.Set(testing::Decimal(c.zd));
    if (c.z_steps_first) {
      rig.settings.CalStepImp.Set(std::to_string(c.z_steps_first));
      rig.jog.Press(JogButton::CalZDown);
      rig.jog.Release(JogButton::CalZDown);
      WaitUntilEnded(rig.machine.TH2);
    }
    rig.calibration.StartCalibration();
    WaitUntilEnded(rig.machine.TH1);

    SimulatedMachine& sim = rig.Sim();
    for (SimAxis axis : kAxes) {
      EXPECT_EQ(sim.Position(axis), sim.Placement(axis).minus_closed_at) << c.zd << " " << static_cast<int>(axis);
    }
    EXPECT_EQ(rig.calibration.StepsMade(Axis::Z), -sim.Placement(SimAxis::Z).minus_closed_at - c.z_steps_first);
    EXPECT_EQ(rig.LogCount(kLimitSwitchMessage), 0);
    EXPECT_FALSE(rig.calibration.PanelsLocked());
  }
}

// With acceleration the seek speeds up to its cruise rather than creep at the start speed, and motors whose
// limits are the ramp's follow every step of it.
TEST(AutoCalibrationRampTest, TheSeekSpeedsUpWithinTheRamp) {
  const testing::SeparatorScope scope(',');
  MotionRig rig;
  for (TextField* f : {&rig.settings.Xd, &rig.settings.Yd, &rig.settings.Zd}) f->Set("0,05");
  rig.settings.XSize.Set("1000");
  rig.RampOnMotorsOfItsLimits(10, 100, 500);
  rig.Sim().SetPosition({3900, 0, 0});  // X 200 mm from its switch, Y and Z 5 mm
  rig.Sim().ClearRecord();

  rig.calibration.StartCalibration();
  WaitUntilEnded(rig.machine.TH1);
  SimulatedMachine& sim = rig.Sim();
  for (SimAxis axis : kAxes) {
    EXPECT_EQ(sim.Position(axis), sim.Placement(axis).minus_closed_at);
    EXPECT_EQ(sim.LostSteps(axis), 0);
  }
  const double steps = static_cast<double>(rig.calibration.StepsMade(Axis::X));
  ASSERT_EQ(steps, 4000);
  // At the start speed, 10 mm/s, the 200 mm take 20 s; at 100 mm/s with 9,9 mm to speed up, about 2,1 s.
  EXPECT_GE(sim.ClockSeconds(), steps * 0.05 / 100);
  EXPECT_LT(sim.ClockSeconds(), 2.5);
}

TEST_F(AutoCalibrationTest, AJogAfterACalibrationStopsAtItsSwitchAgain) {
  rig_.calibration.StartCalibration();
  WaitUntilEnded(rig_.machine.TH1);
  rig_.calibration.StopCalibration();
  rig_.settings.TimeSleep.Set("1000");
  rig_.jog.Press(JogButton::CalLX);  // X is on its - switch: the first pass of the hold reports it and ends
  rig_.jog.KlavTTimer();
  WaitUntilEnded(rig_.machine.TH1);
  rig_.jog.Release(JogButton::CalLX);
  EXPECT_EQ(rig_.LogCount(kLimitSwitchMessage), 1);
  EXPECT_EQ(rig_.Sim().Position(SimAxis::X), rig_.Sim().Placement(SimAxis::X).minus_closed_at + 1);
}

TEST_F(AutoCalibrationTest, YCalibratesInTheDirectionOfItsLastJog) {
  struct Case {
    JogButton button;
    bool plus;
  };
  for (const Case& c : {Case{JogButton::CalUY, true}, Case{JogButton::CalDY, false}}) {
    MotionRig rig;
    rig.settings.YSize.Set("2");
    rig.settings.CalStepImp.Set("1");
    rig.jog.Press(c.button);
    rig.jog.Release(c.button);
    WaitUntilEnded(rig.machine.TH2);
    rig.calibration.StartCalibration();
    WaitUntilEnded(rig.machine.TH1);
    const SimulatedMachine::LimitPlacement limits = rig.Sim().Placement(SimAxis::Y);
    EXPECT_EQ(rig.Sim().Position(SimAxis::Y), c.plus ? limits.plus_closed_at : limits.minus_closed_at);
  }
}

TEST_F(AutoCalibrationTest, SwitchesActiveAtTheClickEndTheRunAfterOnePass) {
  struct Case {
    bool x, y, z;        // switches closed at the click
    bool panels_locked;  // after the run
  };
  for (const Case& c :
       {Case{true, true, true, false}, Case{false, false, true, true}, Case{true, false, false, true}}) {
    MotionRig rig;
    SimulatedMachine& sim = rig.Sim();
    StepPosition start{};
    const bool closed[] = {c.x, c.y, c.z};
    for (SimAxis axis : kAxes) {
      if (closed[static_cast<int>(axis)]) start = WithAxis(start, axis, sim.Placement(axis).minus_closed_at);
    }
    sim.SetPosition(start);
    rig.calibration.StartCalibration();
    WaitUntilEnded(rig.machine.TH1);

    EXPECT_EQ(rig.LogCount(kLimitSwitchMessage), 1);
    for (SimAxis axis : kAxes) {
      // One toggle for each axis that was not at its switch, none for those that were.
      const int expected = closed[static_cast<int>(axis)] ? 0 : 1;
      EXPECT_EQ(sim.StepEdges(axis), expected) << static_cast<int>(axis);
      EXPECT_EQ(rig.calibration.StepsMade(static_cast<Axis>(axis)), expected);
    }
    EXPECT_EQ(rig.calibration.PanelsLocked(), c.panels_locked);
    EXPECT_FALSE(rig.calibration.AutoCalibrateEnabled.Get());
    rig.calibration.StopCalibration();
    EXPECT_FALSE(rig.calibration.PanelsLocked());
  }
}

TEST_F(AutoCalibrationTest, StopCalibrateUnlocksAtOnceAndTheNextPassEndsTheRun) {
  rig_.settings.XSize.Set("100000");
  rig_.Sim().SetPosition({500000, 500000, 500000});  // far from every switch
  rig_.settings.YSize.Set("100000");
  rig_.settings.ZSize.Set("100000");
  rig_.calibration.StartCalibration();
  ASSERT_TRUE(Eventually([&] { return rig_.Sim().StepEdges(SimAxis::X) >= 10; }));
  rig_.calibration.StopCalibration();
  EXPECT_TRUE(rig_.calibration.CalibrationStopRequested.load());
  EXPECT_FALSE(rig_.calibration.PanelsLocked());
  EXPECT_TRUE(rig_.calibration.AutoCalibrateEnabled.Get());
  EXPECT_FALSE(rig_.calibration.StopCalibrateEnabled.Get());
  WaitUntilEnded(rig_.machine.TH1);
  EXPECT_FALSE(rig_.calibration.PanelsLocked());
  for (SimAxis axis : kAxes) EXPECT_FALSE(rig_.Sim().LimitClosed(axis));
  // All three axes stepped together on every pass.
  EXPECT_EQ(rig_.Sim().StepEdges(SimAxis::Y), rig_.Sim().StepEdges(SimAxis::X));
  EXPECT_EQ(rig_.Sim().StepEdges(SimAxis::Z), rig_.Sim().StepEdges(SimAxis::X));
}

TEST_F(AutoCalibrationTest, AFailingTimeSleepEndsTheRunWithItsMessageAndKeepsThePanelsLocked) {
  rig_.settings.TimeSleep.Set("");
  rig_.calibration.StartCalibration();
  WaitUntilEnded(rig_.machine.TH1);
  EXPECT_EQ(rig_.Memo1.Last(), "'' не является правильным целым числом");
  for (SimAxis axis : kAxes) EXPECT_EQ(rig_.Sim().StepEdges(axis), 0);
  EXPECT_TRUE(rig_.calibration.PanelsLocked());
  rig_.calibration.StopCalibration();
  EXPECT_FALSE(rig_.calibration.PanelsLocked());
}

TEST_F(AutoCalibrationTest, APinTextThatDoesNotConvertStartsNothing) {
  rig_.machine.SignalPins.YKPin.SetText("x");
  EXPECT_THROW(rig_.calibration.StartCalibration(), ConvertError);
  EXPECT_TRUE(rig_.machine.TH1.Stopped());
  EXPECT_TRUE(rig_.calibration.PanelsLocked());
  EXPECT_TRUE(rig_.calibration.StopCalibrateEnabled.Get());
  rig_.calibration.StopCalibration();
  EXPECT_FALSE(rig_.calibration.PanelsLocked());
  for (SimAxis axis : kAxes) EXPECT_EQ(rig_.Sim().StepEdges(axis), 0);
}

}  // namespace
}  // namespace rzk

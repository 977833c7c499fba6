/*
 * Drives single steps, stepping threads and competing threads through the motion code on a
 * simulated port, and checks that the simulated machine and the program's own count agree. Each
 * test gets a fresh rig and runs once per decimal separator. The simulator supplies the true
 * position and the number of step edges, Motion.Position holds the counted distance, and Memo1
 * shows what a thread logged. Tests that start a thread wait for its end before they read results.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "MotionRig.h"
#include "base/Error.h"
#include "machine/Motion.h"
#include "support/SeparatorScope.h"

namespace rzk {
namespace {

using testing::Decimal;
using testing::MotionRig;
using testing::SeparatorScope;
using testing::SimAxis;
using testing::WaitUntilEnded;

class MotionTest : public ::testing::TestWithParam<char> {
 protected:
  // Declared before the rig because members are built in order and destroyed in reverse: the
  // separator scope surrounds the rig's whole life, including the settings it fills in its
  // constructor.
  SeparatorScope separator_{GetParam()};
  MotionRig rig_;
};

TEST_P(MotionTest, EachStepOperationMovesItsAxisOneStepAndCountsItsStepSize) {
  struct Case {
    void (Motion::*step)();
    SimAxis axis;
    int direction;
  };
  // Three different sizes, so a step counted with another axis's size would fail.
  rig_.settings.Xd.Set(Decimal("0,1"));
  rig_.settings.Yd.Set(Decimal("0,25"));
  rig_.settings.Zd.Set(Decimal("2"));
  Motion& motion = rig_.motion;
  for (const Case& c : {Case{&Motion::StepXPlus, SimAxis::X, 1}, Case{&Motion::StepXMinus, SimAxis::X, -1},
                        Case{&Motion::StepYPlus, SimAxis::Y, 1}, Case{&Motion::StepYMinus, SimAxis::Y, -1},
                        Case{&Motion::StepZPlus, SimAxis::Z, 1}, Case{&Motion::StepZMinus, SimAxis::Z, -1}}) {
    // The rig is shared by all six cases, so each is measured from where the previous one ended.
    const StepPosition before = rig_.Sim().Position();
    const double pos_x = motion.Position.PosX, pos_y = motion.Position.PosY, pos_z = motion.Position.PosZ;
    (motion.*c.step)();
    StepPosition expected = before;
    (c.axis == SimAxis::X ? expected.x : c.axis == SimAxis::Y ? expected.y : expected.z) += c.direction;
    EXPECT_EQ(rig_.Sim().Position(), expected) << static_cast<int>(c.axis) << " " << c.direction;
    // Exact comparison works because the expected value repeats the same single addition: 0 + 0.1,
    // then 0.1 - 0.1 = 0.
    EXPECT_EQ(motion.Position.PosX.load(), pos_x + (c.axis == SimAxis::X ? 0.1 * c.direction : 0.0));
    EXPECT_EQ(motion.Position.PosY.load(), pos_y + (c.axis == SimAxis::Y ? 0.25 * c.direction : 0.0));
    EXPECT_EQ(motion.Position.PosZ.load(), pos_z + (c.axis == SimAxis::Z ? 2.0 * c.direction : 0.0));
  }
}

TEST_P(MotionTest, TenStepsOfATenthSumJustBelowOneAndDisplayAsOne) {
  double sum = 0.0;
  for (int i = 0; i < 10; ++i) {
    rig_.motion.StepXPlus();
    sum += 0.1;
  }
  // Ten additions of 0.1 in a double give 0.9999999999999999, so the count equals the sum made the
  // same way, not 1.0. The display must round it to "1".
  EXPECT_EQ(rig_.motion.Position.PosX.load(), sum);
  EXPECT_LT(rig_.motion.Position.PosX.load(), 1.0);
  EXPECT_EQ(rig_.Sim().Position(SimAxis::X), 10);
  PositionDisplay display(rig_.motion.Position);
  display.Sample();
  EXPECT_EQ(display.XTablo.Get(), "1");
}

TEST_P(MotionTest, AReversalTurnsTheDirectionPinAndMakesOneMoreEdge) {
  PinOperations& pins = rig_.machine.PinOps;
  rig_.motion.StepXPlus();
  EXPECT_TRUE(pins.PinIsHigh(3));  // XDirLevel "1": high for + travel
  // Taken after the first step, so the difference below belongs to the reversal alone.
  const long long edges = rig_.Sim().StepEdges(SimAxis::X);
  const bool step_level = pins.PinIsHigh(2);
  rig_.motion.StepXMinus();
  EXPECT_FALSE(pins.PinIsHigh(3));
  // One step is one level change of the step pin, not a full pulse, whichever way the axis
  // travels.
  EXPECT_NE(pins.PinIsHigh(2), step_level);
  EXPECT_EQ(rig_.Sim().StepEdges(SimAxis::X), edges + 1);
  EXPECT_EQ(rig_.Sim().Position(SimAxis::X), 0);
  EXPECT_EQ(rig_.motion.Position.PosX.load(), 0.0);
}

TEST_P(MotionTest, AStepSizeThatDoesNotConvertMakesNoStep) {
  // "0.1," contains both separators, so it fails under either parameter.
  for (const char* bad : {"abc", "", "0.1,", "1e"}) {
    rig_.settings.Xd.Set(bad);
    const long long edges = rig_.Sim().StepEdges(SimAxis::X);
    EXPECT_THROW(rig_.motion.StepXPlus(), ConvertError) << bad;
    EXPECT_EQ(rig_.Sim().StepEdges(SimAxis::X), edges) << bad;
    EXPECT_EQ(rig_.motion.Position.PosX.load(), 0.0) << bad;
  }
}

TEST_P(MotionTest, ANilSlotThrowsAndLeavesThePositionAlone) {
  rig_.machine.Signals.Reset();
  try {
    rig_.motion.StepYMinus();
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), "Сигнал YDirMinus не назначен");
  }
  EXPECT_EQ(rig_.motion.Position.PosY.load(), 0.0);
}

TEST_P(MotionTest, APassWithALimitActiveLogsOnceCallsTheActionOnceAndEndsTheThread) {
  for (SimAxis axis : {SimAxis::X, SimAxis::Y, SimAxis::Z}) {
    // A new rig for each axis keeps the log at its one initial line, so a single message makes the
    // count 2.
    MotionRig rig;
    StepPosition at{};
    (axis == SimAxis::X ? at.x : axis == SimAxis::Y ? at.y : at.z) = rig.Sim().Placement(axis).minus_closed_at;
    rig.Sim().SetPosition(at);
    ASSERT_TRUE(rig.Sim().LimitClosed(axis));
    std::atomic<int> calls{0};
    rig.motion.CurrentAction.Set([&] { calls.fetch_add(1); });
    // Switched on by hand so that the check for it being off at the end proves the run did it.
    rig.motion.KlavT.SwitchOn();
    rig.machine.TH1.Start();
    WaitUntilEnded(rig.machine.TH1);
    EXPECT_EQ(calls.load(), 1);
    EXPECT_EQ(rig.LogCount(kLimitSwitchMessage), 1);
    EXPECT_EQ(rig.Memo1.Count(), 2u);
    EXPECT_FALSE(rig.motion.KlavT.Enabled());
  }
}

TEST_P(MotionTest, ATimeSleepThatDoesNotConvertEndsTheThreadWithItsMessage) {
  rig_.settings.TimeSleep.Set("2oo");
  std::atomic<int> calls{0};
  rig_.motion.CurrentAction.Set([&] { calls.fetch_add(1); });
  rig_.machine.TH1.Start();
  WaitUntilEnded(rig_.machine.TH1);
  EXPECT_EQ(calls.load(), 0);
  EXPECT_EQ(rig_.Memo1.Last(), "'2oo' не является правильным целым числом");
}

TEST_P(MotionTest, TwoThreadsSteppingOneAxisBothWaysLoseAndInventNoStep) {
  // Sums of 0.25 and 0.5 are exact in binary, so the totals don't depend on how the threads
  // interleave; with 0.1 they could.
  rig_.settings.Xd.Set(Decimal("0,25"));
  rig_.settings.Yd.Set(Decimal("0,5"));
  std::atomic<bool> stop{false};
  auto stepper = [&](void (Motion::*step)(), int count) {
    for (int i = 0; i < count; ++i) (rig_.motion.*step)();
  };
  PositionDisplay display(rig_.motion.Position);
  std::thread viewer([&] {
    while (!stop.load()) display.Sample();
  });
  std::vector<std::thread> threads;
  threads.emplace_back(stepper, &Motion::StepXPlus, 3000);
  threads.emplace_back(stepper, &Motion::StepXMinus, 2000);
  threads.emplace_back(stepper, &Motion::StepYMinus, 1000);
  threads.emplace_back([&] {
    for (int i = 0; i < 1000; ++i) rig_.motion.ToggleStepUncounted(Axis::Z);
  });
  for (auto& t : threads) t.join();
  // Set only after the steppers have joined, so sampling overlaps their whole run, and before the
  // viewer's join, which would otherwise never return.
  stop.store(true);
  viewer.join();

  // 3000 + 2000 edges, but a net travel of 3000 - 2000 = 1000 steps, or 250 in PosX.
  EXPECT_EQ(rig_.Sim().StepEdges(SimAxis::X), 5000);
  EXPECT_EQ(rig_.Sim().Position(SimAxis::X), 1000);
  EXPECT_EQ(rig_.motion.Position.PosX.load(), 1000 * 0.25);
  EXPECT_EQ(rig_.Sim().Position(SimAxis::Y), -1000);
  EXPECT_EQ(rig_.motion.Position.PosY.load(), -1000 * 0.5);
  // Uncounted toggles still reach the pin, so Z shows 1000 edges while PosZ stays 0.
  EXPECT_EQ(rig_.Sim().StepEdges(SimAxis::Z), 1000);
  EXPECT_EQ(rig_.motion.Position.PosZ.load(), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Separators, MotionTest, ::testing::Values(',', '.'));

}  // namespace
}  // namespace rzk

// The switch lamps follow the simulated machine: its limit switches as the carriage reaches them, the
// gripper as control output 1 drives it, whichever level closes it.
#include <gtest/gtest.h>

#include "MotionRig.h"
#include "machine/SignalDisplay.h"

namespace rzk::testing {
namespace {

TEST(SignalDisplay, LampsShowTheLimitSwitchesAndTheGripperAsTheMachineHasThem) {
  for (const bool closes_high : {false, true}) {
    MotionRig rig;
    if (closes_high) rig.machine.SignalPins.Cntrl1Level.SetText("1");
    rig.machine.BindSignals();
    SignalDisplay lamps(rig.machine.Signals);
    lamps.Refresh();
    EXPECT_EQ(lamps.XLimit.Get(), SwitchState::Open);
    EXPECT_EQ(lamps.YLimit.Get(), SwitchState::Open);
    EXPECT_EQ(lamps.ZLimit.Get(), SwitchState::Open);

    // Past the - end of X and the + end of Z (10 mm at the rig's 0.1 mm a step; ZSize 200 mm).
    rig.Sim().SetPosition({-100, 0, 2100});
    lamps.Refresh();
    EXPECT_EQ(lamps.XLimit.Get(), SwitchState::Closed);
    EXPECT_EQ(lamps.YLimit.Get(), SwitchState::Open);
    EXPECT_EQ(lamps.ZLimit.Get(), SwitchState::Closed);

    rig.machine.Signals.Control1On();
    lamps.Refresh();
    ASSERT_TRUE(rig.Sim().GripperClosed());
    EXPECT_EQ(lamps.Gripper.Get(), SwitchState::Closed) << "closes high: " << closes_high;
    rig.machine.Signals.Control1Off();
    lamps.Refresh();
    ASSERT_FALSE(rig.Sim().GripperClosed());
    EXPECT_EQ(lamps.Gripper.Get(), SwitchState::Open) << "closes high: " << closes_high;
  }
}

TEST(SignalDisplay, ASignalWithoutAPinIsUnbound) {
  MotionRig rig;
  rig.machine.Signals.Reset();
  SignalDisplay lamps(rig.machine.Signals);
  lamps.XLimit.Set(SwitchState::Closed);  // whatever was shown before
  lamps.Refresh();
  for (const Field<SwitchState>* lamp : {&lamps.XLimit, &lamps.YLimit, &lamps.ZLimit, &lamps.Gripper})
    EXPECT_EQ(lamp->Get(), SwitchState::Unbound);
}

}  // namespace
}  // namespace rzk::testing

/*
 * Drives a Machine on the simulated port and checks what the simulator makes of its pin writes:
 * steps and positions, limit switches, gripper put-downs and wiring. SimRig joins the two. Outputs
 * go from the signal slots through the port to the simulator, where Sim() shows the result; inputs
 * go the other way, from a position set in the simulator back to the slots. BindSignals applies
 * edited pin texts and brings the simulator's wiring and switch placement up to date. The last two
 * cases check a Machine's start-up state, one of them on a port that does not open.
 */
#include <gtest/gtest.h>

#include "base/Error.h"
#include "base/NumberText.h"
#include "lptio/PortBackendFactory.h"
#include "machine/Machine.h"
#include "sim/SimulatedMachine.h"
#include "sim/SimulatedPort.h"
#include "support/SeparatorScope.h"

namespace rzk {
namespace {

using Axis = Axis;

// A machine on the simulated port with every signal on a pin of its own. The decimal separator is set
// before the settings are made, so their defaults ("0,1" or "0.1") are written with it.
struct SimRig {
  explicit SimRig(char separator) : separator_scope(separator) {}

  testing::SeparatorScope separator_scope;
  MotionSettings settings;
  TextLines Memo1{{"События системы..."}};
  SimulatedMachine simulator{settings};  // before the machine: it outlives the machine's threads
  Machine machine{MakeSimulatedPort(simulator), settings, Memo1, SimulatorHooks(&simulator)};
  SignalSlots& slots = machine.Signals;

  SimulatedMachine& Sim() { return simulator; }

  // Step and axis sizes must be set before this call, or be followed by another BindSignals,
  // because the switch placement is worked out at binding. The level of Y's direction pin is not
  // set here, so it keeps its default: + travel at low, the opposite of X.
  void WireAll() {
    PinSettings& pins = machine.SignalPins;
    pins.XStepPin.SetText("2");
    pins.XDirPin.SetText("3");
    pins.YStepPin.SetText("4");
    pins.YDirPin.SetText("5");
    pins.ZStepPin.SetText("14");
    pins.ZDirPin.SetText("17");
    pins.Cntrl1Pin.SetText("8");
    pins.Cntrl1Level.SetText("1");
    pins.Cntrl2Pin.SetText("9");
    pins.XDirLevel.SetText("1");
    pins.XKPin.SetText("10");
    pins.XKLevel.SetText("1");
    pins.YKPin.SetText("11");
    pins.YKLevel.SetText("0");
    pins.ZKPin.SetText("12");
    pins.ZKLevel.SetText("1");
    pins.EnablePin.SetText("15");
    pins.EnableLevel.SetText("0");
    machine.BindSignals();
    machine.FillPortList();
    // The presence test in FillPortList pulses the data pins, which the simulator records as X and
    // Y steps and a gripper put-down. Clearing drops them, so the edge counts start from 0.
    // Positions are not cleared, but with this wiring X and Y each go one step back and one
    // forward, so they end at 0 anyway.
    Sim().ClearRecord();
  }
};

// The parameter is the decimal separator: each TEST_P runs once with a comma and once with a
// point, and the settings' default texts must give the same numbers both ways.
class SimulatedMachineTest : public ::testing::TestWithParam<char> {};
INSTANTIATE_TEST_SUITE_P(Separators, SimulatedMachineTest, ::testing::Values(',', '.'));

TEST_P(SimulatedMachineTest, CountsStepEdgesInTheDirectionOfTheDirectionPin) {
  SimRig rig(GetParam());
  rig.WireAll();
  EXPECT_EQ(rig.machine.SignalPins.PortAddress.Text(), "$378");
  // X: + travel at level 1 of pin 3; Y: + at level 0 of pin 5; Z on the inverted control pins 14 and 17.
  rig.slots.XDirPlus();
  // Each toggle is one step, whether the pin rises or falls, so ten toggles move ten steps, not
  // five.
  for (int i = 0; i < 10; ++i) rig.slots.XStepToggle();
  rig.slots.XDirMinus();
  for (int i = 0; i < 3; ++i) rig.slots.XStepToggle();
  rig.slots.YDirMinus();
  for (int i = 0; i < 4; ++i) rig.slots.YStepToggle();
  rig.slots.ZDirPlus();
  for (int i = 0; i < 5; ++i) rig.slots.ZStepToggle();
  EXPECT_EQ(rig.Sim().Position(), (StepPosition{7, -4, 5}));
  // Edges are counted without sign: 10 forward and 3 back make 13 here, but position 7.
  EXPECT_EQ(rig.Sim().StepEdges(Axis::X), 13);
  EXPECT_EQ(rig.Sim().StepEdges(Axis::Y), 4);
  EXPECT_EQ(rig.Sim().StepEdges(Axis::Z), 5);
  // A direction change alone is no step.
  rig.slots.ZDirMinus();
  rig.slots.ZDirPlus();
  EXPECT_EQ(rig.Sim().Position(Axis::Z), 5);
}

TEST_P(SimulatedMachineTest, LimitSwitchesCloseNearTheEndsOfTheirAxes) {
  SimRig rig(GetParam());
  rig.WireAll();
  // 0,1 mm a step: - end 5 mm below the start, + end beyond 1000 mm (X, Y) and 200 mm (Z).
  EXPECT_EQ(rig.Sim().Placement(Axis::X), (SimulatedMachine::LimitPlacement{-50, 10001}));
  // 200 mm at 0.1 mm a step is exactly 2000 steps, and the switch closes one step past that.
  EXPECT_EQ(rig.Sim().Placement(Axis::Z), (SimulatedMachine::LimitPlacement{-50, 2001}));
  struct Case {
    StepPosition at;
    bool x, y, z;
  };
  // The rows pin down the thresholds: -49 is open and -50 closed, 10000 is open and 10001 closed,
  // so both placement bounds belong to the closed range.
  const Case cases[] = {
      {{0, 0, 0}, false, false, false},
      {{-49, -49, -49}, false, false, false},
      {{-50, 0, 0}, true, false, false},
      {{0, -51, 0}, false, true, false},
      {{10000, 10000, 2000}, false, false, false},
      {{10001, 0, 0}, true, false, false},
      {{0, 10001, 2001}, false, true, true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(::testing::Message() << test.at.x << " " << test.at.y << " " << test.at.z);
    rig.Sim().SetPosition(test.at);
    // X and Z are active at high and Y at low, so this covers both polarities of a limit input.
    EXPECT_EQ(rig.slots.XLimitActive(), test.x);
    EXPECT_EQ(rig.slots.YLimitActive(), test.y);
    EXPECT_EQ(rig.slots.ZLimitActive(), test.z);
    EXPECT_TRUE(rig.slots.EnableActive());
  }
}

TEST_P(SimulatedMachineTest, StepsIntoTheLimitCloseIt) {
  SimRig rig(GetParam());
  rig.WireAll();
  rig.slots.XDirMinus();
  int steps = 0;
  // The cap ends the loop if the switch never closes; the step count below then fails instead of
  // the test hanging.
  while (!rig.slots.XLimitActive() && steps < 1000) {
    rig.slots.XStepToggle();
    ++steps;
  }
  EXPECT_EQ(steps, 50);
  EXPECT_EQ(rig.Sim().Position(Axis::X), -50);
}

TEST_P(SimulatedMachineTest, PlacementFollowsStepAndAxisSizesAtEachBinding) {
  SimRig rig(GetParam());
  const std::string sep(1, GetParam());
  rig.settings.Xd.Set("0" + sep + "3");
  rig.settings.XSize.Set("100");
  rig.WireAll();
  // 5 / 0,3 = 16,7 steps: closed from -17; 100 / 0,3 = 333,3: closed from 334.
  EXPECT_EQ(rig.Sim().Placement(Axis::X), (SimulatedMachine::LimitPlacement{-17, 334}));
  rig.settings.Xd.Set("abc");
  rig.settings.YSize.Set("");
  // A step or size text that is no number must not move the switches, and unlike a bad pin text it
  // does not stop the binding. X keeps -17 and 334 from the binding before, not the placement of
  // the default step.
  rig.machine.BindSignals();
  EXPECT_EQ(rig.Sim().Placement(Axis::X), (SimulatedMachine::LimitPlacement{-17, 334}));
  EXPECT_EQ(rig.Sim().Placement(Axis::Y), (SimulatedMachine::LimitPlacement{-50, 10001}));
}

TEST(SimulatedMachineWiringTest, InputOnAnOutputPinIsNotDrivenByTheMachine) {
  SimRig rig(',');
  rig.WireAll();
  rig.machine.SignalPins.XKPin.SetText("6");
  rig.machine.SignalPins.XKLevel.SetText("1");
  rig.machine.BindSignals();
  // At -100 the X switch is closed, since it closes from -50 down, yet the slot must read open
  // because its pin is now a data output.
  rig.Sim().SetPosition({-100, 0, 0});
  EXPECT_FALSE(rig.slots.XLimitActive());  // pin 6 reads back the data register
  rig.machine.PinOps.SetPinHigh(6);
  EXPECT_TRUE(rig.slots.XLimitActive());
}

TEST(SimulatedMachineWiringTest, MovingTheStepSignalToAnotherPinIsNoStep) {
  SimRig rig(',');
  rig.WireAll();
  rig.slots.XDirPlus();
  rig.slots.XStepToggle();  // pin 2 now high
  rig.machine.SignalPins.XStepPin.SetText("6");
  // Pin 2 is high and pin 6 low, so the step signal's level drops as it moves. Comparing the new
  // pin with the old one's level would count a false step.
  rig.machine.BindSignals();
  EXPECT_EQ(rig.Sim().Position(Axis::X), 1);
  rig.machine.PinOps.TogglePin(2);  // no longer the step pin
  EXPECT_EQ(rig.Sim().Position(Axis::X), 1);
  rig.slots.XStepToggle();
  EXPECT_EQ(rig.Sim().Position(Axis::X), 2);
}

TEST(SimulatedMachineWiringTest, BindingThatStopsAtABadPinTextRewiresWhatWasBound) {
  SimRig rig(',');
  rig.WireAll();
  rig.machine.SignalPins.XStepPin.SetText("6");
  rig.machine.SignalPins.XDirPin.SetText("x");
  // Signals are bound one after another: XStep is already on pin 6 when the text of XDir throws,
  // and XDir keeps pin 3. The simulator must follow this partial binding too, or it would go on
  // counting steps on pin 2.
  EXPECT_THROW(rig.machine.BindSignals(), ConvertError);
  EXPECT_EQ(rig.Sim().Wiring()[Signal::XStep].pin, 6);
  EXPECT_EQ(rig.Sim().Wiring()[Signal::XDir].pin, 3);
  EXPECT_EQ(rig.Sim().Wiring(), rig.slots.Wiring());
}

TEST(SimulatedMachineWiringTest, SharedLimitPinIsActiveWhenAnySwitchIsClosed) {
  SimRig rig(',');
  rig.WireAll();
  rig.machine.SignalPins.YKPin.SetText("10");
  rig.machine.SignalPins.YKLevel.SetText("1");
  rig.machine.BindSignals();
  // Only the Y switch is closed at -60, but both slots read pin 10, so neither can tell whose
  // switch it is.
  rig.Sim().SetPosition({0, -60, 0});
  EXPECT_TRUE(rig.slots.XLimitActive());
  EXPECT_TRUE(rig.slots.YLimitActive());
}

TEST(SimulatedMachineGripperTest, RecordsEveryPutDownWithWhereItsTileCameFrom) {
  SimRig rig(',');
  rig.WireAll();
  EXPECT_FALSE(rig.Sim().GripperClosed());
  rig.Sim().SetPosition({10, 20, -3});
  // Closing notes this place as the origin of the tile; a record is made only when the gripper
  // opens.
  rig.slots.Control1On();
  EXPECT_TRUE(rig.Sim().GripperClosed());
  rig.Sim().SetPosition({100, 200, -3});
  rig.slots.Control1Off();
  rig.slots.Control1Off();  // already open: no write, no put-down
  // Nothing to pick at this place.
  rig.Sim().SetPickRule([](const StepPosition& at) { return at.x != 7; });
  rig.Sim().SetPosition({7, 0, 0});
  rig.slots.Control1On();
  rig.Sim().SetPosition({8, 0, 0});
  rig.slots.Control1Off();
  // A record holds where the gripper opened, whether it held a tile, and where that tile was
  // picked. The closing at x = 7 picks nothing, yet the opening at x = 8 is still recorded, with
  // false and a default origin.
  EXPECT_EQ(rig.Sim().PutDowns(), (std::vector<PutDown>{{{100, 200, -3}, true, {10, 20, -3}}, {{8, 0, 0}, false, {}}}));
}

TEST(SimulatedMachineWiringTest, StartUpPresenceTestPulsesTheDataPins) {
  SimRig rig(',');
  PinSettings& pins = rig.machine.SignalPins;
  pins.XStepPin.SetText("2");
  pins.XDirPin.SetText("3");
  pins.XDirLevel.SetText("1");
  pins.YStepPin.SetText("4");
  pins.YDirPin.SetText("16");  // a direction pin that the test leaves alone: both edges go one way
  pins.Cntrl1Pin.SetText("8");
  pins.Cntrl1Level.SetText("1");
  rig.machine.BindSignals();
  // $55 raises pins 2, 4 and 8 with pin 3 low; $AA lowers them with pin 3 high. X therefore steps
  // back and then forward, ending at 0, while Y steps twice the same way to 2. Pin 8 closes the
  // gripper and opens it again, which makes one put-down.
  rig.machine.FillPortList();  // data register: 0, $55, $AA, 0
  EXPECT_EQ(rig.Sim().StepEdges(Axis::X), 2);
  EXPECT_EQ(rig.Sim().Position(Axis::X), 0);
  EXPECT_EQ(rig.Sim().StepEdges(Axis::Y), 2);
  EXPECT_EQ(rig.Sim().Position(Axis::Y), 2);
  EXPECT_EQ(rig.Sim().PutDowns().size(), 1u);
  rig.Sim().ClearRecord();
  EXPECT_EQ(rig.Sim().StepEdges(Axis::X), 0);
  EXPECT_TRUE(rig.Sim().PutDowns().empty());
  // Clearing the record leaves the carriage where it is.
  EXPECT_EQ(rig.Sim().Position(Axis::Y), 2);
}

TEST(MachineTest, StartUpOnAPortThatDoesNotOpen) {
  MotionSettings settings;
  TextLines Memo1;
  Machine machine(MakePortBackend("/nonexistent/parport0"), settings, Memo1);
  machine.BindSignals();
  EXPECT_FALSE(machine.LptConnection.IsOpen());
  EXPECT_EQ(machine.StartupErrorText(), "Ошибка при создании объекта Lpt,  драйвер ERROR,  код = 2");
  machine.FillPortList();
  EXPECT_EQ(machine.SignalPins.PortAddress.Count(), 0);
  EXPECT_EQ(machine.SignalPins.PortAddress.ItemIndex(), -1);
  // The selected code still names a port although the list is empty, so it does not show that a
  // port was found.
  EXPECT_EQ(machine.PinOps.SelectedPortCode(), PortCodeLpt3);
  // A device path that cannot be opened gives a closed back-end, but this text is refused with an
  // exception.
  EXPECT_THROW(MakePortBackend("lpt1"), Error);
}

TEST(MachineTest, ThreadComponentsAsTheFormSetsThemUp) {
  MotionSettings settings;
  TextLines Memo1;
  SimulatedMachine simulator(settings);
  Machine machine(MakeSimulatedPort(simulator), settings, Memo1, SimulatorHooks(&simulator));
  EXPECT_EQ(machine.TH1.Name(), "Mover2");
  EXPECT_EQ(machine.TH1.GetStopMode(), StopMode::Terminate);
  EXPECT_EQ(machine.TH1.Priority(), ThreadPriority::Lower);
  EXPECT_EQ(machine.TH2.Name(), "Stepper");
  EXPECT_EQ(machine.TH2.GetStopMode(), StopMode::Terminate);
  EXPECT_EQ(machine.TH2.Priority(), ThreadPriority::Normal);
  EXPECT_EQ(machine.THWork.Name(), "workyu");
  EXPECT_EQ(machine.THWork.GetStopMode(), StopMode::Suspend);
  EXPECT_EQ(machine.THWork.Priority(), ThreadPriority::Normal);
  EXPECT_FALSE(machine.Signals.XStepToggle.IsBound());  // nil until the first binding
}

}  // namespace
}  // namespace rzk

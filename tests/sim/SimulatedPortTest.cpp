// The simulated port back-end, and how an assembly plugs the simulated machine into a Machine by the --port
// value.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/Error.h"
#include "base/TextLines.h"
#include "lptio/LptPortConnection.h"
#include "machine/Machine.h"
#include "machine/Motion.h"
#include "sim/SimulatedPort.h"
#include "sim/SimulatedPortBackend.h"

namespace rzk {
namespace {

class FixedStatusDevice : public PortDevice {
 public:
  void OnOutputsWritten(std::uint8_t written, std::uint8_t data, std::uint8_t control) override {
    registers_written.push_back(written);
    last_data = data;
    last_control = control;
    ++writes;
  }
  std::uint8_t StatusRegister() const override { return 0x58; }
  std::uint8_t last_data = 0, last_control = 0;
  int writes = 0;
  std::vector<std::uint8_t> registers_written;
};

TEST(SimulatedPortBackendTest, OnlyThePortAt378IsThere) {
  TLptPortConnection connection(std::make_unique<SimulatedPortBackend>());
  EXPECT_TRUE(connection.IsOpen());
  EXPECT_FALSE(connection.PortPresent(PortCodeLpt1));
  EXPECT_TRUE(connection.PortPresent(PortCodeLpt2));
  EXPECT_FALSE(connection.PortPresent(PortCodeLpt3));
  EXPECT_EQ(connection.ReadRegister(PortCodeLpt1, RegControl), 0xFF);
  EXPECT_EQ(connection.ReadRegister(PortCodeLpt2, RegStatus), SimulatedPortBackend::kIdleStatus);
}

TEST(SimulatedPortBackendTest, RegistersKeepWritesAndTheDeviceSeesThem) {
  auto owned = std::make_unique<SimulatedPortBackend>();
  SimulatedPortBackend& port = *owned;
  TLptPortConnection connection(std::move(owned));
  FixedStatusDevice device;
  port.AttachDevice(&device);
  connection.WriteRegister(PortCodeLpt2, RegData, 0xA5);
  connection.WriteRegister(PortCodeLpt2, RegControl, 0x0C);
  connection.WriteRegister(PortCodeLpt2, RegStatus, 0x00);  // input only: not a write of the outputs
  connection.WriteRegister(PortCodeLpt3, RegData, 0x11);    // absent port
  EXPECT_EQ(connection.ReadRegister(PortCodeLpt2, RegData), 0xA5);
  EXPECT_EQ(connection.ReadRegister(PortCodeLpt2, RegControl), 0x0C);
  EXPECT_EQ(connection.ReadRegister(PortCodeLpt2, RegStatus), 0x58);
  EXPECT_EQ(connection.ReadRegister(PortCodeLpt3, RegData), 0xFF);
  EXPECT_EQ(device.writes, 2);
  EXPECT_EQ(device.registers_written, (std::vector<std::uint8_t>{RegData, RegControl}));
  EXPECT_EQ(device.last_data, 0xA5);
  EXPECT_EQ(device.last_control, 0x0C);
  port.AttachDevice(nullptr);
  port.SetStatus(0x12);
  EXPECT_EQ(connection.ReadRegister(PortCodeLpt2, RegStatus), 0x12);
}

TEST(SimulatedPortTest, ThePortValueChoosesTheSimulatorOrARealPort) {
  MotionSettings settings;
  SimulatedMachine simulator(settings);
  for (const std::string_view spec : {std::string_view("sim"), std::string_view(""), kDefaultPortSpec}) {
    SCOPED_TRACE(spec);
    EXPECT_TRUE(IsSimulatedPortSpec(spec));
    EXPECT_EQ(MakePortBackendFor(spec, &simulator)->Description(), "simulated machine");
  }
  EXPECT_FALSE(IsSimulatedPortSpec("Sim"));
  const auto ppdev = MakePortBackendFor("/nonexistent/parport0", nullptr);
  EXPECT_EQ(ppdev->Description(), "/nonexistent/parport0");
  EXPECT_FALSE(ppdev->IsOpen());
  EXPECT_THROW(MakePortBackendFor("lpt1", &simulator), Error);
  EXPECT_TRUE(SimulatorHooks(nullptr).clock_sink == nullptr);
  EXPECT_TRUE(SimulatorHooks(nullptr).rewired == nullptr);
}

// The hooks are the simulator's only way in: through them it follows each binding (also one that stops at a
// bad pin text), takes the passes' waits as its time, and sees what the pins write.
TEST(SimulatedPortTest, TheMachineKeepsThePluggedInSimulatorInStep) {
  MotionSettings settings;
  TextLines Memo1;
  SimulatedMachine simulator(settings);
  Machine machine(MakeSimulatedPort(simulator), settings, Memo1, SimulatorHooks(&simulator));
  Motion motion(machine);
  machine.FillPortList();  // chooses the port at $378, the simulated one
  PinSettings& pins = machine.SignalPins;
  pins.XStepPin.SetText("2");
  pins.YStepPin.SetText("4");
  pins.XDirPin.SetText("x");  // stops the binding after the step signals
  EXPECT_THROW(machine.BindSignals(), Error);
  EXPECT_EQ(simulator.Wiring(), machine.Signals.Wiring());
  EXPECT_EQ(simulator.Wiring()[Signal::YStep].pin, 4);

  motion.Pacer.SetClockOnly(true);
  settings.PulseUs.Set("250");
  motion.Pacer.Wait();
  motion.Pacer.Wait();
  EXPECT_DOUBLE_EQ(simulator.ClockSeconds(), 500e-6);

  machine.Signals.XStepToggle();
  EXPECT_EQ(simulator.StepEdges(Axis::X), 1);
}

}  // namespace
}  // namespace rzk

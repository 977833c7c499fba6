// Several threads on one port register while the signals are rebound: no toggle may be lost or doubled.
// Run it under ThreadSanitizer too (-DRZK_SANITIZE=thread).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "machine/Machine.h"
#include "sim/SimulatedPort.h"

namespace rzk {
namespace {

using Axis = Axis;

TEST(PortStressTest, TwoThreadsTogglingOneRegisterWhileAThirdRebinds) {
  constexpr int kToggles = 20000;  // even: both step pins end where they began
  MotionSettings settings;
  settings.XSize.Set("100000");  // room for every step before the + limit
  settings.YSize.Set("100000");
  TextLines Memo1;
  SimulatedMachine sim(settings);  // before the machine: it outlives the machine's threads
  Machine machine(MakeSimulatedPort(sim), settings, Memo1, SimulatorHooks(&sim));
  PinSettings& pins = machine.SignalPins;
  pins.XStepPin.SetText("2");  // data bit 0
  pins.YStepPin.SetText("4");  // data bit 2
  pins.XDirPin.SetText("3");
  pins.YDirPin.SetText("5");
  pins.Cntrl2Pin.SetText("9");  // data bit 7, its level swapped by every rebinding
  pins.XKPin.SetText("10");
  pins.XKLevel.SetText("1");
  machine.FillPortList();
  machine.BindSignals();

  std::atomic<bool> stepping_done{false};
  std::atomic<int> limit_hits{0};
  auto stepper = [&](ActionSlot& step, ActionSlot& direction) {
    direction();
    for (int i = 0; i < kToggles; ++i) {
      step();
      if (i % 64 == 0) machine.Signals.Control2On();
      if (machine.Signals.XLimitActive()) ++limit_hits;
    }
  };
  std::thread x(stepper, std::ref(machine.Signals.XStepToggle), std::ref(machine.Signals.XDirPlus));
  std::thread y(stepper, std::ref(machine.Signals.YStepToggle), std::ref(machine.Signals.YDirPlus));
  std::thread binder([&] {
    int round = 0;
    while (!stepping_done) {
      pins.Cntrl2Level.SetText(round++ % 2 ? "1" : "0");
      machine.BindSignals();
    }
  });
  x.join();
  y.join();
  stepping_done = true;
  binder.join();

  EXPECT_EQ(sim.StepEdges(Axis::X), kToggles);
  EXPECT_EQ(sim.StepEdges(Axis::Y), kToggles);
  // Every toggle made one step in + travel.
  EXPECT_EQ(sim.Position(), (StepPosition{kToggles, kToggles, 0}));
  const std::uint8_t data = machine.LptConnection.ReadRegister(PortCodeLpt2, RegData);
  EXPECT_EQ(data & 0x05, 0);
  EXPECT_EQ(limit_hits, 0);
}

}  // namespace
}  // namespace rzk

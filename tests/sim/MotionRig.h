#pragma once
// A whole machine side on the simulated port, wired the way a real machine would be: each signal on its own
// pin, limit switches on input pins. Tests play the operator's presses on it and compare the simulated
// machine's true position with PosX, PosY, PosZ.
#include <gtest/gtest.h>

#include <string>

#include "../machine/PinWiring.h"
#include "base/NumberText.h"
#include "base/TextLines.h"
#include "machine/AutoCalibration.h"
#include "machine/Machine.h"
#include "machine/ManualJog.h"
#include "machine/Motion.h"
#include "machine/MotionSettings.h"
#include "machine/PositionDisplay.h"
#include "sim/SimulatedMachine.h"
#include "sim/SimulatedPort.h"
#include "support/Eventually.h"

namespace rzk::testing {

using SimAxis = Axis;

struct MotionRig {
  MotionSettings settings;
  TextLines Memo1{{"События системы..."}};
  SimulatedMachine simulator{settings};  // before the machine: it outlives the machine's threads
  Machine machine{MakeSimulatedPort(simulator), settings, Memo1, SimulatorHooks(&simulator)};
  Motion motion{machine};
  ManualJog jog{motion};
  AutoCalibration calibration{motion};

  MotionRig() {
    WireEachSignalOnItsOwnPin(machine.SignalPins, /*gripper_closes_high=*/false);
    settings.TimeSleep.Set("100");
    // The presence test writes 0, $55 and $AA to the data register: on wired step pins those are edges.
    // Listing the ports before the machine is wired keeps them out of the step counts.
    machine.FillPortList();
    machine.BindSignals();
  }

  SimulatedMachine& Sim() { return simulator; }

  // The same ramp on every axis, on simulated time, with motors whose limits are the ramp's own.
  void RampOnMotorsOfItsLimits(double start, double max, double accel) {
    motion.Pacer.SetClockOnly(true);
    const auto text = [](double value) { return FloatToStr(value); };
    for (TextField* f : {&settings.XStartSpeed, &settings.YStartSpeed, &settings.ZStartSpeed}) f->Set(text(start));
    for (TextField* f : {&settings.XMaxSpeed, &settings.YMaxSpeed, &settings.ZMaxSpeed}) f->Set(text(max));
    for (TextField* f : {&settings.XAcceleration, &settings.YAcceleration, &settings.ZAcceleration})
      f->Set(text(accel));
    const MotorLimits limits{start, max, accel};
    Sim().SetMotors(std::array<MotorLimits, 3>{limits, limits, limits});
  }

  // How many lines of Memo1 equal `line`.
  int LogCount(const std::string& line) const {
    int count = 0;
    for (const std::string& l : Memo1.Lines()) count += l == line;
    return count;
  }
};

// Waits for a stepping thread whose run ends by itself (a counted move, a run that stops at a limit).
inline void WaitUntilEnded(ThreadComponent& thread) {
  ASSERT_TRUE(Eventually([&] { return thread.Stopped(); })) << thread.Name() << " never stopped";
  thread.WaitFor();
}

}  // namespace rzk::testing

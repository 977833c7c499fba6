#pragma once
// One process's machine side: the port connection, the "LPT пины" boxes, the pin model, the signal slots,
// the three thread components and, on the simulated port, the simulated machine. The window and rzk-cli
// each make one; motion and work code take it by reference.
//
// Start-up, in this order (as the main window does it):
//   Machine machine(port_spec, motion_settings, Memo1);   // slots nil, connection made
//   machine.BindSignals();                                 // form defaults
//   if (!machine.LptConnection.IsOpen()) show StartupErrorText() in a box "ERROR", then end the program
//   machine.FillPortList();                                // ComboBox1
//
// Thread-safe as its parts are; BindSignals and FillPortList belong to the UI thread.
#include <memory>
#include <string>
#include <string_view>

#include "base/TextLines.h"
#include "lptio/LptPortConnection.h"
#include "lptio/SimulatedPortBackend.h"
#include "machine/MotionSettings.h"
#include "machine/PinSettings.h"
#include "machine/Pins.h"
#include "machine/Signals.h"
#include "machine/SimulatedMachine.h"
#include "host/ThreadComponent.h"

namespace rzk {

class Machine {
 private:
  // Declared first: it must outlive the connection that calls it.
  std::unique_ptr<SimulatedMachine> simulator_;

 public:
  // `port_spec` as for MakePortBackend ("sim", "/dev/parportN", "direct"); throws Error for one that names
  // no back-end. A port that does not open is not an exception: see LptConnection.IsOpen().
  // `motion` and `Memo1` must outlive the machine.
  Machine(std::string_view port_spec, const MotionSettings& motion, TextLines& Memo1);
  // Ends the three workers before anything they use goes away.
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // The "Механика" edits: step sizes, travel, the pulse wait.
  const MotionSettings& Mechanics;
  TextLines& Memo1;

  // The "LPT пины" boxes: which pin and level each signal uses, and the port chooser.
  PinSettings SignalPins;
  TLptPortConnection LptConnection;
  PinOperations PinOps;
  SignalSlots Signals;

  // "Mover2": continuous jog and auto-calibration (stop mode Terminate, lower priority).
  ThreadComponent TH1;
  // "Stepper": counted jog moves (stop mode Terminate, normal priority).
  ThreadComponent TH2;
  // "workyu": the work cycle (stop mode Suspend: a stop pauses it, a start resumes it; normal priority).
  ThreadComponent THWork;

  // Rebinds the slots from SignalPins and rewires the simulated machine to match, also when the binding stopped
  // at a pin text that does not convert (the ConvertError is then rethrown).
  void BindSignals();
  // Fills ComboBox1 with the ports that pass the presence test.
  void FillPortList();

  // "Ошибка при создании объекта Lpt,  драйвер ERROR,  код = <last error>" for the start-up box.
  std::string StartupErrorText() const;

  // The simulated machine; nullptr unless the port is "sim".
  SimulatedMachine* Simulator() { return simulator_.get(); }
  const SimulatedMachine* Simulator() const { return simulator_.get(); }

  // Real-time stepping for the three stepping threads (ThreadComponent::SetRealTime).
  void SetRealTimeStepping(bool on);

  // Terminates the three workers and waits for them. An owner that set OnRun handlers calls it before the
  // handlers' objects go away.
  void StopThreads();

 private:
  SimulatedPortBackend* sim_port_ = nullptr;
};

}  // namespace rzk

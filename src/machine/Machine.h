#pragma once
// One process's machine side: the port connection, the "LPT пины" boxes, the pin model, the signal slots and
// the three thread components. The window and rzk-cli each make one; motion and work code take it by
// reference. It knows its port only as a PortBackend: the assembly chooses the back-end, and what else
// listens to the machine (a simulated machine behind the port) it plugs in through MachineHooks.
//
// Start-up, in this order (as the main window does it):
//   Machine machine(backend, motion_settings, event_log, hooks);// slots nil, connection made
//   machine.BindSignals();                                 // form defaults
//   if (!machine.LptConnection.IsOpen()) show StartupErrorText() in a box "ERROR", then end the program
//   machine.FillPortList();                                // PortAddress
//
// Thread-safe as its parts are; BindSignals and FillPortList belong to the UI thread.
#include <functional>
#include <memory>
#include <string>

#include "base/TextLines.h"
#include "host/ThreadComponent.h"
#include "lptio/LptPortConnection.h"
#include "lptio/PortBackend.h"
#include "machine/MotionSettings.h"
#include "machine/PinSettings.h"
#include "machine/Pins.h"
#include "machine/Signals.h"

namespace rzk {

// What the assembly connects to the machine beside its port. Either may be empty.
struct MachineHooks {
  // Takes the length of every pass's wait (the pacer's clock sink, PassPacer::SetClockSink).
  std::function<void(double us)> clock_sink;
  // Told the wiring of the slots after each BindSignals, also when the binding stopped part way. Runs on the
  // thread that binds.
  std::function<void(const SignalWiring&)> rewired;
};

class Machine {
 public:
  // `port` is the back-end the connection owns (see MakePortBackend); a port that does not open is not an
  // exception: see LptConnection.IsOpen(). `motion`, `event_log` and whatever `hooks` call must outlive the
  // machine.
  Machine(std::unique_ptr<PortBackend> port, const MotionSettings& motion, TextLines& event_log,
          MachineHooks hooks = {});
  // Ends the three workers before anything they use goes away.
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // The "Механика" edits: step sizes, travel, the pulse wait.
  const MotionSettings& Mechanics;
  TextLines& EventLog;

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

  // Rebinds the slots from SignalPins and tells the hooks' `rewired` the new wiring, also when the binding
  // stopped at a pin text that does not convert (the ConvertError is then rethrown).
  void BindSignals();
  // Fills PortAddress with the ports that pass the presence test.
  void FillPortList();

  // "Ошибка при создании объекта Lpt,  драйвер ERROR,  код = <last error>" for the start-up box.
  std::string StartupErrorText() const;

  // Where the passes' waits go (empty: nowhere); Motion hands it to its pacer.
  const std::function<void(double us)>& ClockSink() const { return hooks_.clock_sink; }

  // Real-time stepping for the three stepping threads (ThreadComponent::SetRealTime).
  void SetRealTimeStepping(bool on);

  // Terminates the three workers and waits for them. An owner that set OnRun handlers calls it before the
  // handlers' objects go away.
  void StopThreads();

 private:
  const MachineHooks hooks_;
};

}  // namespace rzk

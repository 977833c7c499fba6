/*
 * Assembles the port connection, signal slots and three workers, adding a simulated machine only
 * for a simulated port spec. BindSignals keeps that simulator wired like the slots, and teardown
 * runs in the opposite direction: workers first, then the link between port and simulator.
 */
#include "machine/Machine.h"

#include "base/Messages.h"
#include "base/NumberText.h"
#include "lptio/PortBackendFactory.h"

namespace rzk {

Machine::Machine(std::string_view port_spec, const MotionSettings& motion, TextLines& memo1)
    : simulator_(IsSimulatedPortSpec(port_spec) ? std::make_unique<SimulatedMachine>(motion) : nullptr),
      Mechanics(motion),
      Memo1(memo1),
      LptConnection(MakePortBackend(port_spec)),
      PinOps(LptConnection, SignalPins.ComboBox1),
      Signals(PinOps),
      TH1("Mover2", StopMode::Terminate, ThreadPriority::Lower, memo1),
      TH2("Stepper", StopMode::Terminate, ThreadPriority::Normal, memo1),
      THWork("workyu", StopMode::Suspend, ThreadPriority::Normal, memo1) {
  if (simulator_) {
    sim_port_ = dynamic_cast<SimulatedPortBackend*>(&LptConnection.Backend());
    sim_port_->AttachDevice(simulator_.get());
  }
}

Machine::~Machine() {
  StopThreads();
  // Detached only after the workers have ended, since a stepping pass may still reach the device
  // through the port until then.
  if (sim_port_) sim_port_->AttachDevice(nullptr);
}

// Waits for each worker in turn, so on return none runs a handler. The destructor calls it again
// even when an owner already has.
void Machine::StopThreads() {
  TH1.TerminateAndWait();
  TH2.TerminateAndWait();
  THWork.TerminateAndWait();
}

void Machine::SetRealTimeStepping(bool on) {
  TH1.SetRealTime(on);
  TH2.SetRealTime(on);
  THWork.SetRealTime(on);
}

void Machine::BindSignals() {
  try {
    Signals.BindSignals(SignalPins);
  } catch (...) {
    // The signals bound before the failing one are live: the machine must follow them too.
    if (simulator_) simulator_->Rewire(Signals.Wiring());
    throw;
  }
  if (simulator_) simulator_->Rewire(Signals.Wiring());
}

void Machine::FillPortList() { rzk::FillPortList(LptConnection, SignalPins.ComboBox1); }

// Reads the connection's last error code at the moment of the call.
std::string Machine::StartupErrorText() const {
  return Tr("Ошибка при создании объекта Lpt,  драйвер ERROR,  код = %1", {IntToStr(LptConnection.LastErrorCode())});
}

}  // namespace rzk

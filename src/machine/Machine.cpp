/*
 * Builds the port, pin and signal objects on top of each other, and passes thread shutdown,
 * priority and signal binding on to them. Binding reports the resulting wiring to the hook on
 * success and on failure alike.
 */
#include "machine/Machine.h"

#include "base/Messages.h"
#include "base/NumberText.h"

namespace rzk {

Machine::Machine(std::unique_ptr<PortBackend> port, const MotionSettings& motion, TextLines& event_log,
                 MachineHooks hooks)
    : Mechanics(motion),
      EventLog(event_log),
      LptConnection(std::move(port)),
      PinOps(LptConnection, SignalPins.PortAddress),
      Signals(PinOps),
      TH1("Mover2", StopMode::Terminate, ThreadPriority::Lower, event_log),
      TH2("Stepper", StopMode::Terminate, ThreadPriority::Normal, event_log),
      THWork("workyu", StopMode::Suspend, ThreadPriority::Normal, event_log),
      hooks_(std::move(hooks)) {}

// Members are destroyed in reverse order, hooks_ first, so the workers must have ended before this
// body returns.
Machine::~Machine() { StopThreads(); }

void Machine::StopThreads() {
  TH1.TerminateAndWait();
  TH2.TerminateAndWait();
  // THWork's stop mode is Suspend: a plain stop would only pause it.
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
    // The signals bound before the failing one are live: whatever follows the wiring must follow them too.
    if (hooks_.rewired) hooks_.rewired(Signals.Wiring());
    // The caller gets the binding error unless the hook itself throws, which replaces it.
    throw;
  }
  if (hooks_.rewired) hooks_.rewired(Signals.Wiring());
}

// Without rzk:: the name would find this member, which hides the free function.
void Machine::FillPortList() { rzk::FillPortList(LptConnection, SignalPins.PortAddress); }

std::string Machine::StartupErrorText() const {
  return Tr("Ошибка при создании объекта Lpt,  драйвер ERROR,  код = %1", {IntToStr(LptConnection.LastErrorCode())});
}

}  // namespace rzk

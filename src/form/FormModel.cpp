#include "form/FormModel.h"

namespace rzk {

FormModel::FormModel(FormOptions options_in)
    : options(std::move(options_in)),
      machine(options.port, Settings, Memo1),
      profile(Settings, machine.SignalPins, portals, [this] { machine.BindSignals(); }) {}

FormModel::~FormModel() { FormDestroy(); }

bool FormModel::FormCreate() {
  // A pin text that does not convert stops the binding there, as at any later binding; the window still
  // comes up, with the error in the event log.
  try {
    machine.BindSignals();
  } catch (const Error& e) {
    Memo1.Add(e.what());
  }
  const bool open = machine.LptConnection.IsOpen();
  machine.FillPortList();
  portals.RebuildCurPortal();
  return open;
}

void FormModel::FormDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  machine.StopThreads();
}

}  // namespace rzk

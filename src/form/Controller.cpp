#include "form/Controller.h"

#include "base/Error.h"
#include "sim/SimulatedPort.h"

namespace rzk {

Controller::Controller(std::string_view port)
    : simulator_(IsSimulatedPortSpec(port) ? std::make_unique<SimulatedMachine>(Settings) : nullptr),
      machine(MakePortBackendFor(port, simulator_.get()), Settings, Memo1, SimulatorHooks(simulator_.get())),
      profile(
          Settings, machine.SignalPins, portals, [this] { machine.BindSignals(); }, &Memo1) {}

Controller::~Controller() { Stop(); }

bool Controller::Start() {
  // A pin text that does not convert stops the binding there, as at any later binding; start-up goes on,
  // with the error in the event log.
  try {
    machine.BindSignals();
  } catch (const Error& e) {
    Memo1.Add(e.what());
  }
  const bool open = machine.LptConnection.IsOpen();
  machine.FillPortList();
  portals.RebuildPortalNumbers();
  return open;
}

void Controller::LoadProfile(const std::string& path) { profile.Load(path); }

void Controller::ReadProfile(const std::string& path) {
  ReadMachineProfile(ReadMachineProfileFile(path), Settings, machine.SignalPins, portals);
}

void Controller::TakeHeadAsPosition(const StepPosition& head) {
  // Every step size is read before any position changes.
  const double x = static_cast<double>(head.x) * Settings.StepSize(Axis::X).ForWork();
  const double y = static_cast<double>(head.y) * Settings.StepSize(Axis::Y).ForWork();
  const double z = static_cast<double>(head.z) * Settings.StepSize(Axis::Z).ForWork();
  Position.PosX.store(x);
  Position.PosY.store(y);
  Position.PosZ.store(z);
}

void Controller::Stop() {
  if (stopped_) return;
  stopped_ = true;
  machine.StopThreads();
}

}  // namespace rzk

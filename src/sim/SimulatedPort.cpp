/*
 * Joins a simulated machine to a Machine from two sides: as the device on an in-memory port, and
 * as the receiver of waits and wiring changes.
 */
#include "sim/SimulatedPort.h"

#include "lptio/PortBackendFactory.h"
#include "sim/SimulatedPortBackend.h"

namespace rzk {

bool IsSimulatedPortSpec(std::string_view spec) { return spec.empty() || spec == "sim"; }

std::unique_ptr<PortBackend> MakeSimulatedPort(SimulatedMachine& simulator) {
  auto port = std::make_unique<SimulatedPortBackend>();
  port->AttachDevice(&simulator);
  return port;
}

std::unique_ptr<PortBackend> MakePortBackendFor(std::string_view spec, SimulatedMachine* simulator) {
  if (IsSimulatedPortSpec(spec)) return MakeSimulatedPort(*simulator);
  return MakePortBackend(spec);
}

MachineHooks SimulatorHooks(SimulatedMachine* simulator) {
  if (!simulator) return {};
  // Both hooks hold the bare pointer, so the simulator must outlive whatever keeps them.
  return {[simulator](double us) { simulator->AdvanceClock(us); },
          [simulator](const SignalWiring& wiring) { simulator->Rewire(wiring); }};
}

}  // namespace rzk

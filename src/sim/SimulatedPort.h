#pragma once
// How an assembly puts the simulated machine behind a Machine: the --port values that mean the simulator, the
// simulated port with the machine plugged in, and the hooks by which the Machine keeps it in step (the time
// of the passes, each rewiring of the signals).
//
// The simulated machine is called by the port connection and by the stepping threads, so its owner declares
// it before the Machine: members are destroyed in reverse, so the Machine (its threads, then its connection
// and the port back-end) is gone before the simulated machine is.
#include <memory>
#include <string_view>

#include "lptio/PortBackend.h"
#include "machine/Machine.h"
#include "sim/SimulatedMachine.h"

namespace rzk {

// The --port value used when none is given.
inline constexpr std::string_view kDefaultPortSpec = "sim";

// True for the values that make the simulator: "sim" and "".
bool IsSimulatedPortSpec(std::string_view spec);

// The simulated port ("simulated machine") with `simulator` plugged in at $378. `simulator` must outlive the
// back-end.
std::unique_ptr<PortBackend> MakeSimulatedPort(SimulatedMachine& simulator);

// The back-end `spec` names: the simulated port with `simulator` plugged in for a simulated spec (then
// `simulator` must not be nullptr), otherwise MakePortBackend(spec), which throws Error for a value that names
// no back-end.
std::unique_ptr<PortBackend> MakePortBackendFor(std::string_view spec, SimulatedMachine* simulator);

// The hooks that keep `simulator` in step with a Machine: it takes the passes' waits as its clock and follows
// each rewiring. None for nullptr.
MachineHooks SimulatorHooks(SimulatedMachine* simulator);

}  // namespace rzk

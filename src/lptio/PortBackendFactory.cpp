/*
 * Turns a port specification into the back-end that serves it. The fixed words are compared first,
 * the path test comes next, and whatever is left is refused with an Error, as is a back-end this
 * system cannot have.
 */
#include "lptio/PortBackendFactory.h"

#include <string>

#include "base/Error.h"
#include "lptio/DirectPortBackend.h"
#include "lptio/NtDriverBackend.h"
#include "lptio/PpdevPortBackend.h"
#include "lptio/SimulatedPortBackend.h"

namespace rzk {

bool IsSimulatedPortSpec(std::string_view spec) { return spec.empty() || spec == "sim"; }

std::unique_ptr<PortBackend> MakePortBackend(std::string_view spec) {
  if (IsSimulatedPortSpec(spec)) return std::make_unique<SimulatedPortBackend>();
  if (spec == "direct") {
    if (!DirectPortBackend::Supported())
      throw Error("--port direct: this system has no x86 port I/O; use --port /dev/parportN or --port sim");
    return std::make_unique<DirectPortBackend>();
  }
  if (spec == "driver") {
#ifdef _WIN32
    return std::make_unique<NtDriverBackend>(WindowsSystemCalls());
#else
    throw Error("--port driver: the LPT driver exists only on Windows; use --port /dev/parportN or --port sim");
#endif
  }
  // front() needs a non-empty string; the simulator test at the top has already taken the empty
  // one.
  if (spec.front() == '/') return std::make_unique<PpdevPortBackend>(std::string(spec));
  throw Error("--port '" + std::string(spec) + "': expected sim, direct or a device path such as /dev/parport0");
}

}  // namespace rzk

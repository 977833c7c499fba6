#include "lptio/PortBackendFactory.h"

#include <string>

#include "base/Error.h"
#include "lptio/DirectPortBackend.h"
#include "lptio/NtDriverBackend.h"
#include "lptio/PpdevPortBackend.h"

namespace rzk {

std::unique_ptr<PortBackend> MakePortBackend(std::string_view spec) {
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
  if (!spec.empty() && spec.front() == '/') return std::make_unique<PpdevPortBackend>(std::string(spec));
  throw PortSpecError("--port '" + std::string(spec) +
                      "': expected sim, direct or a device path such as /dev/parport0");
}

}  // namespace rzk

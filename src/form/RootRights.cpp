/*
 * Turns the command line into one privilege request (port ranges, realtime, user) and carries it
 * out, and strips the user option from an argument list.
 */
#include "form/RootRights.h"

#include "lptio/DirectPortBackend.h"
#include "lptio/PortBackendFactory.h"
#include "lptio/PortIoGrant.h"

namespace rzk {

std::vector<PortIoRange> PortIoRangesOf(const std::string& port) {
  std::vector<PortIoRange> ranges;
  if (port == "direct") {
    for (const unsigned base : DirectPortBackend::kPortBases) ranges.push_back({base, DirectPortBackend::kPortSpan});
  } else if (port.rfind("direct:", 0) == 0) {
    try {
      // A specification that does not parse adds no range, so no port access is requested for it.
      ranges.push_back({DirectPortBase(port), DirectPortBackend::kPortSpan});
    } catch (const PortSpecError&) {
    }
  }
  return ranges;
}

PrivilegeOutcome DropRootRights(const std::vector<std::string>& args) {
  const RightsArguments asked = RightsArgumentsOf(args);
  PrivilegeRequest request;
  request.port_io = PortIoRangesOf(asked.port);
  request.realtime = asked.realtime;
  request.user = asked.user;
  return TakeRightsAndDrop(request, HostPrivilegeCalls(&GrantPortIo));
}

// The index advances only past kept arguments, since an erase moves the next one into place.
// "--user" goes with its value, or alone when it is last; "--" ends the search.
void RemoveUserOption(std::vector<std::string>& args) {
  for (std::size_t i = 0; i < args.size();) {
    if (args[i] == "--") return;
    if (args[i] == "--user")
      args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                 args.begin() + static_cast<std::ptrdiff_t>(std::min(i + 2, args.size())));
    else if (args[i].rfind("--user=", 0) == 0)
      args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
    else
      ++i;
  }
}

}  // namespace rzk

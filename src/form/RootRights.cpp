#include "form/RootRights.h"

#include "lptio/DirectPortBackend.h"
#include "lptio/PortIoGrant.h"

namespace rzk {

PrivilegeOutcome DropRootRights(const std::vector<std::string>& args) {
  const RightsArguments asked = RightsArgumentsOf(args);
  PrivilegeRequest request;
  if (asked.port == "direct")
    for (const unsigned base : DirectPortBackend::kPortBases)
      request.port_io.push_back({base, DirectPortBackend::kPortSpan});
  request.realtime = asked.realtime;
  request.user = asked.user;
  return TakeRightsAndDrop(request, HostPrivilegeCalls(&GrantPortIo));
}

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

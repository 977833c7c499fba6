#pragma once
// The first act of both programs (rzk and rzk-cli): what root alone can give for the port and the real time
// their arguments ask for, then the drop to the operator (host/Privileges.h says how and in what order).
// Called before any other thread is made and before any file is read or written.
#include <string>
#include <vector>

#include "host/Privileges.h"

namespace rzk {

// `args` are the program's arguments after its name. Never throws; a failure is in the outcome (FailureText),
// and the program must then end.
PrivilegeOutcome DropRootRights(const std::vector<std::string>& args);

// The registers that the --port value `port` reaches by port I/O: the three standard ports for "direct", the
// one port for "direct:ADDR", none for any other back-end or for an address that does not read (the port's own
// parser refuses that one later, with its usage error).
std::vector<PortIoRange> PortIoRangesOf(const std::string& port);

// Removes --user NAME (or --user=NAME) from `args`, for a program whose verbs do not know it.
void RemoveUserOption(std::vector<std::string>& args);

}  // namespace rzk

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

// Removes --user NAME (or --user=NAME) from `args`, for a program whose verbs do not know it.
void RemoveUserOption(std::vector<std::string>& args);

}  // namespace rzk

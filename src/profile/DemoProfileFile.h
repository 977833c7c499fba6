#pragma once
// Where the demonstration's machine profile is kept: the CLI's motion verbs, the demo, the latency test and a
// window started without a profile all take the same file.
#include <string>

namespace rzk {

// The demo profile in the program's data folder (data/ of the checkout, share/rzk/ when installed).
inline constexpr const char kDemoProfileData[] = "profiles/demo.ini";

// The shipped demo profile, found by FindDataFile: beside an installed program, in the current folder's data/
// (scripts/start.sh runs in the checkout), above the running program or in the checkout it was built from.
// Throws Error saying where it looked when there is none.
std::string FindDemoProfile();

}  // namespace rzk

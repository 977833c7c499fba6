#pragma once
// Where the program's own data lies (the demo profile, the translations): in ../share/rzk beside the bin/
// folder of an installed program, whatever root it was installed or unpacked into; in the data/ folder above
// the program when it runs from a build folder (the build lays a link to the checkout's data/ at its top).
// No path of the build is compiled in: an installed copy never reads a checkout it was built from.
#include <filesystem>
#include <optional>
#include <string>

namespace rzk {

// The places one search looks in, so that a test can lay out a folder of its own.
struct DataSearch {
  std::filesystem::path program;         // the running program's file; empty when the system cannot say
  std::filesystem::path current_folder;  // the checkout, when a script runs the program from there
};

// The places of the running program: /proc/self/exe and the current folder.
DataSearch RunningProgramSearch();

// `relative` (say "profiles/demo.ini") under the first data folder that holds it: ../share/rzk from the
// program's folder (installed; the install layout sets this path), CURRENT/data, then data/ in a folder above
// PROGRAM (a build folder, inside the checkout or elsewhere). Nothing when none holds it.
std::optional<std::filesystem::path> FindDataFile(const std::string& relative, const DataSearch& search);
std::optional<std::filesystem::path> FindDataFile(const std::string& relative);

// The data folder of the checkout.
inline constexpr const char kSourceDataFolder[] = "data";

}  // namespace rzk

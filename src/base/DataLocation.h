#pragma once
// Where the program's own data lies (the demo profile, the translations): in ../share/rzk beside the bin/
// folder of an installed program, whatever root it was installed or unpacked into; in the checkout's data/
// folder when it runs from its build folder.
#include <filesystem>
#include <optional>
#include <string>

namespace rzk {

// The places one search looks in, so that a test can lay out a folder of its own.
struct DataSearch {
  std::filesystem::path program;         // the running program's file; empty when the system cannot say
  std::filesystem::path current_folder;  // the checkout, when a script runs the program from there
  std::filesystem::path built_from;      // the checkout the build was configured from; empty when unknown
};

// The places of the running program: /proc/self/exe, the current folder, the checkout it was built from.
DataSearch RunningProgramSearch();

// `relative` (say "profiles/demo.ini") under the first data folder that holds it: ../share/rzk from the
// program's folder (installed; the install layout sets this path), CURRENT/data, data/ in a folder above PROGRAM (a
// build folder inside the checkout), then BUILT_FROM/data (a build folder elsewhere). Nothing when none holds it.
std::optional<std::filesystem::path> FindDataFile(const std::string& relative, const DataSearch& search);
std::optional<std::filesystem::path> FindDataFile(const std::string& relative);

// The data folder of the checkout.
inline constexpr const char kSourceDataFolder[] = "data";

}  // namespace rzk

/*
 * Finds a data file by trying candidate paths in a fixed order and returning the first that is a
 * regular file. RunningProgramSearch gathers the starting points, and an empty one makes
 * FindDataFile skip the steps that need it.
 */
#include "base/DataLocation.h"

#include <system_error>

namespace rzk {
namespace {

// The installed data folder seen from the installed program's folder; the install layout sets it.
#ifdef RZK_DATA_FROM_BIN
constexpr const char kInstalledDataFolder[] = RZK_DATA_FROM_BIN;
#else
constexpr const char kInstalledDataFolder[] = "../share/rzk";
#endif

// The error_code overload turns a missing or unreachable path into false instead of an exception,
// so the search goes on.
bool IsFile(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

}  // namespace

DataSearch RunningProgramSearch() {
  DataSearch search;
  std::error_code error;
  search.program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) search.program.clear();
  search.current_folder = std::filesystem::current_path(error);
  if (error) search.current_folder.clear();
  return search;
}

std::optional<std::filesystem::path> FindDataFile(const std::string& relative, const DataSearch& search) {
  const std::filesystem::path bin = search.program.parent_path();
  if (!search.program.empty()) {
    // The program's path has its links resolved, so ".." may be taken away by the letter.
    const std::filesystem::path installed = (bin / kInstalledDataFolder / relative).lexically_normal();
    if (IsFile(installed)) return installed;
  }
  if (!search.current_folder.empty()) {
    const std::filesystem::path here = search.current_folder / kSourceDataFolder / relative;
    if (IsFile(here)) return here;
  }
  // Climbs from the program's folder: for /w/build/app/prog it tries /w/build/app/data,
  // /w/build/data, /w/data and /data.
  if (!search.program.empty())
    for (std::filesystem::path folder = bin; !folder.empty(); folder = folder.parent_path()) {
      const std::filesystem::path candidate = folder / kSourceDataFolder / relative;
      if (IsFile(candidate)) return candidate;
      // The root is its own parent, so without this the loop would never end.
      if (folder == folder.root_path()) break;
    }
  return std::nullopt;
}

std::optional<std::filesystem::path> FindDataFile(const std::string& relative) {
  return FindDataFile(relative, RunningProgramSearch());
}

}  // namespace rzk

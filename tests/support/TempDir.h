#pragma once
// A fresh folder of its own under the temporary folder, removed with everything in it when the object goes.
// Each object makes a new one, so the cases that ctest runs side by side never share a file.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/FileIO.h"

namespace rzk::testing {

class TempDir {
 public:
  // `what` names the folder, to tell whose it is when one is left behind ("rzk-<what>-XXXXXX").
  explicit TempDir(std::string_view what = "test") {
    std::string pattern = (std::filesystem::temp_directory_path() / ("rzk-" + std::string(what) + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder like " + pattern);
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string File(std::string_view name) const { return path_ + "/" + std::string(name); }
  // Writes `bytes` into `name` and gives its path.
  std::string Write(std::string_view name, std::string_view bytes) const {
    const std::string file = File(name);
    WriteFileAtomically(file, bytes);
    return file;
  }

 private:
  std::string path_;
};

}  // namespace rzk::testing

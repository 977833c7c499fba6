#pragma once
// Runs the built rzk-cli with arguments and collects what it says. Arguments are passed as a vector and
// never through a shell.
#include <string>
#include <vector>

namespace rzk::testing {

struct CliResult {
  int exit_code = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

CliResult RunCli(const std::vector<std::string>& args);

// A fresh folder under /tmp, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace rzk::testing

#pragma once
// Runs the built rzk-cli with arguments and collects what it says. Arguments are passed as a vector and
// never through a shell.
#include <sys/types.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/TempDir.h"

namespace rzk::testing {

struct CliResult {
  int exit_code = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

CliResult RunCli(const std::vector<std::string>& args);

// What the program may do beyond the test's own rights.
enum class CliRights {
  kInherited,
  // No real-time scheduling: RLIMIT_RTPRIO 0 and, for root, CAP_SYS_NICE out of the capabilities it keeps
  // across exec. The rest (files, the other capabilities) stays as the test has it.
  kWithoutRealTime,
};
CliResult RunCli(const std::vector<std::string>& args, CliRights rights);

// rzk-cli started in the background, for tests that signal it while it works. Its output is collected
// meanwhile; Wait() gives it with the exit code (128 + N when signal N killed it).
class CliProcess {
 public:
  // `program` is the built rzk-cli unless a test runs a copy of it from a folder of its own.
  explicit CliProcess(const std::vector<std::string>& args, CliRights rights = CliRights::kInherited,
                      const std::string& program = RZK_CLI_PATH);
  ~CliProcess();
  CliProcess(const CliProcess&) = delete;
  CliProcess& operator=(const CliProcess&) = delete;
  pid_t pid() const { return pid_; }
  // True while the program has not ended; its end is left for Wait() to collect.
  bool Running() const;
  // What the program has said on stderr so far, for a test that waits for a word from it.
  std::string ErrSoFar() const;
  CliResult Wait();

 private:
  pid_t pid_ = -1;
  bool waited_ = false;
  CliResult result_;
  mutable std::mutex err_mutex_;  // result_.err grows on the reader thread while the test reads it
  std::thread out_reader_, err_reader_;
};

}  // namespace rzk::testing

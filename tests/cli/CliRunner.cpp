#include "CliRunner.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace rzk::testing {
namespace {

// Reads `fd` to its end, handing each piece to `append` as it comes.
template <typename Append>
void ReadAll(int fd, Append append) {
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) append(buffer, static_cast<std::size_t>(n));
  ::close(fd);
}

// Starts rzk-cli as posix_spawn does, with RLIMIT_RTPRIO 0 and CAP_SYS_NICE dropped from the bounding set
// first (root keeps across exec only what the bounding set holds). Only system calls after the fork: the
// test process has threads. Returns 0 or the errno of the fork.
int SpawnWithoutRealTime(pid_t& pid, int out_fd, int err_fd, int out_read, int err_read, char* const* argv) {
  const char* const program = argv[0];
  pid = ::fork();
  if (pid < 0) return errno;
  if (pid > 0) return 0;
  const int null_fd = ::open("/dev/null", O_RDONLY);
  if (null_fd < 0 || ::dup2(null_fd, 0) < 0 || ::dup2(out_fd, 1) < 0 || ::dup2(err_fd, 2) < 0) ::_exit(127);
  ::close(out_read);
  ::close(err_read);
  ::close(out_fd);
  ::close(err_fd);
  const rlimit none{0, 0};
  if (::setrlimit(RLIMIT_RTPRIO, &none) != 0) ::_exit(127);
  (void)::prctl(PR_CAPBSET_DROP, CAP_SYS_NICE, 0, 0, 0);  // refused without CAP_SETPCAP, which then has none
  ::execve(program, argv, environ);
  ::_exit(127);
}

}  // namespace

CliProcess::CliProcess(const std::vector<std::string>& args, CliRights rights, const std::string& program) {
  int out_pipe[2], err_pipe[2];
  if (::pipe(out_pipe) != 0 || ::pipe(err_pipe) != 0) throw std::runtime_error("pipe failed");
  std::vector<std::string> argv_text = {program};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& arg : argv_text) argv.push_back(arg.data());
  argv.push_back(nullptr);
  int spawned = 0;
  if (rights == CliRights::kWithoutRealTime) {
    spawned = SpawnWithoutRealTime(pid_, out_pipe[1], err_pipe[1], out_pipe[0], err_pipe[0], argv.data());
  } else {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2);
    posix_spawn_file_actions_addclose(&actions, out_pipe[0]);
    posix_spawn_file_actions_addclose(&actions, err_pipe[0]);
    spawned = ::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
  }
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);
  // Both pipes are drained at once, so a chatty program never blocks on a full pipe.
  out_reader_ = std::thread([this, fd = out_pipe[0]] {
    ReadAll(fd, [this](const char* text, std::size_t n) { result_.out.append(text, n); });
  });
  err_reader_ = std::thread([this, fd = err_pipe[0]] {
    ReadAll(fd, [this](const char* text, std::size_t n) {
      const std::lock_guard lock(err_mutex_);
      result_.err.append(text, n);
    });
  });
  if (spawned != 0) {
    out_reader_.join();
    err_reader_.join();
    throw std::runtime_error("cannot start " + program);
  }
}

CliProcess::~CliProcess() {
  if (!waited_) Wait();
}

bool CliProcess::Running() const {
  siginfo_t info{};
  // WNOWAIT leaves an ended child to be reaped later; si_pid stays 0 while it still runs.
  return ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

std::string CliProcess::ErrSoFar() const {
  const std::lock_guard lock(err_mutex_);
  return result_.err;
}

CliResult CliProcess::Wait() {
  if (waited_) return result_;
  waited_ = true;
  out_reader_.join();
  err_reader_.join();
  int status = 0;
  ::waitpid(pid_, &status, 0);
  // SIGINT (2) gives 130, SIGTERM (15) gives 143.
  result_.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result_;
}

CliResult RunCli(const std::vector<std::string>& args) { return CliProcess(args).Wait(); }

CliResult RunCli(const std::vector<std::string>& args, CliRights rights) { return CliProcess(args, rights).Wait(); }

}  // namespace rzk::testing

#pragma once
// Stopping on SIGINT and SIGTERM without leaving half-written files behind.
//
// A program calls InstallInterruption() first thing in main(): the two signals are then noted by a handler
// and dealt with by one waiting thread instead of killing the process wherever it happens to be.
//
// - By default a signal ends the program at once: every temporary file registered below is removed, one
//   line on stderr says what was stopped and which files were kept, and the exit code is 128 + the signal
//   (130 for SIGINT, 143 for SIGTERM).
// - Work that can stop at a safe point of its own (a run between two elements) holds a StopAtSafePoint while
//   it works: the first signal then only raises StopRequested(), which the work polls; a second signal ends
//   the program at once as above.
//
// Without InstallInterruption() (the window, the tests) nothing here changes how signals act; the registry
// still keeps its books.
#include <functional>
#include <string>

namespace rzk {

// `program` starts the line the program says when it is stopped ("rzk-cli run").
void InstallInterruption(const std::string& program);
// Changes that first word later, once the verb is known.
void SetInterruptedProgram(const std::string& program);

// True once a signal asked the work inside a StopAtSafePoint to stop. Thread-safe.
bool StopRequested();
// The signal that asked (SIGINT, SIGTERM), 0 while none has.
int StopSignal();

// While one of these lives, the first signal only raises StopRequested(). `what` names the work for the
// line said on a second signal ("раскладка матрицы 1"). `at_once`, when given, is the work's last word on a
// second signal, said on the signal thread just before the program ends (a run journal noting that the
// element in hand is unknown); it must be quick and must not wait for the work.
class StopAtSafePoint {
 public:
  explicit StopAtSafePoint(const std::string& what, std::function<void()> at_once = {});
  ~StopAtSafePoint();
  StopAtSafePoint(const StopAtSafePoint&) = delete;
  StopAtSafePoint& operator=(const StopAtSafePoint&) = delete;
};

// A temporary file in the making for `target`: removed if a signal ends the program while this lives. With
// `folder`, a temporary folder in the making for the folder `target`, removed with all it holds.
// Register the name before the file is created, so there is no moment when it exists unregistered.
class TemporaryFileGuard {
 public:
  TemporaryFileGuard(std::string temp, std::string target, bool folder = false);
  ~TemporaryFileGuard();
  // The temporary file has become the target: it is no longer removed, and the target counts as kept.
  void Completed();
  TemporaryFileGuard(const TemporaryFileGuard&) = delete;
  TemporaryFileGuard& operator=(const TemporaryFileGuard&) = delete;

 private:
  int slot_;
};

// The line said when `signal` ends the program now; exposed for its test. Files are listed with "; ".
std::string InterruptionLine(int signal);

}  // namespace rzk

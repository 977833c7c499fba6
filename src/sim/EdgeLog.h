#pragma once
// The simulator's record of its port: one line for every write of the data or control register,
//   T_NS REG VALUE
// the simulated time of the write in whole nanoseconds since the simulated machine was made, "data" or
// "control", and the register's new byte as 0x and two hex digits ("1250000 data 0x5a"). The time is the
// sum of the passes' waits before the write, so a checker that reads the file sees the machine's pins as a
// driver would, step by step, without asking the planner.
//
// The lines are kept in memory while the machine runs and written at Finish as any file of the program is:
// into a temporary file that is renamed over the target, so a run that fails before leaves an older log as
// it was.
//
// Thread-safety: the machine calls the recorder under its own lock; Finish and the destructor belong to the
// owner.
#include <cstdint>
#include <string>
#include <vector>

#include "sim/SimulatedMachine.h"

namespace rzk {

// One line of the log, without its newline.
std::string EdgeLogLine(std::int64_t t_ns, std::uint8_t reg, std::uint8_t value);

class EdgeLogFile {
 public:
  // Records every output write of `machine` from now on. Throws Error, recording nothing, when `path` could
  // not be written (a folder, a write-protected file, a folder that takes no new file). `machine` must
  // outlive the recording.
  EdgeLogFile(std::string path, SimulatedMachine& machine);
  // Stops recording; a log not finished is not written.
  ~EdgeLogFile();
  EdgeLogFile(const EdgeLogFile&) = delete;
  EdgeLogFile& operator=(const EdgeLogFile&) = delete;

  // Stops recording and writes the file. Throws Error naming the path when it cannot be written.
  void Finish();
  const std::string& Path() const { return path_; }

 private:
  void Stop();

  std::string path_;
  SimulatedMachine& machine_;
  bool recording_ = true;
  std::vector<std::string> chunks_;  // written to only by the recorder while it is set
};

}  // namespace rzk

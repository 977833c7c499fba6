#pragma once
// The simulated machine's table kept in a file between processes (rzk-cli --sim-state), so that a run killed
// in one process can be resumed by the next, as on a real machine whose table keeps the tiles laid on it.
//
// The file is text, appended to one line at a time with a single write, so a killed process leaves every
// line it wrote: "RZKS1 put X Y Z H PX PY PZ" for each opening of the gripper (where, whether it held a tile
// H 1/0, and where that tile was taken), and "RZKS1 at X Y Z" for the head when a process lets go of the
// machine in order. Positions are in steps from the start position. A torn last line is ignored.
//
// What a new process finds: the head where the file last saw it, at its last put-down or its last orderly
// end; the program takes that as its position, as an operator homes the machine after a crash. A tile that
// was in the gripper when a process died is not in the file: the operator empties the gripper before going
// on.
//
// Thread-safety: ReadSimulatedTable is pure apart from reading the file. SimulatedTableFile records from the
// thread that drives the machine (under the machine's lock); its other methods belong to its owner.
#include <string>
#include <vector>

#include "sim/SimulatedMachine.h"

namespace rzk {

struct SimulatedTable {
  std::vector<PutDown> put_downs;  // in order, over every process that used the file
  StepPosition head;
};

// A missing file is an empty table with the head at the start position. Throws Error when the file cannot be
// read or a line before the last one is not one of the two kinds.
SimulatedTable ReadSimulatedTable(const std::string& path);

class SimulatedTableFile {
 public:
  // Reads `path` (see ReadSimulatedTable), puts `machine`'s head at the recorded place and records every
  // put-down from now on. Throws Error when the file cannot be read or opened for appending.
  SimulatedTableFile(const std::string& path, SimulatedMachine& machine);
  // Stops recording and writes where the head is.
  ~SimulatedTableFile();
  SimulatedTableFile(const SimulatedTableFile&) = delete;
  SimulatedTableFile& operator=(const SimulatedTableFile&) = delete;

  // The table as the file had it when it was opened.
  const SimulatedTable& Before() const { return before_; }

 private:
  void Append(const std::string& line);

  SimulatedMachine& machine_;
  SimulatedTable before_;
  int fd_ = -1;
};

}  // namespace rzk

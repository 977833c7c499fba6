// The simulator's record of its port writes: each write with its register, byte and simulated time, written
// whole only when finished.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/Error.h"
#include "base/FileIO.h"
#include "lptio/LptPortConnection.h"
#include "sim/EdgeLog.h"
#include "sim/SimulatedPort.h"
#include "support/TempDir.h"

namespace rzk {
namespace {

TEST(EdgeLogTest, EveryWriteWithItsRegisterByteAndTime) {
  MotionSettings settings;
  SimulatedMachine machine(settings);
  TLptPortConnection connection(MakeSimulatedPort(machine));
  connection.WriteRegister(PortCodeLpt2, RegData, 0x01);  // before the log: not in it, but its time counts
  machine.AdvanceClock(1.5);
  testing::TempDir dir;
  const std::string path = dir.File("edges.log");
  EdgeLogFile log(path, machine);
  connection.WriteRegister(PortCodeLpt2, RegData, 0xA5);
  connection.WriteRegister(PortCodeLpt2, RegControl, 0x0C);
  connection.WriteRegister(PortCodeLpt2, RegControl, 0x0C);  // the same byte again is a write all the same
  connection.WriteRegister(PortCodeLpt2, RegStatus, 0x00);   // the inputs: no write of the outputs
  connection.WriteRegister(PortCodeLpt3, RegData, 0x11);     // an absent port
  // A third of a nanosecond a wait: the remainders add up instead of being lost.
  for (int i = 0; i < 3; ++i) machine.AdvanceClock(1e-3 / 3 + 250);
  machine.ClearRecord();  // the log's time goes on
  connection.WriteRegister(PortCodeLpt2, RegData, 0x00);
  EXPECT_FALSE(FileExists(path)) << "written only when finished";
  log.Finish();
  connection.WriteRegister(PortCodeLpt2, RegData, 0xFF);  // after the end: not recorded
  EXPECT_EQ(ReadWholeFile(path),
            "1500 data 0xa5\n"
            "1500 control 0x0c\n"
            "1500 control 0x0c\n"
            "751501 data 0x00\n");  // 1500 + 3 x (250 us + 1/3 ns)
  EXPECT_EQ(machine.ClockNs(), 0);
}

TEST(EdgeLogTest, AFileThatCannotBeWrittenIsRefusedBeforeAnythingRuns) {
  MotionSettings settings;
  SimulatedMachine machine(settings);
  testing::TempDir dir;
  EXPECT_THROW(EdgeLogFile(dir.path(), machine), Error) << "a folder";
  EXPECT_THROW(EdgeLogFile(dir.File("missing/edges.log"), machine), Error);
  // A log that is never finished leaves the file as it was.
  const std::string path = dir.Write("edges.log", "old\n");
  {
    TLptPortConnection connection(MakeSimulatedPort(machine));
    EdgeLogFile log(path, machine);
    connection.WriteRegister(PortCodeLpt2, RegData, 0x01);
  }
  EXPECT_EQ(ReadWholeFile(path), "old\n");
}

}  // namespace
}  // namespace rzk

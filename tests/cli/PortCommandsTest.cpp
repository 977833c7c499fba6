// rzk-cli pins: output pins set by hand, in order, and the registers read back, on the simulated port.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliRunner.h"

namespace rzk::testing {
namespace {

// The value after the tab on the line that starts with `name`.
std::string Field(const std::string& out, const std::string& name) {
  const std::size_t start = out.find(name + "\t");
  if (start == std::string::npos) return "(no " + name + ")";
  const std::size_t value = start + name.size() + 1;
  return out.substr(value, out.find('\n', value) - value);
}

TEST(PinsCommand, SetsEachPinInOrderAndReadsTheRegistersBack) {
  struct Case {
    std::vector<std::string> sets;
    const char* data;
    const char* control;
    const char* level;  // one pin's level as the levels line gives it
  };
  // The simulated port starts with every register 0: the inverted pins 1, 14 and 17 high.
  const Case cases[] = {
      {{}, "0x00", "0x00", " 1=1 "},
      {{"2=1"}, "0x01", "0x00", " 2=1 "},
      {{"9=1", "2=1"}, "0x81", "0x00", " 9=1 "},
      {{"5=1", "5=0"}, "0x00", "0x00", " 5=0 "},
      {{"5=0", "5=1"}, "0x08", "0x00", " 5=1 "},
      {{"1=0"}, "0x00", "0x01", " 1=0 "},
      {{"14=0", "17=0"}, "0x00", "0x0A", " 17=0 "},
      {{"16=1"}, "0x00", "0x04", " 16=1 "},
      {{"17=1"}, "0x00", "0x00", " 17=1 "},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"pins"};
    std::string trace;
    for (const std::string& set : c.sets) {
      args.insert(args.end(), {"--set", set});
      trace += set + " ";
    }
    SCOPED_TRACE(trace);
    const CliResult result = RunCli(args);
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(Field(result.out, "port"), "$378");
    EXPECT_EQ(Field(result.out, "data"), c.data);
    EXPECT_EQ(Field(result.out, "control"), c.control);
    EXPECT_NE((" " + Field(result.out, "levels") + " ").find(c.level), std::string::npos) << result.out;
  }
}

TEST(PinsCommand, RefusesWhatIsNoOutputPinAndLevel) {
  for (const char* bad : {"10=1", "0=1", "18=0", "5", "5=", "5=2", "5=high", "x=1", "=1"}) {
    SCOPED_TRACE(bad);
    const CliResult result = RunCli({"pins", "--set", bad});
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_NE(result.err.find("--set wants PIN=0 or PIN=1"), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
  }
  const CliResult missing = RunCli({"pins", "--port", "/dev/rzk-no-such-parport", "--set", "2=1"});
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_NE(missing.err.find("/dev/rzk-no-such-parport"), std::string::npos) << missing.err;
  EXPECT_EQ(missing.out, "");
}

}  // namespace
}  // namespace rzk::testing

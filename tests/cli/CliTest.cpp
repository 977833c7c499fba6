// The verb table and its usage rules, common to every verb.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "CliFixtures.h"
#include "CliRunner.h"

namespace rzk::testing {
namespace {

TEST(Cli, HelpListsEveryVerbGroup) {
  const CliResult help = RunCli({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  for (const char* verb : {"image info", "profile show", "project show", "ports", "palette", "calibrate", "jog"})
    EXPECT_NE(help.out.find(verb), std::string::npos) << verb;
}

TEST(Cli, VersionAndMisuse) {
  const CliResult version = RunCli({"--version"});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.out.rfind("rzk-cli ", 0), 0u);

  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case misuse[] = {
      {{}, "Usage: rzk-cli VERB"},
      {{"frobnicate"}, "unknown verb 'frobnicate'"},
      {{"profile", "show"}, "Usage: rzk-cli profile show"},
      {{"ports", "--port"}, "--port needs a value"},
      {{"ports", "extra"}, "unexpected argument 'extra'"},
      // A slip of the command line is a usage error whatever the verb finds it in.
      {{"ports", "--port", "foo"}, "--port 'foo': expected sim, direct or a device path"},
      {{"jog", "X+", "--steps", "1", "--port", "lpt1"}, "--port 'lpt1'"},
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"-V"}, "unknown option '-V'"},
      {{"image"}, "Verbs of rzk-cli image:"},
  };
  for (const Case& c : misuse) {
    const CliResult result = RunCli(c.args);
    EXPECT_EQ(result.exit_code, 2) << c.message;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
  }
  // A group's help lists its verbs.
  const CliResult image_help = RunCli({"image", "--help"});
  EXPECT_EQ(image_help.exit_code, 0) << image_help.err;
  EXPECT_NE(image_help.out.find("image info IN.bmp"), std::string::npos) << image_help.out;
  EXPECT_EQ(image_help.out.find("profile show"), std::string::npos) << image_help.out;
}

TEST(Cli, PortsOnTheSimulatorAndAPortThatDoesNotOpen) {
  const CliResult sim = RunCli({"ports"});
  EXPECT_EQ(sim.exit_code, 0);
  EXPECT_NE(sim.out.find("$378"), std::string::npos);
  const CliResult missing = RunCli({"ports", "--port", "/dev/rzk-no-such-parport"});
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_NE(missing.err.find("Ошибка при создании объекта Lpt"), std::string::npos) << missing.err;
}

// Every key the profile loads is shown, also those beyond the pins and the travel: the clock pace, the speeds,
// the origin corner, each portal's stock, and the simulated motors that only the simulator reads.
TEST(Cli, ProfileShowShowsEveryKeyTheProfileHolds) {
  const TempDir dir("profile-show");
  std::ifstream demo(DemoProfile(), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(demo)), std::istreambuf_iterator<char>());
  for (const auto& [section, added] :
       {std::pair<std::string, std::string>{"[MechOptions]\r\n", "PulseUs=40\r\nYMaxSpeed=25\r\n"},
        {"[Portals]\r\n", "P2S=120\r\n"}}) {
    const std::size_t at = bytes.find(section);
    ASSERT_NE(at, std::string::npos) << section;
    bytes.insert(at + section.size(), added);
  }
  bytes += "[SimulatedMotor]\r\nXPullIn=5\r\nXMaxSpeed=50\r\nXMaxAcceleration=200\r\n";
  const std::string profile = dir.Write("full.ini", bytes);
  const CliResult shown = RunCli({"profile", "show", profile});
  ASSERT_EQ(shown.exit_code, 0) << shown.err;
  for (const char* line :
       {"  PulseUs       40\n", "  YMaxSpeed     25\n", "  ZMaxSpeed     (не задан)\n", "  OriginCorner  BackLeft\n",
        "\n[SimulatedMotor]\n", "  XMaxAcceleration  200\n", "  YPullIn           (нет ключа)\n"})
    EXPECT_NE(shown.out.find(line), std::string::npos) << line << " in\n" << shown.out;
  // The stock stands in its own column: counted for portal 2, not for portal 1.
  EXPECT_NE(shown.out.find("Запас"), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find("#F0C828  120"), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find("#C81E1E  -"), std::string::npos) << shown.out;
  // Without the section, no such heading.
  EXPECT_EQ(RunCli({"profile", "show", DemoProfile()}).out.find("[SimulatedMotor]"), std::string::npos);
}

TEST(Cli, ProfileShowOfTheDemoProfile) {
  const CliResult shown = RunCli({"profile", "show", DemoProfile()});
  EXPECT_EQ(shown.exit_code, 0) << shown.err;
  EXPECT_NE(shown.out.find("XStepPin"), std::string::npos) << shown.out;
  const CliResult missing = RunCli({"profile", "show", "/nonexistent/x.ini"});
  EXPECT_EQ(missing.exit_code, 1);
  // A device has no end: refused without reading it.
  const CliResult device = RunCli({"profile", "show", "/dev/zero"});
  EXPECT_EQ(device.exit_code, 1);
  EXPECT_EQ(device.out, "");
  EXPECT_NE(device.err.find("\"/dev/zero\". Это не обычный файл"), std::string::npos) << device.err;
}

}  // namespace
}  // namespace rzk::testing

namespace rzk::testing {
namespace {

// The form defaults put every signal on pin 1; on the simulated machine the verbs that move it take the
// shipped demo profile instead, so that they move it for real.
TEST(Cli, MotionVerbsOnTheSimulatorTakeTheDemoProfileByDefault) {
  const CliResult calibrate = RunCli({"calibrate"});
  EXPECT_EQ(calibrate.exit_code, 0) << calibrate.err;
  EXPECT_NE(calibrate.out.find("демонстрационный"), std::string::npos) << calibrate.out;
  EXPECT_NE(calibrate.out.find("Концевые выключатели: X сработал; Y сработал; Z сработал"), std::string::npos)
      << calibrate.out;
  const CliResult jog = RunCli({"jog", "Y+", "--steps", "7"});
  EXPECT_EQ(jog.exit_code, 0) << jog.err;
  EXPECT_NE(jog.out.find("Симулятор, шаги от начала: X 0; Y 7; Z 0"), std::string::npos) << jog.out;
}

}  // namespace
}  // namespace rzk::testing

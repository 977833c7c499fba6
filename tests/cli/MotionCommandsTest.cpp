// rzk-cli calibrate and jog through the real program, on the simulated machine with the demo profile: steps
// per axis, the three switches, the counted position against the simulator's, and refused options.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "CliFixtures.h"
#include "CliRunner.h"
#include "base/FileIO.h"
#include "support/TempDir.h"

namespace rzk::testing {
namespace {

struct Steps {
  long long x = 0, y = 0, z = 0;
};

// "<prefix>X 1; Y 2; Z 3" anywhere in `out`; fails the test when it is not there.
Steps ReadSteps(const std::string& out, const std::string& prefix) {
  Steps steps;
  const std::size_t at = out.find(prefix);
  EXPECT_NE(at, std::string::npos) << prefix << " in " << out;
  if (at == std::string::npos) return steps;
  EXPECT_EQ(std::sscanf(out.c_str() + at + prefix.size(), "X %lld; Y %lld; Z %lld", &steps.x, &steps.y, &steps.z), 3)
      << out;
  return steps;
}

// The demo profile with `keys` ("Key=value\n" lines) added at the head of its [MechOptions], written into `dir`.
std::string DemoProfileWith(TempDir& dir, const std::string& name, const std::string& keys) {
  std::string profile = ReadWholeFile(DemoProfile());
  const std::size_t section = profile.find("[MechOptions]");
  EXPECT_NE(section, std::string::npos);
  profile.insert(profile.find('\n', section) + 1, keys);
  return dir.Write(name, profile);
}

// FNV-1a of the bytes, 64 bits.
std::uint64_t Fnv1a(const std::string& bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const unsigned char c : bytes) hash = (hash ^ c) * 0x100000001b3ULL;
  return hash;
}

TEST(CliCalibrate, DemoProfileDrivesEveryAxisOntoItsSwitch) {
  // The demo machine's - switches close 5 mm below the start: 5 / 0.05 steps on X and Y, 5 / 0.02 on Z.
  // X travels in -, Y and Z keep the simulator's start direction (-); the position is not counted.
  const CliResult result = RunCli({"calibrate", "--profile", DemoProfile()});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(Lines(result.out), (std::vector<std::string>{
                                   "Автокалибровка по КВ: simulated machine",
                                   "Шагов: X 100; Y 100; Z 250",
                                   "Концевые выключатели: X сработал; Y сработал; Z сработал",
                                   "Позиция, мм: X 0; Y 0; Z 0",
                                   "Симулятор, шаги от начала: X -100; Y -100; Z -250",
                               }));
}

TEST(CliCalibrate, GivesUpAfterMaxStepsWithTheSwitchesOpen) {
  // A slow pass, so the stop request comes long before the first switch 100 steps away.
  const CliResult result =
      RunCli({"calibrate", "--profile", DemoProfile(), "--max-steps", "20", "--time-sleep", "2000000"});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.err.find("остановлено после 20 шагов по оси"), std::string::npos) << result.err;
  EXPECT_NE(result.out.find("Концевые выключатели: X не сработал; Y не сработал; Z не сработал"), std::string::npos)
      << result.out;
  const Steps made = ReadSteps(result.out, "Шагов: ");
  const Steps simulator = ReadSteps(result.out, "Симулятор, шаги от начала: ");
  EXPECT_GE(made.x, 20);
  EXPECT_LT(made.x, 100);
  // No axis is at its switch, so every pass stepped all three; the machine went exactly as far.
  EXPECT_EQ(made.y, made.x);
  EXPECT_EQ(made.z, made.x);
  EXPECT_EQ(simulator.x, -made.x);
  EXPECT_EQ(simulator.y, -made.y);
  EXPECT_EQ(simulator.z, -made.z);
}

TEST(CliJog, CountedMovesOnTheDemoMachine) {
  struct Case {
    std::string travel, steps;
    std::vector<std::string> lines;
  };
  // Step sizes of the demo machine: 0,05 mm on X and Y, 0,02 mm on Z.
  const Case cases[] = {
      {"X+", "10", {"Сделать 10 шагов", "Позиция, мм: X 0,5; Y 0; Z 0", "Симулятор, шаги от начала: X 10; Y 0; Z 0"}},
      {"x-", "10", {"Сделать 10 шагов", "Позиция, мм: X -0,5; Y 0; Z 0", "Симулятор, шаги от начала: X -10; Y 0; Z 0"}},
      {"Y+", "7", {"Сделать 7 шагов", "Позиция, мм: X 0; Y 0,35; Z 0", "Симулятор, шаги от начала: X 0; Y 7; Z 0"}},
      {"Y-", "1", {"Сделать 1 шагов", "Позиция, мм: X 0; Y -0,05; Z 0", "Симулятор, шаги от начала: X 0; Y -1; Z 0"}},
      {"Z+", "4", {"Сделать 4 шагов", "Позиция, мм: X 0; Y 0; Z 0,08", "Симулятор, шаги от начала: X 0; Y 0; Z 4"}},
      {"Z-", "3", {"Сделать 3 шагов", "Позиция, мм: X 0; Y 0; Z -0,06", "Симулятор, шаги от начала: X 0; Y 0; Z -3"}},
      // A negative count is logged and moves nothing; 0 is said without starting the move.
      {"X+", "-3", {"Сделать -3 шагов", "Позиция, мм: X 0; Y 0; Z 0", "Симулятор, шаги от начала: X 0; Y 0; Z 0"}},
      {"Z+",
       "0",
       {"0 шагов: перемещения нет", "Позиция, мм: X 0; Y 0; Z 0", "Симулятор, шаги от начала: X 0; Y 0; Z 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.travel + " " + c.steps);
    const CliResult result = RunCli({"jog", c.travel, "--steps", c.steps, "--profile", DemoProfile()});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(Lines(WithComma(result.out)), c.lines);
  }
}

TEST(CliJog, ACountedMoveEndsAtTheSwitchItRunsOnto) {
  // The demo table is 600 x 400 x 100 mm: the + switches close one step beyond, the - ones 5 mm below the
  // start. The move goes no deeper and says why; the exit code tells a script that it was cut short.
  struct Case {
    std::string travel, steps, refusal, position, simulator;
  };
  const Case cases[] = {
      {"X+", "20000",
       "Перемещение X+ остановлено: концевой выключатель оси X сработал в этом направлении; от выключателя ось "
       "отводится кнопкой X-",
       "Позиция, мм: X 600,05; Y 0; Z 0", "Симулятор, шаги от начала: X 12001; Y 0; Z 0"},
      {"Y-", "1000",
       "Перемещение Y- остановлено: концевой выключатель оси Y сработал в этом направлении; от выключателя ось "
       "отводится кнопкой Y+",
       "Позиция, мм: X 0; Y -5; Z 0", "Симулятор, шаги от начала: X 0; Y -100; Z 0"},
      {"Z+", "6000",
       "Перемещение Z+ остановлено: концевой выключатель оси Z сработал в этом направлении; от выключателя ось "
       "отводится кнопкой Z-",
       "Позиция, мм: X 0; Y 0; Z 100,02", "Симулятор, шаги от начала: X 0; Y 0; Z 5001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.travel);
    const CliResult result = RunCli({"jog", c.travel, "--steps", c.steps, "--profile", DemoProfile()});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err, "rzk-cli jog: перемещение не сделано до конца: концевой выключатель\n");
    EXPECT_EQ(Lines(WithComma(result.out)),
              (std::vector<std::string>{"Сделать " + c.steps + " шагов", c.refusal, c.position, c.simulator}));
  }
}

// The edge log of a counted jog on the demo machine paced at 1000 us a pass: every line well formed and in
// time order, the presence test's writes at the start, and the X step pin (pin 2, bit 0 of the data register)
// changing once a pass.
TEST(CliEdgeLog, AJogRecordsEveryWriteWithItsSimulatedTime) {
  TempDir dir;
  const std::string paced = DemoProfileWith(dir, "paced.ini", "PulseUs=1000\n");
  const std::string path = dir.File("edges.log");
  const CliResult result = RunCli({"jog", "X+", "--steps", "4", "--profile", paced, "--edge-log", path});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const std::vector<std::string> lines = Lines(ReadWholeFile(path));
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4),
            (std::vector<std::string>{"0 data 0x00", "0 data 0x55", "0 data 0xaa", "0 data 0x00"}));
  long long last_t = 0;
  int data = 0;
  std::vector<long long> x_edges;
  for (const std::string& line : lines) {
    long long t = -1;
    char reg[16] = {};
    unsigned value = 256;
    ASSERT_EQ(std::sscanf(line.c_str(), "%lld %15s 0x%x", &t, reg, &value), 3) << line;
    EXPECT_GE(t, last_t) << line;
    EXPECT_LT(value, 256u) << line;
    last_t = t;
    if (std::string(reg) != "data") continue;
    if ((static_cast<int>(value) ^ data) & 1) x_edges.push_back(t);
    data = static_cast<int>(value);
  }
  ASSERT_EQ(x_edges.size(), 6u) << "two edges of the presence test, four of the jog";
  for (std::size_t i = 3; i < x_edges.size(); ++i) EXPECT_EQ(x_edges[i] - x_edges[i - 1], 1000000) << i;
}

// Profiles that set none of the homing keys drive the port write for write as before homing came: the logs'
// hashes and line counts were taken from rzk-cli built just before it, with these very commands; the ramp's
// calibration, where three axes of unequal limits move at once, was taken again when each axis came to keep
// its own time on a ramp (the same writes, at other times).
TEST(CliEdgeLog, ProfilesWithoutHomingKeysWriteThePortAsBefore) {
  TempDir dir;
  const std::string pulse = DemoProfileWith(dir, "pulse.ini", "PulseUs=200\n");
  const std::string ramp = DemoProfileWith(dir, "ramp.ini",
                                           "XStartSpeed=10\nXMaxSpeed=60\nXAcceleration=400\n"
                                           "YStartSpeed=8\nYMaxSpeed=40\nYAcceleration=200\n"
                                           "ZStartSpeed=5\nZMaxSpeed=20\nZAcceleration=100\n");
  struct Case {
    std::vector<std::string> args;
    std::size_t lines;
    std::uint64_t hash;
  };
  const Case cases[] = {
      {{"calibrate", "--profile", pulse}, 454, 0x7b9acc2afe6c4d66ULL},
      {{"calibrate", "--profile", ramp}, 454, 0xe04394e02be111efULL},
      {{"jog", "X+", "--steps", "300", "--profile", ramp}, 305, 0xdc773d876288879fULL},
      {{"jog", "Z-", "--steps", "40", "--profile", pulse}, 44, 0x0bac9e86024bcc11ULL},
      {{"jog", "Y-", "--steps", "25", "--profile", ramp}, 29, 0x4c6b24e1393ebdb9ULL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    const std::string path = dir.File("edges.log");
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--edge-log", path});
    const CliResult result = RunCli(args);
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const std::string log = ReadWholeFile(path);
    EXPECT_EQ(Lines(log).size(), c.lines);
    EXPECT_EQ(Fnv1a(log), c.hash);
  }
}

// Homing on the simulated machine: the axes end pulled off their switches at 0, which is a success.
TEST(CliCalibrate, HomingKeysEndEachAxisAtZeroOffItsSwitch) {
  TempDir dir;
  // Quick speeds at a short pulse keep the run short; the pull-off of 1 mm puts each axis 4 mm below the start.
  const std::string homing = DemoProfileWith(dir, "homing.ini",
                                             "PulseUs=50\nXHomeSeek=200\nXHomeLatch=100\nXHomePullOff=1\n"
                                             "YHomeSeek=200\nYHomeLatch=100\nYHomePullOff=1\n"
                                             "ZHomeSeek=200\nZHomeLatch=100\nZHomePullOff=1\n");
  const CliResult result = RunCli({"calibrate", "--profile", homing});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  const std::vector<std::string> lines = Lines(result.out);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()),
            (std::vector<std::string>{
                "Концевые выключатели: X не сработал; Y не сработал; Z не сработал",
                "Ноль найден: X, Y, Z",
                "Позиция, мм: X 0; Y 0; Z 0",
                "Симулятор, шаги от начала: X -80; Y -80; Z -200",
            }));

  // A homing key that is no number refuses the profile, as any other key, before anything moves.
  const std::string bad = DemoProfileWith(dir, "bad.ini", "PulseUs=50\nYHomeLatch=slow\n");
  const CliResult refused = RunCli({"calibrate", "--profile", bad});
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_NE(refused.err.find("ключ YHomeLatch: 'slow' не является правильным числом"), std::string::npos)
      << refused.err;
  EXPECT_EQ(refused.out.find("Шагов"), std::string::npos) << refused.out;
}

TEST(CliMotion, RefusedOptionsPortsAndProfiles) {
  const std::string demo = DemoProfile();
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    std::string message;
  };
  const Case cases[] = {
      {{"calibrate", "--profile", demo, "--max-steps", "0"}, 2, "--max-steps wants a positive integer"},
      {{"calibrate", "--profile", demo, "--max-steps", "x"}, 2, "--max-steps wants a positive integer"},
      {{"calibrate", "--profile", demo, "--time-sleep", "x"}, 1, "'x' не является правильным целым числом"},
      {{"calibrate", "--profile", "/nonexistent/machine.ini"}, 1, "не найден"},
      {{"calibrate", "--profile", demo, "--port", "/dev/rzk-no-such-parport"}, 1, "Ошибка при создании объекта Lpt"},
      {{"calibrate", "now"}, 2, "unexpected argument 'now'"},
      {{"jog", "W+", "--steps", "3", "--profile", demo}, 2, "AXIS(+|-) is one of X+ X- Y+ Y- Z+ Z-, not 'W+'"},
      {{"jog", "X", "--steps", "3", "--profile", demo}, 2, "not 'X'"},
      {{"jog", "X+", "--profile", demo}, 2, "--steps is missing"},
      {{"jog", "X+", "--steps", "2.5", "--profile", demo}, 2, "--steps wants an integer, not '2.5'"},
      {{"jog", "--steps", "3"}, 2, "AXIS(+|-) is missing"},
      {{"jog", "X+", "Y+", "--steps", "3"}, 2, "unexpected argument 'Y+'"},
      {{"jog", "X+", "--steps", "3", "--profile", "/nonexistent/machine.ini"}, 1, "не найден"},
      {{"jog", "X+", "--steps", "3", "--port", "/dev/rzk-no-such-parport"}, 1, "Ошибка при создании объекта Lpt"},
      {{"jog", "X+", "--steps", "3", "--port", "/dev/rzk-no-such-parport", "--edge-log", "/tmp/rzk-edges.log"},
       2,
       "--edge-log records the simulated port only"},
      {{"calibrate", "--profile", demo, "--edge-log", "/nonexistent/edges.log"}, 1, "/nonexistent"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const CliResult result = RunCli(c.args);
    EXPECT_EQ(result.exit_code, c.exit_code) << result.out;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_EQ(result.out.find("Симулятор"), std::string::npos) << "nothing may move: " << result.out;
  }
}

// A setting that stops the move in its first pass fails the verb: the move was asked for and not made.
TEST(CliMotion, AJogThatASettingStopsFailsTheVerb) {
  TempDir dir;
  for (const std::string keys : {"PulseUs=0\n", "StepPulseUs=-3\n"}) {
    SCOPED_TRACE(keys);
    const CliResult result =
        RunCli({"jog", "X+", "--steps", "5", "--profile", DemoProfileWith(dir, "stopped.ini", keys)});
    EXPECT_EQ(result.exit_code, 1) << result.out;
    EXPECT_NE(result.err.find("перемещение прервано ошибкой"), std::string::npos) << result.err;
    EXPECT_NE(result.out.find("Симулятор, шаги от начала: X 0; Y 0; Z 0"), std::string::npos) << result.out;
  }
}

}  // namespace
}  // namespace rzk::testing

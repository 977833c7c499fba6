// rzk-cli run on the simulated machine: the laid picture against the picture the project was made from, and
// a report that cannot reach its reader.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "CliFixtures.h"
#include "CliRunner.h"
#include "base/FileIO.h"
#include "imaging/BmpCodec.h"

namespace rzk::testing {
namespace {

// Two tile colours of the demo profile, so that the project maps every pixel to a portal of its own colour.
constexpr TColor kTileRed = RGBToColor(0xC8, 0x1E, 0x1E);
constexpr TColor kTileYellow = RGBToColor(0xF0, 0xC8, 0x28);

// A picture with nothing symmetric about it: a block in the top left corner and a slanting stripe.
Bitmap Lopsided(int width, int height) {
  std::vector<TColor> pixels;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels.push_back((x < 5 && y < 3) || (x + 2 * y) % 7 == 0 ? kTileRed : kTileYellow);
  return PictureOf(width, height, pixels);
}

// Makes a one-matrix project of `picture` with 10 mm elements; its path.
std::string ProjectOf(const TempDir& dir, const Bitmap& picture) {
  WriteBmpFile(dir.File("picture.bmp"), picture);
  const CliResult made = RunCli({"generate", dir.File("picture.bmp"), "--profile", DemoProfile(), "-o",
                                 dir.File("picture.rzk"), "--element", "10,10,2"});
  EXPECT_EQ(made.exit_code, 0) << made.err;
  return dir.File("picture.rzk");
}

struct PictureCase {
  const char* name;
  int width, height;
  bool burn;
};

class RunPictureTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(RunPictureTest, IsTheSourcePictureTheRightWayRound) {
  const PictureCase& c = GetParam();
  TempDir dir;
  const Bitmap source = Lopsided(c.width, c.height);
  std::vector<std::string> args = {"run",       ProjectOf(dir, source), "--profile", DemoProfile(), "--matrix", "1",
                                   "--picture", dir.File("laid.bmp")};
  if (c.burn) args.push_back("--burn");
  const CliResult run = RunCli(args);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const Bitmap laid = ReadBmpFile(dir.File("laid.bmp"));
  ASSERT_EQ(laid.Width(), c.width);
  ASSERT_EQ(laid.Height(), c.height);
  EXPECT_EQ(PixelsOf(laid), PixelsOf(source));
  const std::string size = "(" + std::to_string(c.width) + " x " + std::to_string(c.height) + ")";
  EXPECT_NE(run.out.find("Картинка: " + dir.File("laid.bmp") + " " + size), std::string::npos) << run.out;
}

INSTANTIATE_TEST_SUITE_P(Shapes, RunPictureTest,
                         ::testing::Values(PictureCase{"Wide", 12, 8, false}, PictureCase{"Tall", 6, 10, false},
                                           PictureCase{"WideBurnt", 12, 8, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The demo profile with simulated motors that stall when started above 20 mm/s, and `pace` added to its
// mechanics; its path.
std::string StallingProfile(const TempDir& dir, const std::string& pace) {
  std::string profile = ReadWholeFile(DemoProfile());
  const std::string section = "[MechOptions]";
  const std::size_t at = profile.find(section);
  EXPECT_NE(at, std::string::npos);
  const std::size_t line_end = profile.find('\n', at);
  profile.insert(line_end + 1, pace);
  profile += "\n[SimulatedMotor]\n";
  for (const char* axis : {"X", "Y", "Z"})
    profile += std::string(axis) + "PullIn=20\n" + axis + "MaxSpeed=150\n" + axis + "MaxAcceleration=800\n";
  WriteFileAtomically(dir.File("stalling.ini"), profile);
  return dir.File("stalling.ini");
}

// The demo profile with each of `changes` (a line of it, and what it becomes) made.
std::string ChangedProfile(const TempDir& dir, const std::vector<std::pair<std::string, std::string>>& changes) {
  std::string profile = ReadWholeFile(DemoProfile());
  for (const auto& [line, changed] : changes) {
    const std::size_t at = profile.find("\n" + line + "\r\n");
    EXPECT_NE(at, std::string::npos) << line;
    if (at != std::string::npos) profile.replace(at + 1, line.size(), changed);
  }
  WriteFileAtomically(dir.File("changed.ini"), profile);
  return dir.File("changed.ini");
}

// A fault that only part of the matrix meets refuses the runs that reach it and no others: a stretch (--from,
// --to) or the portals (--only) that keep away from it are laid.
TEST(RunChecksTest, ARunIsRefusedOnlyForWhatItReaches) {
  // Eight rows along X (0 to 70 mm) of four elements along Y (0 to 30 mm), tiles 10 x 10 mm; red tiles from
  // portal 1 (18 of them, element 0 among them), yellow from portal 2.
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> changes;
    std::vector<std::string> options;
    int exit_code;
    std::string said;  // on stdout or stderr
  };
  const std::pair<std::string, std::string> x_size_40{"XSize=600", "XSize=40"};  // rows 5 to 8 beyond
  const std::pair<std::string, std::string> row_2_holds_7{"P2N=2", "P2N=7"};
  const std::vector<std::pair<std::string, std::string>> portal_3_on_element_5 = {{"P3X=100", "P3X=10"},
                                                                                  {"P3Y=380", "P3Y=10"}};
  const std::string warning =
      "Внимание: Матрица номер: 1: плитки 16 из 32 элементов выходят за пределы хода станка, первый из них - ряд 5, "
      "элемент 1 (Элемент 16, правый край по X: 45 мм за пределами хода оси X (XSize 40 мм)). Работа, которая "
      "доходит до них, будет отклонена\n";
  const Case cases[] = {
      {"the first row, with rows beyond X", {x_size_40}, {"--from", "1,1", "--to", "1,3"}, 0, warning},
      {"the first row, laid", {x_size_40}, {"--from", "1,1", "--to", "1,3"}, 0, "Элементов выполнено: 2 из 2\n"},
      {"the whole matrix, with rows beyond X",
       {x_size_40},
       {},
       1,
       "Элемент 16, правый край по X: 45 мм за пределами хода оси X (XSize 40 мм)"},
      {"portal 1 only, portal 2's row holding 7",
       {row_2_holds_7},
       {"--only", "1"},
       0,
       "Элементов выполнено: 18 из 18\n"},
      {"every portal, portal 2's row holding 7",
       {row_2_holds_7},
       {},
       1,
       "Портал 2 ищется в строке 2 таблицы порталов, а в ней номер \"7\""},
      {"the first row, clear of portal 3",
       portal_3_on_element_5,
       {"--from", "1,1", "--to", "1,4"},
       0,
       "Элементов выполнено: 3 из 3\n"},
      {"the second row, over portal 3",
       portal_3_on_element_5,
       {"--from", "2,1", "--to", "2,4"},
       1,
       "Элемент 5 (X = 10 мм, Y = 10 мм) доходит до места портала 3 (X = 10 мм, Y = 10 мм)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string project = ProjectOf(dir, Lopsided(8, 4));
    std::vector<std::string> args = {"run",      project, "--profile",   ChangedProfile(dir, c.changes),
                                     "--matrix", "1",     "--no-journal"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const CliResult run = RunCli(args);
    EXPECT_EQ(run.exit_code, c.exit_code) << run.out << run.err;
    EXPECT_NE((run.out + run.err).find(c.said), std::string::npos) << run.out << run.err;
    if (c.exit_code != 0) {
      EXPECT_EQ(run.out.find("Элементов выполнено"), std::string::npos);
    }
  }
}

TEST(RunStallTest, ReportsTheStepsTheMotorsLostAndTheTilesOffTheirPlace) {
  const std::string ramp =
      "XStartSpeed=10\nXMaxSpeed=100\nXAcceleration=500\nYStartSpeed=10\nYMaxSpeed=100\nYAcceleration=500\n"
      "ZStartSpeed=10\nZMaxSpeed=100\nZAcceleration=500\n";
  struct Case {
    const char* name;
    std::string pace;
    bool loses;
  };
  // 0,05 mm a step: 1000 us a pass is 50 mm/s, 2500 us is 20 mm/s.
  for (const Case& c :
       {Case{"50 mm/s", "PulseUs=1000\n", true}, Case{"20 mm/s", "PulseUs=2500\n", false}, Case{"ramp", ramp, false}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string project = ProjectOf(dir, Lopsided(6, 4));
    const CliResult run = RunCli({"run", project, "--profile", StallingProfile(dir, c.pace), "--matrix", "1"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const bool lost_none =
        run.out.find("Потеряно шагов: X 0, Y 0, Z 0; плиток не на месте: 0 из 24\n") != std::string::npos;
    EXPECT_NE(run.out.find("Потеряно шагов: "), std::string::npos) << run.out;
    EXPECT_EQ(lost_none, !c.loses) << run.out;
    EXPECT_NE(run.out.find("Время на станке по имитации: "), std::string::npos) << run.out;
  }
}

// Seconds of an "H:MM:SS" (or "HH:MM:SS") that follows `label` in `text`; -1 when there is none.
long long SecondsAfter(const std::string& text, const std::string& label) {
  const std::size_t at = text.find(label);
  if (at == std::string::npos) return -1;
  long long h = 0, m = 0, sec = 0;
  if (std::sscanf(text.c_str() + at + label.size(), "%lld:%lld:%lld", &h, &m, &sec) != 3) return -1;
  return h * 3600 + m * 60 + sec;
}

TEST(RunEstimateTest, TheEstimateOfTheProjectTabIsTheTimeTheRunTakes) {
  const std::string slow_ramp =
      "XStartSpeed=1\nXMaxSpeed=5\nXAcceleration=20\nYStartSpeed=1\nYMaxSpeed=5\nYAcceleration=20\n"
      "ZStartSpeed=1\nZMaxSpeed=4\nZAcceleration=20\n";
  for (const std::string& pace : {slow_ramp, std::string("PulseUs=20000\n")}) {
    SCOPED_TRACE(pace);
    TempDir dir;
    const std::string project = ProjectOf(dir, Lopsided(6, 4));
    const std::string profile = StallingProfile(dir, pace);
    const CliResult shown = RunCli({"project", "show", project, "--matrix", "1", "--profile", profile, "--estimate"});
    ASSERT_EQ(shown.exit_code, 0) << shown.err;
    const CliResult run = RunCli({"run", project, "--profile", profile, "--matrix", "1"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const long long estimate = SecondsAfter(shown.out, "\nОценка времени: ");
    const long long simulated = SecondsAfter(run.out, "Время на станке по имитации: ");
    ASSERT_GT(simulated, 100) << run.out;
    EXPECT_NEAR(static_cast<double>(estimate), static_cast<double>(simulated), 0.01 * simulated + 1) << shown.out;
  }
}

TEST(RunEstimateTest, AnEstimateWantsAMatrixAndAProfile) {
  TempDir dir;
  const std::string project = ProjectOf(dir, Lopsided(6, 4));
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"project", "show", project, "--estimate"},
        std::vector<std::string>{"project", "show", project, "--matrix", "1", "--estimate"},
        std::vector<std::string>{"project", "show", project, "--profile", DemoProfile(), "--estimate"}}) {
    const CliResult shown = RunCli(args);
    EXPECT_NE(shown.exit_code, 0);
    EXPECT_NE(shown.err.find("--estimate wants --matrix K and --profile F"), std::string::npos) << shown.err;
    EXPECT_EQ(shown.out, "");
  }
}

TEST(RunStallTest, AProfileWithoutMotorsReportsAsBefore) {
  TempDir dir;
  const CliResult run = RunCli({"run", ProjectOf(dir, Lopsided(6, 4)), "--profile", DemoProfile(), "--matrix", "1"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out.find("Потеряно шагов"), std::string::npos);
  EXPECT_EQ(run.out.find("по имитации"), std::string::npos);
}

// Real-time stepping that the host refuses is said on the terminal, as the window's log says it, once; the run
// goes on at the normal priority.
TEST(RunRealTime, ARefusalIsSaidOnTheTerminal) {
  TempDir dir;
  const std::string project = ProjectOf(dir, Lopsided(6, 4));
  const CliResult run =
      RunCli({"run", project, "--profile", DemoProfile(), "--matrix", "1", "--realtime", "--no-journal"},
             CliRights::kWithoutRealTime);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // Said before the progress line of the end.
  const std::vector<std::string> lines = Lines(run.err);
  ASSERT_EQ(lines.size(), 2u) << run.err;
  EXPECT_EQ(lines[0].rfind("Реальное время для шагов недоступно (SCHED_FIFO: ", 0), 0u) << lines[0];
  EXPECT_NE(lines[1].find("24/24"), std::string::npos) << lines[1];
  EXPECT_NE(lines[0].find("шаги идут с обычным приоритетом. Разрешите его: rtprio и memlock в "
                          "/etc/security/limits.conf (ulimit -r 99, ulimit -l unlimited) или права программы: setcap "
                          "cap_sys_nice,cap_ipc_lock+ep"),
            std::string::npos)
      << lines[0];
  EXPECT_NE(run.out.find("Элементов выполнено: 24 из 24"), std::string::npos) << run.out;
}

// rzk-cli with its standard output on `out_fd` (closed here once the program has it); what it said on
// stderr and its exit code (128 + N when signal N ended it).
CliResult RunCliWithOutput(const std::vector<std::string>& args, int out_fd) {
  int err_pipe[2];
  if (::pipe(err_pipe) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out_fd, 1);
    ::dup2(err_pipe[1], 2);
    ::close(err_pipe[0]);
    std::vector<std::string> argv_text = {RZK_CLI_PATH};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& arg : argv_text) argv.push_back(arg.data());
    argv.push_back(nullptr);
    ::execv(RZK_CLI_PATH, argv.data());
    ::_exit(127);
  }
  ::close(out_fd);
  ::close(err_pipe[1]);
  CliResult result;
  char buffer[4096];
  for (ssize_t n; (n = ::read(err_pipe[0], buffer, sizeof buffer)) > 0;) result.err.append(buffer, std::size_t(n));
  ::close(err_pipe[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

// Every verb that reports on standard output fails, and says so, when the report cannot be written.
TEST(ReportOutput, AFullDeviceFailsTheVerb) {
  TempDir dir;
  const std::string project = ProjectOf(dir, Lopsided(8, 5));
  const std::vector<std::vector<std::string>> verbs = {
      {"project", "show", project},
      {"palette", dir.File("picture.bmp")},
      {"image", "info", dir.File("picture.bmp")},
      {"profile", "show", DemoProfile()},
      {"run", project, "--profile", DemoProfile(), "--matrix", "1"},
      {"--help"},
  };
  for (const auto& verb : verbs) {
    const CliResult result = RunCliWithOutput(verb, ::open("/dev/full", O_WRONLY));
    EXPECT_NE(result.exit_code, 0) << verb[0];
    EXPECT_NE(result.err.find("отчёт не выведен: Нет места на устройстве [ENOSPC]"), std::string::npos)
        << verb[0] << ": " << result.err;
  }
}

// A reader that goes away (| head -1) costs the report, not the picture: the run goes to its end.
TEST(ReportOutput, AReaderThatStopsEarlyCostsNoPicture) {
  TempDir dir;
  const std::string project = ProjectOf(dir, Lopsided(8, 5));
  int out_pipe[2];
  ASSERT_EQ(::pipe(out_pipe), 0);
  ::close(out_pipe[0]);  // the reader is gone before the first line
  const CliResult run = RunCliWithOutput(
      {"run", project, "--profile", DemoProfile(), "--matrix", "1", "--picture", dir.File("laid.bmp")}, out_pipe[1]);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("отчёт не выведен: Канал разорван [EPIPE]"), std::string::npos) << run.err;
  ASSERT_TRUE(std::filesystem::exists(dir.File("laid.bmp")));
  EXPECT_EQ(PixelsOf(ReadBmpFile(dir.File("laid.bmp"))), PixelsOf(Lopsided(8, 5)));
}

}  // namespace
}  // namespace rzk::testing

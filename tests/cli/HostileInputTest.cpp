// rzk-cli given options that make no sense: each is refused, or warned of, by name before anything moves, and
// no file is left half made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliFixtures.h"
#include "CliRunner.h"
#include "base/FileIO.h"
#include "imaging/BmpCodec.h"
#include "support/TempDir.h"

namespace rzk::testing {
namespace {

// Runs the command-line program through RunCli against a fresh temporary folder and checks the
// exit code, the text on each stream and which files exist. GenerateArgs writes a small picture
// and returns a complete generate command; the tests append the options under test to it. The run
// tests share a fixture that first generates a good project with the same command, so that a
// refusal there comes from the run options alone. In these tests exit code 2 goes with option
// values that make no sense, and 1 with requests refused for other reasons.
constexpr TColor kTileRed = RGBToColor(0xC8, 0x1E, 0x1E);
constexpr TColor kTileYellow = RGBToColor(0xF0, 0xC8, 0x28);

// A 3 x 3 picture in two tile colours of the demo profile, and the arguments that generate its project.
std::vector<std::string> GenerateArgs(const TempDir& dir) {
  // Red fills one diagonal and yellow the rest, so both colours occur in the picture.
  WriteBmpFile(dir.File("p.bmp"), PictureOf(3, 3,
                                            {kTileRed, kTileYellow, kTileYellow, kTileYellow, kTileRed, kTileYellow,
                                             kTileYellow, kTileYellow, kTileRed}));
  return {"generate", dir.File("p.bmp"), "--profile", DemoProfile(), "-o", dir.File("p.rzk")};
}

TEST(HostileGenerateTest, ASizeThatTheLayoutCannotUseIsRefusedNamingItsOption) {
  const TempDir dir;
  // From the third case on, where a second option is under test, --element is a usable 10,10,2, so
  // only that second option can be at fault. The expected text quotes the offending part of a
  // list, such as '-1' out of 10,-1,2, but the whole pair for --matrix.
  const struct {
    std::vector<std::string> options;
    const char* named;
  } cases[] = {
      {{"--element", "0,0,0"}, "--element: '0'"},
      {{"--element", "10,-1,2"}, "--element: '-1'"},
      {{"--element", "10,10,2", "--matrix", "0,0"}, "--matrix '0,0'"},
      {{"--element", "10,10,2", "--seam", "1e300"}, "--seam: '1e300'"},
      {{"--element", "10,10,2", "--field", "0,0"}, "--field: '0'"},
      {{"--element", "1e300,10,2"}, "--element: '1e300'"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = GenerateArgs(dir);
    args.insert(args.end(), c.options.begin(), c.options.end());
    const CliResult result = RunCli(args);
    EXPECT_EQ(result.exit_code, 2) << c.named << "\n" << result.err;
    EXPECT_NE(result.err.find(c.named), std::string::npos) << result.err;
    // The refusal must come from checking the option, not from an arithmetic error raised later in
    // the layout.
    EXPECT_EQ(result.err.find("Floating point"), std::string::npos) << result.err;
    // The folder is shared by all the cases, so a project left by one would fail those after it
    // too.
    EXPECT_FALSE(FileExists(dir.File("p.rzk"))) << c.named;
  }
}

TEST(HostileGenerateTest, APortalBeyondTheProfilesCountSaysHowManyItHas) {
  const TempDir dir;
  std::vector<std::string> args = GenerateArgs(dir);
  // C81E1E is kTileRed in hexadecimal, a colour the picture does contain, which leaves the portal
  // number as the only fault.
  args.insert(args.end(), {"--element", "10,10,2", "--assign", "C81E1E=99"});
  const CliResult result = RunCli(args);
  EXPECT_EQ(result.exit_code, 1);
  // The expected text stops just before the count, so the test does not depend on how many portals
  // the demo profile has.
  EXPECT_NE(result.err.find("Портала номер 99 нет в таблице порталов профиля (порталов в ней "), std::string::npos)
      << result.err;
}

TEST(HostileGenerateTest, APictureTooLargeForAnyProjectIsRefusedBeforeItsPaletteIsWorkedOut) {
  const TempDir dir;
  // 4097 x 4096 pixels at one bit each: 2 MB on the disk, 4096 pixels more than a project may have.
  constexpr std::uint32_t kWidth = 4097, kHeight = 4096, kRow = (kWidth + 31) / 32 * 4, kData = 14 + 40 + 8;
  // The zero fill also supplies every header field that is not set below. Rows are padded to 32
  // bits: 4097 pixels need 129 words, or 516 bytes.
  std::string bmp(kData + kRow * kHeight, '\0');
  // Stores the low bytes of a value in little-endian order: put(18, 4097, 4) writes 01 10 00 00.
  const auto put = [&bmp](std::size_t at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) bmp[at + i] = static_cast<char>(value >> (8 * i));
  };
  bmp[0] = 'B';
  bmp[1] = 'M';
  put(2, static_cast<std::uint32_t>(bmp.size()), 4);
  put(10, kData, 4);
  put(14, 40, 4);
  put(18, kWidth, 4);
  put(22, kHeight, 4);
  put(26, 1, 2);
  put(28, 1, 2);
  put(54, 0x1E1EC8, 4);  // the two colours of the table, in the order blue, green, red
  put(58, 0x28C8F0, 4);
  // 0x55 is 01010101 in binary, so both table colours occur among the pixels.
  for (std::size_t k = kData; k < bmp.size(); k += 2) bmp[k] = '\x55';
  WriteFileAtomically(dir.File("wide.bmp"), bmp);
  const CliResult result = RunCli({"generate", dir.File("wide.bmp"), "--profile", DemoProfile(), "-o",
                                   dir.File("wide.rzk"), "--element", "1,1,1", "--matrix", "10,10"});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.err.find("Проект слишком велик: 4097 x 4096 элементов"), std::string::npos) << result.err;
  EXPECT_EQ(result.out.find("-> портал"), std::string::npos) << result.out;  // no palette was worked out
}

class HostileRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<std::string> args = GenerateArgs(dir_);
    args.insert(args.end(), {"--element", "10,10,2"});
    const CliResult made = RunCli(args);
    // A fatal failure in SetUp keeps the test body from running without a project.
    ASSERT_EQ(made.exit_code, 0) << made.err;
  }
  CliResult Run(std::vector<std::string> more) {
    std::vector<std::string> args = {"run", dir_.File("p.rzk"), "--profile", DemoProfile(), "--matrix",
                                     "1",   "--no-journal"};
    args.insert(args.end(), more.begin(), more.end());
    return RunCli(args);
  }
  const TempDir dir_;
};

TEST_F(HostileRunTest, AStartAfterTheStopIsRefusedBeforeAnyMotion) {
  const CliResult run = Run({"--from", "3,3", "--to", "1,1"});
  EXPECT_EQ(run.exit_code, 2) << run.out;
  EXPECT_NE(run.err.find("--from 3,3 lies after --to 1,1"), std::string::npos) << run.err;
  EXPECT_EQ(run.out.find("Элементов выполнено"), std::string::npos) << run.out;
}

TEST_F(HostileRunTest, APortalTheMatrixDoesNotUseIsWarnedOf) {
  const CliResult run = Run({"--only", "99"});
  EXPECT_NE(run.err.find("--only: портала 99 в матрице нет"), std::string::npos) << run.err;
  // The counterpart: a portal that is in use must bring no warning, so the message depends on the
  // number given.
  const CliResult used = Run({"--only", "1"});
  EXPECT_EQ(used.err.find("--only:"), std::string::npos) << used.err;
}

TEST_F(HostileRunTest, APictureThatCannotBeWrittenIsRefusedBeforeAnyTileIsLaid) {
  // A folder that is not there, and a folder in place of the file.
  const std::string missing = dir_.File("no-such-folder");
  for (const std::string& picture : {missing + "/laid.bmp", dir_.path()}) {
    const CliResult run = Run({"--picture", picture});
    EXPECT_EQ(run.exit_code, 1) << picture;
    EXPECT_EQ(run.out.find("раскладка"), std::string::npos) << run.out;  // the run never began
    // For the missing folder it is enough that the message names the folder; in the other case the
    // path given is itself the folder.
    EXPECT_NE(run.err.find(picture == dir_.path() ? picture : missing), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace rzk::testing

// The demonstration as a new user without a display runs it: the whole job in one command.
#include <gtest/gtest.h>

#include <filesystem>

#include "CliFixtures.h"
#include "CliRunner.h"
#include "base/FileIO.h"
#include "imaging/BmpCodec.h"

namespace rzk::testing {
namespace {

TEST(DemoCommand, LaysTheReducedPictureTileForTile) {
  TempDir dir;
  const std::string out = dir.File("demo");
  const CliResult demo = RunCli({"demo", "--out", out, "--profile", DemoProfile()});
  ASSERT_EQ(demo.exit_code, 0) << demo.err;
  // The demo's own field, profile and picture are sound: no warning of a run that would be refused.
  EXPECT_EQ((demo.out + demo.err).find("Внимание"), std::string::npos) << demo.out << demo.err;
  for (const char* file : {"demo.rzk", "picture.bmp", "reduced.bmp", "laid.bmp", "summary.txt"})
    EXPECT_TRUE(std::filesystem::exists(out + "/" + file)) << file;

  // Checked here on its own, not by the program's word: every laid tile has the reduced picture's colour.
  const Bitmap laid = ReadBmpFile(out + "/laid.bmp");
  const Bitmap reduced = ReadBmpFile(out + "/reduced.bmp");
  ASSERT_GT(laid.Width(), 0);
  ASSERT_LE(laid.Width(), reduced.Width());
  ASSERT_LE(laid.Height(), reduced.Height());
  int differing = 0;
  for (int y = 0; y < laid.Height(); ++y)
    for (int x = 0; x < laid.Width(); ++x) differing += laid.Pixel(x, y) != reduced.Pixel(x, y);
  EXPECT_EQ(differing, 0);

  const std::string summary = ReadWholeFile(out + "/summary.txt");
  EXPECT_NE(summary.find("Плиток по порталам"), std::string::npos) << summary;
}

TEST(DemoCommand, AMissingProfileIsRefusedAndWritesNothing) {
  TempDir dir;
  const CliResult demo = RunCli({"demo", "--out", dir.File("demo"), "--profile", dir.File("none.ini")});
  EXPECT_EQ(demo.exit_code, 1);
  EXPECT_FALSE(std::filesystem::exists(dir.File("demo")));
}

}  // namespace
}  // namespace rzk::testing

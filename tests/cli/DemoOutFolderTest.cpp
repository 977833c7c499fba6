// rzk-cli demo --out DIR: DIR holds one whole demonstration at every moment. The new set is made beside it
// and takes its place only when it is whole; a failure, a signal or a folder of other files leave DIR as it was.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "CliFixtures.h"
#include "CliRunner.h"
#include "base/FileIO.h"
#include "imaging/BmpCodec.h"

namespace rzk::testing {
namespace {

namespace fs = std::filesystem;

// Every file of `folder` with its bytes.
std::map<std::string, std::string> Contents(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const std::string& name : Names(folder)) files[name] = ReadWholeFile(folder + "/" + name);
  return files;
}

const std::set<std::string> kDemoSet = {"demo.rzk", "laid.bmp", "picture.bmp", "reduced.bmp", "summary.txt"};

class DemoOutFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(out_);
    for (const std::string& name : kDemoSet) WriteFileAtomically((out_ / name).string(), "old " + name);
  }
  const TempDir parent_;
  const fs::path out_ = fs::path(parent_.path()) / "demo";
};

// The profile has one portal: the reduced picture has one colour and the demonstration stops after both
// pictures were made, before any project.
TEST_F(DemoOutFolderTest, AFailureHalfWayLeavesTheOldSet) {
  const std::string profile = parent_.File("one-portal.ini");
  std::string text = ReadWholeFile(DemoProfile());
  text.replace(text.find("PortalCount=6"), 13, "PortalCount=1");
  WriteFileAtomically(profile, text);
  const auto before = Contents(out_.string());
  const CliResult demo = RunCli({"demo", "--out", out_.string(), "--profile", profile});
  EXPECT_EQ(demo.exit_code, 1);
  EXPECT_NE(demo.err.find("меньше двух цветов"), std::string::npos) << demo.err;
  EXPECT_EQ(Contents(out_.string()), before);
  EXPECT_EQ(Names(parent_.path()), (std::set<std::string>{"demo", "one-portal.ini"}));
}

TEST_F(DemoOutFolderTest, ASignalLeavesTheOldSet) {
  const auto before = Contents(out_.string());
  CliProcess demo({"demo", "--out", out_.string()});
  // Once the new set is being made beside the old one.
  const auto making = [&] {
    for (const std::string& name : Names(parent_.path()))
      if (name.rfind(".demo.rzk-new-", 0) == 0) return true;
    return false;
  };
  while (!making() && demo.Running()) {
  }
  ::kill(demo.pid(), SIGINT);
  const CliResult result = demo.Wait();
  EXPECT_EQ(result.exit_code, 130) << result.err;
  EXPECT_NE(result.err.find("прервана запись папки \"" + out_.string() + "\""), std::string::npos) << result.err;
  EXPECT_EQ(Contents(out_.string()), before);
  EXPECT_EQ(Names(parent_.path()), std::set<std::string>{"demo"});
}

TEST_F(DemoOutFolderTest, AFolderOfOtherFilesIsNotReplaced) {
  WriteFileAtomically((out_ / "notes.txt").string(), "mine");
  const auto before = Contents(out_.string());
  const CliResult demo = RunCli({"demo", "--out", out_.string()});
  EXPECT_EQ(demo.exit_code, 1);
  EXPECT_NE(demo.err.find("notes.txt"), std::string::npos) << demo.err;
  EXPECT_EQ(Contents(out_.string()), before);
  EXPECT_EQ(Names(parent_.path()), std::set<std::string>{"demo"});
}

// A whole new set replaces the old one, and its project names the pictures where they now are.
TEST_F(DemoOutFolderTest, AWholeSetTakesThePlaceOfTheOld) {
  const CliResult demo = RunCli({"demo", "--out", out_.string()});
  ASSERT_EQ(demo.exit_code, 0) << demo.err;
  EXPECT_EQ(Names(out_.string()), kDemoSet);
  EXPECT_EQ(Names(parent_.path()), std::set<std::string>{"demo"});
  EXPECT_EQ(ReadBmpFile((out_ / "laid.bmp").string()).Width(), 24);
  const CliResult shown = RunCli({"project", "show", (out_ / "demo.rzk").string()});
  EXPECT_NE(shown.out.find("Файл изображения: " + (out_ / "reduced.bmp").string()), std::string::npos) << shown.out;
  EXPECT_NE(Contents(out_.string())["summary.txt"].find("проекта " + (out_ / "demo.rzk").string()), std::string::npos);
}

}  // namespace
}  // namespace rzk::testing

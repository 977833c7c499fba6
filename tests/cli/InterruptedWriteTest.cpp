// rzk-cli stopped while it writes: by SIGINT or SIGTERM (it cleans up and says so) and by SIGKILL (the next
// write to the same target cleans up). A large picture makes the write last long enough to be hit.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "CliFixtures.h"
#include "CliRunner.h"
#include "base/FileIO.h"
#include "imaging/BmpCodec.h"

namespace rzk::testing {
namespace {

namespace fs = std::filesystem;

// A temporary file of any writer, or only of process `pid`.
bool HasTemporaryFile(const std::string& folder, pid_t pid = 0) {
  const std::string mark = ".rzk-tmp-" + (pid ? std::to_string(pid) : "");
  for (const std::string& name : Names(folder))
    if (name.find(mark) != std::string::npos) return true;
  return false;
}

class InterruptedWriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // About 36 MB in and out: the write takes some tens of milliseconds.
    Bitmap big(4000, 3000);
    for (int y = 0; y < big.Height(); ++y)
      for (int x = 0; x < big.Width(); ++x) big.SetPixel(x, y, x % 7 ? kRed : kBlue);
    WriteBmpFile(in_, big);
    WriteFileAtomically(out_, "old picture");
  }

  std::vector<std::string> MirrorArgs() const { return {"image", "mirror-v", in_, "-o", out_}; }

  TempDir dir_;
  const std::string in_ = dir_.File("big.bmp");
  const std::string out_ = dir_.File("out.bmp");
};

struct StopSignal {
  int signal;
  int exit_code;
};

class StoppedBySignalTest : public InterruptedWriteTest, public ::testing::WithParamInterface<StopSignal> {};

// The signal lands while the temporary file exists: the program removes it, keeps the old target and says
// both in one line.
TEST_P(StoppedBySignalTest, RemovesItsTemporaryFileAndKeepsTheTarget) {
  const StopSignal stop = GetParam();
  bool hit = false;
  for (int attempt = 0; attempt < 20 && !hit; ++attempt) {
    CliProcess cli(MirrorArgs());
    while (!HasTemporaryFile(dir_.path(), cli.pid()) && cli.Running()) {
    }
    ::kill(cli.pid(), stop.signal);
    const CliResult result = cli.Wait();
    if (result.exit_code == 0) {  // the write ended before the signal came: try again
      WriteFileAtomically(out_, "old picture");
      continue;
    }
    EXPECT_EQ(result.exit_code, stop.exit_code) << result.err;
    if (result.err.find("прервана запись") == std::string::npos) {
      // Stopped after the rename: the target is the whole new picture.
      EXPECT_NE(result.err.find("записаны целиком: \"" + out_ + "\""), std::string::npos) << result.err;
      WriteFileAtomically(out_, "old picture");
      continue;
    }
    hit = true;
    EXPECT_EQ(Lines(result.err).size(), 1u) << result.err;
    EXPECT_NE(result.err.find("прервана запись \"" + out_ + "\""), std::string::npos) << result.err;
    EXPECT_EQ(ReadWholeFile(out_), "old picture");
    EXPECT_EQ(Names(dir_.path()), (std::set<std::string>{"big.bmp", "out.bmp"}));
  }
  EXPECT_TRUE(hit) << "no signal landed during the write in 20 attempts";
}

INSTANTIATE_TEST_SUITE_P(IntAndTerm, StoppedBySignalTest,
                         ::testing::Values(StopSignal{SIGINT, 130}, StopSignal{SIGTERM, 143}));

// kill -9 at random moments of twenty writes; whatever they left, the next whole write removes it. Every other
// kill is timed from the start of the program, the rest from the moment its temporary file appears, so that
// some land in the write however busy the machine is.
TEST_F(InterruptedWriteTest, NextWriteRemovesWhatKilledWritersLeft) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point begin = Clock::now();
  ASSERT_EQ(RunCli(MirrorArgs()).exit_code, 0);
  const auto whole_run = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - begin);
  std::mt19937 random(20261224);
  std::uniform_int_distribution<long long> from_start(0, whole_run.count()), in_write(0, 20000);
  int left_behind = 0;
  for (int i = 0; i < 20; ++i) {
    CliProcess cli(MirrorArgs());
    if (i % 2) {
      while (!HasTemporaryFile(dir_.path(), cli.pid()) && cli.Running()) {
      }
      std::this_thread::sleep_for(std::chrono::microseconds(in_write(random)));
    } else {
      std::this_thread::sleep_for(std::chrono::microseconds(from_start(random)));
    }
    ::kill(cli.pid(), SIGKILL);
    cli.Wait();
    if (HasTemporaryFile(dir_.path())) ++left_behind;
  }
  const CliResult last = RunCli(MirrorArgs());
  ASSERT_EQ(last.exit_code, 0) << last.err;
  EXPECT_EQ(Names(dir_.path()), (std::set<std::string>{"big.bmp", "out.bmp"}));
  EXPECT_EQ(ReadBmpFile(out_).Width(), 4000);
  RecordProperty("killed_during_a_write", left_behind);
  // The moments must have hit writes at all, or the cleanup was never put to the test.
  EXPECT_GT(left_behind, 0);
}

// A temporary file of a writer that still lives is its own; one of another target is none of this write's.
TEST_F(InterruptedWriteTest, KeepsTemporaryFilesOfLivingWritersAndOtherTargets) {
  const pid_t dead = ::fork();
  if (dead == 0) ::_exit(0);
  ::waitpid(dead, nullptr, 0);
  const std::string living = ".out.bmp.rzk-tmp-" + std::to_string(::getpid());
  const std::string abandoned = ".out.bmp.rzk-tmp-" + std::to_string(dead);
  const std::string other_target = ".big.bmp.rzk-tmp-" + std::to_string(dead);
  for (const std::string& name : {living, abandoned, other_target}) WriteFileAtomically(dir_.File(name), "part");
  const CliResult result = RunCli(MirrorArgs());
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(Names(dir_.path()), (std::set<std::string>{"big.bmp", "out.bmp", living, other_target}));
}

}  // namespace
}  // namespace rzk::testing

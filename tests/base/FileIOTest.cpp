#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "base/Error.h"
#include "base/FileIO.h"

namespace rzk {
namespace {

namespace fs = std::filesystem;

class FileIOTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/rzk-fileio-XXXXXX";
    dir_ = ::mkdtemp(pattern);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(FileIOTest, WritesReplaceTheTargetWhole) {
  const std::string path = (dir_ / "a.rzk").string();
  WriteFileAtomically(path, "first");
  WriteFileAtomically(path, std::string("sec\0nd", 6));
  EXPECT_EQ(ReadWholeFile(path), std::string("sec\0nd", 6));
  // Nothing but the target is left in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(FileIOTest, FailedWriteLeavesNothingBehind) {
  const std::string path = (dir_ / "missing" / "a.rzk").string();
  EXPECT_THROW(WriteFileAtomically(path, "x"), Error);
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(FileIOTest, ReadErrorsNameTheFile) {
  try {
    ReadWholeFile((dir_ / "none.ini").string());
    FAIL();
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("none.ini"), std::string::npos);
  }
  EXPECT_THROW(ReadWholeFile(dir_.string()), Error);
  EXPECT_FALSE(FileExists(dir_.string()));
}

}  // namespace
}  // namespace rzk

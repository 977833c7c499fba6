/*
 * Runs atomic writes and whole-file reads against real files in a temporary folder made anew for
 * each test. What a write leaves is read back with ReadWholeFile, so the write checks lean on the
 * reader as well. Failures must arrive as Error, and several checks look into its text for the
 * path or the reason.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/Error.h"
#include "base/FileIO.h"
#include "support/TempDir.h"

namespace rzk {
namespace {

namespace fs = std::filesystem;

class FileIOTest : public ::testing::Test {
 protected:
  // Must stay declared before dir_: members initialise in declaration order, and dir_ takes its
  // path from this one.
  const testing::TempDir folder_{"fileio"};
  const fs::path dir_ = folder_.path();
};

TEST_F(FileIOTest, WritesReplaceTheTargetWhole) {
  const std::string path = (dir_ / "a.rzk").string();
  WriteFileAtomically(path, "first");
  // The length is given because a plain literal would end at the NUL and compare as "sec".
  WriteFileAtomically(path, std::string("sec\0nd", 6));
  EXPECT_EQ(ReadWholeFile(path), std::string("sec\0nd", 6));
  // Nothing but the target is left in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(FileIOTest, PiecesAreWrittenInOrderAcrossManySystemCalls) {
  // More pieces than one system call takes, every seventh one empty (the first and the last too).
  std::vector<std::string> texts;
  // Lengths run from 0 to 6; 1302 is 7 * 186, so the last index gives an empty piece just as index
  // 0 does.
  for (int i = 0; i < 1303; ++i)
    texts.push_back(std::string(static_cast<std::size_t>(i % 7), static_cast<char>('a' + i % 26)));
  std::string whole;
  for (const std::string& text : texts) whole += text;
  // These views point into the strings of texts, which must neither change nor move until the
  // write is done.
  const std::vector<std::string_view> pieces(texts.begin(), texts.end());
  const std::string path = (dir_ / "pieces.bin").string();
  WriteFileAtomically(path, pieces);
  EXPECT_EQ(ReadWholeFile(path), whole);
  // An empty list still replaces the target: the file stays, with zero bytes in place of the old
  // content.
  WriteFileAtomically(path, std::vector<std::string_view>{});
  EXPECT_EQ(ReadWholeFile(path), "");
}

TEST_F(FileIOTest, FailedWriteLeavesNothingBehind) {
  // The parent folder "missing" is never created, so the write has nowhere to put its data.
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

TEST_F(FileIOTest, ReadersRefuseWhatIsNoRegularFile) {
  const std::string fifo = (dir_ / "pipe").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // None of these has an end to read to; a FIFO without a writer would block an open for reading.
  for (const std::string& path : {std::string("/dev/zero"), fifo, dir_.string()}) {
    for (FileKind kind : {FileKind::kProfile, FileKind::kProject, FileKind::kBitmap, FileKind::kJpeg}) {
      try {
        ReadWholeFile(path, kind);
        ADD_FAILURE() << path;
      } catch (const Error& e) {
        // Looking for the path inside its quotes proves that the message names this very path.
        EXPECT_NE(std::string(e.what()).find("\"" + path + "\""), std::string::npos) << e.what();
      }
    }
    EXPECT_THROW(ReadFileStart(path, 54), Error) << path;
  }
}

TEST_F(FileIOTest, EachFileKindIsRefusedAboveItsCap) {
  const std::string path = (dir_ / "sparse").string();
  WriteFileAtomically(path, "");
  for (FileKind kind : {FileKind::kProfile, FileKind::kProject, FileKind::kBitmap, FileKind::kJpeg}) {
    // A sparse file has the size without taking the disk space.
    fs::resize_file(path, MaxFileBytes(kind) + 1);
    try {
      ReadWholeFile(path, kind);
      ADD_FAILURE() << MaxFileBytes(kind);
    } catch (const Error& e) {
      // The wording is checked because a refusal for some other reason would be an Error too.
      EXPECT_NE(std::string(e.what()).find("слишком велик"), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(MaxFileBytes(FileKind::kProfile), std::uint64_t{16} << 20);
  // A size equal to the cap is still read; the refusal starts one byte above it.
  fs::resize_file(path, MaxFileBytes(FileKind::kProfile));
  EXPECT_EQ(ReadWholeFile(path, FileKind::kProfile).size(), MaxFileBytes(FileKind::kProfile));
}

}  // namespace
}  // namespace rzk

// A file written piece by piece as its maker hands the pieces over: the pieces in order, and a maker that fails
// halfway leaves the old file as it was and no temporary file behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/FileIO.h"
#include "support/TempDir.h"

namespace rzk {
namespace {

std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  return names;
}

TEST(StreamedWrite, WritesThePiecesInOrderOrLeavesTheOldFile) {
  const testing::TempDir dir;
  const std::string path = dir.Write("p.rzk", "old");
  const std::string big(3 << 20, 'b');
  WriteFileAtomically(path, [&](const PieceWriter& write) {
    const std::string_view first[] = {"a", "", big};
    write(first);
    const std::string_view second[] = {"c"};
    write(second);
  });
  EXPECT_EQ(ReadWholeFile(path), "a" + big + "c");

  EXPECT_THROW(WriteFileAtomically(path,
                                   [&](const PieceWriter& write) {
                                     const std::string_view piece[] = {big};
                                     write(piece);
                                     throw std::runtime_error("the maker failed");
                                   }),
               std::runtime_error);
  EXPECT_EQ(ReadWholeFile(path), "a" + big + "c");
  EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{"p.rzk"});
}

}  // namespace
}  // namespace rzk

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/DataLocation.h"
#include "support/TempDir.h"

namespace rzk {
namespace {

namespace fs = std::filesystem;

// One layout of a temporary root: which data files exist, where the program and the current folder are, and
// which file the search must give (empty: none).
struct Layout {
  const char* name;
  std::vector<std::string> files;
  std::string program;
  std::string current;
  std::string built_from;
  std::string expected;
};

TEST(DataLocationTest, FindsTheDataOfEachLayout) {
  const Layout layouts[] = {
      {"installed under a prefix",
       {"usr/share/rzk/profiles/demo.ini"},
       "usr/bin/rzk-cli",
       "home",
       "",
       "usr/share/rzk/profiles/demo.ini"},
      // The data beside the program wins over a checkout the operator happens to stand in.
      {"installed, run from a checkout",
       {"opt/x/share/rzk/profiles/demo.ini", "src/data/profiles/demo.ini"},
       "opt/x/bin/rzk",
       "src",
       "",
       "opt/x/share/rzk/profiles/demo.ini"},
      {"script in the checkout", {"co/data/profiles/demo.ini"}, "elsewhere/rzk", "co", "", "co/data/profiles/demo.ini"},
      {"build folder inside the checkout",
       {"co/data/profiles/demo.ini"},
       "co/build/src/cli/rzk-cli",
       "tmp",
       "",
       "co/data/profiles/demo.ini"},
      {"build folder elsewhere",
       {"co/data/profiles/demo.ini"},
       "b/src/cli/rzk-cli",
       "tmp",
       "co",
       "co/data/profiles/demo.ini"},
      {"nothing anywhere", {}, "usr/bin/rzk-cli", "tmp", "co", ""},
      {"the system cannot name the program",
       {"co/data/profiles/demo.ini"},
       "",
       "tmp",
       "co",
       "co/data/profiles/demo.ini"},
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    const testing::TempDir root("data-location");
    const fs::path base = root.path();
    for (const std::string& file : layout.files) {
      fs::create_directories((base / file).parent_path());
      root.Write(file, "[Demo]\n");
    }
    fs::create_directories(base / layout.current);
    DataSearch search;
    if (!layout.program.empty()) search.program = base / layout.program;
    search.current_folder = base / layout.current;
    if (!layout.built_from.empty()) search.built_from = base / layout.built_from;
    const std::optional<fs::path> found = FindDataFile("profiles/demo.ini", search);
    if (layout.expected.empty()) {
      EXPECT_FALSE(found) << *found;
    } else {
      ASSERT_TRUE(found);
      EXPECT_EQ(fs::weakly_canonical(*found), fs::weakly_canonical(base / layout.expected));
    }
  }
}

TEST(DataLocationTest, AFolderOfTheNameIsNoDataFile) {
  const testing::TempDir root("data-location");
  const fs::path base = root.path();
  fs::create_directories(base / "usr/share/rzk/profiles/demo.ini");
  fs::create_directories(base / "tmp");
  EXPECT_FALSE(FindDataFile("profiles/demo.ini", DataSearch{base / "usr/bin/rzk", base / "tmp", {}}));
}

// The test program itself runs from the build folder, so the real search finds the checkout's demo profile.
TEST(DataLocationTest, TheBuildFindsTheCheckoutsDemoProfile) {
  const std::optional<fs::path> found = FindDataFile("profiles/demo.ini");
  ASSERT_TRUE(found);
  EXPECT_EQ(fs::weakly_canonical(*found), fs::weakly_canonical(fs::path(RZK_SOURCE_DIR) / "data/profiles/demo.ini"));
}

}  // namespace
}  // namespace rzk

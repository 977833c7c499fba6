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
  std::string expected;
};

TEST(DataLocationTest, FindsTheDataOfEachLayout) {
  const Layout layouts[] = {
      {"installed under a prefix",
       {"usr/share/rzk/profiles/demo.ini"},
       "usr/bin/rzk-cli",
       "home",
       "usr/share/rzk/profiles/demo.ini"},
      // The data beside the program wins over a checkout the operator happens to stand in.
      {"installed, run from a checkout",
       {"opt/x/share/rzk/profiles/demo.ini", "src/data/profiles/demo.ini"},
       "opt/x/bin/rzk",
       "src",
       "opt/x/share/rzk/profiles/demo.ini"},
      {"script in the checkout", {"co/data/profiles/demo.ini"}, "elsewhere/rzk", "co", "co/data/profiles/demo.ini"},
      {"build folder inside the checkout",
       {"co/data/profiles/demo.ini"},
       "co/build/src/cli/rzk-cli",
       "tmp",
       "co/data/profiles/demo.ini"},
      // b/data stands for the link the build lays to the checkout's data.
      {"build folder elsewhere",
       {"co/data/profiles/demo.ini", "b/data/profiles/demo.ini"},
       "b/src/cli/rzk-cli",
       "tmp",
       "b/data/profiles/demo.ini"},
      // An installed copy far from any checkout finds nothing, though a checkout exists elsewhere.
      {"nothing beside the program", {"co/data/profiles/demo.ini"}, "usr/bin/rzk-cli", "tmp", ""},
      {"the system cannot name the program", {"co/data/profiles/demo.ini"}, "", "co", "co/data/profiles/demo.ini"},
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
  EXPECT_FALSE(FindDataFile("profiles/demo.ini", DataSearch{base / "usr/bin/rzk", base / "tmp"}));
}

// The test program itself runs from the build folder, so the real search finds the checkout's demo profile.
TEST(DataLocationTest, TheBuildFindsTheCheckoutsDemoProfile) {
  const std::optional<fs::path> found = FindDataFile("profiles/demo.ini");
  ASSERT_TRUE(found);
  EXPECT_EQ(fs::weakly_canonical(*found), fs::weakly_canonical(fs::path(RZK_SOURCE_DIR) / "data/profiles/demo.ini"));
}

}  // namespace
}  // namespace rzk

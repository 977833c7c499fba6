// The demonstration job: the demo picture through every tab to tiles on the simulated machine, and the
// picture read back from the simulator's put-downs must be the reduced picture's first matrix, tile for tile.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "../form/DigitisationRig.h"
#include "base/Error.h"
#include "base/FileIO.h"
#include "base/NumberText.h"
#include "imaging/BmpCodec.h"
#include "imaging/TileReduction.h"
#include "machine/Motion.h"
#include "profile/MachineProfile.h"
#include "project/DemoPicture.h"
#include "session/DemoJob.h"
#include "support/SourceTree.h"

namespace rzk {
namespace {

using ::rzk::testing::PictureFromRows;
using ::rzk::testing::SeparatorScope;
using ::rzk::testing::TempDir;
using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

constexpr const char kProfileNotLoaded[] = "Настройки не изменены.";

const std::string kDemoProfile = testing::DemoProfile();

Bitmap Reduced(const Bitmap& picture, const std::vector<TColor>& tiles) {
  return ReduceToTiles(picture, tiles, {}).value().picture;
}

std::vector<TColor> DemoTileColours() {
  MotionSettings motion;
  PinSettings pins;
  PortalTable portals;
  ReadMachineProfile(ReadMachineProfileFile(kDemoProfile), motion, pins, portals);
  return portals.PortalColors.Get();
}
// A fixed rate, so that the simulated time can be checked against the waits.
constexpr double kIterationsPerUs = 1000;

// Painted colours near the demo profile's red, blue and white tiles.
constexpr TColor kPaintRed = RGBToColor(230, 40, 30);
constexpr TColor kPaintBlue = RGBToColor(50, 90, 215);
constexpr TColor kPaintWhite = RGBToColor(250, 250, 240);

void ExpectSamePixels(const Bitmap& got, const Bitmap& want) {
  ASSERT_EQ(got.Width(), want.Width());
  ASSERT_EQ(got.Height(), want.Height());
  for (int y = 0; y < want.Height(); ++y)
    for (int x = 0; x < want.Width(); ++x)
      EXPECT_EQ(got.Pixel(x, y) & 0xFFFFFFu, want.Pixel(x, y) & 0xFFFFFFu) << "pixel " << x << ", " << y;
}

// How many pixels of each colour `picture` has.
std::map<TColor, long long> ColourCounts(const Bitmap& picture) {
  std::map<TColor, long long> counts;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) ++counts[picture.Pixel(x, y) & 0xFFFFFFu];
  return counts;
}

DemoOptions Options(const TempDir& folder) {
  DemoOptions options;
  options.profile_path = kDemoProfile;
  options.out_dir = folder.File("out");
  options.iterations_per_us = kIterationsPerUs;
  return options;
}

TEST(DemoPictureTest, UsesEveryTileOfTheDemoProfileAndNeedsReducing) {
  const std::vector<TColor> tiles = DemoTileColours();
  const Bitmap picture = MakeDemoPicture();
  EXPECT_EQ(picture.Width(), kDemoPictureWidth);
  EXPECT_EQ(picture.Height(), kDemoPictureHeight);
  const std::map<TColor, long long> painted = ColourCounts(picture);
  for (const auto& [colour, count] : painted)
    EXPECT_EQ(std::count(tiles.begin(), tiles.end(), colour), 0) << "a painted colour is a tile colour already";
  const std::map<TColor, long long> reduced = ColourCounts(Reduced(picture, tiles));
  EXPECT_GT(painted.size(), reduced.size());
  EXPECT_EQ(reduced.size(), tiles.size()) << "every portal of the demo gets tiles to lay";
}

// The shipped demonstration, under a comma separator: the demo profile writes its decimals with a point.
TEST(DemoJobTest, LaysTheDemoPictureTileForTile) {
#if defined(__SANITIZE_THREAD__)
  // Five million passes take minutes under the thread sanitizer; the small pictures of DemoJobOnFormTest
  // play the same code on the same threads.
  GTEST_SKIP() << "the whole demonstration is played in the builds without the thread sanitizer";
#endif
  const SeparatorScope comma(',');
  const TempDir folder("demo_whole");
  const DemoOptions options = Options(folder);
  const DemoResult result = RunDemoJob(options);
  const DemoProject& project = result.project;
  const DemoRun& run = result.run;

  // The files, read back: the laid picture is the reduced picture, pixel for pixel (its first matrix is
  // the whole of it, since the work field holds 55 x 36 elements).
  EXPECT_EQ(project.project_path, folder.File("out") + "/demo.rzk");
  ASSERT_EQ(project.matrix_width, kDemoPictureWidth);
  ASSERT_EQ(project.matrix_height, kDemoPictureHeight);
  const Bitmap reduced = ReadBmpFile(result.reduced_path);
  ExpectSamePixels(reduced, Reduced(MakeDemoPicture(), DemoTileColours()));
  ExpectSamePixels(ReadBmpFile(result.laid_path), reduced);
  EXPECT_TRUE(run.laid.Clean());
  EXPECT_EQ(run.differing_pixels, 0);
  EXPECT_EQ(ReadWholeFile(result.summary_path), result.summary);
  EXPECT_THAT(result.summary, HasSubstr("совпадает с первой матрицей"));
  EXPECT_TRUE(FileExists(result.picture_path));

  // Tiles per portal are the reduced picture's colour counts.
  const std::map<TColor, long long> counts = ColourCounts(reduced);
  ASSERT_EQ(run.tiles.size(), counts.size());
  for (const DemoPortalTiles& portal : run.tiles) {
    SCOPED_TRACE(portal.label);
    EXPECT_EQ(portal.tiles, counts.at(portal.colour));
    EXPECT_THAT(result.summary, HasSubstr("портал " + std::to_string(portal.portal) + " " + portal.label));
  }

  // Z, worked out from the profile: every tile is a descent and a climb between the travel height (15 mm) and
  // the portals (3 mm), and between it and the release height (2 mm); before the first one Z climbs from 0.
  const double zd = 0.02;
  const long long to_portal = std::llround((15 - 3) / zd), to_place = std::llround((15 - 2) / zd);
  const long long tiles = kDemoPictureWidth * kDemoPictureHeight;
  EXPECT_EQ(run.climb_steps, std::llround(15 / zd) + tiles * (to_portal + to_place));
  EXPECT_EQ(run.steps_z, run.climb_steps + tiles * (to_portal + to_place));
  EXPECT_GT(run.steps_x, 0);
  EXPECT_GT(run.steps_y, run.steps_x) << "the portals stand far out along Y";
  // Time at the profile's pulse, not at the run's.
  EXPECT_EQ(run.profile_time_sleep, 200000);
  EXPECT_EQ(run.run_time_sleep, "-1");
  EXPECT_DOUBLE_EQ(
      run.simulated_seconds,
      static_cast<double>(run.passes + static_cast<std::uint64_t>(run.climb_steps)) * 200001 / kIterationsPerUs / 1e6);
  EXPECT_THAT(result.summary, HasSubstr("TimeSleep 200000"));
}

// The same path on a window's models, with a small picture, under either separator.
class DemoJobOnFormTest : public ::testing::TestWithParam<char> {
 protected:
  DemoJobOnFormTest() { EXPECT_TRUE(form.FormCreate()); }

  SeparatorScope separator_{GetParam()};
  TempDir folder{"demo_form"};
  FormModel form;
  DigitisationTab& digitisation = form.digitisation;
  RunControl& run = form.run;
  RunSession session{form.project, run};
};

INSTANTIATE_TEST_SUITE_P(Separators, DemoJobOnFormTest, ::testing::Values(',', '.'), [](const auto& info) {
  return info.param == ',' ? std::string("Comma") : std::string("Point");
});

TEST_P(DemoJobOnFormTest, LeavesTheWindowAsTheOperatorWouldHaveIt) {
  DemoOptions options = Options(folder);
  // Three wide and two high, so that a mix-up of width and height shows.
  options.picture = PictureFromRows({{kPaintRed, kPaintBlue, kPaintBlue}, {kPaintWhite, kPaintRed, kPaintBlue}});
  const DemoResult result = RunDemoJob(form, digitisation, session, options);

  ASSERT_EQ(result.project.matrix_width, 3);
  ASSERT_EQ(result.project.matrix_height, 2);
  ExpectSamePixels(result.run.laid.picture, ReadBmpFile(result.reduced_path));
  EXPECT_TRUE(result.run.laid.Clean());
  EXPECT_EQ(result.project.reduced_colours, 3u);
  // The window shows what the operator would see after the same steps, and the profile's pulse again.
  EXPECT_EQ(form.Settings.TimeSleep.Get(), "200000");
  EXPECT_EQ(form.project.MatrixList.ItemIndex(), 0);
  EXPECT_EQ(form.project.Work.ElementCount(), 6u);
  EXPECT_EQ(form.colours.OpenFireDialogFileName.Get(), result.reduced_path);
  EXPECT_EQ(digitisation.MatPath.Get(), result.project.project_path);
  // The demo profile's field and portals with this picture are sound: no warning of a run that would be refused.
  for (const std::string& line : digitisation.Memo2.Lines()) EXPECT_THAT(line, Not(StartsWith("Внимание")));
  EXPECT_FALSE(run.RunActive());
  // The profile's step sizes now read with this machine's separator.
  EXPECT_DOUBLE_EQ(StrToFloat(form.Settings.Xd.Get()), 0.05);
  EXPECT_DOUBLE_EQ(StrToFloat(form.portals.Rows.Cell(PortalTable::kXCol, 1)), 20);
}

// Every way the job can fail says why, and writes no laid picture or summary.
TEST_P(DemoJobOnFormTest, StopsWithTheReason) {
  std::atomic<bool> cancel{false};
  struct Case {
    const char* name;
    std::function<void(DemoOptions&)> options;   // before the job
    std::function<void(FormModel&)> before_run;  // between preparing and playing
    ::testing::Matcher<std::string> message;
  };
  const std::vector<Case> cases = {
      {"no profile", [&](DemoOptions& o) { o.profile_path = folder.File("missing.ini"); }, nullptr,
       HasSubstr(kProfileNotLoaded)},
      {"one colour only",
       [](DemoOptions& o) {
         o.picture = PictureFromRows({{kPaintRed, kPaintRed}});
       },
       nullptr, HasSubstr("меньше двух цветов")},
      {"travel height below the release height", nullptr, [](FormModel& f) { f.project.FlatLevel.Set("1"); },
       HasSubstr("ниже высоты укладки")},
      {"travel height below a portal", nullptr,
       [](FormModel& f) {
         f.project.FlatLevel.Set("4");
         f.portals.Rows.SetCell(PortalTable::kZCol, 4, "5");
       },
       HasSubstr("ниже портала 4")},
      // The blue portal moved past the end of X: the head closes the limit switch on its way there.
      {"limit switch", nullptr, [](FormModel& f) { f.portals.Rows.SetCell(PortalTable::kXCol, 4, "700"); },
       std::string(kLimitSwitchMessage)},
      {"pass error", nullptr, [](FormModel& f) { f.portals.Rows.SetCell(PortalTable::kYCol, 4, "сорок"); },
       AllOf(StartsWith("Работа прервана: "), HasSubstr("'сорок' не является правильным числом с плавающей точкой"))},
      {"cancelled",
       [&](DemoOptions& o) {
         cancel = true;
         o.cancel = &cancel;
       },
       nullptr, std::string("Демонстрация прервана")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FormModel f;
    ASSERT_TRUE(f.FormCreate());
    DigitisationTab& tab = f.digitisation;
    RunControl& control = f.run;
    RunSession session(f.project, control);
    DemoOptions options = Options(folder);
    options.out_dir = folder.File(c.name);
    options.picture = PictureFromRows({{kPaintRed, kPaintBlue}, {kPaintBlue, kPaintWhite}});
    if (c.options) c.options(options);
    try {
      const DemoProject project = PrepareDemoProject(f, tab, options);
      if (c.before_run) c.before_run(f);
      PlayDemoMatrix(f, session, project, options);
      ADD_FAILURE() << "the job went through";
    } catch (const Error& e) {
      EXPECT_THAT(std::string(e.what()), c.message);
    }
    EXPECT_FALSE(control.RunActive());
    // A profile that does not load leaves nothing behind, not even the folder.
    EXPECT_EQ(std::filesystem::exists(options.out_dir), std::string(c.name) != "no profile");
    EXPECT_FALSE(std::filesystem::exists(options.out_dir + "/" + kDemoLaidFile));
    EXPECT_FALSE(std::filesystem::exists(options.out_dir + "/" + kDemoSummaryFile));
    if (f.project.MatrixList.Count() > 0) {
      EXPECT_EQ(f.Settings.TimeSleep.Get(), "200000");
    }
  }
}

}  // namespace
}  // namespace rzk

// The whole job without a window: a picture made here goes through the colours tab, the palette
// preparation, the digitisation tab and the project tab to a laying run on the simulated machine, and every
// tile the machine puts down must be the picture's colour at that place.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <map>
#include <optional>
#include <thread>

#include "../machine/PinWiring.h"
#include "DigitisationRig.h"
#include "base/TextLines.h"
#include "form/PortalsByOwnColour.h"
#include "form/ProjectTab.h"
#include "form/RunControl.h"
#include "machine/Machine.h"
#include "machine/Motion.h"
#include "sim/SimulatedMachine.h"

namespace rzk {
namespace {

using ::rzk::testing::Decimal;
using ::rzk::testing::PictureFromRows;
using ::rzk::testing::SeparatorScope;
using ::rzk::testing::TempDir;
using ::rzk::testing::WireEachSignalOnItsOwnPin;
using ::testing::ElementsAre;

constexpr TColor R = RGBToColor(200, 30, 30);
constexpr TColor G = RGBToColor(40, 180, 60);
constexpr TColor B = RGBToColor(20, 40, 190);
constexpr TColor Unused = RGBToColor(250, 250, 20);

struct PortalPlace {
  const char *x, *y, *z;
  TColor colour;
};

class PictureToMachineTest : public ::testing::TestWithParam<char> {
 protected:
  PictureToMachineTest() {
    rig.form.Start();
    settings.TimeSleep.Set("-1");  // no pulse wait: the simulated machine needs none
    for (TextField* step : {&settings.Xd, &settings.Yd, &settings.Zd}) step->Set(Decimal("0,5"));
    settings.XSize.Set("44");
    settings.YSize.Set("33");
    WireEachSignalOnItsOwnPin(machine.SignalPins, /*gripper_closes_high=*/true);
    machine.BindSignals();
  }

  // Portal rows 1.. with their places and tile colours.
  void SetPortals(const std::vector<PortalPlace>& places) {
    std::vector<TColor> colours;
    for (const PortalPlace& place : places) colours.push_back(place.colour);
    rig.SetPortals(colours);
    for (std::size_t k = 0; k < places.size(); ++k) {
      const int row = static_cast<int>(k) + 1;
      rig.portals.Rows.SetCell(PortalTable::kXCol, row, Decimal(places[k].x));
      rig.portals.Rows.SetCell(PortalTable::kYCol, row, Decimal(places[k].y));
      rig.portals.Rows.SetCell(PortalTable::kZCol, row, Decimal(places[k].z));
    }
  }

  long long Steps(double mm) const { return std::llround(mm / 0.5); }

  SeparatorScope separator_{GetParam()};
  TempDir folder{"picture_to_machine"};
  testing::DigitisationRig rig;
  MotionSettings& settings = rig.settings;
  Machine& machine = rig.form.machine;
  Motion& motion = rig.form.motion;
  ProjectTab& project = rig.form.project;
  RunControl& run = rig.form.run;
};

INSTANTIATE_TEST_SUITE_P(Separators, PictureToMachineTest, ::testing::Values(',', '.'), [](const auto& info) {
  return info.param == ',' ? std::string("Comma") : std::string("Point");
});

TEST_P(PictureToMachineTest, EveryTileLaidIsThePicturesColourAtItsPlace) {
  // Four wide, three high, so that a mix-up of width and height shows.
  const std::vector<std::vector<TColor>> rows = {{R, G, G, B}, {R, R, B, B}, {G, B, R, G}};
  SetPortals({{"40", "2", "2", Unused}, {"40", "10", "2,5", B}, {"40", "18", "2", R}, {"40", "26", "3", G}});

  // Colours tab and palette preparation: the image palette, every colour to its nearest portal.
  rig.LoadPicture(PictureFromRows(rows), "C:\\mosaics\\four-by-three.bmp");
  ASSERT_THAT(rig.mapping.MosaicPalette(), ElementsAre(R, G, B));  // column order
  AssignPortalsByOwnColour(rig.mapping, rig.portals);
  EXPECT_EQ(rig.mapping.PalettePortalMap(0), "3");
  EXPECT_EQ(rig.mapping.PalettePortalMap(1), "4");
  EXPECT_EQ(rig.mapping.PalettePortalMap(2), "2");

  // Digitisation: the field holds 4 x 3 pitches of 11 mm, the matrix takes the whole picture.
  DigitisationTab& tab = rig.tab;
  tab.Mdx.Set("10");
  tab.MDy.Set("10");
  tab.MDz.Set("5");
  tab.MDd.Set("1");
  tab.TakeFieldAndPictureSize();
  tab.CalculateMatrixSize();
  tab.CountMatrices();
  EXPECT_EQ(tab.MXc.Get(), "4");
  EXPECT_EQ(tab.MYc.Get(), "3");
  EXPECT_EQ(tab.MatrCol.Get(), "4");
  EXPECT_THAT(tab.Memo2.Lines(),
              ElementsAre("Мозаики палитра № 3 - 4 шт", "Мозаики палитра № 4 - 4 шт", "Мозаики палитра № 2 - 4 шт",
                          "Размер готовой мозаики: 44 мм в ширину и 33 мм в высоту"));
  tab.ChooseProjectFile(folder.File("four-by-three.rzk"));
  tab.GenerateProjectFile();

  // Project tab: open it, choose the first matrix, lay everything.
  project.OpenProject(folder.File("four-by-three.rzk"));
  ASSERT_EQ(project.MatrixList.Count(), 4);
  project.MatrixList.SetItemIndex(0);
  project.ChooseMatrix();
  ASSERT_EQ(project.Work.ElementCount(), 12u);
  project.EZ.Set("5");
  project.FlatLevel.Set("15");
  run.StartRun();
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (run.RunActive() && std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_FALSE(run.RunActive()) << "the run never ended";

  // Each put-down: the tile came from the portal whose colour the picture has at the place it went to. The
  // cycle stops within one step of a target, so places are matched to the nearest step.
  auto within_a_step = [](long long a, long long b) { return a - b <= 1 && b - a <= 1; };
  const std::vector<PutDown> put_downs = rig.form.Simulator()->PutDowns();
  ASSERT_EQ(put_downs.size(), 12u);
  std::map<std::pair<long long, long long>, TColor> laid;  // (picture column, picture row) -> tile colour
  for (const PutDown& put_down : put_downs) {
    SCOPED_TRACE(::testing::Message() << "taken at " << put_down.picked_at.x << ", " << put_down.picked_at.y
                                      << ", laid at " << put_down.at.x << ", " << put_down.at.y);
    ASSERT_TRUE(put_down.tile_held);
    std::optional<TColor> tile;
    for (int row = 1; row <= rig.portals.PortalCount(); ++row) {
      const long long x = Steps(StrToFloat(rig.portals.Rows.Cell(PortalTable::kXCol, row)));
      const long long y = Steps(StrToFloat(rig.portals.Rows.Cell(PortalTable::kYCol, row)));
      if (within_a_step(put_down.picked_at.x, x) && within_a_step(put_down.picked_at.y, y))
        tile = rig.portals.PortalColor(rzk::PortalRow(row));
    }
    ASSERT_TRUE(tile.has_value()) << "a tile taken off no portal";
    const long long pitch = Steps(11);
    const long long column = (put_down.at.x + pitch / 2) / pitch;
    const long long row = (put_down.at.y + pitch / 2) / pitch;
    ASSERT_TRUE(within_a_step(put_down.at.x, column * pitch) && within_a_step(put_down.at.y, row * pitch));
    EXPECT_TRUE(laid.emplace(std::pair{column, row}, *tile).second) << "two tiles at one place";
  }
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) {
      SCOPED_TRACE(::testing::Message() << "column " << x << ", row " << y);
      ASSERT_TRUE(laid.count({x, y}));
      EXPECT_EQ(laid.at({x, y}), rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]);
    }
}

}  // namespace
}  // namespace rzk

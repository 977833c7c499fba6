// Reading the simulator's put-downs back into a picture of the laid matrix.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Error.h"
#include "profile/PortalTable.h"
#include "project/LaidMatrix.h"

namespace rzk {
namespace {

using ::testing::ElementsAre;

constexpr TColor kRed = RGBToColor(200, 30, 30);
constexpr TColor kBlue = RGBToColor(30, 80, 200);

// Steps of 0,5 mm, elements every 11 mm, a matrix of 2 rows (X) by 2 elements (Y); portal 1 (red) at X 40,
// Y 2 and portal 2 (blue) at X 40, Y 10. The texts need no decimal separator.
class LaidMatrixTest : public ::testing::Test {
 protected:
  LaidMatrixTest() {
    portals.AddPortal();
    SetPortal(1, "40", "2", kRed);
    SetPortal(2, "40", "10", kBlue);
    geometry.xd = geometry.yd = 0.5;
    geometry.pitch_x = geometry.pitch_y = 11;
    geometry.width = geometry.height = 2;
  }
  void SetPortal(int row, const char* x, const char* y, TColor colour) {
    portals.Rows.SetCell(PortalTable::kXCol, row, x);
    portals.Rows.SetCell(PortalTable::kYCol, row, y);
    portals.SetPortalColor(row, colour);
  }

  PortalTable portals;
  LaidMatrixGeometry geometry;
};

// Portal places and element places in steps of 0,5 mm.
constexpr StepPosition kPortal1{80, 4, 0};
constexpr StepPosition kPortal2{80, 20, 0};
constexpr StepPosition Cell(long long i, long long j) { return {22 * i, 22 * j, 4}; }
PutDown Laid(StepPosition at, StepPosition from) { return {at, true, from}; }

TEST_F(LaidMatrixTest, CountsEveryKindOfPutDown) {
  struct Case {
    const char* name;
    std::vector<PutDown> put_downs;
    std::vector<long long> tiles_per_portal;
    long long empty_cells, empty_put_downs, unknown_source, off_place, doubled;
  };
  const std::vector<Case> cases = {
      {"one tile each",
       {Laid(Cell(0, 0), kPortal1), Laid(Cell(1, 0), kPortal2), Laid(Cell(0, 1), kPortal2), Laid(Cell(1, 1), kPortal1)},
       {2, 2},
       0,
       0,
       0,
       0,
       0},
      {"within one step of place and portal",
       {Laid({23, 21, 4}, {81, 3, 0}), Laid({0, 0, 4}, kPortal1), Laid({22, 0, 4}, kPortal1),
        Laid({0, 22, 4}, kPortal1)},
       {4, 0},
       0,
       0,
       0,
       0,
       0},
      {"gripper opened empty", {{Cell(0, 0), false, {}}}, {0, 0}, 4, 1, 0, 0, 0},
      {"tile from no portal", {Laid(Cell(0, 0), {0, 0, 0})}, {0, 0}, 4, 0, 1, 0, 0},
      {"two steps off the grid", {Laid({24, 0, 4}, kPortal1)}, {0, 0}, 4, 0, 0, 1, 0},
      {"beyond the last row", {Laid(Cell(2, 0), kPortal1)}, {0, 0}, 4, 0, 0, 1, 0},
      {"before the first element", {Laid(Cell(0, -1), kPortal1)}, {0, 0}, 4, 0, 0, 1, 0},
      {"second tile on a place", {Laid(Cell(1, 1), kPortal2), Laid(Cell(1, 1), kPortal1)}, {0, 1}, 3, 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LaidMatrix laid = ReadLaidMatrix(c.put_downs, portals, geometry);
    EXPECT_EQ(laid.tiles_per_portal, c.tiles_per_portal);
    EXPECT_EQ(laid.EmptyCells(), c.empty_cells);
    EXPECT_EQ(laid.empty_put_downs, c.empty_put_downs);
    EXPECT_EQ(laid.unknown_source, c.unknown_source);
    EXPECT_EQ(laid.off_place, c.off_place);
    EXPECT_EQ(laid.doubled, c.doubled);
    EXPECT_EQ(laid.Clean(), c.empty_cells + c.empty_put_downs + c.unknown_source + c.off_place + c.doubled == 0);
  }
}

TEST_F(LaidMatrixTest, ATilePutBackInItsPortalIsNeitherLaidNorAFault) {
  // Put back where it was taken, or a step beside: back in stock. Two steps away is off every place.
  const LaidMatrix laid = ReadLaidMatrix(
      {Laid(kPortal1, kPortal1), Laid({81, 19, 0}, kPortal2), Laid({82, 4, 0}, kPortal1), Laid(Cell(0, 0), kPortal2)},
      portals, geometry);
  EXPECT_EQ(laid.returned, 2);
  EXPECT_EQ(laid.off_place, 1);
  EXPECT_EQ(laid.tiles_per_portal, (std::vector<long long>{0, 1}));
  EXPECT_EQ(laid.EmptyCells(), 3);
}

TEST_F(LaidMatrixTest, PixelsTakeTheColourOfTheTilesPortalAtTheElementsPlace) {
  // Row i runs along X and becomes picture column i: a mix-up of the axes shows in (1, 0) and (0, 1).
  const LaidMatrix laid = ReadLaidMatrix(
      {Laid(Cell(1, 0), kPortal2), Laid(Cell(0, 1), kPortal1), Laid(Cell(1, 1), kPortal2)}, portals, geometry);
  ASSERT_EQ(laid.picture.Width(), 2);
  ASSERT_EQ(laid.picture.Height(), 2);
  EXPECT_EQ(laid.picture.Pixel(0, 0), clWhite);
  EXPECT_EQ(laid.picture.Pixel(1, 0), kBlue);
  EXPECT_EQ(laid.picture.Pixel(0, 1), kRed);
  EXPECT_EQ(laid.picture.Pixel(1, 1), kBlue);
  EXPECT_THAT(laid.covered, ElementsAre(false, true, true, true));

  // The one uncovered element differs even where the expected colour is the white the picture shows there.
  Bitmap expected(2, 2);
  expected.SetPixel(0, 0, clWhite);
  expected.SetPixel(1, 0, kBlue);
  expected.SetPixel(0, 1, kRed);
  expected.SetPixel(1, 1, kRed);
  EXPECT_EQ(DifferingPixels(laid, expected), 2);
  EXPECT_EQ(DifferingPixels(laid, Bitmap(3, 2)), 6);
}

TEST_F(LaidMatrixTest, RefusesWhatCannotBeRead) {
  LaidMatrixGeometry no_step = geometry;
  no_step.xd = 0;
  EXPECT_THROW(ReadLaidMatrix({}, portals, no_step), Error);
  LaidMatrixGeometry no_pitch = geometry;
  no_pitch.pitch_y = 0;
  EXPECT_THROW(ReadLaidMatrix({}, portals, no_pitch), Error);
  LaidMatrixGeometry empty = geometry;
  empty.height = 0;
  EXPECT_THROW(ReadLaidMatrix({}, portals, empty), Error);
  portals.Rows.SetCell(PortalTable::kXCol, 2, "сорок");
  EXPECT_THROW(ReadLaidMatrix({}, portals, geometry), ConvertError);
}

TEST(FirstMatrixOfTest, TakesTheTopLeftCornerAndWhiteBeyondThePicture) {
  Bitmap picture(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) picture.SetPixel(x, y, RGBToColor(10 * x, 20 * y, 7));
  const Bitmap part = FirstMatrixOf(picture, 2, 3);
  ASSERT_EQ(part.Width(), 2);
  ASSERT_EQ(part.Height(), 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 2; ++x) EXPECT_EQ(part.Pixel(x, y), y < 2 ? picture.Pixel(x, y) : clWhite) << x << "," << y;
}

}  // namespace
}  // namespace rzk

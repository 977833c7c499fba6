/*
 * Checks the matching of colours to the closest in a list of tile colours, and its use on the
 * palette of a loaded picture. The first two tests work on bare colour lists. The others go
 * through the rig: a picture gives the palette, the portals give the tile colours, and
 * AssignNearestPortals either writes a portal's number, colour and label to the palette rows or
 * throws and leaves row 0 without a number.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "DigitisationRig.h"
#include "base/Error.h"
#include "form/NearestPortal.h"

namespace rzk {
namespace {

using ::rzk::testing::DigitisationRig;
using ::rzk::testing::PictureFromRows;

constexpr TColor R = RGBToColor(255, 0, 0);
constexpr TColor G = RGBToColor(0, 255, 0);
constexpr TColor B = RGBToColor(0, 0, 255);
constexpr TColor Navy = RGBToColor(0, 0, 128);

TEST(NearestPortalTest, DifferenceIsZeroForEqualColoursAndHundredFromBlackToWhite) {
  EXPECT_EQ(TileColourDifference(R, R), 0);
  EXPECT_EQ(TileColourDifference(R, R | 0xFF000000u), 0);  // only the colour bits count
  EXPECT_NEAR(TileColourDifference(clBlack, clWhite), 100, 0.5);
  EXPECT_GT(TileColourDifference(R, RGBToColor(254, 0, 0)), 0);
  EXPECT_LT(TileColourDifference(R, RGBToColor(254, 0, 0)), 1);
}

TEST(NearestPortalTest, NearestTileColourPicksTheClosestAndTheFirstOfEquals) {
  struct Case {
    const char* name;
    std::vector<TColor> tiles;
    TColor colour;
    int expected;
  };
  // For the dark blue, Navy differs by 28 in the blue channel, black by 100 and B by 155, so index
  // 1 wins. An empty list gives -1.
  for (const Case& c :
       {Case{"exact tile", {R, G, B}, G, 1}, Case{"dark blue to navy", {clBlack, Navy, B}, RGBToColor(0, 0, 100), 1},
        Case{"pink to red", {clWhite, R, G}, RGBToColor(230, 40, 60), 1},
        Case{"first of two equal tiles", {G, R, R}, R, 1}, Case{"one tile takes all", {B}, clWhite, 0},
        Case{"no tile", {}, R, -1}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NearestTileColour(c.tiles, c.colour), c.expected);
  }
}

TEST(NearestPortalTest, AssignsEveryPaletteRowItsNearestPortal) {
  DigitisationRig rig;
  rig.SetPortals({B, R, G});
  rig.LoadPicture(PictureFromRows({{RGBToColor(250, 10, 10), RGBToColor(20, 230, 10), RGBToColor(10, 10, 200)}}));
  AssignNearestPortals(rig.mapping, rig.portals);
  // The portals stand in the order B, R, G, so the reddish row gets 2, the greenish 3 and the
  // bluish 1.
  EXPECT_EQ(rig.mapping.PalettePortalMap(0), "2");
  EXPECT_EQ(rig.mapping.PalettePortalMap(1), "3");
  EXPECT_EQ(rig.mapping.PalettePortalMap(2), " 1");
  EXPECT_THAT(rig.mapping.PalettePortalColors(), ::testing::ElementsAre(R, G, B));
  EXPECT_EQ(rig.mapping.Pall.Cell(PaletteTab::kLabelCol, 0), "p2");
}

TEST(NearestPortalTest, RefusesAndAssignsNothingWithoutPaletteOrPortals) {
  {
    DigitisationRig rig;  // no palette loaded
    EXPECT_THROW(AssignNearestPortals(rig.mapping, rig.portals), Error);
    EXPECT_EQ(rig.mapping.PalettePortalMap(0), "");
  }
  {
    DigitisationRig rig;
    rig.LoadPicture(PictureFromRows({{R, G}}));
    rig.portals.SetPortalCount(0);
    rig.portals.RebuildCurPortal();
    EXPECT_THROW(AssignNearestPortals(rig.mapping, rig.portals), Error);
    EXPECT_EQ(rig.mapping.PalettePortalMap(0), "");
  }
  {
    DigitisationRig rig;
    rig.SetPortals({R, G});
    // Portal 2's number becomes a text that is no integer. Red matches portal 1 and green portal
    // 2, so only the second palette row runs into it.
    rig.portals.sgPortals.SetCell(0, 2, "два");
    rig.portals.RebuildCurPortal();
    rig.LoadPicture(PictureFromRows({{R, G}}));
    EXPECT_THROW(AssignNearestPortals(rig.mapping, rig.portals), Error);
    EXPECT_EQ(rig.mapping.PalettePortalMap(0), "");  // row 0 would have worked: still nothing assigned
  }
}

}  // namespace
}  // namespace rzk

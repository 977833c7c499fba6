#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "DigitisationRig.h"
#include "base/Error.h"
#include "form/PortalsByOwnColour.h"

namespace rzk {
namespace {

using ::rzk::testing::DigitisationRig;
using ::rzk::testing::PictureFromRows;

constexpr TColor R = RGBToColor(255, 0, 0);
constexpr TColor G = RGBToColor(0, 255, 0);
constexpr TColor B = RGBToColor(0, 0, 255);

// Colours that are no tile colour go to the portal whose tiles look nearest.
TEST(PortalsByOwnColourTest, AnyOtherColourGoesToTheNearestLookingPortal) {
  DigitisationRig rig;
  rig.SetPortals({B, R, G});
  rig.LoadPicture(PictureFromRows({{RGBToColor(250, 10, 10), RGBToColor(20, 230, 10), RGBToColor(10, 10, 200)}}));
  AssignPortalsByOwnColour(rig.mapping, rig.portals);
  EXPECT_EQ(rig.mapping.PalettePortalMap(0), "2");
  EXPECT_EQ(rig.mapping.PalettePortalMap(1), "3");
  EXPECT_EQ(rig.mapping.PalettePortalMap(2), " 1");
  EXPECT_THAT(rig.mapping.PalettePortalColors(), ::testing::ElementsAre(R, G, B));
  EXPECT_EQ(rig.mapping.Pall.Cell(PaletteTab::kLabelCol, 0), "p2");
}

TEST(PortalsByOwnColourTest, RefusesAndAssignsNothingWithoutPaletteOrPortalsOrWithABadNumber) {
  {
    DigitisationRig rig;  // no palette loaded
    EXPECT_THROW(AssignPortalsByOwnColour(rig.mapping, rig.portals), Error);
    EXPECT_EQ(rig.mapping.PalettePortalMap(0), "");
  }
  {
    DigitisationRig rig;
    rig.LoadPicture(PictureFromRows({{R, G}}));
    rig.portals.SetPortalCount(0);
    rig.portals.RebuildCurPortal();
    EXPECT_THROW(AssignPortalsByOwnColour(rig.mapping, rig.portals), Error);
    EXPECT_EQ(rig.mapping.PalettePortalMap(0), "");
  }
  {
    DigitisationRig rig;
    rig.SetPortals({R, G});
    rig.portals.sgPortals.SetCell(0, 2, "два");
    rig.portals.RebuildCurPortal();
    rig.LoadPicture(PictureFromRows({{R, G}}));
    EXPECT_THROW(AssignPortalsByOwnColour(rig.mapping, rig.portals), Error);
    EXPECT_EQ(rig.mapping.PalettePortalMap(0), "");  // row 0 would have worked: still nothing assigned
  }
}

}  // namespace
}  // namespace rzk

/*
 * Checks how palette colours are matched to portals, both by direct calls and through the palette
 * tab's background worker. The usual path is to give a fresh DigitisationRig its portal colours,
 * load a one-row picture whose distinct colours become the palette, run the assignment and read
 * the result back from rig.mapping. The failure cases compare the assignments before and after,
 * because a call that throws or is cancelled must leave the palette untouched, not half assigned.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "DigitisationRig.h"
#include "base/Error.h"
#include "form/PortalsByOwnColour.h"
#include "support/Eventually.h"

namespace rzk {
namespace {

using ::rzk::testing::DigitisationRig;
using ::rzk::testing::Eventually;
using ::rzk::testing::PictureFromRows;

constexpr TColor R = RGBToColor(255, 0, 0);
constexpr TColor G = RGBToColor(0, 255, 0);
constexpr TColor B = RGBToColor(0, 0, 255);

// Colours that are no tile colour go to the portal whose tiles look nearest.
TEST(PortalsByOwnColourTest, AnyOtherColourGoesToTheNearestLookingPortal) {
  DigitisationRig rig;
  // The portal order differs from the palette order on purpose: matching by position would give 1,
  // 2, 3, while matching by colour gives 2, 3, 1.
  rig.SetPortals({B, R, G});
  rig.LoadPicture(PictureFromRows({{RGBToColor(250, 10, 10), RGBToColor(20, 230, 10), RGBToColor(10, 10, 200)}}));
  AssignPortalsByOwnColour(rig.mapping, rig.portals);
  EXPECT_EQ(rig.mapping.PalettePortalMap(0), "2");
  EXPECT_EQ(rig.mapping.PalettePortalMap(1), "3");
  // Portal numbers are compared as text, and the first one carries a leading space.
  EXPECT_EQ(rig.mapping.PalettePortalMap(2), " 1");
  // These are the portals' tile colours, not the picture's: (250, 10, 10) reads back as pure red.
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
    rig.portals.RebuildPortalNumbers();
    EXPECT_THROW(AssignPortalsByOwnColour(rig.mapping, rig.portals), Error);
    EXPECT_EQ(rig.mapping.PalettePortalMap(0), "");
  }
  {
    DigitisationRig rig;
    rig.SetPortals({R, G});
    // Column 0 holds the portal number as text. Row 1 stays valid, so red could be assigned before
    // green meets the bad number.
    rig.portals.Rows.SetCell(0, 2, "два");
    rig.portals.RebuildPortalNumbers();
    rig.LoadPicture(PictureFromRows({{R, G}}));
    EXPECT_THROW(AssignPortalsByOwnColour(rig.mapping, rig.portals), Error);
    EXPECT_EQ(rig.mapping.PalettePortalMap(0), "");  // row 0 would have worked: still nothing assigned
  }
}

// A cancel while the colours are matched assigns nothing; the same press on the tab's worker assigns all.
TEST(PortalsByOwnColourTest, ACancelledAssignmentAssignsNothingAndTheWorkerAssignsAll) {
  DigitisationRig rig;
  rig.SetPortals({B, R, G});
  rig.LoadPicture(PictureFromRows({{R, G, B, RGBToColor(250, 10, 10)}}));
  const auto before = rig.mapping.Assignments();
  std::vector<int> percents;
  // With four colours each match adds 25 percent. Returning false at 75 cancels, so 100 is never
  // reported and the call returns false instead of throwing.
  EXPECT_FALSE(AssignPortalsByOwnColour(rig.mapping, rig.portals, [&](int percent) {
    percents.push_back(percent);
    return percent < 75;
  }));
  EXPECT_THAT(percents, ::testing::ElementsAre(25, 50, 75));
  EXPECT_EQ(rig.mapping.Assignments(), before);
  // Read after the cancelled call, so the later comparison counts only what the worker adds.
  const std::uint64_t revision = rig.mapping.MosaicPaletteRevision.Get();

  rig.mapping.StartAssigningPortalsByColour();
  // The work runs on another thread, so the results are read only once the run is counted as ended
  // and no longer running. Ended keeps counting across runs, hence 2 for the second start.
  ASSERT_TRUE(
      Eventually([&] { return rig.mapping.Assigning.Ended.Get() == 1 && !rig.mapping.Assigning.Running.Get(); }));
  EXPECT_EQ(rig.mapping.Assigning.LastEnd(), BackgroundTask::End::kFinished);
  EXPECT_EQ(rig.mapping.PalettePortalMap(0), "2");
  // The off-red fourth colour shares portal 2 with pure red; a portal may serve several colours.
  EXPECT_EQ(rig.mapping.PalettePortalMap(3), "2");
  EXPECT_EQ(rig.mapping.PalettePortalMap(2), " 1");
  EXPECT_EQ(rig.mapping.MosaicPaletteRevision.Get(), revision + 1) << "one revision for the whole palette";

  // A refusal on the worker is kept for the window to show, and assigns nothing more.
  rig.portals.Rows.SetCell(0, 1, "один");
  rig.portals.RebuildPortalNumbers();
  const auto assigned = rig.mapping.Assignments();
  rig.mapping.StartAssigningPortalsByColour();
  ASSERT_TRUE(
      Eventually([&] { return rig.mapping.Assigning.Ended.Get() == 2 && !rig.mapping.Assigning.Running.Get(); }));
  EXPECT_EQ(rig.mapping.Assigning.LastEnd(), BackgroundTask::End::kFailed);
  EXPECT_EQ(rig.mapping.Assigning.LastError(), "Номер портала 'один' не является целым числом: порталы не назначены");
  EXPECT_EQ(rig.mapping.Assignments(), assigned);
}

// All rows at once are checked first: an entry that is refused on the last row leaves the first ones alone.
TEST(PortalsByOwnColourTest, AssigningAllRowsRefusesWholeOrAssignsWhole) {
  DigitisationRig rig;
  rig.SetPortals({R, G});
  rig.LoadPicture(PictureFromRows({{R, G, B}}));
  const auto before = rig.mapping.Assignments();
  // Two portals give entries 0 and 1, so only the last of these three is out of range.
  EXPECT_THROW(rig.mapping.AssignPortals({ListEntry(0), ListEntry(1), ListEntry(2)}), Error);
  EXPECT_THROW(rig.mapping.AssignPortals({ListEntry(0), ListEntry(1), ListEntry(1), ListEntry(0)}), Error)
      << "more entries than palette rows";
  EXPECT_EQ(rig.mapping.Assignments(), before);
  // Entries count from 0 and portal numbers from 1, so entry 1 gives portal 2, here used by two
  // palette rows.
  rig.mapping.AssignPortals({ListEntry(1), ListEntry(0), ListEntry(1)});
  EXPECT_THAT(rig.mapping.Assignments(),
              ::testing::ElementsAre(PaletteAssignment{R, "2", G, "p2"}, PaletteAssignment{G, " 1", R, "p1"},
                                     PaletteAssignment{B, "2", G, "p2"}));
}

// The warning comes once the palette has more than kFarLargerPalette colours per portal.
TEST(PortalsByOwnColourTest, APaletteFarLargerThanThePortalTableIsWarnedOf) {
  struct Case {
    int portals;
    int colours;
    bool warned;
  };
  const int per_portal = static_cast<int>(PaletteTab::kFarLargerPalette);
  // The limit itself is still accepted: three portals allow 3 * per_portal colours, and one more
  // brings the warning.
  for (const Case c : {Case{1, 2, false}, Case{1, per_portal, false}, Case{1, per_portal + 1, true},
                       Case{3, 3 * per_portal, false}, Case{3, 3 * per_portal + 1, true}}) {
    SCOPED_TRACE(::testing::Message() << c.colours << " colours, " << c.portals << " portals");
    DigitisationRig rig;
    std::vector<TColor> colours;
    // The red part differs for each i up to 255, so no two colours merge into one palette row.
    for (int i = 0; i < c.colours; ++i) colours.push_back(RGBToColor(i, 255 - i, 7));
    // All portals share one colour, since the warning depends on their number.
    rig.SetPortals(std::vector<TColor>(static_cast<std::size_t>(c.portals), R));
    rig.LoadPicture(PictureFromRows({colours}));
    ASSERT_EQ(rig.mapping.MosaicPalette().size(), static_cast<std::size_t>(c.colours));
    const std::optional<std::string> warning = rig.mapping.LargePaletteWarning();
    EXPECT_EQ(warning.has_value(), c.warned);
    if (warning) {
      EXPECT_NE(warning->find(std::to_string(c.colours) + " цветов"), std::string::npos) << *warning;
      EXPECT_NE(warning->find("цветов плиток"), std::string::npos) << *warning;
    }
  }
  DigitisationRig empty;
  EXPECT_EQ(empty.mapping.LargePaletteWarning(), std::nullopt) << "no palette, no warning";
}

}  // namespace
}  // namespace rzk

/*
 * Checks the reduction of a picture to the colours of the portals' tiles, and the matching of
 * palette rows to portals by colour. Tests work on a Rig of their own, so no picture, option or
 * table edit carries over from one to the next. The reduction takes the picture from the colours
 * tab and puts the result back there, while the counts go to the report; a refusal, a cancel or a
 * picture changed meanwhile must leave the tab's picture alone. Portal matching needs its steps in
 * order: extract the palette, take it into the mapping, then assign.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Error.h"
#include "form/PaletteTab.h"
#include "form/PortalsByOwnColour.h"
#include "form/ReductionTab.h"
#include "support/Pictures.h"

namespace rzk {
namespace {

using ::testing::ElementsAre;

const TColor kRed = RGBToColor(200, 20, 30);
const TColor kNavy = RGBToColor(0, 0, 128);
const TColor kBlack = RGBToColor(0, 0, 0);

using ::rzk::testing::Picture;

// The colours tab, the portal table with red, black and navy portals, and the panel between them.
struct Rig {
  Rig() {
    // Two calls give three portals, as the reports below show, so the three colours set next
    // belong to rows 1 to 3. Row 2 gets no label on purpose: the report then names it by number
    // alone.
    portals.AddPortal();
    portals.AddPortal();
    portals.PortalColors.Set({kRed, kBlack, kNavy});
    portals.Rows.SetCell(PortalTable::kLabelCol, 1, "Красный");
    portals.Rows.SetCell(PortalTable::kLabelCol, 3, "Синий");
  }
  ColoursTab colours;
  PortalTable portals;
  // Declared last because it is built from the two members above. The constructor body fills the
  // portal table only after the panel exists, so the panel has to read the table when it reduces,
  // not when it is built.
  ReductionTab panel{colours, portals};
};

TEST(ReductionTabTest, StartsWithCIEDE2000FloydSteinbergInLinearLightAndNoStock) {
  Rig rig;
  EXPECT_THAT(rig.panel.ReduceMetric.Items(), ElementsAre("CIEDE2000", "CIE76", "RGB (взвешенное)"));
  EXPECT_THAT(rig.panel.ReduceDither.Items(),
              ElementsAre("Нет", "Флойд — Стейнберг", "Упорядоченное 4 × 4", "Флойд — Стейнберг в линейном свете"));
  EXPECT_EQ(rig.panel.ReduceMetric.Text(), "CIEDE2000");
  EXPECT_EQ(rig.panel.ReduceDither.Text(), "Флойд — Стейнберг в линейном свете");
  EXPECT_EQ(rig.panel.Options().dithering, Dithering::kFloydSteinbergLinear);
  EXPECT_FALSE(rig.panel.ReduceStock.Get());
  // Items count from 0: 2 is the weighted RGB metric and 1 is plain Floyd–Steinberg, so the order
  // of the captions checked above is tied to the values Options() returns.
  rig.panel.ReduceMetric.SetItemIndex(2);
  rig.panel.ReduceDither.SetItemIndex(1);
  EXPECT_EQ(rig.panel.Options().metric, ColourMetric::kWeightedRgb);
  EXPECT_EQ(rig.panel.Options().dithering, Dithering::kFloydSteinberg);
  // A text that matches no item must raise an error instead of falling back to a default
  // dithering.
  rig.panel.ReduceDither.SetText("что-то");
  EXPECT_THROW(rig.panel.Options(), Error);
}

// What rzk-cli chooses by option comes out of Options() as that option, for every metric and dithering.
TEST(ReductionTabTest, EveryOptionChosenIsTheOptionTheReductionGets) {
  // One rig serves all the pairs, so a choice also has to replace the one left by the pair before.
  Rig rig;
  for (ColourMetric metric : AllColourMetrics()) {
    for (Dithering dithering : AllDitherings()) {
      rig.panel.ChooseMetric(metric);
      rig.panel.ChooseDithering(dithering);
      const TileReductionOptions options = rig.panel.Options();
      EXPECT_EQ(options.metric, metric) << ColourMetricCaption(metric);
      EXPECT_EQ(options.dithering, dithering) << DitheringCaption(dithering);
    }
  }
}

// The reduced picture is an ordinary picture of the tab: same view and file name, and its palette is the
// tile colours the picture uses.
TEST(ReductionTabTest, TheResultGoesOnTheTabAndThroughGetPalette) {
  Rig rig;
  const Bitmap picture =
      Picture(6, 4, [](int x, int) { return x < 3 ? RGBToColor(190, 40, 40) : RGBToColor(0, 0, 60); });
  // The view of 9 by 7 differs from the bitmap's 6 by 4 on purpose: a reduction that reset the
  // view to the bitmap's size would be noticed.
  rig.colours.TakeFromEditor(picture, 9, 7, "фото.bmp");
  rig.panel.ReduceDither.SetText("Нет");  // each pixel on its own, so that it shows where its colour goes
  // Read after the picture is taken, so that only the reduction itself can account for the
  // increase.
  const std::uint64_t revision = rig.colours.ImageFireRevision.Get();
  ASSERT_TRUE(rig.panel.ReducePictureToTiles());
  EXPECT_GT(rig.colours.ImageFireRevision.Get(), revision);
  EXPECT_EQ(rig.colours.ImageFireWidth(), 9);
  EXPECT_EQ(rig.colours.ImageFireHeight(), 7);
  EXPECT_EQ(rig.colours.OpenFireDialogFileName.Get(), "фото.bmp");
  const Bitmap& reduced = *rig.colours.ImageFire();
  EXPECT_EQ(reduced.Pixel(0, 0), kRed);
  // The outcome depends on the metric. By plain RGB distance (0, 0, 60) is 60 from black and 68
  // from navy, so black would win; the default CIEDE2000 chooses navy.
  EXPECT_EQ(reduced.Pixel(5, 3), kNavy);  // a dark blue goes to the navy tiles, not the black ones
  ASSERT_TRUE(rig.colours.ExtractPalette());
  EXPECT_EQ(rig.colours.ImagePalette(), (std::vector<TColor>{kRed, kNavy}));
  // Three of the six columns times four rows give 12 tiles for each colour. Portal 2 is listed
  // although it gets none.
  EXPECT_THAT(rig.panel.ReduceReport.Lines(), ElementsAre("Портал 1 «Красный»: нужно 12", "Портал 2: нужно 0",
                                                          "Портал 3 «Синий»: нужно 12", "Всего плиток: 24"));
}

// A picture with a colour table gets the 24-bit result, but the view stays the size the editor gave it.
TEST(ReductionTabTest, APictureWithAColourTableKeepsItsViewAndFileName) {
  Rig rig;
  // Opened first so that the editor's picture is taken over an 8-bit one whose colour table holds
  // just the two colours drawn below.
  rig.colours.OpenPicture(Bitmap(1, 1, 8, {RGBToColor(190, 40, 40), RGBToColor(0, 0, 60)}), "eight.bmp");
  Bitmap editor_picture =
      Picture(4, 2, [](int x, int) { return x < 2 ? RGBToColor(190, 40, 40) : RGBToColor(0, 0, 60); });
  rig.colours.TakeFromEditor(editor_picture, 9, 7, "фото.bmp");
  rig.panel.ReduceDither.SetText("Нет");
  // Without this precondition the check for 24 bits after the reduction would prove nothing.
  ASSERT_EQ(rig.colours.ImageFire()->BitsPerPixel(), 8);
  ASSERT_TRUE(rig.panel.ReducePictureToTiles());
  const Bitmap& reduced = *rig.colours.ImageFire();
  EXPECT_EQ(reduced.BitsPerPixel(), 24);
  EXPECT_EQ(reduced.Pixel(0, 1), kRed);
  EXPECT_EQ(reduced.Pixel(3, 0), kNavy);
  EXPECT_EQ(rig.colours.ImageFireWidth(), 9);
  EXPECT_EQ(rig.colours.ImageFireHeight(), 7);
  EXPECT_EQ(rig.colours.OpenFireDialogFileName.Get(), "фото.bmp");
}

// Another picture put on the tab while the reduction runs stays there; the result is dropped and the
// operator is told so.
TEST(ReductionTabTest, APictureTakenMeanwhileIsNotOverwritten) {
  Rig rig;
  rig.colours.OpenPicture(Picture(8, 8, [](int, int) { return RGBToColor(190, 40, 40); }), "a.bmp");
  rig.panel.ReduceReport.SetLines({"прежний отчёт"});
  const Bitmap other = Picture(3, 3, [](int, int) { return RGBToColor(1, 2, 3); });
  bool opened = false;
  // The progress callback runs in the middle of the reduction, which makes it the place to change
  // the picture. It does so on the first call only and returns true, so the reduction is not
  // cancelled and has to notice the change itself.
  const auto open_meanwhile = [&](int) {
    if (!opened) rig.colours.OpenPicture(other, "b.bmp");
    opened = true;
    return true;
  };
  try {
    rig.panel.ReducePictureToTiles(open_meanwhile);
    ADD_FAILURE() << "the reduction was applied over the picture opened meanwhile";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "Картинка на вкладке изменилась, пока уменьшались цвета: результат не применён, повторите");
  }
  ASSERT_TRUE(opened);
  EXPECT_EQ(rig.colours.ImageFire()->Width(), 3);
  EXPECT_EQ(rig.colours.ImageFire()->Pixel(2, 2), RGBToColor(1, 2, 3));
  EXPECT_EQ(rig.colours.OpenFireDialogFileName.Get(), "b.bmp");
  // The report belongs to the result, so a dropped result must leave the earlier report standing.
  EXPECT_THAT(rig.panel.ReduceReport.Lines(), ElementsAre("прежний отчёт"));
  // Pressed again, it reduces the picture now on the tab.
  ASSERT_TRUE(rig.panel.ReducePictureToTiles());
  EXPECT_EQ(rig.colours.ImageFire()->Pixel(2, 2), kBlack);
}

TEST(ReductionTabTest, WithStockTheReportSaysNeededHeldAndLaid) {
  Rig rig;
  rig.colours.OpenPicture(Picture(5, 2, [](int, int) { return RGBToColor(190, 40, 40); }), "a.bmp");
  rig.panel.ReduceStock.Set(true);
  // Only portal 1 gets a count; the others are reported as "без счёта". The picture needs 5 × 2 =
  // 10 red tiles: 6 are laid from portal 1, and the other 4 move to portal 2, whose black is taken
  // before navy.
  rig.portals.Rows.SetCell(PortalTable::kStockCol, 1, "6");
  ASSERT_TRUE(rig.panel.ReducePictureToTiles());
  EXPECT_THAT(rig.panel.ReduceReport.Lines(), ElementsAre("Портал 1 «Красный»: нужно 10, в запасе 6, уложено 6",
                                                          "Портал 2: нужно 0, в запасе без счёта, уложено 4",
                                                          "Портал 3 «Синий»: нужно 0, в запасе без счёта, уложено 0",
                                                          "Всего плиток: 10, перенесено на другие порталы: 4"));
}

TEST(ReductionTabTest, RefusalsChangeNothing) {
  struct Case {
    const char* name;
    std::function<void(Rig&)> arrange;
  };
  const Case cases[] = {
      {"no picture", [](Rig&) {}},
      {"no portal",
       [](Rig& rig) {
         rig.colours.OpenPicture(Bitmap(2, 2), "a.bmp");
         rig.portals.SetPortalCount(0);
       }},
      {"stock not a number",
       [](Rig& rig) {
         rig.colours.OpenPicture(Bitmap(2, 2), "a.bmp");
         rig.panel.ReduceStock.Set(true);
         rig.portals.Rows.SetCell(PortalTable::kStockCol, 2, "много");
       }},
      {"too few tiles",
       [](Rig& rig) {
         // Four pixels against three tiles in stock, one per portal: the picture cannot be laid
         // even with tiles moved between portals.
         rig.colours.OpenPicture(Bitmap(2, 2), "a.bmp");
         rig.panel.ReduceStock.Set(true);
         for (int row = 1; row <= 3; ++row) rig.portals.Rows.SetCell(PortalTable::kStockCol, row, "1");
       }},
  };
  for (const Case& c : cases) {
    Rig rig;
    c.arrange(rig);
    rig.panel.ReduceReport.SetLines({"прежний отчёт"});
    // Shared pointers compare by address, so even an identical copy put on the tab would fail the
    // check. Holding this one also keeps the old bitmap alive, so its address cannot be reused by
    // a new one.
    const std::shared_ptr<const Bitmap> before = rig.colours.ImageFire();
    EXPECT_THROW(rig.panel.ReducePictureToTiles(), Error) << c.name;
    EXPECT_EQ(rig.colours.ImageFire(), before) << c.name;
    EXPECT_THAT(rig.panel.ReduceReport.Lines(), ElementsAre("прежний отчёт")) << c.name;
  }
  Rig rig;
  rig.colours.OpenPicture(Bitmap(2, 2), "a.bmp");
  const std::shared_ptr<const Bitmap> before = rig.colours.ImageFire();
  // A callback that returns false cancels the reduction: the result is false and not an Error, and
  // the picture stays the same object.
  EXPECT_FALSE(rig.panel.ReducePictureToTiles([](int) { return false; }));
  EXPECT_EQ(rig.colours.ImageFire(), before);
}

TEST(PortalsByOwnColourTest, EveryPaletteRowGetsThePortalOfItsColour) {
  Rig rig;
  rig.portals.AddPortal();
  rig.portals.SetPortalColor(4, kRed);  // a second portal of red tiles: the first one is taken
  rig.colours.OpenPicture(Picture(1, 4,
                                  [](int, int y) {
                                    // Four different colours, one pixel each, give four palette
                                    // rows from top to bottom. The last two match no portal
                                    // exactly, so the nearest has to be found: (0, 0, 70) goes to
                                    // navy and (20, 20, 20) to black.
                                    const TColor column[] = {kNavy, kRed, RGBToColor(0, 0, 70), RGBToColor(20, 20, 20)};
                                    return column[y];
                                  }),
                          "a.bmp");
  ASSERT_TRUE(rig.colours.ExtractPalette());
  PaletteTab mapping(rig.colours, rig.portals);
  mapping.TakePaletteFromColours();
  AssignPortalsByOwnColour(mapping, rig.portals);
  std::vector<std::string> portals;
  for (const PaletteAssignment& row : mapping.Assignments()) portals.push_back(row.portal);
  // The texts are compared exactly, including the blank before the 1. Portal 3 appears twice,
  // since several palette rows may share a portal.
  EXPECT_THAT(portals, ElementsAre("3", " 1", "3", "2"));
  // Besides the number, an assignment fills in the portal's label and colour.
  EXPECT_EQ(mapping.Assignments()[1].label, "Красный");
  EXPECT_EQ(mapping.Assignments()[0].portal_colour, kNavy);
}

TEST(PortalsByOwnColourTest, RefusesWithoutPaletteOrPortalsAndAssignsNothing) {
  Rig rig;
  PaletteTab mapping(rig.colours, rig.portals);
  EXPECT_THROW(AssignPortalsByOwnColour(mapping, rig.portals), Error);  // no palette loaded
  rig.colours.OpenPicture(Picture(1, 2, [](int, int y) { return y == 0 ? kRed : kNavy; }), "a.bmp");
  ASSERT_TRUE(rig.colours.ExtractPalette());
  mapping.TakePaletteFromColours();
  // Only navy leads to portal 3, and it is the second palette row. Red, the first, has a usable
  // portal, so assigning row by row until the error would leave it filled; the loop below checks
  // that both rows stay empty.
  rig.portals.Rows.SetCell(PortalTable::kNumberCol, 3, "три");
  rig.portals.RebuildPortalNumbers();
  EXPECT_THROW(AssignPortalsByOwnColour(mapping, rig.portals), Error);  // the navy portal's number
  for (const PaletteAssignment& row : mapping.Assignments()) EXPECT_EQ(row.portal, "");
  // The palette is still loaded here, so this refusal concerns the portals and not a missing
  // palette as in the first check.
  rig.portals.SetPortalCount(0);
  rig.portals.RebuildPortalNumbers();
  EXPECT_THROW(AssignPortalsByOwnColour(mapping, rig.portals), Error);
}

}  // namespace
}  // namespace rzk

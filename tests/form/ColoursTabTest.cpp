/*
 * Checks how a ColoursTab extracts a palette, merges its colours and optimises them, on pictures
 * small enough to work out by hand. A picture comes in through OpenPicture or TakeFromEditor;
 * ExtractPalette must run before a merge, which repaints pixels and extracts anew, while
 * OptimiseColours changes palette and pixels together without extracting. Expected pixels are
 * listed row by row, whereas palettes follow the columns from top to bottom. The last tests cover
 * cancelled passes, reading during a pass, and ReplacePicture, which applies a result only at the
 * revision it started from.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <thread>

#include "../imaging/PaletteReference.h"
#include "base/Error.h"
#include "base/FileIO.h"
#include "base/NumberText.h"
#include "form/ColoursTab.h"
#include "form/ImageEditorTab.h"
#include "imaging/BmpCodec.h"
#include "support/SeparatorScope.h"
#include "support/TempDir.h"

namespace rzk {
namespace {

using ::rzk::testing::PictureOf;
using ::rzk::testing::PixelsOf;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr TColor R = RGBToColor(255, 0, 0);
constexpr TColor G = RGBToColor(0, 255, 0);
constexpr TColor B = RGBToColor(0, 0, 255);

// Left column red over green, right column blue over red.
Bitmap RedGreenBlue() { return PictureOf(2, 2, {R, B, G, R}); }

std::vector<TColor> Pixels(const ColoursTab& tab) { return PixelsOf(*tab.ImageFire()); }

// The tab with the 2 x 2 picture opened and its palette extracted.
struct ExtractedTab {
  // A constructor cannot hold ASSERT_TRUE, which returns from the function on failure, so a failed
  // extraction is only recorded here and the test goes on.
  ExtractedTab() {
    tab.OpenPicture(RedGreenBlue(), "rgb.bmp");
    EXPECT_TRUE(tab.ExtractPalette());
  }
  ColoursTab tab;
};

TEST(ColoursTabTest, AFreshTabExtractsAnEmptyPalette) {
  ColoursTab tab;
  // The grid keeps one blank row even for an empty palette, so its row count cannot tell no
  // colours from one; the label and ImagePalette can.
  EXPECT_EQ(tab.PalGrid.RowCount(), 1);
  EXPECT_EQ(tab.ColEx.Get(), "1");
  EXPECT_FALSE(tab.GlueWithMode.Get());
  ASSERT_TRUE(tab.ExtractPalette());
  EXPECT_THAT(tab.ImagePalette(), IsEmpty());
  EXPECT_EQ(tab.PalGrid.RowCount(), 1);
  EXPECT_EQ(tab.PalGrid.Cell(0, 0), "");
  EXPECT_EQ(tab.Label46.Get(), "В палитре 0 цветов");
  EXPECT_EQ(tab.PalGridDrawCell(0, 0), std::nullopt);
}

TEST(ColoursTabTest, ExtractionFillsTheGridAndTheCount) {
  ExtractedTab t;
  // The left column gives red and green, the right one blue; the second red at the bottom right is
  // already listed.
  EXPECT_THAT(t.tab.ImagePalette(), ElementsAre(R, G, B));
  EXPECT_EQ(t.tab.Label46.Get(), "В палитре 3 цветов");
  EXPECT_EQ(t.tab.PalGrid.RowCount(), 3);
  EXPECT_EQ(t.tab.PalGrid.Cell(0, 0), "0");
  EXPECT_EQ(t.tab.PalGrid.Cell(0, 2), "2");
  EXPECT_EQ(t.tab.PalGridDrawCell(0, 1), G);
  // Only column 0 is painted with a colour. Column 1 and row 3, one past the last colour, give
  // none.
  EXPECT_EQ(t.tab.PalGridDrawCell(1, 1), std::nullopt);
  EXPECT_EQ(t.tab.PalGridDrawCell(0, 3), std::nullopt);
}

TEST(ColoursTabTest, ExtractionConvertsThePictureTo24Bits) {
  ColoursTab tab;
  // Both pixels start at index 0 of the colour table, which is red, so only the second one has to
  // be set.
  Bitmap picture(2, 1, 4, {R, G});
  picture.SetPixel(1, 0, G);
  tab.OpenPicture(picture, "four.bmp");
  ASSERT_TRUE(tab.ExtractPalette());
  EXPECT_EQ(tab.ImageFire()->BitsPerPixel(), 24);
  EXPECT_THAT(Pixels(tab), ElementsAre(R, G));
  EXPECT_THAT(tab.ImagePalette(), ElementsAre(R, G));
}

TEST(ColoursTabTest, MergeWithTheNextColourKeepsTheLowerOne) {
  ExtractedTab t;
  t.tab.PalGrid.Select(0, 0);
  // Red, row 0, is repainted as green, row 1: R, B, G, R becomes G, B, G, G. Read by columns that
  // is G, G, B, G, which leaves the palette G, B.
  ASSERT_TRUE(t.tab.GlueWithBelow());
  EXPECT_THAT(Pixels(t.tab), ElementsAre(G, B, G, G));
  EXPECT_THAT(t.tab.ImagePalette(), ElementsAre(G, B));
  EXPECT_EQ(t.tab.Label46.Get(), "В палитре 2 цветов");
  EXPECT_EQ(t.tab.PalGrid.RowCount(), 2);
}

TEST(ColoursTabTest, MergeWithAChosenColourTakesTheRowBelowTheClick) {
  ExtractedTab t;
  t.tab.PalGrid.Select(0, 0);
  t.tab.ArmGlueWith();
  EXPECT_TRUE(t.tab.GlueWithMode.Get());
  EXPECT_EQ(t.tab.GlueSourceRow(), 0);
  EXPECT_THAT(Pixels(t.tab), ElementsAre(R, B, G, R)) << "entering the mode changes nothing";

  t.tab.PalGrid.Select(0, 1);
  // The source is row 0, red, and the click is on row 1, so the target is row 1 + 1 = 2, blue. The
  // new palette starts with blue because the top left pixel now has that colour.
  ASSERT_TRUE(t.tab.GlueIntoClickedRow());
  EXPECT_THAT(Pixels(t.tab), ElementsAre(B, B, G, B));
  EXPECT_THAT(t.tab.ImagePalette(), ElementsAre(B, G));
  EXPECT_FALSE(t.tab.GlueWithMode.Get());
}

TEST(ColoursTabTest, ClickingTheRowAboveTheSourceMergesAColourIntoItself) {
  ExtractedTab t;
  t.tab.PalGrid.Select(0, 1);
  t.tab.ArmGlueWith();
  t.tab.PalGrid.Select(0, 0);
  // The source is row 1 and the click is on row 0, so the target is 0 + 1 = 1, the source itself,
  // and no pixel changes. A picture with other colours than the palette makes the fresh extraction
  // visible all the same.
  t.tab.OpenPicture(PictureOf(1, 2, {G, R}), "other.bmp");  // the palette stays R, G, B
  const std::uint64_t revision = t.tab.ImagePaletteRevision.Get();
  ASSERT_TRUE(t.tab.GlueIntoClickedRow());
  EXPECT_THAT(Pixels(t.tab), ElementsAre(G, R));
  EXPECT_THAT(t.tab.ImagePalette(), ElementsAre(G, R)) << "extracted anew from the picture";
  EXPECT_GT(t.tab.ImagePaletteRevision.Get(), revision);
}

TEST(ColoursTabTest, AClickWithoutTheModeDoesNothing) {
  ExtractedTab t;
  t.tab.PalGrid.Select(0, 0);
  // Without an armed source the click still returns true: it counts as done, not as cancelled or
  // refused.
  ASSERT_TRUE(t.tab.GlueIntoClickedRow());
  EXPECT_THAT(Pixels(t.tab), ElementsAre(R, B, G, R));
  EXPECT_THAT(t.tab.ImagePalette(), ElementsAre(R, G, B));
}

TEST(ColoursTabTest, TheModeSurvivesOtherOperations) {
  ExtractedTab t;
  t.tab.PalGrid.Select(0, 2);
  t.tab.ArmGlueWith();  // source: blue
  t.tab.PalGrid.Select(0, 0);
  // The picture is unchanged, so the new extraction gives R, G, B again and the remembered row 2
  // still means blue. A spread of 1 joins nothing either, which leaves the armed merge as the only
  // cause of the final pixels.
  ASSERT_TRUE(t.tab.ExtractPalette());
  t.tab.ColEx.Set("1");
  ASSERT_TRUE(t.tab.OptimiseColours());
  EXPECT_TRUE(t.tab.GlueWithMode.Get());
  ASSERT_TRUE(t.tab.GlueIntoClickedRow());  // blue into green
  EXPECT_THAT(Pixels(t.tab), ElementsAre(R, G, G, R));
}

// A merge that has nothing to merge into says so and changes nothing.
TEST(ColoursTabTest, MergesWithoutATargetColourChangeNothing) {
  struct Case {
    const char* name;
    bool extract;
    int row;
    const char* message;
  };
  // The target is the row after the selected one. Row 2 of three colours asks for row 3, past the
  // end. Row -1 would lead to row 0, which does exist, so having no selection must be refused in
  // its own right.
  const Case cases[] = {
      {"no palette yet", false, 0, "Палитра ещё не получена: сначала нажмите \"Получить палитру\""},
      {"last row", true, 2, "Под строкой 2 палитры нет цвета: склеивать не с чем"},
      {"row beyond the palette", true, 7, "Под строкой 7 палитры нет цвета: склеивать не с чем"},
      {"no row selected", true, -1, "Под строкой -1 палитры нет цвета: склеивать не с чем"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ColoursTab tab;
    tab.OpenPicture(RedGreenBlue(), "rgb.bmp");
    if (c.extract) {
      ASSERT_TRUE(tab.ExtractPalette());
    }
    const auto palette = tab.ImagePalette();
    // ImageFire yields a pointer, so the comparison after the error asks for the very same picture
    // object, not merely for one with equal pixels.
    const auto picture = tab.ImageFire();
    const std::string label = tab.Label46.Get();
    tab.PalGrid.Select(0, c.row);
    try {
      tab.GlueWithBelow();
      // Without this line a merge that raised no error would pass unnoticed, since the message is
      // checked only in the handler.
      ADD_FAILURE() << "no error";
    } catch (const Error& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
    EXPECT_EQ(tab.ImageFire(), picture);
    EXPECT_EQ(tab.ImagePalette(), palette);
    EXPECT_EQ(tab.Label46.Get(), label);
  }
}

TEST(ColoursTabTest, GlueWithoutAPaletteIsRefused) {
  ColoursTab tab;
  tab.OpenPicture(RedGreenBlue(), "rgb.bmp");
  EXPECT_THROW(tab.ArmGlueWith(), Error);
  EXPECT_FALSE(tab.GlueWithMode.Get());
}

TEST(ColoursTabTest, GlueOntoTheLastRowIsRefusedAndTheModeWaitsForAnotherRow) {
  ExtractedTab t;
  t.tab.PalGrid.Select(0, 0);
  t.tab.ArmGlueWith();
  t.tab.PalGrid.Select(0, 2);
  // Row 2 is the last one, so there is no row 3 to merge into. The error leaves the mode on, and
  // the next click can still use the armed source row 0.
  EXPECT_THROW(t.tab.GlueIntoClickedRow(), Error);
  EXPECT_TRUE(t.tab.GlueWithMode.Get());
  EXPECT_THAT(Pixels(t.tab), ElementsAre(R, B, G, R));
  EXPECT_THAT(t.tab.ImagePalette(), ElementsAre(R, G, B));

  t.tab.PalGrid.Select(0, 0);
  ASSERT_TRUE(t.tab.GlueIntoClickedRow());  // red into green
  EXPECT_THAT(Pixels(t.tab), ElementsAre(G, B, G, G));
}

TEST(ColoursTabTest, GlueWhoseSourceRowHasGoneEndsTheMode) {
  ExtractedTab t;
  t.tab.PalGrid.Select(0, 2);
  t.tab.ArmGlueWith();
  t.tab.PalGrid.Select(0, 0);
  // Red goes into green, leaving G, B in rows 0 and 1. The armed source is a row number, not a
  // colour, so it now points past the end although blue is still in the palette. No later click
  // could succeed, hence the mode ends here, unlike after a bad target.
  ASSERT_TRUE(t.tab.GlueWithBelow());  // two colours left: row 2 is gone
  const auto picture = t.tab.ImageFire();
  EXPECT_THROW(t.tab.GlueIntoClickedRow(), Error);
  EXPECT_FALSE(t.tab.GlueWithMode.Get());
  EXPECT_EQ(t.tab.ImageFire(), picture);
}

TEST(ColoursTabTest, ASmallerEditorViewLimitsTheMergeButNotTheExtraction) {
  ColoursTab tab;
  // 3 x 2, all red but one green pixel; the editor view is 2 x 1 (zoomed out).
  tab.TakeFromEditor(PictureOf(3, 2, {R, R, R, R, G, R}), 2, 1, "editor.bmp");
  EXPECT_EQ(tab.ImageFireWidth(), 2);
  EXPECT_EQ(tab.ImageFireHeight(), 1);
  EXPECT_EQ(tab.ImageFire()->Width(), 3);
  EXPECT_EQ(tab.OpenFireDialogFileName.Get(), "editor.bmp");
  // Green sits at column 1, row 1, below the one-row view, and is still found: extraction reads
  // the whole picture.
  ASSERT_TRUE(tab.ExtractPalette());
  EXPECT_THAT(tab.ImagePalette(), ElementsAre(R, G));
  tab.PalGrid.Select(0, 0);
  ASSERT_TRUE(tab.GlueWithBelow());
  // Only the two pixels of the 2 x 1 view turn green; the reds outside it stay, so the palette
  // still holds red after the merge.
  EXPECT_THAT(Pixels(tab), ElementsAre(G, G, R, R, G, R));
  EXPECT_THAT(tab.ImagePalette(), ElementsAre(G, R));
}

TEST(ColoursTabTest, TakesPictureViewAndFileNameFromAZoomedOutEditor) {
  TextLines memo1;
  ImageEditorTab editor(memo1);
  std::vector<TColor> pixels(20 * 10, R);
  pixels.back() = G;
  editor.SetPicture(PictureOf(20, 10, pixels));
  editor.ZoomViewOut();  // "-Zoom": 18 x 9
  editor.OpenPictureDialog1FileName.Set("D:\\foto\\cat.bmp");
  ColoursTab tab;
  tab.TakeFromEditor(editor);
  EXPECT_EQ(tab.ImageFireWidth(), 18);
  EXPECT_EQ(tab.ImageFireHeight(), 9);
  EXPECT_EQ(tab.OpenFireDialogFileName.Get(), "D:\\foto\\cat.bmp");
  EXPECT_EQ(Pixels(tab), pixels);

  ASSERT_TRUE(tab.ExtractPalette());
  tab.PalGrid.Select(0, 0);
  ASSERT_TRUE(tab.GlueWithBelow());
  const auto merged = Pixels(tab);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 20; ++x) {
      // Green is expected inside the 18 x 9 view, where red was merged, and in the bottom right
      // corner, which was green from the start. Columns 18 and 19 and row 9 otherwise keep their
      // red.
      const TColor expected = (x < 18 && y < 9) || (x == 19 && y == 9) ? G : R;
      EXPECT_EQ(merged[static_cast<std::size_t>(y * 20 + x)], expected) << x << ", " << y;
    }
  }
}

TEST(ColoursTabTest, ALargerEditorViewMergesTheWholePicture) {
  ColoursTab tab;
  // The view is far larger than the 2 x 1 picture, so the merge has to stop at the picture's own
  // edges.
  tab.TakeFromEditor(PictureOf(2, 1, {R, G}), 300, 200, "editor.bmp");
  ASSERT_TRUE(tab.ExtractPalette());
  tab.PalGrid.Select(0, 0);
  ASSERT_TRUE(tab.GlueWithBelow());
  EXPECT_THAT(Pixels(tab), ElementsAre(G, G));
  EXPECT_EQ(tab.ImageFire()->Width(), 2);
}

TEST(ColoursTabTest, TakingTheEditorPictureKeepsTheLayoutOfImageFire) {
  ColoursTab tab;
  tab.OpenPicture(Bitmap(1, 1, 8, {R, RGBToColor(0, 0, 200)}), "eight.bmp");
  // The 8-bit picture in place keeps its depth and its colours, and the incoming pixels are fitted
  // to them: pure blue is not among them and becomes the darker blue (0, 0, 200).
  tab.TakeFromEditor(PictureOf(2, 1, {R, B}), 2, 1, "editor.bmp");
  EXPECT_EQ(tab.ImageFire()->BitsPerPixel(), 8);
  EXPECT_THAT(Pixels(tab), ElementsAre(R, RGBToColor(0, 0, 200)));

  ColoursTab fresh;
  Bitmap four(2, 1, 4, {R, B});
  four.SetPixel(1, 0, B);
  // With no picture opened before, there is no layout to keep, and a 4-bit picture arrives as 24
  // bits with its colours unchanged.
  fresh.TakeFromEditor(four, 2, 1, "editor.bmp");
  EXPECT_EQ(fresh.ImageFire()->BitsPerPixel(), 24);
  EXPECT_THAT(Pixels(fresh), ElementsAre(R, B));
}

TEST(ColoursTabTest, OpeningAPictureKeepsTheOldPalette) {
  ExtractedTab t;
  t.tab.OpenPicture(PictureOf(4, 3, std::vector<TColor>(12, clWhite)), "white.bmp");
  EXPECT_EQ(t.tab.ImageFireWidth(), 4);
  EXPECT_EQ(t.tab.ImageFireHeight(), 3);
  EXPECT_THAT(t.tab.ImagePalette(), ElementsAre(R, G, B));
  EXPECT_EQ(t.tab.PalGrid.RowCount(), 3);
  EXPECT_EQ(t.tab.Label46.Get(), "В палитре 3 цветов");
}

TEST(ColoursTabTest, OpensABmpFileAndRefusesABadOneLeavingEverythingAsItWas) {
  const testing::TempDir dir("colours-tab-open");
  const std::string good = dir.File("rgb.bmp");
  const std::string bad = dir.File("bad.bmp");
  WriteBmpFile(good, RedGreenBlue());
  // The text begins with the BMP signature BM, so looking at the first two bytes alone would not
  // be enough to refuse it.
  WriteFileAtomically(bad, "BM this is no picture");

  ColoursTab tab;
  tab.OpenPicture(good);
  EXPECT_EQ(tab.OpenFireDialogFileName.Get(), good);
  EXPECT_THAT(Pixels(tab), ElementsAre(R, B, G, R));
  const auto picture = tab.ImageFire();
  // Both failures, a damaged file and a missing one, must come before anything is stored: picture,
  // view size and file name still belong to the good file.
  EXPECT_THROW(tab.OpenPicture(bad), Error);
  EXPECT_THROW(tab.OpenPicture(dir.File("missing.bmp")), Error);
  EXPECT_EQ(tab.ImageFire(), picture);
  EXPECT_EQ(tab.OpenFireDialogFileName.Get(), good);
  EXPECT_EQ(tab.ImageFireWidth(), 2);
}

TEST(ColoursTabTest, OptimisationWithSpreadOneLogsEveryPairAndChangesNothing) {
  ExtractedTab t;
  ASSERT_TRUE(t.tab.OptimiseColours());
  EXPECT_THAT(Pixels(t.tab), ElementsAre(R, B, G, R));
  EXPECT_THAT(t.tab.ImagePalette(), ElementsAre(R, G, B));
  // Three colours give 3 x 3 = 9 ordered pairs, each colour with itself included. Line i * 3 + j
  // holds the distance from colour i to colour j, which is 0 only on the diagonal.
  ASSERT_EQ(t.tab.Memo4.Count(), 9u);
  for (std::size_t i = 0; i < 3; ++i) {
    for (std::size_t j = 0; j < 3; ++j) EXPECT_EQ(t.tab.Memo4.Line(i * 3 + j) == "0", i == j);
  }
  ASSERT_TRUE(t.tab.OptimiseColours());
  EXPECT_EQ(t.tab.Memo4.Count(), 18u) << "the log accumulates";
}

TEST(ColoursTabTest, OptimisationWithSpreadTwelveUnderBothSeparators) {
  const TColor a = RGBToColor(10, 10, 10), b = RGBToColor(10, 10, 11);
  // The colours lie 11 apart, just under each of these spreads. The fraction is written with the
  // separator in force, as the text is read by the program's own number rules.
  for (const auto& [separator, spread] : {std::pair{',', "11,5"}, std::pair{'.', "11.5"}, std::pair{'.', "12"}}) {
    SCOPED_TRACE(spread);
    const testing::SeparatorScope scope(separator);
    ColoursTab tab;
    tab.OpenPicture(PictureOf(2, 2, {a, a, b, a}), "near.bmp");  // columns: a, b then a, a
    ASSERT_TRUE(tab.ExtractPalette());
    ASSERT_THAT(tab.ImagePalette(), ElementsAre(a, b));
    tab.ColEx.Set(spread);
    ASSERT_TRUE(tab.OptimiseColours());
    // The pairs are measured on the palette as it changes. Pair 0, 1 logs 11 and turns row 0 into
    // b, so pair 1, 0 then compares b with b and logs 0 instead of a second 11.
    EXPECT_THAT(tab.Memo4.Lines(), ElementsAre("0", "11", "0", "0"));
    // Both rows stay, now with the same colour, because optimising does not extract again; that is
    // also why the label still counts 2.
    EXPECT_THAT(tab.ImagePalette(), ElementsAre(b, b));
    EXPECT_THAT(Pixels(tab), Each(b));
    EXPECT_EQ(tab.PalGridDrawCell(0, 0), b);
    EXPECT_EQ(tab.PalGridDrawCell(0, 1), b);
    EXPECT_EQ(tab.Label46.Get(), "В палитре 2 цветов") << "no new extraction";
  }
}

TEST(ColoursTabTest, OptimisationReadsTheSpreadOnlyWithAPalette) {
  ColoursTab tab;
  tab.OpenPicture(RedGreenBlue(), "rgb.bmp");
  tab.ColEx.Set("abc");
  // With no colours there are no pairs to compare, so the unreadable text goes unnoticed and the
  // pass succeeds with an empty log.
  EXPECT_TRUE(tab.OptimiseColours()) << "an empty palette never reads the spread";
  EXPECT_EQ(tab.Memo4.Count(), 0u);

  ASSERT_TRUE(tab.ExtractPalette());
  const auto picture = tab.ImageFire();
  try {
    tab.OptimiseColours();
    ADD_FAILURE() << "no error";
  } catch (const ConvertError& error) {
    EXPECT_STREQ(error.what(), "'abc' не является правильным числом с плавающей точкой");
  }
  EXPECT_EQ(tab.ImageFire(), picture);
  EXPECT_THAT(tab.ImagePalette(), ElementsAre(R, G, B));
  // The spread is converted before the first distance is logged, so a bad number leaves not even a
  // partial log.
  EXPECT_EQ(tab.Memo4.Count(), 0u);
}

TEST(ColoursTabTest, OptimisationListsEveryDistanceInOneUpdateAndSummarisesBeyondAMillion) {
  struct Case {
    int colours;  // colour i is red i % 256, green i / 256
    std::size_t lines;
  };
  // The cases sit on both sides of the limit: 1000 colours make exactly 1000000 pairs, still
  // listed one by one, while 1001 make 1002001 and get two summary lines instead.
  for (const Case c : {Case{100, 10000}, Case{1000, 1000000}, Case{1001, 2}}) {
    SCOPED_TRACE(c.colours);
    std::vector<TColor> pixels;
    for (int i = 0; i < c.colours; ++i) pixels.push_back(RGBToColor(i % 256, i / 256, 0));
    ColoursTab tab;
    tab.Memo4.Add("старая строка");
    tab.OpenPicture(PictureOf(c.colours, 1, pixels), "ramp.bmp");
    ASSERT_TRUE(tab.ExtractPalette());
    int updates = 0;
    tab.Memo4.Subscribe([&] { ++updates; });
    ASSERT_TRUE(tab.OptimiseColours());
    EXPECT_EQ(updates, 1);  // the window redraws the memo once, not once a line
    const std::vector<std::string> lines = tab.Memo4.Lines();
    // The extra line is the one put in beforehand: a pass appends to the memo and does not replace
    // it.
    ASSERT_EQ(lines.size(), 1 + c.lines);
    EXPECT_EQ(lines[0], "старая строка");
    if (c.lines > 2) {
      EXPECT_EQ(lines[1], "0");
      // Colours 0 and 1 differ by one step of red, which counts as 30.
      EXPECT_EQ(lines[2], "30");
    } else {
      EXPECT_EQ(lines[1].rfind("Расстояний: 1002001 (не выведены по одному)", 0), 0u) << lines[1];
      // Every colour of the ramp has a neighbour one step of red away, at distance 30, so a spread
      // of 31 is already enough for each of the three shares.
      EXPECT_EQ(lines[2], "Разброс, при котором сливаются 1 % цветов: 31, 10 % цветов: 31, 50 % цветов: 31");
    }
  }
}

TEST(ColoursTabTest, ACancelledPassChangesNothing) {
  ExtractedTab t;
  const auto picture = t.tab.ImageFire();
  const auto cancel = [](int) { return false; };
  // An all-blue picture under the old palette R, G, B tells the outcomes apart: an extraction that
  // took effect in spite of the cancel would leave blue alone in the palette.
  t.tab.OpenPicture(PictureOf(2, 1, {B, B}), "blue.bmp");
  const auto opened = t.tab.ImageFire();
  EXPECT_FALSE(t.tab.ExtractPalette(cancel));
  t.tab.PalGrid.Select(0, 0);
  EXPECT_FALSE(t.tab.GlueWithBelow(cancel));
  // A spread this wide would join the colours, so an unchanged palette shows that the cancel held
  // and not that there was nothing to do.
  t.tab.ColEx.Set("1e9");
  EXPECT_FALSE(t.tab.OptimiseColours(cancel));
  EXPECT_EQ(t.tab.ImageFire(), opened);
  EXPECT_THAT(t.tab.ImagePalette(), ElementsAre(R, G, B));
  EXPECT_EQ(t.tab.Memo4.Count(), 0u);
}

TEST(ColoursTabTest, AViewMayReadWhileAPassRunsOnAnotherThread) {
  std::vector<TColor> pixels;
  // Red and green together spell out i, so all 4096 pixels differ. The palette is then as long as
  // the picture, which gives the pass 4096 x 4096 pairs to work through while the other thread
  // reads.
  for (int i = 0; i < 64 * 64; ++i) pixels.push_back(RGBToColor(i % 200, i / 200, 7));
  ColoursTab tab;
  tab.OpenPicture(PictureOf(64, 64, pixels), "many.bmp");
  ASSERT_TRUE(tab.ExtractPalette());
  tab.ColEx.Set("500");
  std::atomic<bool> done{false};
  std::thread worker([&] {
    EXPECT_TRUE(tab.OptimiseColours());
    done = true;
  });
  // The body runs at least once, even if the worker finishes before the first look.
  do {
    // Every snapshot is a whole picture, before or after the pass.
    const auto picture = tab.ImageFire();
    EXPECT_EQ(picture->Width(), 64);
    EXPECT_EQ(picture->Height(), 64);
    tab.PalGridDrawCell(0, 0);
  } while (!done);
  worker.join();
  // Joined colours keep their rows, so the palette still has 4096 entries although many are now
  // equal.
  EXPECT_EQ(tab.ImagePalette().size(), static_cast<std::size_t>(64 * 64));
  EXPECT_NE(Pixels(tab), pixels) << "spread 500 joins neighbouring colours";
}

// A pass that worked on a copy publishes its result only onto the state it started from.
TEST(ColoursTabTest, ReplacePictureKeepsTheViewAndFileNameOfTheCurrentState) {
  ColoursTab tab;
  tab.TakeFromEditor(PictureOf(2, 1, {R, G}), 9, 7, "editor.bmp");
  ASSERT_TRUE(tab.ExtractPalette());
  const std::uint64_t revision = tab.ImageFireRevision.Get();
  // No pixel is set, so all six keep index 0, blue. Neither the size nor the depth matches the
  // picture being replaced, which shows that nothing is converted on the way in.
  Bitmap eight(3, 2, 8, {B, G});  // taken as it is, layout included
  ASSERT_TRUE(tab.ReplacePicture(eight, revision));
  EXPECT_GT(tab.ImageFireRevision.Get(), revision);
  EXPECT_EQ(tab.ImageFire()->BitsPerPixel(), 8);
  EXPECT_EQ(tab.ImageFire()->Width(), 3);
  EXPECT_THAT(Pixels(tab), Each(B));
  EXPECT_EQ(tab.ImageFireWidth(), 9);
  EXPECT_EQ(tab.ImageFireHeight(), 7);
  EXPECT_EQ(tab.OpenFireDialogFileName.Get(), "editor.bmp");
  // Replacing the picture extracts nothing: the palette still lists the colours of the picture
  // before it.
  EXPECT_THAT(tab.ImagePalette(), ElementsAre(R, G));
}

TEST(ColoursTabTest, ReplacePictureAfterAnotherChangeIsRefusedAndChangesNothing) {
  struct Case {
    const char* name;
    // Changes the tab after a pass has read it at revision `stale`.
    std::function<void(ColoursTab&, std::uint64_t stale)> change;
  };
  const Case cases[] = {
      {"a file opened", [](ColoursTab& tab, std::uint64_t) { tab.OpenPicture(PictureOf(1, 1, {B}), "other.bmp"); }},
      {"the editor's picture taken",
       [](ColoursTab& tab, std::uint64_t) { tab.TakeFromEditor(PictureOf(1, 1, {G}), 5, 5, "e.bmp"); }},
      {"a merge",
       [](ColoursTab& tab, std::uint64_t) {
         tab.PalGrid.Select(0, 0);
         EXPECT_TRUE(tab.GlueWithBelow());
       }},
      {"an optimisation",
       [](ColoursTab& tab, std::uint64_t) {
         // The spread is wide enough to join the colours, so the pass really alters the picture
         // and moves the revision on.
         tab.ColEx.Set("1e9");
         EXPECT_TRUE(tab.OptimiseColours());
       }},
      {"another pass's replace",
       [](ColoursTab& tab, std::uint64_t stale) { EXPECT_TRUE(tab.ReplacePicture(PictureOf(1, 1, {G}), stale)); }},
  };
  for (const Case& c : cases) {
    ColoursTab tab;
    tab.OpenPicture(RedGreenBlue(), "rgb.bmp");
    ASSERT_TRUE(tab.ExtractPalette());
    const std::uint64_t stale = tab.ImageFireRevision.Get();
    c.change(tab, stale);
    // The state is recorded after the change, not before it: the late replace must leave the newer
    // result whole, down to its revision.
    const auto picture = tab.ImageFire();
    const std::uint64_t revision = tab.ImageFireRevision.Get();
    const int width = tab.ImageFireWidth();
    const int height = tab.ImageFireHeight();
    const std::string file_name = tab.OpenFireDialogFileName.Get();
    const auto palette = tab.ImagePalette();
    EXPECT_FALSE(tab.ReplacePicture(PictureOf(1, 1, {clWhite}), stale)) << c.name;
    EXPECT_EQ(tab.ImageFire(), picture) << c.name;
    EXPECT_EQ(tab.ImageFireRevision.Get(), revision) << c.name;
    EXPECT_EQ(tab.ImageFireWidth(), width) << c.name;
    EXPECT_EQ(tab.ImageFireHeight(), height) << c.name;
    EXPECT_EQ(tab.OpenFireDialogFileName.Get(), file_name) << c.name;
    EXPECT_EQ(tab.ImagePalette(), palette) << c.name;
  }
}

// Two passes that started from the same picture: exactly one result lands, never one over the other.
TEST(ColoursTabTest, OfTwoReplacesFromTheSameStateOnlyOneApplies) {
  ColoursTab tab;
  for (int round = 0; round < 200; ++round) {
    // Both threads get this one revision, read before either starts. Whichever applies first moves
    // the tab past it, so the other has to be refused.
    const std::uint64_t revision = tab.ImageFireRevision.Get();
    std::atomic<int> applied{0};
    std::atomic<bool> go{false};
    auto replace = [&](TColor colour) {
      while (!go.load()) std::this_thread::yield();
      if (tab.ReplacePicture(PictureOf(1, 1, {colour}), revision)) applied.fetch_add(1);
    };
    std::thread first(replace, R);
    std::thread second(replace, B);
    go = true;
    first.join();
    second.join();
    ASSERT_EQ(applied.load(), 1) << "round " << round;
    // One step exactly: the refused replace must not move the revision, or a pass that started
    // from the winner's picture would be turned away for nothing.
    EXPECT_EQ(tab.ImageFireRevision.Get(), revision + 1);
  }
}

}  // namespace
}  // namespace rzk

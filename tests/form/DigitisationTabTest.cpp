/*
 * Drives the digitisation tab through a whole form model, the way its fields and buttons would,
 * and checks the texts it leaves behind. Each case types texts into the tab, runs the matrix size
 * calculation or the matrix count, then reads the result fields, the lines of Memo2 or the error
 * message. The size calculation turns field, element and seam into element counts and may offer a
 * smaller matrix that fits; the count needs those counts and the picture size, and adds lines per
 * palette colour when a palette was taken first. Because the tab writes while it works, the
 * failure cases also pin which fields are already new when an error comes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "DigitisationRig.h"
#include "base/Error.h"
#include "form/DigitisationTab.h"
#include "project/MosaicLayout.h"
#include "project/RunPortalCheck.h"
#include "support/Eventually.h"

namespace rzk {
namespace {

using ::rzk::testing::Decimal;
using ::rzk::testing::DigitisationRig;
using ::rzk::testing::Eventually;
using ::rzk::testing::PictureFromRows;
using ::rzk::testing::SeparatorScope;
using ::testing::ElementsAre;

constexpr TColor R = RGBToColor(255, 0, 0);
constexpr TColor G = RGBToColor(0, 255, 0);
constexpr TColor B = RGBToColor(0, 0, 255);

// Every case runs under both separators: the texts are written with commas and converted.
class DigitisationTabTest : public ::testing::TestWithParam<char> {
 protected:
  // Declared before the rig, so the separator is already in force when the form is built and still
  // in force when it is destroyed. Swapping the two members would build the form under whatever
  // separator was set before.
  SeparatorScope separator_{GetParam()};
  DigitisationRig rig_;
};

// The generator spells the separators out because a test name may hold only letters, digits and
// underscores, which a comma or a point is not.
INSTANTIATE_TEST_SUITE_P(Separators, DigitisationTabTest, ::testing::Values(',', '.'), [](const auto& info) {
  return info.param == ',' ? std::string("Comma") : std::string("Point");
});

// The two lengths and the two picture sides all differ, so swapped axes would show. The Y length
// also has a fraction and must come back in the separator the case runs under.
TEST_P(DigitisationTabTest, GetDataTakesTheAxisLengthsAndThePictureSize) {
  rig_.settings.XSize.Set("1200");
  rig_.settings.YSize.Set(Decimal("800,5"));
  rig_.colours.OpenPicture(Bitmap(7, 3), "a.bmp");
  rig_.tab.TakeFieldAndPictureSize();
  EXPECT_EQ(rig_.tab.MPX.Get(), "1200");
  EXPECT_EQ(rig_.tab.MPY.Get(), Decimal("800,5"));
  EXPECT_EQ(rig_.tab.Pxw.Get(), "7");
  EXPECT_EQ(rig_.tab.Pyh.Get(), "3");
}

// No picture is opened here. The field lengths are copied before the picture is asked for, so MPX
// and MPY already hold the 1000 of untouched settings when the error comes, while Pxw keeps its
// typed 5.
TEST_P(DigitisationTabTest, GetDataWithoutAPictureFailsAfterTheFieldSize) {
  rig_.tab.Pxw.Set("5");
  EXPECT_THROW(rig_.tab.TakeFieldAndPictureSize(), Error);
  EXPECT_EQ(rig_.tab.MPX.Get(), "1000");
  EXPECT_EQ(rig_.tab.MPY.Get(), "1000");
  EXPECT_EQ(rig_.tab.Pxw.Get(), "5");
}

TEST_P(DigitisationTabTest, MatrixSizeIsTheNearestWholeNumberOfPitches) {
  struct Case {
    const char *field, *element, *seam, *expected;
  };
  // The blank in " 44" must be accepted: 44 / 10 = 4.4 gives 4. The last three cases have a
  // nominal quotient of 2.5 and expect 3; half-to-even on a plain double would give 2, so they
  // fail if the extended precision is lost.
  for (const Case& c : {Case{"1000", "10", "1", "91"}, Case{"25", "9", "1", "2"}, Case{"35", "9", "1", "4"},
                        Case{"30", "2,5", "0,5", "10"}, Case{" 44", "10", "0", "4"},
                        // Near a half: the extended quotient lies a little above it, the double one on it.
                        Case{"8", "3,1", "0,1", "3"}, Case{"4", "0,7", "0,9", "3"}, Case{"6", "2,3", "0,1", "3"}}) {
    SCOPED_TRACE(c.field);
    rig_.tab.MPX.Set(Decimal(c.field));
    rig_.tab.Mdx.Set(Decimal(c.element));
    rig_.tab.MDd.Set(Decimal(c.seam));
    // Both axes get the same texts, so one expected value checks the X and the Y calculation.
    rig_.tab.MPY.Set(Decimal(c.field));
    rig_.tab.MDy.Set(Decimal(c.element));
    rig_.tab.CalculateMatrixSize();
    EXPECT_EQ(rig_.tab.MXc.Get(), c.expected);
    EXPECT_EQ(rig_.tab.MYc.Get(), c.expected);
  }
}

// X is calculated and written before the Y texts are read, so mxc_after tells how far the call
// came. With "MDy no number" X has already given 100 / (9 + 1) = 10, whereas an error along X
// leaves "old".
TEST_P(DigitisationTabTest, MatrixSizeFailuresKeepWhatWasWrittenBefore) {
  struct Case {
    const char* name;
    const char *mpx, *mdx, *mpy, *mdy, *mdd;
    const char* message;
    const char* mxc_after;  // MXc when the error comes
  };
  // Two bad texts in one case fix the reading order: field, then element, then seam. A pitch of 0
  // is reported as a division error ahead of the range checks, so element 0 with seam 0 gives the
  // division message, while element 0 with seam 1 has a usable pitch and is refused as a size. In
  // the last case X gives 100 / 11 = 9.09, hence "9".
  for (const Case& c : {Case{"MPX no number", "abc", "10", "100", "10", "1",
                             "'abc' не является правильным числом с плавающей точкой", "old"},
                        Case{"seam no number", "100", "10", "100", "10", "",
                             "'' не является правильным числом с плавающей точкой", "old"},
                        Case{"field before seam", "abc", "10", "100", "10", "",
                             "'abc' не является правильным числом с плавающей точкой", "old"},
                        Case{"element before seam", "100", "z", "100", "10", "",
                             "'z' не является правильным числом с плавающей точкой", "old"},
                        Case{"MDy no number", "100", "9", "100", "x", "1",
                             "'x' не является правильным числом с плавающей точкой", "10"},
                        Case{"X pitch 0", "100", "0", "100", "10", "0", kDivisionByZeroMessage, "old"},
                        Case{"Y pitch 0", "100", "10", "100", "0", "0", kDivisionByZeroMessage, "10"},
                        Case{"0 / 0 along Y", "100", "10", "0", "0", "0", kInvalidOperationMessage, "10"},
                        // What divides but lays out nothing real is refused by its field.
                        Case{"negative element", "100", "-5", "100", "10", "0",
                             "Значение \"Размер элемента по X\" должно быть больше нуля: '-5'", "old"},
                        Case{"element of no size", "100", "0", "100", "10", "1",
                             "Значение \"Размер элемента по X\" должно быть больше нуля: '0'", "old"},
                        Case{"negative field", "-720", "10", "100", "10", "1",
                             "Значение \"Размер поля по X\" должно быть больше нуля: '-720'", "old"},
                        Case{"negative seam", "100", "10", "100", "10", "-1",
                             "Значение \"Ширина шва\" не может быть меньше нуля: '-1'", "old"},
                        Case{"negative element along Y", "100", "10", "100", "-9", "1",
                             "Значение \"Размер элемента по Y\" должно быть больше нуля: '-9'", "9"}}) {
    SCOPED_TRACE(c.name);
    // The rig is shared by all cases of the loop, so both counts are reset or a value from the
    // previous case could pass for one kept.
    rig_.tab.MXc.Set("old");
    rig_.tab.MYc.Set("old");
    rig_.tab.MPX.Set(c.mpx);
    rig_.tab.Mdx.Set(c.mdx);
    rig_.tab.MPY.Set(c.mpy);
    rig_.tab.MDy.Set(c.mdy);
    rig_.tab.MDd.Set(c.mdd);
    try {
      rig_.tab.CalculateMatrixSize();
      // Without this a call that throws nothing would skip the message check unnoticed. It does
      // not end the test, so the field checks below still run.
      ADD_FAILURE() << "no error";
    } catch (const Error& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
    EXPECT_EQ(rig_.tab.MXc.Get(), c.mxc_after);
    // Holds in every case, including those that fail along Y: the Y count is written only after
    // its own texts have passed.
    EXPECT_EQ(rig_.tab.MYc.Get(), "old");
  }
}

// Along each axis the count is the whole part of picture size / matrix size, plus one, even when
// the division leaves no remainder: 100 / 10 + 1 = 11 and 60 / 10 + 1 = 7 make 77. A picture
// smaller than the matrix gives 0 + 1 = 1, and 105 / 10 is cut to 10 before the one is added.
TEST_P(DigitisationTabTest, MatrixCountAddsOneBlockAlongEachAxis) {
  struct Case {
    const char *pxw, *pyh, *mxc, *myc, *expected;
  };
  for (const Case& c :
       {Case{"100", "60", "10", "10", "77"}, Case{"40", "40", "50", "50", "1"}, Case{"40", "100", "50", "10", "11"},
        Case{"4", "4", "2", "2", "9"}, Case{"105", "1", "10", "1", "22"}}) {
    SCOPED_TRACE(::testing::Message() << c.pxw << " x " << c.pyh << " at " << c.mxc << " x " << c.myc);
    rig_.tab.Pxw.Set(c.pxw);
    rig_.tab.Pyh.Set(c.pyh);
    rig_.tab.MXc.Set(c.mxc);
    rig_.tab.MYc.Set(c.myc);
    rig_.tab.Mdx.Set("10");
    rig_.tab.MDy.Set("10");
    rig_.tab.MDd.Set("1");
    rig_.tab.CountMatrices();
    EXPECT_EQ(rig_.tab.MatrCol.Get(), c.expected);
  }
}

TEST_P(DigitisationTabTest, MatrixCountWritesCountsPerPaletteEntryAndTheFinishedSize) {
  // Palette in column order: R, G, B; R three times, G twice, B once.
  rig_.SetPortals({R, G});
  rig_.LoadPicture(PictureFromRows({{R, R, G}, {G, B, R}}));
  // Assign works by palette row, so the order is asserted first; with another order the portal
  // numbers expected below would belong to other colours.
  ASSERT_THAT(rig_.mapping.MosaicPalette(), ElementsAre(R, G, B));
  rig_.Assign({0, 1, 1});  // B shares portal "2" with G
  rig_.tab.Memo2.Add("earlier line");
  rig_.tab.Pxw.Set("100");
  rig_.tab.Pyh.Set("60");
  rig_.tab.MXc.Set("10");
  rig_.tab.MYc.Set("20");
  rig_.tab.Mdx.Set(Decimal("2,5"));
  rig_.tab.MDy.Set("10");
  rig_.tab.MDd.Set(Decimal("0,5"));
  rig_.tab.CountMatrices();

  // 100 / 10 + 1 = 11 blocks times 60 / 20 + 1 = 4 blocks make 44. One matrix is 10 elements at a
  // pitch of 2.5 + 0.5 = 3 mm wide, 30, and 20 at 10.5 mm high, 210. The finished size is the
  // picture size times the pitch: 100 * 3 = 300 and 60 * 10.5 = 630.
  EXPECT_EQ(rig_.tab.MatrCol.Get(), "44");
  EXPECT_EQ(rig_.tab.MMx.Get(), "30");
  EXPECT_EQ(rig_.tab.MMy.Get(), "210");
  // A line carries the number of the assigned portal, not the palette row, which is why 2 appears
  // twice and the two colours are not added together. The first portal's number has a leading
  // blank, hence the double space before 1.
  EXPECT_THAT(rig_.tab.Memo2.Lines(),
              ElementsAre("earlier line", "Мозаики палитра №  1 - 3 шт", "Мозаики палитра № 2 - 2 шт",
                          "Мозаики палитра № 2 - 1 шт", "Размер готовой мозаики: 300 мм в ширину и 630 мм в высоту"));

  // Pressed again: the same lines once more below, nothing cleared.
  rig_.tab.CountMatrices();
  EXPECT_EQ(rig_.tab.Memo2.Count(), 9u);
  EXPECT_EQ(rig_.tab.Memo2.Line(5), "Мозаики палитра №  1 - 3 шт");
}

// The count reads and checks the sizes, counts the pixels with progress, and only then writes: a cancel during
// the count leaves every field and Memo2 as they were. On its worker it gives what the direct call gives.
TEST_P(DigitisationTabTest, AMatrixCountCancelledWritesNothingAndOnItsWorkerCountsAsDirectly) {
  rig_.SetPortals({R, G});
  rig_.LoadPicture(PictureFromRows({{R, R, G}, {G, B, R}}));
  rig_.Assign({0, 1, 1});
  rig_.tab.Memo2.Add("earlier line");
  rig_.SetLayout("10", "20");
  rig_.tab.Pxw.Set("100");
  rig_.tab.Pyh.Set("60");
  const auto fields = [&] {
    return std::vector<std::string>{rig_.tab.MatrCol.Get(), rig_.tab.MMx.Get(), rig_.tab.MMy.Get()};
  };
  const auto fields_before = fields();
  const auto lines_before = rig_.tab.Memo2.Lines();
  std::vector<int> percents;
  // The callback cancels by returning false. The first report is 50, which is not below 50, so the
  // count stops there; a second entry in percents would mean that it went on after the refusal.
  EXPECT_FALSE(rig_.tab.CountMatrices([&](int percent) {
    percents.push_back(percent);
    return percent < 50;
  }));
  EXPECT_THAT(percents, ElementsAre(50));
  EXPECT_EQ(fields(), fields_before);
  EXPECT_EQ(rig_.tab.Memo2.Lines(), lines_before);

  // The direct run supplies the reference. Memo2 is then put back to its earlier lines, because a
  // count appends and the worker must start from the same text for the lines to compare equal.
  ASSERT_TRUE(rig_.tab.CountMatrices());
  const auto fields_direct = fields();
  const auto lines_direct = rig_.tab.Memo2.Lines();
  rig_.tab.Memo2.Clear();
  rig_.tab.Memo2.AddLines(lines_before);
  rig_.tab.StartMatrixCount();
  // Ended goes up by one with each finished run, so this waits for 1 and the failing run below for
  // 2. Running must be false as well before the outcome is read.
  ASSERT_TRUE(Eventually([&] { return rig_.tab.Counting.Ended.Get() == 1 && !rig_.tab.Counting.Running.Get(); }));
  EXPECT_EQ(rig_.tab.Counting.LastEnd(), BackgroundTask::End::kFinished);
  EXPECT_EQ(rig_.tab.Counting.Percent.Get(), 100);
  EXPECT_EQ(fields(), fields_direct);
  EXPECT_EQ(rig_.tab.Memo2.Lines(), lines_direct);

  // A refusal on the worker keeps the direct call's message.
  rig_.tab.MXc.Set("0");
  // The direct call's message is caught rather than written out here, so the worker is compared
  // with what the tab really says. The assertion that it is not empty stops the test if the direct
  // call did not refuse.
  std::string refused;
  try {
    rig_.tab.CountMatrices();
  } catch (const Error& e) {
    refused = e.what();
  }
  ASSERT_FALSE(refused.empty());
  rig_.tab.StartMatrixCount();
  ASSERT_TRUE(Eventually([&] { return rig_.tab.Counting.Ended.Get() == 2 && !rig_.tab.Counting.Running.Get(); }));
  EXPECT_EQ(rig_.tab.Counting.LastEnd(), BackgroundTask::End::kFailed);
  EXPECT_EQ(rig_.tab.Counting.LastError(), refused);
}

TEST_P(DigitisationTabTest, FinishedSizeAndCountsOfColoursThePictureNoLongerHas) {
  rig_.LoadPicture(PictureFromRows({{R, G}}));
  rig_.Assign({0, 0});
  // Opening a picture neither extracts a palette nor takes one into the mapping, so the rows for R
  // and G stay while the pixels change. The finished size follows the texts in Pxw and Pyh, not
  // the opened picture: 100 * 11 = 1100 and 1 * 11 = 11.
  rig_.colours.OpenPicture(PictureFromRows({{R, R, R}}), "other.bmp");  // palette stays: G is gone
  rig_.tab.Pxw.Set("100");
  rig_.tab.Pyh.Set("1");
  rig_.tab.MXc.Set("10");
  rig_.tab.MYc.Set("1");
  rig_.tab.Mdx.Set("10");
  rig_.tab.MDy.Set("10");
  rig_.tab.MDd.Set("1");
  rig_.tab.CountMatrices();
  // G is no longer in the picture: its line counts 0.
  EXPECT_THAT(rig_.tab.Memo2.Lines(), ElementsAre("Мозаики палитра №  1 - 3 шт", "Мозаики палитра №  1 - 0 шт",
                                                  "Размер готовой мозаики: 1100 мм в ширину и 11 мм в высоту"));
}

// Each case takes the palette from one picture and counts another. A palette colour that is gone
// still gets its line, with 0, and pixels whose colour is not in the palette get none: with
// palette R, G and a picture of two B both lines say 0.
TEST_P(DigitisationTabTest, MatrixCountListsEveryPaletteColourInOneUpdate) {
  struct Case {
    const char* what;
    std::vector<std::vector<TColor>> rows;  // the picture the palette is taken from
    std::vector<std::vector<TColor>> now;   // the picture when counting
    std::vector<std::string> lines;         // the count lines, in palette order
  };
  const Case cases[] = {
      {"every colour used", {{R, G, B}}, {{R, G, B, B}}, {"№  1 - 1 шт", "№ 2 - 1 шт", "№ 3 - 2 шт"}},
      {"the middle colour gone", {{R, G, B}}, {{R, B, B, R}}, {"№  1 - 2 шт", "№ 2 - 0 шт", "№ 3 - 2 шт"}},
      {"only the last colour left", {{R, G, B}}, {{B}, {B}}, {"№  1 - 0 шт", "№ 2 - 0 шт", "№ 3 - 2 шт"}},
      {"no palette colour left", {{R, G}}, {{B, B}}, {"№  1 - 0 шт", "№ 2 - 0 шт"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DigitisationRig rig;
    rig.SetPortals({R, G, B});
    rig.LoadPicture(PictureFromRows(c.rows));
    std::vector<int> entries;
    // Palette row i gets portal entry i, so the numbers in the lines run in palette order and show
    // directly which colour a count belongs to.
    for (std::size_t i = 0; i < rig.mapping.MosaicPalette().size(); ++i) entries.push_back(static_cast<int>(i));
    rig.Assign(entries);
    rig.colours.OpenPicture(PictureFromRows(c.now), "now.bmp");
    rig.tab.Pxw.Set("4");
    rig.tab.Pyh.Set("2");
    rig.tab.MXc.Set("2");
    rig.tab.MYc.Set("2");
    rig.tab.Mdx.Set("10");
    rig.tab.MDy.Set("10");
    rig.tab.MDd.Set("0");
    int updates = 0;
    // Subscribed after all the setup, so that only the changes made by the count itself are
    // tallied.
    rig.tab.Memo2.Subscribe([&] { ++updates; });
    rig.tab.CountMatrices();
    std::vector<std::string> expected;
    for (const std::string& line : c.lines) expected.push_back("Мозаики палитра " + line);
    expected.push_back("Размер готовой мозаики: 40 мм в ширину и 20 мм в высоту");
    EXPECT_EQ(rig.tab.Memo2.Lines(), expected);
    // The count lines in one update, the size line in another.
    EXPECT_EQ(updates, 2);
  }
}

// A palette larger than the limit (one taken from a photo) lists only the colours the picture has: a line per
// entry would be thousands of lines of nothing.
TEST_P(DigitisationTabTest, AMatrixCountOfAPaletteBeyondTheLimitListsOnlyTheColoursUsed) {
  struct Case {
    std::size_t palette;
    long count_lines, zero_lines;
  };
  // The two cases sit on either side of the limit. A palette of exactly kLimit entries still lists
  // them all, and since the picture uses two colours, kLimit - 2 lines say 0. With one entry more
  // only the two used colours are listed and no line says 0.
  constexpr std::size_t kLimit = DigitisationTab::kCountEveryEntryUpTo;
  for (const Case& c :
       {Case{kLimit, static_cast<long>(kLimit), static_cast<long>(kLimit) - 2}, Case{kLimit + 1, 2, 0}}) {
    SCOPED_TRACE(c.palette);
    DigitisationRig rig;
    std::vector<TColor> colours;
    // The step keeps the colours distinct, so each pixel adds one palette entry; the size
    // assertion below makes sure that the case really lies where it should relative to the limit.
    for (std::size_t i = 0; i < c.palette; ++i) colours.push_back(static_cast<TColor>(i * 17));
    rig.LoadPicture(PictureFromRows({colours}));
    ASSERT_EQ(rig.mapping.MosaicPalette().size(), c.palette);
    rig.colours.OpenPicture(PictureFromRows({{colours[3], colours[3], colours[5]}}), "now.bmp");
    rig.tab.Pxw.Set("3");
    rig.tab.Pyh.Set("1");
    rig.SetLayout("3", "1");
    rig.tab.CountMatrices();
    const std::vector<std::string> lines = rig.tab.Memo2.Lines();
    // The prefix keeps the finished size line out of the tally. Callers pass the " - " along with
    // the digit, so that a count such as 10 is not taken for 0.
    const auto lines_ending = [&](const std::string& end) {
      return std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.rfind("Мозаики палитра № ", 0) == 0 && line.size() >= end.size() &&
               line.compare(line.size() - end.size(), end.size(), end) == 0;
      });
    };
    EXPECT_EQ(lines_ending(" шт"), c.count_lines);
    EXPECT_EQ(lines_ending(" - 0 шт"), c.zero_lines);
    EXPECT_EQ(lines_ending(" - 2 шт"), 1);
  }
}

// A photo uses most of the colours of its palette: beyond the limit the lines stop and one line sums up the
// colours and tiles left out.
TEST_P(DigitisationTabTest, AMatrixCountOfAPhotosPaletteListsTheFirstColoursAndSumsUpTheRest) {
  // Both cases use more colours than the limit, so exactly kLimit count lines appear and the
  // remaining used colours go into the summary: kLimit + 7 used leaves 7 colours of one tile each.
  constexpr std::size_t kLimit = DigitisationTab::kCountEveryEntryUpTo;
  struct Case {
    std::size_t used;     // colours of the picture, each once but the first, twice
    const char* summary;  // the line after the last count
  };
  for (const Case& c : {Case{kLimit + 7, "Не выведены ещё 7 цветов палитры мозаики, вместе 7 шт"},
                        Case{kLimit + 1, "Не выведены ещё 1 цветов палитры мозаики, вместе 1 шт"}}) {
    SCOPED_TRACE(c.used);
    DigitisationRig rig;
    std::vector<TColor> colours;
    // Three palette colours are left out of the counted picture. They must not enter the summary,
    // which speaks of 7 colours and not 10.
    for (std::size_t i = 0; i < c.used + 3; ++i) colours.push_back(static_cast<TColor>(i * 17));
    rig.LoadPicture(PictureFromRows({colours}));
    std::vector<TColor> row(colours.begin(), colours.begin() + static_cast<long>(c.used));
    // The doubled first colour falls among the listed ones, so the tiles left out still equal the
    // colours left out, and its count of 2 can be looked for by itself.
    row.push_back(colours[0]);
    rig.colours.OpenPicture(PictureFromRows({row}), "now.bmp");
    rig.tab.Pxw.Set(IntToStr(static_cast<long long>(row.size())));
    rig.tab.Pyh.Set("1");
    rig.SetLayout(IntToStr(static_cast<long long>(row.size())), "1");
    rig.tab.CountMatrices();
    const std::vector<std::string> lines = rig.tab.Memo2.Lines();
    const auto is_count = [](const std::string& line) { return line.rfind("Мозаики палитра № ", 0) == 0; };
    const auto ends = [](const std::string& line, const std::string& end) {
      return line.size() >= end.size() && line.compare(line.size() - end.size(), end.size(), end) == 0;
    };
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), is_count), static_cast<long>(kLimit));
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&](const std::string& line) { return is_count(line) && ends(line, " - 2 шт"); }),
              1);  // the first colour, listed
    const auto last_count = std::find_if(lines.rbegin(), lines.rend(), is_count);
    ASSERT_NE(last_count, lines.rend());
    // In reverse order, one step back from the last count is the line that follows it. That step
    // is valid only if such a line exists, hence this assertion before the iterator is
    // decremented.
    ASSERT_NE(last_count, lines.rbegin());
    EXPECT_EQ(*(last_count - 1), c.summary);
  }
}

// The warnings measure the tiles as the project will place them, each centred on its element, a matrix no larger
// than the picture: the demo's field, profile and picture give none, and every warning names what a run refuses.
TEST_P(DigitisationTabTest, MatrixSizeWarnsOfTilesBeyondTheTravelAndOfAPortalTheyReach) {
  struct Case {
    const char* what;
    const char *field_x, *field_y;
    const char *pxw, *pyh;  // the picture's size, "" when not filled in yet
    const char* seam;
    std::vector<std::pair<const char*, const char*>> portals;  // X, Y
    const char *mxc, *myc;
    std::vector<std::string> lines;
  };
  // A tile reaches half its size past its element's centre, so n elements end at (n - 1) * pitch +
  // 5 mm: 64 at 11 mm end at 63 * 11 + 5 = 698, beyond 600. When the picture's size is filled in,
  // the smaller of count and picture is measured: 50 pixels end at 49 * 11 + 5 = 544 and give no
  // warning although the count stays 64.
  const std::string refused = "работа таких элементов будет отклонена";
  // Both portals lie under a full 55 x 36 matrix, yet one warning is expected, for the first. With
  // the 24 x 16 picture the tiles end at 258 x 170 mm, well short of Y = 380.
  const std::vector<std::pair<const char*, const char*>> demo_portals = {{"20", "380"}, {"60", "380"}};
  // 10 mm elements in a travel of 600 x 400 mm.
  const Case cases[] = {
      {"fits, portals beside it", "594", "396", "", "", "1", {{"620", "50"}, {"100", "420"}}, "54", "36", {}},
      // 600 / 11 rounds up to 55, yet the last tile ends at 54 * 11 + 5 = 599 mm; the picture's 24 x 16 keep
      // clear of the portals.
      {"the demo", "600", "400", "24", "16", "1", demo_portals, "55", "36", {}},
      {"the demo's field before the picture's size",
       "600",
       "400",
       "",
       "",
       "1",
       demo_portals,
       "55",
       "36",
       {"Внимание: матрица 599 мм x 390 мм доходит до места портала 1 (X = 20 мм, Y = 380 мм): работа такой "
        "матрицы будет отклонена"}},
      {"a field wider than the X travel",
       "700",
       "396",
       "",
       "",
       "1",
       {{"720", "50"}},
       "64",
       "36",
       {"Внимание: плитки матрицы по X доходят до 698 мм, дальше хода оси X (XSize 600 мм): " + refused}},
      {"a field wider than the X travel, a picture within it",
       "700",
       "396",
       "50",
       "",
       "1",
       {{"620", "50"}},
       "64",
       "36",
       {}},
      {"a field deeper than the Y travel", "594", "450", "", "30", "1", {{"620", "50"}}, "54", "41", {}},
      {"a field deeper than the Y travel, a picture as deep",
       "594",
       "450",
       "",
       "41",
       "1",
       {{"620", "50"}},
       "54",
       "41",
       {"Внимание: плитки матрицы по Y доходят до 445 мм, дальше хода оси Y (YSize 400 мм): " + refused}},
      {"over a portal along Y",
       "594",
       "400",
       "",
       "",
       "1",
       {{"620", "50"}, {"100", "380"}},
       "54",
       "36",
       {"Внимание: матрица 588 мм x 390 мм доходит до места портала 2 (X = 100 мм, Y = 380 мм): работа такой "
        "матрицы будет отклонена"}},
      // The last element's far edge lies at 35 * 11 + 5 = 390 mm; the clearance is 1 mm.
      {"a portal just beyond the clearance", "594", "400", "", "", "1", {{"100", "391,5"}}, "54", "36", {}},
      {"a portal within the clearance",
       "594",
       "400",
       "",
       "",
       "1",
       {{"100", "390,5"}},
       "54",
       "36",
       {"Внимание: матрица 588 мм x 390 мм доходит до места портала 1 (X = 100 мм, Y = " + Decimal("390,5") +
        " мм): работа такой матрицы будет отклонена"}},
      // Rows 0 and 1 end at 5 and begin at 9 mm: a portal at 7 mm keeps 2 mm from both.
      {"a portal in a seam wider than the clearance", "594", "396", "", "", "4", {{"7", "56"}}, "42", "28", {}},
      {"both",
       "700",
       "400",
       "",
       "",
       "1",
       {{"300", "200"}},
       "64",
       "36",
       {"Внимание: плитки матрицы по X доходят до 698 мм, дальше хода оси X (XSize 600 мм): " + refused,
        "Внимание: матрица 698 мм x 390 мм доходит до места портала 1 (X = 300 мм, Y = 200 мм): работа такой "
        "матрицы будет отклонена"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DigitisationRig rig;
    rig.settings.XSize.Set("600");
    rig.settings.YSize.Set("400");
    rig.SetPortals(std::vector<TColor>(c.portals.size(), R));
    // Table rows of portals start at 1, list indices at 0. The positions pass through Decimal
    // because some have a fraction, which the warning must repeat in the same separator.
    for (std::size_t i = 0; i < c.portals.size(); ++i) {
      const int row = static_cast<int>(i) + 1;
      rig.portals.Rows.SetCell(PortalTable::kXCol, row, Decimal(c.portals[i].first));
      rig.portals.Rows.SetCell(PortalTable::kYCol, row, Decimal(c.portals[i].second));
    }
    rig.tab.MPX.Set(c.field_x);
    rig.tab.MPY.Set(c.field_y);
    rig.tab.Pxw.Set(c.pxw);
    rig.tab.Pyh.Set(c.pyh);
    rig.tab.Mdx.Set("10");
    rig.tab.MDy.Set("10");
    rig.tab.MDd.Set(c.seam);
    rig.tab.CalculateMatrixSize();
    // The counts stay as computed: the warning is the operator's to act on, with a size that fits offered.
    EXPECT_EQ(rig.tab.MXc.Get(), c.mxc);
    EXPECT_EQ(rig.tab.MYc.Get(), c.myc);
    const auto [offer_x, offer_y] = rig.tab.FittingMatrixSize.Get();
    std::vector<std::string> lines = c.lines;
    // The offer line is built from the offer itself, so this comparison checks its wording only;
    // whether the numbers are right is settled by the fit checks below.
    if (!lines.empty())
      lines.push_back("Помещается матрица " + std::to_string(offer_x) + " x " + std::to_string(offer_y) +
                      " элементов: \"Взять размер, который помещается\" ставит этот размер");
    EXPECT_EQ(rig.tab.Memo2.Lines(), lines);
    // An offer of 0 by 0 stands for none, and a matrix without warnings must not have one. The
    // checks further down need a real offer, so such cases end here.
    if (c.lines.empty()) {
      EXPECT_EQ(offer_x, 0);
      continue;
    }
    // The offer keeps within the travel and off the portals, and one element more either way would not.
    ASSERT_GT(offer_x, 0);
    ASSERT_GT(offer_y, 0);
    const auto within_picture = [](long long count, const char* pixels) {
      return *pixels ? std::min<long long>(count, std::stoll(pixels)) : count;
    };
    // Recomputes the fit apart from the tab's own calculation, with an 11 mm pitch, 5 mm of half a
    // tile and the 600 x 400 travel written in. This suits the cases that get here, as those with
    // warnings all have 10 mm elements and a 1 mm seam; a warning case with another seam would
    // need these numbers changed.
    const auto fits = [&](long long x, long long y) {
      x = within_picture(x, c.pxw);
      y = within_picture(y, c.pyh);
      return (x - 1) * 11.0 + 5 <= 600 && (y - 1) * 11.0 + 5 <= 400 &&
             !PortalUnderGrid(rig.portals, {11, 11}, {10, 10}, x, y);
    };
    EXPECT_TRUE(fits(offer_x, offer_y)) << offer_x << " x " << offer_y;
    // One more element is tried only while the offer is below both the calculated count and the
    // picture's size. At that bound a larger count is either not wanted or cut back to the
    // picture, so it could fit without the offer being too small.
    if (offer_x < within_picture(std::stoll(c.mxc), c.pxw)) {
      EXPECT_FALSE(fits(offer_x + 1, offer_y));
    }
    if (offer_y < within_picture(std::stoll(c.myc), c.pyh)) {
      EXPECT_FALSE(fits(offer_x, offer_y + 1));
    }
    // "Взять размер, который помещается" puts it into the counts, once.
    rig.tab.TakeFittingMatrixSize();
    EXPECT_EQ(rig.tab.MXc.Get(), std::to_string(offer_x));
    EXPECT_EQ(rig.tab.MYc.Get(), std::to_string(offer_y));
    // Taking the offer uses it up: it goes back to 0 by 0, so a second press has nothing left to
    // apply.
    EXPECT_EQ(rig.tab.FittingMatrixSize.Get(), (std::pair<long long, long long>{0, 0}));
  }
}

// The travel alone limits the offer to the most elements whose tiles end within it: 600 mm hold 55 tiles of
// 10 mm at an 11 mm pitch (the last ends at 599 mm), 400 mm hold 36.
TEST_P(DigitisationTabTest, TheOfferedMatrixIsTheMostThatTheTravelHolds) {
  DigitisationRig rig;
  rig.settings.XSize.Set("600");
  rig.settings.YSize.Set("400");
  // Puts the portal beyond both the travel and the 800 mm field, so that it cannot reduce the
  // offer. The field itself asks for 800 / 11 = 72.7, so 73, by 500 / 11 = 45.5, so 45, more than
  // the travel holds on either axis.
  rig.portals.Rows.SetCell(PortalTable::kXCol, 1, "900");
  rig.tab.MPX.Set("800");
  rig.tab.MPY.Set("500");
  rig.tab.Mdx.Set("10");
  rig.tab.MDy.Set("10");
  rig.tab.MDd.Set("1");
  rig.tab.CalculateMatrixSize();
  EXPECT_EQ(rig.tab.MXc.Get(), "73");
  EXPECT_EQ(rig.tab.MYc.Get(), "45");
  EXPECT_EQ(rig.tab.FittingMatrixSize.Get(), (std::pair<long long, long long>{55, 36}));
  // A field within the travel needs no offer, and the old one goes.
  rig.tab.MPX.Set("594");
  rig.tab.MPY.Set("396");
  rig.tab.CalculateMatrixSize();
  EXPECT_EQ(rig.tab.FittingMatrixSize.Get(), (std::pair<long long, long long>{0, 0}));
}

// MatrCol is written once both axes have been divided and checked, before the element and seam
// texts are judged. An error in those therefore leaves the new count, (10 / 10 + 1) * (10 / 10 +
// 1) = 4, while an error in the picture or matrix size leaves "old".
TEST_P(DigitisationTabTest, MatrixCountFailuresKeepWhatWasWrittenBefore) {
  struct Case {
    const char* name;
    const char *pxw, *mxc, *pyh, *myc, *mdx, *mdd;
    const char* message;
    const char* matrcol_after;
  };
  // "1,5" is refused under both separators because the counts must be whole numbers. 0 / 0 gives
  // the invalid operation message and 10 / 0 the division one. A negative count such as -9 does
  // divide, so its refusal comes from the range check, which names the field.
  for (const Case& c : {
           Case{"Pxw no number", "x", "10", "10", "10", "10", "1", "'x' не является правильным целым числом", "old"},
           Case{"MXc decimal", "10", "1,5", "10", "10", "10", "1", "'1,5' не является правильным целым числом", "old"},
           Case{"MXc 0", "10", "0", "10", "10", "10", "1", kDivisionByZeroMessage, "old"},
           Case{"MYc 0 and Pyh 0", "10", "10", "0", "0", "10", "1", kInvalidOperationMessage, "old"},
           Case{"Mdx no number", "10", "10", "10", "10", "a", "1",
                "'a' не является правильным числом с плавающей точкой", "4"},
           Case{"Mdx before the seam", "10", "10", "10", "10", "b", "",
                "'b' не является правильным числом с плавающей точкой", "4"},
           Case{"seam no number", "10", "10", "10", "10", "10", "c",
                "'c' не является правильным числом с плавающей точкой", "4"},
           Case{"MXc edited negative", "10", "-9", "10", "10", "10", "1",
                "Значение \"Количество элементов матрицы по X\" должно быть больше нуля: '-9'", "old"},
           Case{"picture width negative", "-10", "10", "10", "10", "10", "1",
                "Значение \"Размер изображения по X ширина\" должно быть больше нуля: '-10'", "old"},
           Case{"negative element", "10", "10", "10", "10", "-5", "1",
                "Значение \"Размер элемента по X\" должно быть больше нуля: '-5'", "4"},
           Case{"negative seam", "10", "10", "10", "10", "10", "-2",
                "Значение \"Ширина шва\" не может быть меньше нуля: '-2'", "4"},
       }) {
    SCOPED_TRACE(c.name);
    // A new rig for each case, so that MMx and Memo2 start out empty and the checks below show
    // that the failed count wrote neither.
    DigitisationRig rig;
    rig.tab.MatrCol.Set("old");
    rig.tab.Pxw.Set(c.pxw);
    rig.tab.MXc.Set(c.mxc);
    rig.tab.Pyh.Set(c.pyh);
    rig.tab.MYc.Set(c.myc);
    rig.tab.Mdx.Set(c.mdx);
    rig.tab.MDy.Set("10");
    rig.tab.MDd.Set(c.mdd);
    try {
      rig.tab.CountMatrices();
      ADD_FAILURE() << "no error";
    } catch (const Error& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
    EXPECT_EQ(rig.tab.MatrCol.Get(), c.matrcol_after);
    EXPECT_EQ(rig.tab.MMx.Get(), "");
    EXPECT_EQ(rig.tab.Memo2.Count(), 0u);  // no palette loaded: no count lines, and no size line
  }
}

}  // namespace
}  // namespace rzk

/*
 * Drives the portal table through PortalsTab: adding, deleting, moving and recolouring portals,
 * and the text placement used when a label cell is drawn. Grid row 0 is the header, so the portal
 * in row n has its colour at index n - 1 of PortalColors. Fill puts a known state into a table,
 * the test acts, and RowTexts reads the grid back beside the colours and the PortalNumbers items.
 * Delete, position and colour actions work on the grid's selection, so a Select comes before them.
 * The last test runs a reading thread against a table that is being changed.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/Error.h"
#include "form/PortalsTab.h"

namespace rzk {
namespace {

using Row = std::vector<std::string>;

// Number, X, Y, Z and label; the stock column has tests of its own.
Row RowTexts(const PortalTable& table, int row) {
  // The row is not checked against RowCount, which lets the delete tests look at a row that is no
  // longer counted.
  Row texts;
  for (int col = 0; col <= PortalTable::kLabelCol; ++col) texts.push_back(table.Rows.Cell(col, row));
  return texts;
}

// Portals given as rows of texts with their colours; the table is otherwise a fresh one.
void Fill(PortalTable& table, const std::vector<Row>& rows, const std::vector<TColor>& colors) {
  // The number list is rebuilt last, once the cells it reflects are written. Colours are stored as
  // given, so rows and colors need equal lengths unless a test wants them to disagree.
  table.SetPortalCount(static_cast<int>(rows.size()));
  // Entry r goes to grid row r + 1 because row 0 is the header. A row must hold five texts, number
  // to label, since the column index is used unchecked.
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (int col = 0; col <= PortalTable::kLabelCol; ++col)
      table.Rows.SetCell(col, static_cast<int>(r) + 1, rows[r][static_cast<std::size_t>(col)]);
  table.PortalColors.Set(colors);
  table.RebuildPortalNumbers();
}

// One colour per portal and none for the header: a grid of 4 rows goes with 3 colours.
void ExpectInvariant(const PortalTable& table) {
  EXPECT_EQ(table.PortalColors.Get().size(), static_cast<std::size_t>(table.Rows.RowCount() - 1));
}

const TColor kRed = RGBToColor(255, 0, 0);
const TColor kGreen = RGBToColor(0, 255, 0);
const TColor kBlue = RGBToColor(0, 0, 255);

TEST(PortalsTabTest, FreshTableHoldsOneWhitePortal) {
  const PortalsTab table;
  EXPECT_EQ(table.Rows.ColCount(), 6);
  EXPECT_EQ(table.Rows.RowCount(), 2);
  EXPECT_EQ(RowTexts(table, 0), (Row{" Номер", " X", " Y", " Z", ""}));
  EXPECT_EQ(RowTexts(table, 1), (Row{" 1", "10", "10", "10", ""}));
  EXPECT_EQ(table.PortalColors.Get(), std::vector<TColor>{clWhite});
  EXPECT_EQ(table.PortalNumbers.Items(), std::vector<std::string>{" 1"});
}

TEST(PortalsTabTest, AddNumbersAboveTheHighest) {
  // The numbers fill the number column from row 1 down; expected is the text AddPortal must write
  // into the new row.
  struct Case {
    const char* name;
    std::vector<std::string> numbers;
    std::string expected;
  };
  // The new number is one above the highest, whatever the count or the last row says: 1, 5, 3
  // gives 6. The search behaves as if it began at 0, so an empty table and a lone -4 both give 1.
  const std::vector<Case> cases = {
      {"fresh table", {" 1"}, "2"},        {"past gaps", {" 1", "5", "3"}, "6"}, {"no portal rows", {}, "1"},
      {"blanks both sides", {" 7 "}, "8"}, {"negative numbers", {"-4"}, "1"},
  };
  for (const Case& c : cases) {
    PortalsTab table;
    std::vector<Row> rows;
    for (const std::string& number : c.numbers) rows.push_back({number, "1", "2", "3", "label"});
    Fill(table, rows, std::vector<TColor>(rows.size(), kRed));
    table.AddPortal();
    // Three given numbers occupy rows 1 to 3, so the new portal is row 4 and the grid then counts
    // 5 rows with its header.
    const int row = static_cast<int>(c.numbers.size()) + 1;
    EXPECT_EQ(table.Rows.RowCount(), row + 1) << c.name;
    EXPECT_EQ(RowTexts(table, row), (Row{c.expected, "10", "10", "10", ""})) << c.name;
    EXPECT_EQ(table.PortalColor(rzk::PortalRow(row)), clBlack) << c.name;
    ExpectInvariant(table);
    // Existing items keep their blanks, such as " 7 ", while the added number is written without
    // any.
    std::vector<std::string> items = c.numbers;
    items.push_back(c.expected);
    EXPECT_EQ(table.PortalNumbers.Items(), items) << c.name;
  }
}

TEST(PortalsTabTest, AddWithABadNumberChangesNothing) {
  for (const std::string bad : {"", "abc", "1 2", "1x"}) {
    PortalsTab table;
    // The bad number follows a good one, so a loop that changed things as it went would already
    // have passed row 1 when the conversion throws.
    Fill(table, {{" 1", "1", "1", "1", ""}, {bad, "2", "2", "2", ""}}, {kRed, kGreen});
    EXPECT_THROW(table.AddPortal(), ConvertError) << bad;
    EXPECT_EQ(table.Rows.RowCount(), 3) << bad;
    EXPECT_EQ(table.PortalColors.Get(), (std::vector<TColor>{kRed, kGreen})) << bad;
    EXPECT_EQ(table.PortalNumbers.Items(), (std::vector<std::string>{" 1", bad})) << bad;
  }
}

// selected is a grid row, 0 being the header; rows_after and colors_after list the portals
// expected from row 1 down.
struct DeleteCase {
  const char* name;
  int selected;
  std::vector<Row> rows_after;
  std::vector<TColor> colors_after;
};

TEST(PortalsTabTest, DeleteRemovesWithinItsLimits) {
  const Row p1{" 1", "11", "12", "13", "красный"};
  const Row p2{"2", "21", "22", "23", "зелёный"};
  const Row p3{"3", "31", "32", "33", "синий"};
  // Row 1 stays as long as other portals follow it, and the header is never removed; in both cases
  // nothing may change.
  const std::vector<DeleteCase> cases = {
      {"last portal", 3, {p1, p2}, {kRed, kGreen}},
      {"middle portal", 2, {p1, p3}, {kRed, kBlue}},
      {"row 1 with portals after it", 1, {p1, p2, p3}, {kRed, kGreen, kBlue}},
      {"header row", 0, {p1, p2, p3}, {kRed, kGreen, kBlue}},
  };
  for (const DeleteCase& c : cases) {
    PortalsTab table;
    Fill(table, {p1, p2, p3}, {kRed, kGreen, kBlue});
    // The row of the selection picks the portal; the column plays no part, and other tests select
    // column 0 instead.
    table.Rows.Select(1, c.selected);
    table.RemoveSelectedPortal();
    EXPECT_EQ(table.PortalCount(), static_cast<int>(c.rows_after.size())) << c.name;
    std::vector<std::string> numbers;
    for (std::size_t r = 0; r < c.rows_after.size(); ++r) {
      EXPECT_EQ(RowTexts(table, static_cast<int>(r) + 1), c.rows_after[r]) << c.name;
      numbers.push_back(c.rows_after[r][0]);
    }
    // Removing the middle portal must take out index 1 of the colours, not the last one, so that
    // blue moves up together with portal 3.
    EXPECT_EQ(table.PortalColors.Get(), c.colors_after) << c.name;
    EXPECT_EQ(table.PortalNumbers.Items(), numbers) << c.name;
    // The grid keeps the texts of the row it hid: a lookup of number 3 still finds portal 3.
    EXPECT_EQ(RowTexts(table, 3), p3) << c.name;
    // With the last portal selected, row 3 drops out of a grid that now counts 3 rows, so the
    // selection has to move back inside.
    EXPECT_LT(table.Rows.Row(), table.Rows.RowCount()) << c.name;
  }
}

TEST(PortalsTabTest, DeleteTheOnlyPortalThenAddGivesPortalOne) {
  PortalsTab table;
  // Row 1 may go here because no portal follows it. That leaves the header alone, with the
  // selection on row 0 and both lists empty.
  table.Rows.Select(0, 1);
  table.RemoveSelectedPortal();
  EXPECT_EQ(table.Rows.RowCount(), 1);
  EXPECT_TRUE(table.PortalColors.Get().empty());
  EXPECT_EQ(table.PortalNumbers.Count(), 0);
  EXPECT_EQ(table.Rows.Row(), 0);

  table.RemoveSelectedPortal();  // header alone: nothing to remove
  EXPECT_EQ(table.Rows.RowCount(), 1);

  // Numbering starts again at 1: a text left behind in the uncounted row 1 must not raise the
  // result to 2.
  table.AddPortal();
  EXPECT_EQ(RowTexts(table, 1), (Row{"1", "10", "10", "10", ""}));
  EXPECT_EQ(table.PortalColors.Get(), std::vector<TColor>{clBlack});
}

TEST(PortalsTabTest, AddAfterDeletingTheLastOverwritesTheHiddenRow) {
  PortalsTab table;
  // Portal 3 carries 33 and "c" rather than the default texts, so anything left over from the
  // hidden row would show in the comparison.
  Fill(table, {{" 1", "1", "1", "1", "a"}, {"2", "2", "2", "2", "b"}, {"3", "33", "33", "33", "c"}},
       {kRed, kGreen, kBlue});
  table.Rows.Select(0, 3);
  table.RemoveSelectedPortal();
  table.AddPortal();
  // The highest number still counted is 2, so 3 is given out again, and the label is emptied too.
  EXPECT_EQ(RowTexts(table, 3), (Row{"3", "10", "10", "10", ""}));
  EXPECT_EQ(table.PortalColor(rzk::PortalRow(3)), clBlack);
  ExpectInvariant(table);
}

TEST(PortalsTabTest, SetXYZActsOnPortalRowsOnly) {
  PortalsTab table;
  Fill(table, {{" 1", "1", "1", "1", "a"}, {"2", "2", "2", "2", "b"}}, {kRed, kGreen});
  // The label column is selected on purpose: the three positions change whichever column of the
  // row is chosen. They are stored as typed, comma included.
  table.Rows.Select(4, 2);
  table.SetSelectedPortalPosition("12,345", "-0,1", "0");
  EXPECT_EQ(RowTexts(table, 2), (Row{"2", "12,345", "-0,1", "0", "b"}));
  EXPECT_EQ(table.PortalColor(rzk::PortalRow(2)), kGreen);

  // With the header selected, neither the header nor the first portal may take the new texts.
  table.Rows.Select(1, 0);
  table.SetSelectedPortalPosition("7", "7", "7");
  EXPECT_EQ(RowTexts(table, 0), (Row{" Номер", " X", " Y", " Z", ""}));
  EXPECT_EQ(RowTexts(table, 1), (Row{" 1", "1", "1", "1", "a"}));
}

TEST(PortalsTabTest, DoubleClickOpensTheDialogOnlyOnAPortalLabel) {
  struct Case {
    const char* name;
    int col;
    int row;
    // An empty value means that the dialog was cancelled.
    std::optional<TColor> chosen;
    bool opens;
    std::vector<TColor> colors_after;
  };
  // The table has the fresh white portal in row 1 and an added black one in row 2, so a recoloured
  // row 2 shows at index 1.
  const std::vector<Case> cases = {
      {"label confirmed", 4, 2, kRed, true, {clWhite, kRed}},
      {"label cancelled", 4, 2, std::nullopt, true, {clWhite, clBlack}},
      {"other column", 3, 2, kRed, false, {clWhite, clBlack}},
      {"header label", 4, 0, kRed, false, {clWhite, clBlack}},
  };
  for (const Case& c : cases) {
    PortalsTab table;
    table.AddPortal();
    table.Rows.Select(c.col, c.row);
    int runs = 0;
    // The callback takes the place of the dialog and counts its runs. The result tells whether the
    // dialog was opened, so it is true for a cancelled one as well.
    const bool opened = table.ChooseSelectedPortalColour([&] {
      ++runs;
      return c.chosen;
    });
    EXPECT_EQ(opened, c.opens) << c.name;
    EXPECT_EQ(runs, c.opens ? 1 : 0) << c.name;
    EXPECT_EQ(table.PortalColors.Get(), c.colors_after) << c.name;
  }
}

// Text 7 px per character; colours shown exactly unless listed as not shown.
class FakeMetrics : public TextMetrics {
 public:
  // System colours become one fixed value, which lets a test see that WriteText resolved the
  // colour before filling.
  TColor ColorToRGB(TColor color) const override { return IsSystemColor(color) ? RGBToColor(1, 2, 3) : color; }
  // Answers black for not_shown, so nearest and wanted colour differ, which is the case WriteText
  // must skip.
  TColor NearestColor(TColor rgb) const override { return rgb == not_shown ? RGBToColor(0, 0, 0) : rgb; }
  // Counts bytes, so in UTF-8 a Cyrillic letter is 14 px wide.
  int TextWidth(std::string_view text) const override { return 7 * static_cast<int>(text.size()); }
  TColor not_shown = RGBToColor(9, 9, 9);
};

TEST(WriteTextTest, PlacesTheTextByAlignment) {
  const FakeMetrics metrics;
  const CellRect rect{100, 20, 151, 36};  // 51 px wide
  struct Case {
    const char* name;
    int alignment;
    std::string text;
    int x;
  };
  // For "abc" the text is 21 px. Centred, 51 / 2 = 25 and 21 / 2 = 10 give x = 115; on the right
  // one more pixel than the margin of 2 is kept, giving 127. Ten characters are 70 px, so x = 90
  // lies left of the cell.
  const std::vector<Case> cases = {
      {"left", kAlignLeft, "abc", 102},
      {"right", kAlignRight, "abc", 151 - 21 - 3},
      {"centre, odd widths round down", kAlignCenter, "abc", 100 + 25 - 10},
      {"any other value centres", 7, "ab", 100 + 25 - 7},
      {"text wider than the cell", kAlignCenter, "abcdefghij", 100 + 25 - 35},
  };
  for (const Case& c : cases) {
    // Both margins are 2: y is 20 + 2 = 22 in each case, while the horizontal one matters for left
    // and right alignment but not for centring.
    const std::optional<TextOut> out = WriteText(metrics, kRed, rect, 2, 2, c.text, c.alignment);
    ASSERT_TRUE(out) << c.name;
    EXPECT_EQ(*out, (TextOut{rect, kRed, c.x, 22, c.text})) << c.name;
  }
}

TEST(WriteTextTest, ResolvesSystemColoursAndSkipsColoursTheDeviceCannotShow) {
  FakeMetrics metrics;
  const CellRect rect{0, 0, 50, 16};
  const std::optional<TextOut> system = WriteText(metrics, clBtnFace, rect, 2, 2, "x", kAlignCenter);
  ASSERT_TRUE(system);
  EXPECT_EQ(system->fill, RGBToColor(1, 2, 3));
  EXPECT_FALSE(WriteText(metrics, metrics.not_shown, rect, 2, 2, "x", kAlignCenter));
}

TEST(WriteTextTest, TextIsWrittenInTheColourThatReadsOnItsFill) {
  struct Case {
    TColor fill;
    TColor text;
  };
  // The channels do not weigh the same: 160 of green calls for black text, 160 of red for white.
  // Among the greys the change lies between 90 and 128.
  const Case cases[] = {
      {clBlack, clWhite},
      {clWhite, clBlack},
      {RGBToColor(0, 0, 128), clWhite},      // navy
      {RGBToColor(255, 255, 0), clBlack},    // yellow
      {RGBToColor(255, 0, 0), clBlack},      // pure red reads a little better in black
      {RGBToColor(160, 0, 0), clWhite},      // dark red
      {RGBToColor(128, 128, 128), clBlack},  // middle grey
      {RGBToColor(90, 90, 90), clWhite},
      {RGBToColor(0, 160, 0), clBlack},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadableTextColor(c.fill), c.text) << std::hex << c.fill;
}

TEST(PortalsTabTest, DrawCellPaintsTheLabelOnThePortalColour) {
  const FakeMetrics metrics;
  PortalsTab table;
  table.AddPortal();
  table.Rows.SetCell(4, 2, "Синий");
  // The first argument is the grid row, so this sets index 1 of the colours.
  table.SetPortalColor(2, kBlue);
  const CellRect rect{200, 32, 250, 48};

  const std::optional<TextOut> out = table.sgPortalsDrawCell(metrics, 4, 2, rect);
  ASSERT_TRUE(out);
  EXPECT_EQ(out->fill, kBlue);
  EXPECT_EQ(out->text, "Синий");
  EXPECT_EQ(out->y, 34);
  // "Синий" is 10 bytes in UTF-8, so 70 px and x = 200 + 25 - 35 = 190.
  EXPECT_EQ(out->x, 200 + 25 - metrics.TextWidth("Синий") / 2);

  EXPECT_FALSE(table.sgPortalsDrawCell(metrics, 3, 2, rect));  // other columns keep the grid's drawing
  EXPECT_FALSE(table.sgPortalsDrawCell(metrics, 4, 0, rect));  // header
  EXPECT_FALSE(table.sgPortalsDrawCell(metrics, 4, 3, rect));  // beyond the rows
  table.PortalColors.Set({kRed});                              // row count and colours disagree
  // Row 1 does have a colour at index 0, yet nothing is painted: differing sizes are enough to
  // leave the cell alone.
  EXPECT_FALSE(table.sgPortalsDrawCell(metrics, 4, 1, rect));
}

TEST(PortalsTabTest, WorkThreadReadsWhileTheTableChanges) {
  PortalsTab table;
  const FakeMetrics metrics;
  std::atomic<bool> done{false};
  std::atomic<int> painted{0};
  std::thread reader([&] {
    while (!done.load()) {
      // The count can be out of date by the time a cell is read, so the loop also touches rows
      // that the other thread has just removed.
      const int rows = table.Rows.RowCount();
      for (int row = 1; row < rows; ++row) {
        (void)table.Rows.Cell(PortalTable::kXCol, row);
        const std::optional<TextOut> out = table.sgPortalsDrawCell(metrics, 4, row, CellRect{0, 0, 50, 16});
        if (out) ++painted;
      }
    }
  });
  for (int i = 0; i < 200; ++i) {
    table.AddPortal();
    table.SetPortalColor(table.PortalCount(), RGBToColor(i, 0, 0));
    // True for i = 0, 3, ..., 198, which is 67 times. The portal just added is the one removed, so
    // the rule that protects row 1 never gets in the way.
    if (i % 3 == 0) {
      table.Rows.Select(0, table.PortalCount());
      table.RemoveSelectedPortal();
    }
  }
  // The flag has to be set before join, or the reader would loop for ever. The checks below then
  // run with no other thread at work.
  done.store(true);
  reader.join();
  ExpectInvariant(table);
  EXPECT_EQ(table.PortalNumbers.Count(), table.PortalCount());
  EXPECT_EQ(table.PortalCount(), 1 + 200 - 67);  // the fresh portal, the added ones, every third removed
}

}  // namespace
}  // namespace rzk

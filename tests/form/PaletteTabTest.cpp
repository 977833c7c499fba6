/*
 * Checks how palette rows are tied to portals: the number, colour and label a row gets, what it
 * keeps when another palette arrives, and when it is marked as assigned for another colour.
 * Colours go from a small picture into colours_tab, TakePaletteFromColours brings them into
 * mapping, and Save or AssignPortal then gives a row its portal from the portal table. The order
 * matters, since a row outside the taken palette cannot be assigned. Palette rows and list entries
 * count from 0, while portals sit in their table from row 1. Drawing is judged by the returned
 * values, so no screen is needed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "../imaging/PaletteReference.h"
#include "base/Error.h"
#include "form/PaletteTab.h"

namespace rzk {
namespace {

using ::rzk::testing::PictureOf;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr TColor R = RGBToColor(255, 0, 0);
constexpr TColor G = RGBToColor(0, 255, 0);
constexpr TColor B = RGBToColor(0, 0, 255);
constexpr TColor Y = RGBToColor(255, 255, 0);
// Differs from the other colours here, so a swatch showing it can only have got it from portal 3.
constexpr TColor kPortal3Colour = RGBToColor(10, 20, 30);

// Text 7 px per character; every colour shows as it is, system colours as a light grey.
class FakeMetrics : public TextMetrics {
 public:
  TColor ColorToRGB(TColor color) const override { return IsSystemColor(color) ? RGBToColor(240, 240, 240) : color; }
  TColor NearestColor(TColor rgb) const override { return rgb; }
  // size() counts bytes, so in UTF-8 "бел" measures 42 px, not 21.
  int TextWidth(std::string_view text) const override { return 7 * static_cast<int>(text.size()); }
};

// Left, top, right, bottom. Labels are drawn 2 px below the top, so y is 2 here and 18 in a cell
// whose top is 16.
const CellRect kCell{0, 0, 50, 16};

// The two tabs and the portal table, with an image palette of the given colours (one column of pixels).
struct Tabs {
  explicit Tabs(std::vector<TColor> colours = {R, G, B}) { LoadImagePalette(std::move(colours)); }
  // Puts one pixel per colour under the other and extracts the palette, so palette row i is the
  // colour at index i. This changes colours_tab only; mapping keeps its old palette until
  // TakePaletteFromColours.
  void LoadImagePalette(std::vector<TColor> colours) {
    const int count = static_cast<int>(colours.size());
    colours_tab.OpenPicture(PictureOf(1, count, colours), "palette.bmp");
    EXPECT_TRUE(colours_tab.ExtractPalette());
  }
  // Chooses PortalNumbers entry `entry` and saves it for Pall row `row`, as the operator does.
  void Save(int row, int entry) {
    portals.PortalNumbers.SetItemIndex(entry);
    mapping.ShowChosenPortalColour();
    mapping.Pall.Select(0, row);
    mapping.ShowChosenRowColour();
    mapping.AssignChosenPortal();
  }

  ColoursTab colours_tab;
  PortalTable portals;
  // Declared last because it is built on the two members above, which must exist before it and
  // outlive it.
  PaletteTab mapping{colours_tab, portals};
};

TEST(PaletteTabTest, StartsWithOneEmptyRowAndPlainEdits) {
  Tabs t;
  EXPECT_EQ(t.mapping.Pall.RowCount(), 1);
  EXPECT_EQ(t.mapping.Pall.ColCount(), 3);
  EXPECT_THAT(t.mapping.MosaicPalette(), IsEmpty());
  EXPECT_THAT(t.mapping.PalettePortalColors(), IsEmpty());
  EXPECT_EQ(t.mapping.CurImCol.Get(), clWindow);
  EXPECT_EQ(t.mapping.CurPalCol.Get(), clWindow);
  EXPECT_EQ(t.mapping.PallDrawCell(FakeMetrics(), 0, 0, kCell), std::nullopt);
  // The grid keeps one row even when empty, so there is one blank assignment although
  // MosaicPalette has no entries.
  EXPECT_THAT(t.mapping.Assignments(), ElementsAre(PaletteAssignment{}));
}

TEST(PaletteTabTest, APaletteOfFewerThanTwoColoursIsNotTakenOver) {
  struct Case {
    const char* name;
    std::vector<TColor> colours;
  };
  // Two colours are the least that is taken over. One and none are both tried, as the limit lies
  // above one, not merely above an empty palette.
  for (const Case& c : {Case{"one colour", {R}}, Case{"no colour", {}}}) {
    SCOPED_TRACE(c.name);
    Tabs t(c.colours);
    t.mapping.TakePaletteFromColours();
    EXPECT_THAT(t.mapping.MosaicPalette(), IsEmpty());
    EXPECT_EQ(t.mapping.Pall.RowCount(), 1);
    // The revision staying at 0 shows that nothing was taken at all, not that an empty palette
    // replaced an empty one.
    EXPECT_EQ(t.mapping.MosaicPaletteRevision.Get(), 0u);
  }
}

TEST(PaletteTabTest, LoadsThreeColoursWithBlackUnassignedSwatches) {
  Tabs t;
  t.mapping.TakePaletteFromColours();
  EXPECT_THAT(t.mapping.MosaicPalette(), ElementsAre(R, G, B));
  EXPECT_THAT(t.mapping.PalettePortalColors(), ElementsAre(clBlack, clBlack, clBlack));
  EXPECT_EQ(t.mapping.Pall.RowCount(), 3);
  const FakeMetrics metrics;
  for (int row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(t.mapping.PalettePortalMap(row), "");
    // Column 0 shows the picture's colour and column 2 the portal's, black while unassigned.
    // Column 1 holds the portal number as ordinary cell text, so it has no swatch.
    EXPECT_EQ(t.mapping.PallDrawCell(metrics, 0, row, kCell), (SwatchDrawing{t.mapping.MosaicPalette()[row], {}}));
    EXPECT_EQ(t.mapping.PallDrawCell(metrics, 1, row, kCell), std::nullopt);
    EXPECT_EQ(t.mapping.PallDrawCell(metrics, 2, row, kCell), (SwatchDrawing{clBlack, {}}));
  }
  // Row 3 is the first one past a palette of three.
  EXPECT_EQ(t.mapping.PallDrawCell(metrics, 0, 3, kCell), std::nullopt);
}

TEST(PaletteTabTest, SavingTheDefaultPortalShowsItsNumberColourAndLabel) {
  Tabs t;
  // The label must be in the portal table before the save: the row takes a copy of it into its
  // column 2 and does not follow later edits.
  t.portals.Rows.SetCell(PortalTable::kLabelCol, 1, "бел");
  t.mapping.TakePaletteFromColours();
  t.portals.PortalNumbers.SetItemIndex(0);
  t.mapping.ShowChosenPortalColour();
  EXPECT_EQ(t.mapping.CurPalCol.Get(), clWhite);

  t.mapping.Pall.Select(0, 0);
  t.mapping.ShowChosenRowColour();
  EXPECT_EQ(t.mapping.CurImCol.Get(), R);
  EXPECT_EQ(t.portals.PortalNumbers.ItemIndex(), 0) << "a click in Pall keeps the portal choice";
  t.mapping.AssignChosenPortal();

  // The first portal's number has a leading space in the list, and the row stores the list text as
  // it stands, so comparisons need " 1" and not "1".
  EXPECT_EQ(t.mapping.PalettePortalMap(0), " 1");
  EXPECT_EQ(t.mapping.Pall.Cell(2, 0), "бел");
  EXPECT_THAT(t.mapping.PalettePortalColors(), ElementsAre(clWhite, clBlack, clBlack));
  const auto drawing = t.mapping.PallDrawCell(FakeMetrics(), 2, 0, kCell);
  ASSERT_TRUE(drawing.has_value());
  EXPECT_EQ(drawing->fill, clWhite);
  ASSERT_TRUE(drawing->text.has_value());
  EXPECT_EQ(drawing->text->text, "бел");
  EXPECT_EQ(drawing->text->y, 2);
  EXPECT_THAT(t.mapping.Assignments(),
              ElementsAre(PaletteAssignment{R, " 1", clWhite, "бел"}, PaletteAssignment{G, "", clBlack, ""},
                          PaletteAssignment{B, "", clBlack, ""}));
}

TEST(PaletteTabTest, APortalHiddenByDeletionIsFoundByItsNumber) {
  Tabs t;
  t.portals.AddPortal();
  t.portals.AddPortal();
  t.portals.SetPortalColor(2, Y);
  t.portals.SetPortalColor(3, kPortal3Colour);
  t.portals.Rows.SetCell(PortalTable::kLabelCol, 2, "жёлт");
  t.portals.Rows.SetCell(PortalTable::kLabelCol, 3, "третий");
  // Entries and table rows now disagree: entry 1 is portal 3. Finding the label by position would
  // read table row 2 and give "жёлт"; finding it by the number 3 gives "третий".
  t.portals.RemovePortal(2);
  ASSERT_THAT(t.portals.PortalNumbers.Items(), ElementsAre(" 1", "3"));

  t.mapping.TakePaletteFromColours();
  t.Save(1, 1);
  EXPECT_EQ(t.mapping.CurPalCol.Get(), kPortal3Colour);
  EXPECT_EQ(t.mapping.PalettePortalMap(1), "3");
  EXPECT_EQ(t.mapping.PalettePortalColors()[1], kPortal3Colour);
  EXPECT_EQ(t.mapping.Pall.Cell(2, 1), "третий") << "row 3, hidden by the row count, keeps portal 3's texts";
}

TEST(PaletteTabTest, AssignmentsStayWithTheirRowsAcrossPalettesOfOtherLengths) {
  Tabs t({R, G, B, Y});
  t.portals.AddPortal();
  t.portals.SetPortalColor(2, Y);
  t.portals.Rows.SetCell(PortalTable::kLabelCol, 2, "два");
  t.mapping.TakePaletteFromColours();
  // Rows 0 to 3 get portals 1, 2, 1, 2, so a row that took over its neighbour's portal would show.
  for (int row = 0; row < 4; ++row) t.Save(row, row % 2);
  ASSERT_THAT(t.mapping.PalettePortalColors(), ElementsAre(clWhite, Y, clWhite, Y));

  // Two colours for four assigned rows: the portal colours are cut to two, while the number and
  // label texts of rows 2 and 3 stay in the grid out of sight.
  t.LoadImagePalette({B, R});
  t.mapping.TakePaletteFromColours();
  EXPECT_THAT(t.mapping.MosaicPalette(), ElementsAre(B, R));
  EXPECT_THAT(t.mapping.PalettePortalColors(), ElementsAre(clWhite, Y));
  EXPECT_EQ(t.mapping.PalettePortalMap(0), " 1");
  EXPECT_EQ(t.mapping.PalettePortalMap(1), "2");

  t.LoadImagePalette({G, B, R, Y});
  t.mapping.TakePaletteFromColours();
  // The cut colours do not come back: rows 2 and 3 are black again although their portal numbers
  // return.
  EXPECT_THAT(t.mapping.PalettePortalColors(), ElementsAre(clWhite, Y, clBlack, clBlack));
  const FakeMetrics metrics;
  for (int row : {2, 3}) {
    SCOPED_TRACE(row);
    EXPECT_EQ(t.mapping.PalettePortalMap(row), row == 2 ? " 1" : "2");
    const auto drawing = t.mapping.PallDrawCell(metrics, 2, row, kCell);
    ASSERT_TRUE(drawing.has_value());
    EXPECT_EQ(drawing->fill, clBlack);
    ASSERT_TRUE(drawing->text.has_value());
    // Row 2 belongs to portal 1, which has no label, so its text is present but empty. That
    // differs from a row without a portal number, which has no text at all.
    EXPECT_EQ(drawing->text->text, row == 2 ? "" : "два");
  }
}

TEST(PaletteTabTest, SavingWithoutAPortalStoresTheEmptyNumberThenReportsIt) {
  Tabs t;
  t.mapping.TakePaletteFromColours();
  t.Save(0, 0);
  ASSERT_EQ(t.mapping.PalettePortalMap(0), " 1");
  // Changed after the save, so that column 2 still being empty at the end shows that the failed
  // save never got as far as the label.
  t.portals.Rows.SetCell(PortalTable::kLabelCol, 1, "метка");

  // No choice gives an empty number text. AssignChosenPortal writes it and the colour into the row
  // first and converts it to a number afterwards, so the exception leaves the row partly changed.
  t.portals.PortalNumbers.SetItemIndex(-1);
  try {
    t.mapping.AssignChosenPortal();
    ADD_FAILURE() << "no error";
  } catch (const ConvertError& error) {
    EXPECT_STREQ(error.what(), "'' не является правильным целым числом");
  }
  // The " 1" of the first save is gone even though the call threw.
  EXPECT_EQ(t.mapping.PalettePortalMap(0), "");
  EXPECT_EQ(t.mapping.PalettePortalColors()[0], clWhite) << "the colour CurPalCol still shows";
  EXPECT_EQ(t.mapping.Pall.Cell(2, 0), "") << "column 2 keeps its text";
  const auto drawing = t.mapping.PallDrawCell(FakeMetrics(), 2, 0, kCell);
  ASSERT_TRUE(drawing.has_value());
  EXPECT_EQ(drawing->text, std::nullopt) << "no label without a portal number";
}

// Unlike a save without a portal, a save without a valid row must fail before it writes anything.
// With no palette the grid still has its one row 0, so the row has to be checked against the
// palette and not against the grid.
TEST(PaletteTabTest, SavingWithoutALoadedPaletteRowChangesNothing) {
  struct Case {
    const char* name;
    bool load;
    int row;
  };
  for (const Case& c :
       {Case{"no palette", false, 0}, Case{"row beyond the palette", true, 5}, Case{"no row selected", true, -1}}) {
    SCOPED_TRACE(c.name);
    Tabs t;
    if (c.load) t.mapping.TakePaletteFromColours();
    t.portals.PortalNumbers.SetItemIndex(0);
    t.mapping.ShowChosenPortalColour();
    t.mapping.Pall.Select(0, c.row);
    const auto before = t.mapping.Assignments();
    const auto colours = t.mapping.PalettePortalColors();
    EXPECT_THROW(t.mapping.AssignChosenPortal(), Error);
    EXPECT_EQ(t.mapping.Assignments(), before);
    EXPECT_EQ(t.mapping.PalettePortalColors(), colours);
    // Reads the cell at the refused position, which for rows 5 and -1 lies outside the palette; it
    // must read as empty.
    EXPECT_EQ(t.mapping.Pall.Cell(1, c.row), "");
  }
}

TEST(PaletteTabTest, ClicksAndChoicesActOnlyWhileTheArraysMatch) {
  Tabs t;
  t.mapping.Pall.Select(0, 0);
  t.mapping.ShowChosenRowColour();  // no palette loaded
  EXPECT_EQ(t.mapping.CurImCol.Get(), clWindow);

  // Two entries now stand against one portal colour. Entry 0 would still have a valid colour, but
  // a mismatch in length stops both the choice and the drawing for every entry, as positions can
  // no longer be trusted to match.
  t.portals.PortalNumbers.Add("9");  // one entry more than PortalColors
  t.portals.PortalNumbers.SetItemIndex(0);
  t.mapping.ShowChosenPortalColour();
  EXPECT_EQ(t.mapping.CurPalCol.Get(), clWindow);
  EXPECT_EQ(t.mapping.CurPortalDrawItem(FakeMetrics(), ListEntry(0), kCell), std::nullopt);
}

TEST(PaletteTabTest, PortalEntriesReadNumberHyphenLabelOnTheirColour) {
  Tabs t;
  t.portals.AddPortal();
  t.portals.SetPortalColor(2, Y);
  t.portals.Rows.SetCell(PortalTable::kLabelCol, 2, "жёлтый");
  const FakeMetrics metrics;
  const CellRect entry{0, 16, 100, 32};
  const auto first = t.mapping.CurPortalDrawItem(metrics, ListEntry(0), entry);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->fill, clWhite);
  ASSERT_TRUE(first->text.has_value());
  // The hyphen stays even when the label is empty.
  EXPECT_EQ(first->text->text, " 1-");
  const auto second = t.mapping.CurPortalDrawItem(metrics, ListEntry(1), entry);
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(second->fill, Y);
  ASSERT_TRUE(second->text.has_value());
  EXPECT_EQ(second->text->text, "2-жёлтый");
  EXPECT_EQ(second->text->y, 18);
  EXPECT_EQ(t.mapping.CurPortalDrawItem(metrics, ListEntry(2), entry), std::nullopt);
}

TEST(PaletteTabTest, AssignPortalDoesWhatTheControlsDo) {
  Tabs t;
  t.portals.AddPortal();
  t.portals.SetPortalColor(2, Y);
  t.portals.Rows.SetCell(PortalTable::kLabelCol, 2, "два");
  t.mapping.TakePaletteFromColours();
  // Takes the row and the list entry directly, so neither the selection in Pall nor the choice in
  // PortalNumbers matters.
  t.mapping.AssignPortal(2, ListEntry(1));
  EXPECT_THAT(t.mapping.Assignments(),
              ElementsAre(PaletteAssignment{R, "", clBlack, ""}, PaletteAssignment{G, "", clBlack, ""},
                          PaletteAssignment{B, "2", Y, "два"}));
  EXPECT_EQ(t.mapping.CurPalCol.Get(), clWindow) << "the controls are left alone";

  // Taken after the good assignment; the four refused calls below must leave exactly this state.
  const auto before = t.mapping.Assignments();
  EXPECT_THROW(t.mapping.AssignPortal(3, ListEntry(0)), Error);
  EXPECT_THROW(t.mapping.AssignPortal(0, ListEntry(2)), Error);
  EXPECT_THROW(t.mapping.AssignPortal(0, ListEntry(-1)), Error);
  // Makes portal 2's number a text that does not convert. The list must be rebuilt to carry it.
  // Here the failure comes before any write, whereas AssignChosenPortal leaves an empty number
  // behind.
  t.portals.Rows.SetCell(0, 2, "два");
  t.portals.RebuildPortalNumbers();
  EXPECT_THROW(t.mapping.AssignPortal(0, ListEntry(1)), ConvertError);
  EXPECT_EQ(t.mapping.Assignments(), before);
}

// A row keeps its portal texts across palettes; it is marked while the colour it holds is not the one its
// portal was chosen for, and only then.
TEST(PaletteTabTest, MarksTheRowsWhoseColourIsNotTheOneTheirPortalWasChosenFor) {
  struct Case {
    const char* name;
    std::vector<std::vector<TColor>> later;  // palettes loaded after R, G, B, Y got portals 1, 2, 1, 2
    std::vector<int> marked;
  };
  const Case cases[] = {
      {"the same picture again", {{R, G, B, Y}}, {}},
      {"other colours in every row", {{B, Y, R, G}}, {0, 1, 2, 3}},
      {"one colour moved", {{R, G, Y, B}}, {2, 3}},
      {"shorter, then the first palette again", {{R, G}, {R, G, B, Y}}, {}},
      {"shorter with another colour", {{R, B}}, {1}},
      {"longer: the new row has no portal", {{R, G, B, Y, RGBToColor(1, 2, 3)}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tabs t({R, G, B, Y});
    t.portals.AddPortal();
    t.mapping.TakePaletteFromColours();
    for (int row = 0; row < 4; ++row) t.Save(row, row % 2);
    EXPECT_THAT(t.mapping.RowsAssignedForOtherColour(), IsEmpty());
    EXPECT_EQ(t.mapping.AssignedForOtherColourNotice(), "");
    for (const std::vector<TColor>& palette : c.later) {
      t.LoadImagePalette(palette);
      t.mapping.TakePaletteFromColours();
    }
    EXPECT_EQ(t.mapping.RowsAssignedForOtherColour(), c.marked);
    // All four rows are read even after a shorter palette, because marking never drops a portal
    // number.
    for (int row = 0; row < 4; ++row) EXPECT_EQ(t.mapping.PalettePortalMap(row), row % 2 ? "2" : " 1") << row;
    EXPECT_EQ(t.mapping.AssignedForOtherColourNotice().empty(), c.marked.empty());
  }
}

// Saving a marked row again clears it; confirming keeps every marked row's portal for its new colour.
TEST(PaletteTabTest, AMarkedRowIsClearedByAssigningItAgainOrByConfirming) {
  Tabs t({R, G, B});
  t.portals.AddPortal();
  t.mapping.TakePaletteFromColours();
  for (int row = 0; row < 3; ++row) t.Save(row, 0);
  // The same three colours in other rows: every row now holds a colour its portal was not chosen
  // for.
  t.LoadImagePalette({B, R, G});
  t.mapping.TakePaletteFromColours();
  ASSERT_THAT(t.mapping.RowsAssignedForOtherColour(), ElementsAre(0, 1, 2));
  EXPECT_THAT(t.mapping.AssignedForOtherColourNotice(), ::testing::HasSubstr("(строки 1, 2, 3)"));

  // Either way of assigning clears the mark of its own row only, here rows 1 and 2, which leaves
  // row 0. The notice counts rows from 1, so row 0 reads as "строки 1".
  t.Save(1, 1);
  t.mapping.AssignPortal(2, ListEntry(0));
  EXPECT_THAT(t.mapping.RowsAssignedForOtherColour(), ElementsAre(0));
  EXPECT_THAT(t.mapping.AssignedForOtherColourNotice(), ::testing::HasSubstr("(строки 1)"));

  const std::vector<PaletteAssignment> before = t.mapping.Assignments();
  t.mapping.ConfirmAssignments();
  EXPECT_THAT(t.mapping.RowsAssignedForOtherColour(), IsEmpty());
  EXPECT_EQ(t.mapping.AssignedForOtherColourNotice(), "");
  EXPECT_EQ(t.mapping.Assignments(), before) << "confirming keeps number, colour and label";

  // A confirmed row is marked again once its colour changes once more.
  t.LoadImagePalette({G, R, B});
  t.mapping.TakePaletteFromColours();
  // Confirming made B, R, G the colours to compare with. Against G, R, B, rows 0 and 2 differ and
  // row 1 still has R.
  EXPECT_THAT(t.mapping.RowsAssignedForOtherColour(), ElementsAre(0, 2));
}

// The notices and the grid re-read the marks only after a source changes.
TEST(PaletteTabTest, EveryTurnOfAMarkChangesOneOfItsSources) {
  Tabs t({R, G});
  int news = 0;
  for (const Observable* source : t.mapping.AssignedForOtherColourSources()) source->Subscribe([&] { ++news; });
  // The steps run in order on the same tabs, each starting from the state the last one left. Row 0
  // is assigned for R, marked when it becomes G, cleared by confirming, marked again when R
  // returns, and cleared by the assignment by colour: four turns.
  const std::pair<const char*, std::function<void()>> steps[] = {
      {"take the palette", [&] { t.mapping.TakePaletteFromColours(); }},
      {"assign", [&] { t.mapping.AssignPortal(0, ListEntry(0)); }},
      {"take another palette",
       [&] {
         t.LoadImagePalette({G, R});
         t.mapping.TakePaletteFromColours();
       }},
      {"confirm", [&] { t.mapping.ConfirmAssignments(); }},
      {"take the first palette again",
       [&] {
         t.LoadImagePalette({R, G});
         t.mapping.TakePaletteFromColours();
       }},
      {"assign by colour", [&] { EXPECT_TRUE(t.mapping.AssignPortalsByColour()); }},
  };
  int turns = 0;
  for (const auto& [what, step] : steps) {
    const std::vector<int> before = t.mapping.RowsAssignedForOtherColour();
    // Reset before each step, so an earlier notification cannot stand in for a missing one.
    news = 0;
    step();
    if (t.mapping.RowsAssignedForOtherColour() != before) {
      ++turns;
      EXPECT_GT(news, 0) << what;
    }
  }
  // A step that turns nothing checks nothing, so without this minimum the test could pass idly.
  EXPECT_GE(turns, 4) << "the steps mark and clear rows";
}

// The notices re-read the staleness only after one of its sources changes, so every operation that turns it
// must change a source.
TEST(PaletteTabTest, EveryTurnOfStalenessChangesOneOfItsSources) {
  int colours_news = 0;
  int mapping_news = 0;
  Tabs t;
  // Counted apart for the two tabs: a change in one tab's sources must not hide that the other
  // turned without a notification.
  for (const Observable* source : t.colours_tab.PaletteStaleSources()) source->Subscribe([&] { ++colours_news; });
  for (const Observable* source : t.mapping.PaletteStaleSources()) source->Subscribe([&] { ++mapping_news; });
  const std::pair<const char*, std::function<void()>> steps[] = {
      {"take the palette", [&] { t.mapping.TakePaletteFromColours(); }},
      {"reduce the picture",
       [&] {
         // Passes the current ImageFireRevision, and the replacement must be accepted, or the step
         // would leave the picture and the staleness as they were.
         EXPECT_TRUE(t.colours_tab.ReplacePicture(PictureOf(1, 2, {R, G}), t.colours_tab.ImageFireRevision.Get()));
       }},
      {"extract again", [&] { EXPECT_TRUE(t.colours_tab.ExtractPalette()); }},
      {"take again", [&] { t.mapping.TakePaletteFromColours(); }},
      {"open another picture",
       [&] {
         t.colours_tab.OpenPicture(PictureOf(1, 3, {B, G, Y}), "other.bmp");
       }},
      {"optimise", [&] { EXPECT_TRUE(t.colours_tab.OptimiseColours()); }},
      {"take after optimising", [&] { t.mapping.TakePaletteFromColours(); }},
  };
  int turns = 0;
  for (const auto& [what, step] : steps) {
    const bool colours_before = t.colours_tab.PaletteStale();
    const bool mapping_before = t.mapping.MosaicPaletteStale();
    colours_news = mapping_news = 0;
    step();
    // One step may turn both tabs, and each turn counts, so seven steps can give more than seven
    // turns.
    if (t.colours_tab.PaletteStale() != colours_before) {
      ++turns;
      EXPECT_GT(colours_news, 0) << what;
    }
    if (t.mapping.MosaicPaletteStale() != mapping_before) {
      ++turns;
      EXPECT_GT(mapping_news, 0) << what;
    }
  }
  EXPECT_GE(turns, 6) << "the steps turn the staleness of both tabs both ways";
}

}  // namespace
}  // namespace rzk

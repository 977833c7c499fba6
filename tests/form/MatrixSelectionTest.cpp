/*
 * Drives the choice of a matrix on a ProjectTab without a window and checks what it publishes:
 * portal and row/column lists, the work elements with their positions, status, progress flags and
 * warnings. Each test writes a small project to a temporary file, opens it, usually sets the
 * element sizes, selects a matrix and calls the tab's handler. The handler reads the size fields
 * at that moment, so they are set before the choice. Refusal tests first put the work state into
 * values a fresh choice would overwrite, then check that these survived. One test reads the work
 * state from a second thread while choices go on.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "base/Error.h"
#include "base/NumberText.h"
#include "form/ProjectTab.h"
#include "project/MatrixSelection.h"
#include "project/ProjectFileWriter.h"
#include "project/WorkSettingText.h"
#include "support/Mosaic.h"

namespace rzk {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A tab with a project of the given matrices opened, portals 1, 2, 3 coloured red, green, blue.
class MatrixChoice : public ::testing::Test {
 protected:
  // Goes through real file text rather than handing over a document, so the number texts, blanks
  // and broken rows of a test reach the tab as they would from disk. The file is held in file_, so
  // it exists until the test ends or another Open replaces it.
  void Open(std::vector<testing::MatrixRows> matrices) {
    testing::MosaicSpec spec;
    spec.portals = {{"1", "255", "0", "0", ""}, {"2", "0", "255", "0", ""}, {"3", "0", "0", "255", ""}};
    spec.matrices = std::move(matrices);
    file_ = std::make_unique<testing::TempFile>("choice.rzk", ProjectFileText(testing::MakeMosaic(spec)));
    tab_.OpenProject(file_->path());
  }
  // Selects first and calls the handler second, as the handler takes the matrix from the list's
  // selection. When the handler throws, the list already stands on k, so a test that finds the old
  // index afterwards shows that the tab put it back.
  void Choose(int k) {
    tab_.MatrixList.SetItemIndex(k);
    tab_.ChooseMatrix();
  }
  // Copies the list out of the current snapshot, so what a test holds does not change with a later
  // choice.
  std::vector<WorkElement> Elements() const { return *tab_.Work.SelectedElements(); }

  // Must be declared before tab_, which is constructed from it. Sizes set here after construction
  // still count for the tab, which the travel test relies on.
  MotionSettings axes_;
  ProjectTab tab_{axes_};
  std::unique_ptr<testing::TempFile> file_;
};

// Portal 2 is used twice and met first, hence 2, 1, 3 and not numeric order. The " 3" of the
// second row is listed as "3", without its blank.
TEST_F(MatrixChoice, ListsEachPortalOnceInFirstUseOrder) {
  Open({{{"2", "1"}, {"2", " 3"}}});
  Choose(0);
  EXPECT_THAT(tab_.XMLP.Items(), ElementsAre("2", "1", "3"));
  // Colours run parallel to the XMLP entries: green for 2, red for 1, blue for 3.
  EXPECT_THAT(tab_.MatrixPortalColors(),
              ElementsAre(RGBToColor(0, 255, 0), RGBToColor(255, 0, 0), RGBToColor(0, 0, 255)));
  // Takes the portal as a number, so the blank in the file's " 3" does not hide it.
  EXPECT_FALSE(tab_.PortalNotListed(3));
  EXPECT_TRUE(tab_.PortalNotListed(4));
}

TEST_F(MatrixChoice, ThirdMatrixOfTwoRowsOfFour) {
  const testing::MatrixRows two_by_four = {{"1", "1", "1", "1"}, {"2", "2", "3", "3"}};
  // The first two matrices are equal and the third has other portals at several places, so taking
  // a wrong matrix shows in the portal sequence below.
  Open({two_by_four, two_by_four, {{"1", "2", "3", "1"}, {"3", "2", "1", "2"}}});
  tab_.EX.Set("10");
  tab_.EY.Set("20");
  tab_.ED.Set("1");
  Choose(2);
  // List entries count from 1, while rows, columns and element indexes in the work count from 0.
  EXPECT_THAT(tab_.MRowStart.Items(), ElementsAre("1", "2"));
  EXPECT_THAT(tab_.MRowStop.Items(), ElementsAre("1", "2"));
  EXPECT_THAT(tab_.MColStart.Items(), ElementsAre("1", "2", "3", "4"));
  EXPECT_THAT(tab_.MColStop.Items(), ElementsAre("1", "2", "3", "4"));
  // Filling the lists selects nothing: start and stop stay open until the user picks them.
  EXPECT_EQ(tab_.MRowStart.ItemIndex(), -1);
  const std::vector<WorkElement> elements = Elements();
  ASSERT_EQ(elements.size(), 8u);
  EXPECT_EQ(elements[5], (WorkElement{11, 21, 2}));  // row 1, column 1: X = EX + ED, Y = EY + ED
  // Row after row, four elements each: 1 2 3 1, then 3 2 1 2.
  std::vector<int> portals;
  for (const WorkElement& e : elements) portals.push_back(e.P);
  EXPECT_THAT(portals, ElementsAre(1, 2, 3, 1, 3, 2, 1, 2));
}

TEST_F(MatrixChoice, ElementPositionsFollowRowAndColumn) {
  // Portal 2 stands in the last place alone, so checking P of element 11 (2 * 4 + 3) also proves
  // that row 2, column 3 was reached.
  Open({{{"1", "1", "1", "1"}, {"1", "1", "1", "1"}, {"1", "1", "1", "2"}}});
  struct Case {
    char separator;
    const char* ex;
    const char* ey;
    const char* ed;
    double x;  // of element (row 2, column 3)
    double y;
  };
  // X = row * (EX + ED) and Y = column * (EY + ED). First case: 2 * 11 = 22 and 3 * 11 = 33. The
  // others: 2 * (2.5 + 0.5) = 6 and 3 * (3 + 0.5) = 10.5, once with a decimal comma and once with
  // a point and a leading blank.
  for (const Case& c : {Case{',', "10", "10", "1", 22, 33}, Case{',', "2,5", "3", "0,5", 6, 10.5},
                        Case{'.', "2.5", " 3", "0.5", 6, 10.5}}) {
    SCOPED_TRACE(c.ex);
    // The separator is global to the process. It is put back before the assertions, since a
    // failing ASSERT returns from the test at once and would otherwise leave it changed for later
    // tests.
    const char saved = DecimalSeparator();
    SetDecimalSeparator(c.separator);
    tab_.EX.Set(c.ex);
    tab_.EY.Set(c.ey);
    tab_.ED.Set(c.ed);
    Choose(0);
    SetDecimalSeparator(saved);
    const std::vector<WorkElement> elements = Elements();
    ASSERT_EQ(elements.size(), 12u);
    EXPECT_EQ(elements[0], (WorkElement{0, 0, 1}));
    EXPECT_DOUBLE_EQ(elements[11].X, c.x);
    EXPECT_DOUBLE_EQ(elements[11].Y, c.y);
    EXPECT_EQ(elements[11].P, 2);
  }
}

TEST_F(MatrixChoice, ChoosingSetsUpAFreshWorkState) {
  Open({{{"1", "2"}}, {{"3"}}});
  tab_.EX.Set("1");
  tab_.EY.Set("1");
  tab_.ED.Set("0");
  Choose(0);
  tab_.WorkAllMatrixPortals();
  // A state as in the middle of a run; each of these values differs from what a fresh choice
  // leaves, so a forgotten reset fails below.
  tab_.Work.ElementIndex.Set(1);
  tab_.Work.ElementDone.Set(true);
  tab_.Work.TilePicked.Set(true);
  tab_.Work.TilePlaced.Set(true);
  tab_.Status.Set("Следующий элемент");

  Choose(0);  // the same matrix again starts from element 0
  EXPECT_EQ(tab_.Work.ElementIndex.Get(), 0);
  EXPECT_FALSE(tab_.Work.ElementDone.Get());
  EXPECT_FALSE(tab_.Work.TilePicked.Get());
  EXPECT_FALSE(tab_.Work.TilePlaced.Get());
  EXPECT_EQ(tab_.Status.Get(), "Статус: не обработана");
  // The portals picked for work belong to the former choice and go with it, even when the matrix
  // is the same.
  EXPECT_EQ(tab_.XMLSP.Count(), 0);
}

TEST_F(MatrixChoice, NothingHappensWithoutAProjectOrASelection) {
  tab_.ChooseMatrix();
  // The status still has its initial text: a choice that does nothing must not claim "не
  // обработана".
  EXPECT_EQ(tab_.Status.Get(), "Статус:");
  Open({{{"1"}}});
  tab_.ChooseMatrix();  // nothing selected
  EXPECT_EQ(tab_.Status.Get(), "Статус:");
  EXPECT_EQ(tab_.Work.ElementCount(), 0u);
}

TEST_F(MatrixChoice, AMatrixThatCannotBeWorkedIsRefusedWithNothingChanged) {
  struct Case {
    const char* what;
    std::vector<std::string> message_parts;
  };
  // List indexes 0 to 3; the messages below count matrices from 1, so index 1 is reported as
  // "номер: 2".
  Open({{{"1", "2"}, {"2", "1"}},   // good
        {{"1", "2"}, {"2", "x"}},   // NP no number
        {{"1", "2"}, {"2"}},        // short row
        {{"1", "2"}, {"2", ""}}});  // NP empty
  tab_.EX.Set("1");
  tab_.EY.Set("1");
  tab_.ED.Set("0");
  Choose(0);
  tab_.WorkAllMatrixPortals();
  // Index 3, a picked tile and a moving status are values that a choice would reset. They reveal a
  // refusal that comes only after part of the state was written.
  tab_.Work.ElementIndex.Set(3);
  tab_.Work.TilePicked.Set(true);
  tab_.Status.Set("Двигаемся к позиции");

  const std::vector<std::pair<int, std::vector<std::string>>> cases = {
      {1, {"Матрица номер: 2", "ряд 2", "элемент 2", "атрибут NP", "'x' не является правильным целым числом"}},
      {2, {"Матрица номер: 3", "ряд 2", "короче первого"}},
      {3, {"Матрица номер: 4", "атрибут NP", "''"}},
  };
  // Covers the selection, both portal lists, the row list and the work state together, because a
  // refused choice must leave them all describing matrix 0.
  auto expect_unchanged = [&] {
    EXPECT_EQ(tab_.MatrixList.ItemIndex(), 0);
    EXPECT_THAT(tab_.XMLP.Items(), ElementsAre("1", "2"));
    EXPECT_THAT(tab_.XMLSP.Items(), ElementsAre("1", "2"));
    EXPECT_THAT(tab_.MRowStart.Items(), ElementsAre("1", "2"));
    EXPECT_EQ(tab_.Work.ElementCount(), 4u);
    EXPECT_EQ(tab_.Work.ElementIndex.Get(), 3);
    EXPECT_TRUE(tab_.Work.TilePicked.Get());
    EXPECT_EQ(tab_.Status.Get(), "Двигаемся к позиции");
  };
  for (const auto& [k, parts] : cases) {
    SCOPED_TRACE(k);
    try {
      Choose(k);
      ADD_FAILURE() << "accepted";
    } catch (const Error& e) {
      // Only fragments are compared: the place (matrix, row, element, attribute) and the offending
      // text must be named, whatever stands between them.
      for (const std::string& part : parts) EXPECT_THAT(e.what(), HasSubstr(part));
    }
    expect_unchanged();
  }
  // Matrix 0 itself is good and was taken above, so this refusal comes from the element size
  // alone.
  tab_.EX.Set("abc");
  try {
    Choose(0);
    ADD_FAILURE() << "accepted";
  } catch (const Error& e) {
    EXPECT_THAT(e.what(), HasSubstr("'abc' не является правильным числом с плавающей точкой"));
  }
  expect_unchanged();
}

// Tiles beyond the X or Y travel do not refuse the matrix (a run of its first rows never goes there): the choice
// warns, naming how many and the first, and the start refuses what reaches them. An element height beyond the Z
// travel concerns every tile and is refused.
TEST_F(MatrixChoice, TilesBeyondTheTravelAreWarnedOfAndAHeightBeyondItIsRefused) {
  struct Case {
    const char* what;
    // Kept as the texts the user types, so a height that is no number ("abc") can be tried too; it
    // does not stop the choice.
    std::string ex, ey, ed, ez;
    std::string warning;  // the line added to Memo3, "" for none
    std::string refusal;  // "" when the matrix is taken
  };
  const std::string outside = "Работа, которая доходит до них, будет отклонена";
  // Three rows of two elements, in a travel of 1000 x 500 x 200 mm; each tile EX x EY centred on its element.
  const Case cases[] = {
      {"inside", "400", "100", "0", "5", "", ""},
      {"negative within the travel", "-400", "-400", "-50", "-150", "", ""},
      {"height not a number yet", "1", "1", "0", "abc", "", ""},
      {"the third row's tiles beyond X", "250", "100", "250", "5",
       "Внимание: Матрица номер: 1: плитки 2 из 6 элементов выходят за пределы хода станка, первый из них - ряд 3, "
       "элемент 1 (Элемент 4, правый край по X: 1125 мм за пределами хода оси X (XSize 1000 мм)). " +
           outside,
       ""},
      {"the second column's tiles beyond Y", "1", "500", "1", "5",
       "Внимание: Матрица номер: 1: плитки 3 из 6 элементов выходят за пределы хода станка, первый из них - ряд 1, "
       "элемент 2 (Элемент 1, дальний край по Y: 751 мм за пределами хода оси Y (YSize 500 мм)). " +
           outside,
       ""},
      {"exsize beyond 64 bits", "1E300", "1", "0", "5",
       "плитки 6 из 6 элементов выходят за пределы хода станка, первый из них - ряд 1, элемент 1 (Элемент 0, левый "
       "край по X: -5E299 мм",
       ""},
      {"ezsize beyond 64 bits", "1", "1", "0", "1E19", "",
       "Матрица номер: 1, высота элемента EZ (ezsize): 1E19 мм за пределами хода оси Z (ZSize 200 мм)"},
      {"ezsize below the table", "1", "1", "0", "-201", "", "высота элемента EZ (ezsize): -201 мм"},
  };
  axes_.XSize.Set("1000");
  axes_.YSize.Set("500");
  axes_.ZSize.Set("200");
  Open({{{"1", "2"}, {"1", "2"}, {"1", "2"}}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tab_.EX.Set(c.ex);
    tab_.EY.Set(c.ey);
    tab_.ED.Set(c.ed);
    tab_.EZ.Set(c.ez);
    // An index that no choice produces: it becomes 0 when the matrix is taken and stays 7 when it
    // is refused.
    tab_.Work.ElementIndex.Set(7);
    // Memo3 keeps its lines from case to case, so each case is compared with the memo as it stood
    // just before its own choice.
    const std::vector<std::string> memo = tab_.Memo3.Lines();
    if (!c.refusal.empty()) {
      try {
        Choose(0);
        ADD_FAILURE() << "accepted";
      } catch (const Error& e) {
        EXPECT_THAT(e.what(), HasSubstr(c.refusal));
      }
      EXPECT_EQ(tab_.Work.ElementIndex.Get(), 7);  // nothing changed
      EXPECT_EQ(tab_.Memo3.Lines(), memo);
      continue;
    }
    Choose(0);
    EXPECT_EQ(Elements().size(), 6u);
    EXPECT_EQ(tab_.Work.ElementIndex.Get(), 0);
    EXPECT_TRUE(tab_.MatrixInWork());
    const std::vector<std::string> lines = tab_.Memo3.Lines();
    if (c.warning.empty()) {
      EXPECT_EQ(lines, memo);
    } else {
      // ASSERT rather than EXPECT, as lines.back() needs at least one line. Exactly one is added
      // however many tiles are outside.
      ASSERT_EQ(lines.size(), memo.size() + 1);
      EXPECT_THAT(lines.back(), HasSubstr(c.warning));
    }
  }
}

TEST_F(MatrixChoice, IsRefusedWhileARunIsActive) {
  Open({{{"1", "2"}}, {{"3"}}});
  tab_.EX.Set("1");
  tab_.EY.Set("1");
  tab_.ED.Set("0");
  Choose(0);
  tab_.Work.RunActive.Set(true);
  tab_.Work.ElementIndex.Set(1);
  // The refusal leaves the run's matrix, its portals and its current element in place, so the
  // run's index still points into the list it was started on.
  EXPECT_THROW(Choose(1), Error);
  EXPECT_EQ(tab_.MatrixList.ItemIndex(), 0);
  EXPECT_THAT(tab_.XMLP.Items(), ElementsAre("1", "2"));
  EXPECT_EQ(tab_.Work.ElementIndex.Get(), 1);
  // The same choice passes once the run is over, which shows that the flag was the reason for the
  // refusal.
  tab_.Work.RunActive.Set(false);
  Choose(1);
  EXPECT_THAT(tab_.XMLP.Items(), ElementsAre("3"));
}

// The work has 2 rows of the first row's 2 elements, so 4; the third element of the second row is
// left out of it, yet its portal 3 is still listed. The opposite case, a row shorter than the
// first, is refused in the test above.
TEST_F(MatrixChoice, LongerRowsCountForPortalsButTheWorkFollowsTheFirstRow) {
  Open({{{"1", "1"}, {"1", "2", "3"}}});
  tab_.EX.Set("1");
  tab_.EY.Set("1");
  tab_.ED.Set("0");
  Choose(0);
  EXPECT_THAT(tab_.XMLP.Items(), ElementsAre("1", "2", "3"));
  EXPECT_EQ(tab_.Work.ElementCount(), 4u);
  EXPECT_THAT(tab_.MColStart.Items(), ElementsAre("1", "2"));
}

// The file is written by hand with a Matrix node that has no rows. The choice is accepted and
// yields empty lists, instead of failing on the missing first row that gives the row length.
TEST_F(MatrixChoice, AMatrixWithoutRowsGivesNoWork) {
  ProjectTab tab{axes_};
  testing::TempFile file(
      "norows.rzk",
      "<mosaic><fileinfo/><MatrixSize/><ElemSize/><PortalsPallete/><MatrixPole><Matrix number=\"1\"/>"
      "</MatrixPole></mosaic>");
  tab.OpenProject(file.path());
  tab.EX.Set("1");
  tab.EY.Set("1");
  tab.ED.Set("0");
  tab.MatrixList.SetItemIndex(0);
  tab.ChooseMatrix();
  EXPECT_EQ(tab.Work.ElementCount(), 0u);
  EXPECT_EQ(tab.XMLP.Count(), 0);
  EXPECT_EQ(tab.MRowStart.Count(), 0);
}

TEST_F(MatrixChoice, PortalListButtons) {
  Open({{{"2", "1", "3"}}});
  tab_.EX.Set("1");
  tab_.EY.Set("1");
  tab_.ED.Set("0");
  Choose(0);
  // The steps build on each other: xmlsp is the whole list after this step and those before it.
  // XMLP holds 2, 1, 3, so selection 1 adds "1" and selection 2 adds "3"; -1 selects nothing.
  struct Step {
    const char* button;
    int xmlp_selection;
    int xmlsp_selection;
    std::vector<std::string> xmlsp;
  };
  const std::vector<Step> steps = {
      {">+", -1, -1, {}},  // nothing selected in XMLP
      {">+", 1, -1, {"1"}},
      {">+", 1, -1, {"1", "1"}},  // duplicates allowed
      {">+", 2, -1, {"1", "1", "3"}},
      {"<-", -1, 1, {"1", "3"}},
      {"<-", -1, -1, {"1", "3"}},        // nothing selected in XMLSP
      {">>+", -1, -1, {"2", "1", "3"}},  // a copy of XMLP
      {"<<-", -1, -1, {}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.button) + " " + std::to_string(step.xmlp_selection));
    // Both selections are set at each step, so a step does not depend on where the previous button
    // left them.
    tab_.XMLP.SetItemIndex(step.xmlp_selection);
    tab_.XMLSP.SetItemIndex(step.xmlsp_selection);
    const std::string button = step.button;
    if (button == ">+") tab_.AddPortalToWork();
    if (button == ">>+") tab_.WorkAllMatrixPortals();
    if (button == "<-") tab_.RemovePortalFromWork();
    if (button == "<<-") tab_.ClearPortalsForWork();
    EXPECT_EQ(tab_.XMLSP.Items(), step.xmlsp);
  }
}

// Two independent pairs: which portals, and which part of the matrix. A handler sets both members
// of its pair, so exactly one is on, and the start/stop lists are enabled just while workFromPos
// is.
TEST_F(MatrixChoice, RadioButtonsAndTheStartStopLists) {
  EXPECT_TRUE(tab_.WorkAll.Get());
  EXPECT_FALSE(tab_.WorkOnlySelected.Get());
  EXPECT_TRUE(tab_.WorkAllPos.Get());
  EXPECT_FALSE(tab_.workFromPos.Get());
  EXPECT_FALSE(tab_.StartStopListsEnabled.Get());
  tab_.WorkFromStartToStop();
  EXPECT_TRUE(tab_.workFromPos.Get());
  EXPECT_FALSE(tab_.WorkAllPos.Get());
  EXPECT_TRUE(tab_.StartStopListsEnabled.Get());
  tab_.WorkWholeMatrix();
  EXPECT_FALSE(tab_.workFromPos.Get());
  EXPECT_FALSE(tab_.StartStopListsEnabled.Get());
  tab_.WorkOnlySelectedPortals();
  EXPECT_TRUE(tab_.WorkOnlySelected.Get());
  EXPECT_FALSE(tab_.WorkAll.Get());
  tab_.WorkAllPortals();
  EXPECT_TRUE(tab_.WorkAll.Get());
  EXPECT_FALSE(tab_.WorkOnlySelected.Get());
}

TEST_F(MatrixChoice, ColoursOfTheOwnerDrawnLists) {
  // With no project open there is no entry to colour. nullopt means that nothing is drawn, unlike
  // kNoPortalColor, which is the colour of an entry whose portal the project lacks.
  EXPECT_EQ(tab_.XMLPItemColor(ListEntry(0)), std::nullopt);
  EXPECT_EQ(tab_.XMLSPItemColor(ListEntry(0)), std::nullopt);
  Open({{{"3", "9", "1"}}});  // portal 9 is not in the project
  tab_.EX.Set("1");
  tab_.EY.Set("1");
  tab_.ED.Set("0");
  Choose(0);
  EXPECT_EQ(tab_.XMLPItemColor(ListEntry(0)), RGBToColor(0, 0, 255));
  EXPECT_EQ(tab_.XMLPItemColor(ListEntry(1)), kNoPortalColor);
  EXPECT_EQ(tab_.XMLPItemColor(ListEntry(2)), RGBToColor(255, 0, 0));
  // One past the last of the three entries.
  EXPECT_EQ(tab_.XMLPItemColor(ListEntry(3)), std::nullopt);
  tab_.XMLP.Add("5");  // items and colours no longer match: nothing is drawn
  EXPECT_EQ(tab_.XMLPItemColor(ListEntry(0)), std::nullopt);

  // These colours are looked up by the entry's own number among the project's portals: 2 is found
  // although the chosen matrix does not use it, 9 is not in the project, and "x" is no number at
  // all.
  tab_.XMLSP.SetItems({"2", "9", "x"});
  EXPECT_EQ(tab_.XMLSPItemColor(ListEntry(0)), RGBToColor(0, 255, 0));
  EXPECT_EQ(tab_.XMLSPItemColor(ListEntry(1)), kNoPortalColor);
  EXPECT_EQ(tab_.XMLSPItemColor(ListEntry(2)), std::nullopt);
  EXPECT_EQ(tab_.ProjectPortalNumber(PortalNumber(3)), PortalNumber(3));
  // 0 is the answer for a portal the project does not have.
  EXPECT_EQ(tab_.ProjectPortalNumber(PortalNumber(9)), PortalNumber(0));
}

// The work thread reads the work state while the window changes the choice; every snapshot it takes is
// one whole matrix.
TEST_F(MatrixChoice, WorkThreadSeesWholeSnapshots) {
  // The two matrices differ both in portal and in length, 4 elements of portal 1 against 3 of
  // portal 2, so a list mixed from both is recognised by its size or by a foreign portal.
  Open({{{"1", "1"}, {"1", "1"}}, {{"2", "2", "2"}}});
  tab_.EX.Set("1");
  tab_.EY.Set("1");
  tab_.ED.Set("0");
  std::atomic<bool> done{false};
  // The reader counts mismatches instead of asserting; the test's own thread checks the sum after
  // the join.
  std::atomic<int> bad{0};
  std::thread reader([&] {
    while (!done.load()) {
      // The snapshot is taken once and used for all checks of this pass. Asking again for each
      // check could give another matrix and report a mixture that never existed.
      const auto elements = tab_.Work.SelectedElements();
      const int index = tab_.Work.ElementIndex.Get();
      // Writes as well as reads, so the flag is set from both threads while choices reset it.
      tab_.Work.TilePicked.Set(index % 2 == 0);
      // Before the first choice the work list is empty, and front() needs an element.
      if (elements->empty()) continue;
      const int p = elements->front().P;
      const std::size_t expected = p == 1 ? 4u : 3u;
      if (elements->size() != expected) ++bad;
      for (const WorkElement& e : *elements) bad += e.P != p;
      (void)tab_.XMLSP.Items();
    }
  });
  for (int i = 0; i < 200; ++i) {
    Choose(i % 2);
    tab_.WorkAllMatrixPortals();
  }
  // Must come before the join, since the reader loops until it sees the flag.
  done = true;
  reader.join();
  EXPECT_EQ(bad.load(), 0);
}

}  // namespace
}  // namespace rzk

namespace rzk {
namespace {

// xsize counts the rows of a matrix; the element index arithmetic needs the length of a row. For a matrix
// that is not square (or cut by the picture's edge) the choice puts the chosen matrix's row length in KXS,
// so that the row and column chosen in the start and stop lists name that very element.
TEST_F(MatrixChoice, KXSBecomesTheRowLengthOfTheChosenMatrix) {
  // The fixture's header says xsize "2"; these rows hold 3 and 4 elements.
  const testing::MatrixRows two_by_three = {{"1", "2", "3"}, {"3", "2", "1"}};
  // The last element is a 1 in a row of 3s, so the portal found at the computed index tells
  // whether the index hit the corner.
  const testing::MatrixRows three_by_four = {{"1", "1", "1", "1"}, {"2", "2", "2", "2"}, {"3", "3", "3", "1"}};
  Open({two_by_three, three_by_four});
  EXPECT_EQ(tab_.KXS.Get(), "2");  // loading shows the header as written
  Choose(0);
  EXPECT_EQ(tab_.KXS.Get(), "3");
  Choose(1);
  EXPECT_EQ(tab_.KXS.Get(), "4");
  // Row 3, column 4 of the lists is the last element of the work list: (3 - 1) * 4 + 4 - 1 = 11.
  const int index = ElementIndexAt("3", "4", tab_.KXS.Get(), "Старт");
  const std::vector<WorkElement> elements = Elements();
  ASSERT_EQ(elements.size(), 12u);
  EXPECT_EQ(index, 11);
  // With the header's 2 as row length the same place would come out as (3 - 1) * 2 + 4 - 1 = 7,
  // the last element of the second row, which has portal 2.
  EXPECT_EQ(elements[static_cast<std::size_t>(index)].P, 1);
}

TEST_F(MatrixChoice, KXSOfASquareMatrixStaysAsWritten) {
  Open({{{"1", "2"}, {"2", "1"}}});
  // The blank makes a rewrite visible: " 2" already means the row length 2, so the text must stay
  // untouched rather than become "2".
  tab_.KXS.Set(" 2");
  Choose(0);
  EXPECT_EQ(tab_.KXS.Get(), " 2");
}

}  // namespace
}  // namespace rzk

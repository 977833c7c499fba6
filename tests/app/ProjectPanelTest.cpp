#include <gtest/gtest.h>
#include <unistd.h>

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/panels/ProjectPanel.h"
#include "base/FileIO.h"
#include "project/MatrixSelection.h"
#include "project/ProjectFileWriter.h"
#include "support/Mosaic.h"
#include "support/QtWaitFor.h"
#include "support/TempDir.h"

namespace rzk::app {
namespace {

using ::rzk::testing::WaitFor;

using Rows = std::vector<std::vector<std::string>>;

// A project whose portals 1, 2, 3 are red, green and blue; each matrix is given as rows of NP texts.
std::string ProjectText(const std::vector<Rows>& matrices) {
  // The size is 4 by 2 whatever matrices are passed in. The "&" in the file name has to be escaped
  // in XML and come back intact, which the memo lines of the open test confirm.
  rzk::testing::MosaicSpec spec;
  spec.filename = "C:\\tiles & more.bmp";
  spec.xsize = "4";
  spec.ysize = "2";
  spec.portals = {{"1", "255", "0", "0", ""}, {"2", "0", "255", "0", ""}, {"3", "0", "0", "255", ""}};
  spec.matrices = matrices;
  return ProjectFileText(rzk::testing::MakeMosaic(spec));
}

// A tab, its panel shown offscreen, the dialogs replaced, and a folder for project files.
struct PanelFixture {
  // The declaration order matters: the tab is built from the axes and the panel from the tab, and
  // destruction runs the other way, so the panel goes before the tab it refers to.
  MotionSettings axes;
  ProjectTab tab{axes};
  ProjectPanel panel{tab};
  // Empty stands for a cancelled dialog, which is also the state of a new fixture.
  std::optional<QString> dialog_answer;
  int dialogs = 0;
  std::vector<QString> errors;
  const testing::TempDir folder{"project-panel"};

  PanelFixture() {
    // Both callbacks capture this, so the fixture has to stay where it was built; the tests keep
    // it as a local variable.
    panel.SetFileDialog([this](QWidget*) {
      ++dialogs;
      return dialog_answer;
    });
    panel.SetErrorReporter([this](QWidget*, const QString& message) { errors.push_back(message); });
    panel.resize(ProjectPanel::kPanelWidth, 560);
    panel.show();
  }

  // Returns the path of the written file, ready to be passed to Open.
  std::string Write(const std::string& name, const std::string& bytes) { return folder.Write(name, bytes); }
  // "Открыть файл проекта" with the dialog answering `path`.
  void Open(const std::string& path) {
    dialog_answer = QString::fromStdString(path);
    QTest::mouseClick(Child<QPushButton>("BitBtn33"), Qt::LeftButton);
  }
  // The list fills through the event loop, so the row is awaited first. The click goes to the
  // viewport because visualItemRect is in viewport coordinates. A failed ASSERT leaves only this
  // helper, and the calling test goes on.
  void ClickItem(QListWidget* list, int row) {
    ASSERT_TRUE(WaitFor([&] { return list->count() > row; })) << list->objectName().toStdString();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
  }
  void Press(const char* button) { QTest::mouseClick(Child<QPushButton>(button), Qt::LeftButton); }

  // ASSERT cannot be used in a function that returns a value, so a missing widget is recorded
  // under its name and null goes back to the caller.
  template <class W>
  W* Child(const char* name) const {
    W* widget = panel.findChild<W*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  static QStringList Texts(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
  }
  static QStringList Texts(const QComboBox* box) {
    QStringList texts;
    for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
    return texts;
  }
  // The heading counts as a line: a fresh memo has one, and each successful open adds one more.
  QStringList MemoLines() const { return Child<QPlainTextEdit>("Memo3")->toPlainText().split('\n'); }
};

// Eight elements whose portals first appear in the order 2, 1, 3. That order differs from the
// sorted one, so tests can tell which of them a list follows.
const Rows kTwoByFour = {{"2", "1", "2", "3"}, {"3", "3", "1", "1"}};

TEST(ProjectPanelTest, ShowsTheFreshTab) {
  PanelFixture f;
  struct Caption {
    const char* name;
    const char* text;
  };
  for (const Caption& c : {Caption{"BitBtn33", "Открыть файл проекта"}, Caption{"BitBtn35", ">>+"},
                           Caption{"BitBtn34", ">+"}, Caption{"BitBtn36", "<-"}, Caption{"BitBtn37", "<<-"}})
    EXPECT_EQ(f.Child<QPushButton>(c.name)->text(), c.text) << c.name;

  struct Radio {
    const char* name;
    const char* text;
    bool checked;
  };
  // The four buttons form two independent pairs, portals and positions, so two of them are checked
  // at the same time.
  for (const Radio& r : {Radio{"WorkAll", "Обрабатывать все порталы матрицы", true},
                         Radio{"WorkOnlySelected", "Обрабатывать только выбранные порталы", false},
                         Radio{"WorkAllPos", "Создать от начала до конца", true},
                         Radio{"workFromPos", "Создавать с позиций Старт и Стоп", false}}) {
    auto* radio = f.Child<QRadioButton>(r.name);
    EXPECT_EQ(radio->text(), r.text);
    EXPECT_EQ(radio->isChecked(), r.checked) << r.name;
  }
  // The position lists are of use only with "workFromPos", which is not the initial choice.
  for (const char* name : {"MRowStart", "MColStart", "MRowStop", "MColStop"})
    EXPECT_FALSE(f.Child<QComboBox>(name)->isEnabled()) << name;

  EXPECT_TRUE(WaitFor([&] { return f.Child<QLineEdit>("FlatLevel")->text() == "15"; }));
  EXPECT_EQ(f.Child<QLabel>("Label78")->text(), "Статус:");
  EXPECT_EQ(f.MemoLines(), QStringList{"Информация о проекте"});
  for (const char* name : {"MatrixList", "XMLP", "XMLSP"}) EXPECT_EQ(f.Child<QListWidget>(name)->count(), 0);
  // It leaves the right part of the tab to the run controls.
  EXPECT_LE(f.panel.minimumSizeHint().width(), ProjectPanel::kPanelWidth);
  EXPECT_LE(f.panel.width(), ProjectPanel::kPanelWidth);
  EXPECT_LE(f.panel.minimumSizeHint().height(), 560);
}

TEST(ProjectPanelTest, OpensAProjectThroughTheDialog) {
  PanelFixture f;
  const std::string path = f.Write("two.rzk", ProjectText({kTwoByFour, kTwoByFour}));

  f.dialog_answer = std::nullopt;  // cancelled: nothing changes
  f.Press("BitBtn33");
  EXPECT_EQ(f.dialogs, 1);
  EXPECT_EQ(f.tab.Project(), nullptr);

  f.Open(path);
  auto* matrices = f.Child<QListWidget>("MatrixList");
  ASSERT_TRUE(WaitFor([&] { return matrices->count() == 2; }));
  EXPECT_EQ(f.Texts(matrices), (QStringList{"Матрица номер: 1", "Матрица номер: 2"}));
  // Opening a project fills the list but chooses no matrix.
  EXPECT_EQ(matrices->currentRow(), -1);
  struct Shown {
    const char* name;
    const char* text;
    bool read_only;
  };
  // KXS and KYS repeat the xsize 4 and ysize 2 of the file and cannot be edited, while the four E
  // fields stay open to the operator.
  for (const Shown& s : {Shown{"KXS", "4", true}, Shown{"KYS", "2", true}, Shown{"EX", "10", false},
                         Shown{"EY", "10", false}, Shown{"EZ", "5", false}, Shown{"ED", "1", false}}) {
    auto* edit = f.Child<QLineEdit>(s.name);
    EXPECT_TRUE(WaitFor([&] { return edit->text() == s.text; })) << s.name << ": " << edit->text().toStdString();
    EXPECT_EQ(edit->isReadOnly(), s.read_only) << s.name;
  }
  // A second open adds its own line.
  f.Open(path);
  // One heading and one line for each of the two opens make three, even though both opens name the
  // same image.
  EXPECT_TRUE(WaitFor([&] { return f.MemoLines().size() == 3; }));
  EXPECT_EQ(f.MemoLines(), (QStringList{"Информация о проекте", "Файл изображения: C:\\tiles & more.bmp",
                                        "Файл изображения: C:\\tiles & more.bmp"}));
  EXPECT_TRUE(f.errors.empty());
}

TEST(ProjectPanelTest, AnEditedElementSizeReachesTheTab) {
  PanelFixture f;
  auto* ex = f.Child<QLineEdit>("EX");
  ex->setFocus();
  QTest::keyClicks(ex, "12");
  EXPECT_EQ(f.tab.EX.Get(), "12");
  auto* flat = f.Child<QLineEdit>("FlatLevel");
  // The field starts with "15", so its text is selected first and the typed "20" replaces it
  // instead of joining it. EX starts empty and needs no such step.
  flat->selectAll();
  QTest::keyClicks(flat, "20");
  EXPECT_EQ(f.tab.FlatLevel.Get(), "20");
}

TEST(ProjectPanelTest, BadFilesAreReportedAndTheOpenProjectStays) {
  PanelFixture f;
  f.Open(f.Write("good.rzk", ProjectText({kTwoByFour, kTwoByFour})));
  auto* matrices = f.Child<QListWidget>("MatrixList");
  ASSERT_TRUE(WaitFor([&] { return matrices->count() == 2; }));
  // Row 1 is neither the first row nor the "no choice" value -1, so a list that was reset or
  // refilled by a failed open would show up below.
  f.ClickItem(matrices, 1);
  ASSERT_EQ(f.tab.MatrixList.ItemIndex(), 1);
  // Compared by identity: a project loaded anew with equal contents would also fail the check.
  const auto before = f.tab.Project();

  struct Case {
    const char* name;
    std::string bytes;  // empty: the file does not exist
    const char* said;   // part of the message
  };
  // Both texts are well-formed XML that breaks the project's own rules: the first has no
  // MatrixPole element, the second has a word where the number in PR belongs.
  const std::string no_pole =
      "<?xml version=\"1.0\"?><mosaic><fileinfo filename=\"a\"/><MatrixSize/><ElemSize/>"
      "<PortalsPallete/></mosaic>";
  const std::string bad_portal =
      "<?xml version=\"1.0\"?><mosaic><fileinfo filename=\"a\"/><MatrixSize/><ElemSize/>"
      "<PortalsPallete><portal PN=\"1\" PR=\"red\"/></PortalsPallete><MatrixPole/></mosaic>";
  // The failures come from successively deeper stages: a file that is not there, XML that breaks
  // off, a missing element and a bad attribute value. Each message has to name the file, element
  // or attribute concerned.
  for (const Case& c : {Case{"missing.rzk", "", "missing.rzk"}, Case{"cut.rzk", "<mosaic><fileinfo", "cut.rzk"},
                        Case{"nopole.rzk", no_pole, "MatrixPole"}, Case{"portal.rzk", bad_portal, "PR"}}) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so that the count of one below belongs to this file alone.
    f.errors.clear();
    const std::string path = c.bytes.empty() ? f.folder.File(c.name) : f.Write(c.name, c.bytes);
    f.Open(path);
    ASSERT_EQ(f.errors.size(), 1u);
    EXPECT_TRUE(f.errors[0].contains(c.said)) << f.errors[0].toStdString();
    EXPECT_EQ(f.tab.Project(), before);
    EXPECT_EQ(f.tab.MatrixList.Count(), 2);
    EXPECT_EQ(f.tab.MatrixList.ItemIndex(), 1);
    // The heading and the line of good.rzk; a failed open adds nothing.
    EXPECT_EQ(f.MemoLines().size(), 2);
  }
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // the wait cursor is gone after a failure too
}

TEST(ProjectPanelTest, ClickingAMatrixChoosesIt) {
  PanelFixture f;
  // The three matrices use different portals, so the portal list shows which one was taken.
  f.Open(f.Write("three.rzk", ProjectText({{{"1", "1"}}, {{"3", "3"}}, kTwoByFour})));
  auto* matrices = f.Child<QListWidget>("MatrixList");
  auto* xmlp = f.Child<QListWidget>("XMLP");
  f.ClickItem(matrices, 2);
  EXPECT_EQ(f.tab.MatrixList.ItemIndex(), 2);
  ASSERT_TRUE(WaitFor([&] { return xmlp->count() == 3; }));
  // Portals are listed once each in order of first appearance: the first row 2, 1, 2, 3 gives 2,
  // 1, 3, and the second row adds nothing new.
  EXPECT_EQ(f.Texts(xmlp), (QStringList{"2", "1", "3"}));
  EXPECT_EQ(f.tab.Work.ElementCount(), 8u);
  // The status line has a relay of its own: it may turn a moment after the portal list.
  auto* status = f.Child<QLabel>("Label78");
  EXPECT_TRUE(WaitFor([&] { return status->text() == "Статус: не обработана"; })) << status->text().toStdString();
  struct Lists {
    const char* name;
    QStringList items;
  };
  // The choices count from 1 and follow the chosen matrix, two rows and four columns. Index -1
  // means that no position is preset.
  for (const Lists& l : {Lists{"MRowStart", {"1", "2"}}, Lists{"MRowStop", {"1", "2"}},
                         Lists{"MColStart", {"1", "2", "3", "4"}}, Lists{"MColStop", {"1", "2", "3", "4"}}}) {
    auto* box = f.Child<QComboBox>(l.name);
    EXPECT_TRUE(WaitFor([&] { return f.Texts(box) == l.items; })) << l.name;
    EXPECT_EQ(box->currentIndex(), -1) << l.name;
  }

  // Clicking the chosen matrix again starts it over.
  f.tab.Work.ElementIndex.Set(5);
  // The row is already current, so Qt reports no change of row; the panel has to act on the click
  // itself. The index 5 set before makes the return to 0 visible.
  f.ClickItem(matrices, 2);
  EXPECT_EQ(f.tab.Work.ElementIndex.Get(), 0);

  // Keys move the choice as the mouse does; one press chooses once.
  f.tab.Work.ElementIndex.Set(5);
  matrices->setFocus();
  QTest::keyClick(matrices, Qt::Key_Up);
  EXPECT_EQ(f.tab.MatrixList.ItemIndex(), 1);
  // Up leads from row 2 to row 1, whose two elements share portal 3, so the list has a single
  // entry.
  ASSERT_TRUE(WaitFor([&] { return f.Texts(xmlp) == QStringList{"3"}; }));
  EXPECT_EQ(f.tab.Work.ElementIndex.Get(), 0);
  EXPECT_TRUE(f.errors.empty());
}

TEST(ProjectPanelTest, RefusedChoiceIsReportedAndTheMatrixInWorkStaysSelected) {
  PanelFixture f;
  // The "x" in the second matrix does not stop the file from opening; it is refused only when that
  // matrix is chosen.
  f.Open(f.Write("refused.rzk", ProjectText({kTwoByFour, {{"1", "x"}}, kTwoByFour})));
  auto* matrices = f.Child<QListWidget>("MatrixList");
  f.ClickItem(matrices, 0);
  ASSERT_EQ(f.tab.Work.ElementCount(), 8u);
  // Stands for work already under way, which a refused choice must not set back to 0.
  f.tab.Work.ElementIndex.Set(3);

  struct Case {
    const char* what;
    int row;
    bool running;
    const char* said;
  };
  // Each case has one cause: the first clicks the bad matrix with no run active, the second clicks
  // a good matrix during a run.
  for (const Case& c : {Case{"an NP that is no number", 1, false, "NP"}, Case{"a run in progress", 2, true, "Стоп"}}) {
    SCOPED_TRACE(c.what);
    f.errors.clear();
    f.tab.Work.RunActive.Set(c.running);
    f.ClickItem(matrices, c.row);
    ASSERT_EQ(f.errors.size(), 1u);
    EXPECT_TRUE(f.errors[0].contains(c.said)) << f.errors[0].toStdString();
    // The click itself moves the list's current row to the clicked one, so the panel has to put it
    // back on the matrix in work.
    EXPECT_EQ(matrices->currentRow(), 0);
    EXPECT_EQ(f.tab.MatrixList.ItemIndex(), 0);
    EXPECT_EQ(f.tab.Work.ElementIndex.Get(), 3);
  }
}

// A matrix whose far rows lie beyond the X travel is taken: a run of its first row never goes there. No box;
// the project information says which elements a start will refuse.
TEST(ProjectPanelTest, AChoiceWithTilesBeyondTheTravelIsTakenWithAWarningInTheInformation) {
  PanelFixture f;
  f.axes.XSize.Set("15");  // the second row's tiles (X 11 mm, 10 mm wide) end at 16 mm
  f.Open(f.Write("far.rzk", ProjectText({kTwoByFour})));
  auto* matrices = f.Child<QListWidget>("MatrixList");
  f.ClickItem(matrices, 0);
  EXPECT_TRUE(f.errors.empty());
  EXPECT_EQ(f.tab.MatrixList.ItemIndex(), 0);
  EXPECT_EQ(f.tab.Work.ElementCount(), 8u);
  EXPECT_TRUE(f.tab.MatrixInWork());
  ASSERT_TRUE(WaitFor([&] { return f.MemoLines().last().startsWith("Внимание: Матрица номер: 1: плитки 4 из 8"); }))
      << f.MemoLines().last().toStdString();
  EXPECT_TRUE(f.MemoLines().last().contains("ряд 2, элемент 1")) << f.MemoLines().last().toStdString();
}

// The box that reports a refused first choice takes the focus; when it closes the focus comes back to the list,
// and a list with no current row then makes its first row current. That is no choice of the operator's, and the
// same refusal must not come back every time its box is closed.
TEST(ProjectPanelTest, ARefusedFirstChoiceIsReportedOnceAcrossFocusChanges) {
  PanelFixture f;
  f.Open(f.Write("bad-first.rzk", ProjectText({{{"1", "x"}}, kTwoByFour})));
  auto* matrices = f.Child<QListWidget>("MatrixList");
  auto* other = f.Child<QLineEdit>("FlatLevel");
  f.panel.activateWindow();
  // Keyboard focus is given to widgets of an active window, so without this wait the focus changes
  // below might have no effect.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f.panel));
  f.ClickItem(matrices, 0);
  ASSERT_EQ(f.errors.size(), 1u);
  for (int round = 0; round < 3; ++round) {
    other->setFocus(Qt::OtherFocusReason);
    // ActiveWindowFocusReason is what Qt gives when a window becomes active again, as it does
    // after a message box closes. The short wait after it lets queued events run, so that a late
    // second report would be counted.
    matrices->setFocus(Qt::ActiveWindowFocusReason);
    QTest::qWait(20);
  }
  EXPECT_EQ(f.errors.size(), 1u);
  // No earlier matrix exists to fall back on, so the refusal leaves nothing chosen and no elements
  // to work on.
  EXPECT_EQ(f.tab.MatrixList.ItemIndex(), -1);
  EXPECT_EQ(f.tab.Work.ElementCount(), 0u);
  // The operator can still choose: the good matrix by a click, and the bad one again by a click of its own.
  f.ClickItem(matrices, 1);
  EXPECT_EQ(f.tab.Work.ElementCount(), 8u);
  // Suppressing repeats must not swallow a real click: this one brings the second report.
  f.ClickItem(matrices, 0);
  EXPECT_EQ(f.errors.size(), 2u);
}

TEST(ProjectPanelTest, ButtonsMovePortalsBetweenTheLists) {
  PanelFixture f;
  f.Open(f.Write("moves.rzk", ProjectText({kTwoByFour})));
  f.ClickItem(f.Child<QListWidget>("MatrixList"), 0);
  auto* xmlp = f.Child<QListWidget>("XMLP");
  auto* xmlsp = f.Child<QListWidget>("XMLSP");
  // Compares the whole list, so order and duplicates count as well as membership.
  const auto shows = [&](const QStringList& items) { return WaitFor([&] { return f.Texts(xmlsp) == items; }); };

  f.Press("BitBtn34");  // nothing selected in XMLP: nothing moves
  EXPECT_EQ(f.tab.XMLSP.Count(), 0);
  f.ClickItem(xmlp, 1);
  f.Press("BitBtn34");
  // XMLP keeps its entry and its selection, so a second press adds portal 1 again. The list of
  // selected portals may hold duplicates.
  f.Press("BitBtn34");
  EXPECT_TRUE(shows({"1", "1"}));
  f.ClickItem(xmlp, 2);
  f.Press("BitBtn34");
  EXPECT_TRUE(shows({"1", "1", "3"}));
  f.ClickItem(xmlsp, 0);
  // Removes only the selected row: of the two entries "1" one stays, followed by "3".
  f.Press("BitBtn36");
  EXPECT_TRUE(shows({"1", "3"}));
  // Takes over all of XMLP in place of the earlier contents: "1", "3" becomes "2", "1", "3" and
  // not a list of five.
  f.Press("BitBtn35");
  EXPECT_TRUE(shows({"2", "1", "3"}));
  f.Press("BitBtn37");
  EXPECT_TRUE(shows({}));
  f.Press("BitBtn36");  // nothing to delete
  EXPECT_TRUE(f.errors.empty());
}

TEST(ProjectPanelTest, RadioButtonsSetTheWorkChoices) {
  PanelFixture f;
  std::vector<QComboBox*> lists;
  for (const char* name : {"MRowStart", "MColStart", "MRowStop", "MColStop"}) lists.push_back(f.Child<QComboBox>(name));
  // Succeeds only when all four lists agree, so a state in which some have not yet followed is
  // waited out.
  const auto lists_enabled = [&](bool enabled) {
    return WaitFor([&] {
      for (QComboBox* box : lists)
        if (box->isEnabled() != enabled) return false;
      return true;
    });
  };

  QTest::mouseClick(f.Child<QRadioButton>("workFromPos"), Qt::LeftButton);
  EXPECT_TRUE(f.tab.workFromPos.Get());
  EXPECT_FALSE(f.tab.WorkAllPos.Get());
  EXPECT_TRUE(lists_enabled(true));
  QTest::mouseClick(f.Child<QRadioButton>("WorkAllPos"), Qt::LeftButton);
  EXPECT_FALSE(f.tab.workFromPos.Get());
  EXPECT_TRUE(lists_enabled(false));

  QTest::mouseClick(f.Child<QRadioButton>("WorkOnlySelected"), Qt::LeftButton);
  EXPECT_TRUE(f.tab.WorkOnlySelected.Get());
  EXPECT_FALSE(f.tab.WorkAll.Get());
  EXPECT_FALSE(f.Child<QRadioButton>("WorkAll")->isChecked());
  // The two pairs are apart: the portal choice left the position choice alone.
  EXPECT_TRUE(f.Child<QRadioButton>("WorkAllPos")->isChecked());

  // A change made in the core shows too.
  f.tab.WorkFromStartToStop();
  EXPECT_TRUE(WaitFor([&] { return f.Child<QRadioButton>("workFromPos")->isChecked(); }));
  EXPECT_TRUE(lists_enabled(true));

  // A start position chosen in the window reaches the tab.
  f.Open(f.Write("positions.rzk", ProjectText({kTwoByFour})));
  f.ClickItem(f.Child<QListWidget>("MatrixList"), 0);
  ASSERT_TRUE(WaitFor([&] { return lists[1]->count() == 4; }));
  // setCurrentIndex does not emit activated, which Qt keeps for choices made by the user, so the
  // signal is sent by hand. Index 2 is the third column, hence the text "3".
  lists[1]->setCurrentIndex(2);
  emit lists[1]->activated(2);  // what the drop-down reports for a choice
  EXPECT_EQ(f.tab.MColStart.Text(), "3");
}

// The colour a list shows near the left end of item `row` (left of the centred number).
QColor ItemFill(QListWidget* list, int row) {
  // The rectangle is in viewport coordinates, which is why the viewport is grabbed and not the
  // whole list. Five pixels in from the left edge the sample misses the item's border and its
  // number.
  const QRect r = list->visualItemRect(list->item(row));
  const QImage image = list->viewport()->grab().toImage();
  return QColor(image.pixel(r.left() + 5, r.center().y()));
}

// How far apart two colours are, channel by channel.
int Distance(const QColor& a, const QColor& b) {
  // Ranges from 0 to 765. Green (0, 255, 0) is 255 away from black, and an edge pixel of (0, 100,
  // 0) is 100 from black but 155 from green, so it counts as ink.
  return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

TEST(ProjectPanelTest, PortalListsArePaintedInThePortalColours) {
  PanelFixture f;
  f.Open(f.Write("colours.rzk", ProjectText({kTwoByFour})));
  f.ClickItem(f.Child<QListWidget>("MatrixList"), 0);
  auto* xmlp = f.Child<QListWidget>("XMLP");
  auto* xmlsp = f.Child<QListWidget>("XMLSP");
  ASSERT_TRUE(WaitFor([&] { return xmlp->count() == 3; }));
  f.tab.XMLSP.SetItems({"3", "9", "x"});  // 9 has no portal colour, x is no number
  ASSERT_TRUE(WaitFor([&] { return xmlsp->count() == 3; }));
  EXPECT_EQ(xmlp->visualItemRect(xmlp->item(0)).height(), PortalListDelegate::kItemHeight);

  // Two different fallbacks: the button colour for a number without a portal, the plain list
  // background for text that is no number.
  const QColor face = xmlsp->palette().color(QPalette::Button);
  const QColor base = xmlsp->palette().color(QPalette::Base);
  struct Case {
    QListWidget* list;
    int row;
    QColor fill;
  };
  // XMLP holds 2, 1, 3, hence green, red, blue. The first item of XMLSP is portal 3 and has to be
  // the same blue, so the colour goes by the portal number and not by the row.
  for (const Case& c :
       {Case{xmlp, 0, QColor(0, 255, 0)}, Case{xmlp, 1, QColor(255, 0, 0)}, Case{xmlp, 2, QColor(0, 0, 255)},
        Case{xmlsp, 0, QColor(0, 0, 255)}, Case{xmlsp, 1, face}, Case{xmlsp, 2, base}}) {
    SCOPED_TRACE(c.list->objectName().toStdString() + " " + std::to_string(c.row));
    // The list is grabbed anew on each try, since the colours may arrive after the items.
    EXPECT_TRUE(WaitFor([&] { return ItemFill(c.list, c.row) == c.fill; }))
        << ItemFill(c.list, c.row).name().toStdString();
  }
  // The number is drawn in the middle of its item, in black on a light fill and in white on a dark one.
  const QImage image = xmlp->viewport()->grab().toImage();
  struct Ink {
    int row;
    QColor pen;
    QColor fill;
  };
  for (const Ink& ink : {Ink{0, Qt::black, QColor(0, 255, 0)}, Ink{2, Qt::white, QColor(0, 0, 255)}}) {
    const QRect r = xmlp->visualItemRect(xmlp->item(ink.row));
    // The bounds start crossed over, so if no ink is found left stays greater than right and the
    // ASSERT below reports it. QRect::right() is the last pixel inside, which is why the loops
    // include it.
    int left = r.right(), right = r.left();
    for (int x = r.left(); x <= r.right(); ++x)
      for (int y = r.top(); y <= r.bottom(); ++y)
        if (Distance(QColor(image.pixel(x, y)), ink.pen) < Distance(QColor(image.pixel(x, y)), ink.fill)) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
    ASSERT_LE(left, right) << "row " << ink.row << ": no text";
    // The middle of the inked columns stands for the middle of the number. A few pixels are
    // allowed because a digit's ink is not symmetrical within its cell.
    EXPECT_NEAR((left + right) / 2.0, r.center().x(), 3) << "row " << ink.row;
  }
}

}  // namespace
}  // namespace rzk::app

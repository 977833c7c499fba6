/*
 * Drives the portal table panel and the profile panel through their real buttons and grid, with
 * the dialogs and error messages replaced by callbacks that answer from variables and record what
 * they were given. User actions are checked in the models right after the click, whereas changes
 * that start in a model are waited for in the grid. Painting is checked on grabbed images of the
 * grid, by comparing pixels instead of stored pictures. The profile test works on files in a
 * temporary folder.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <filesystem>
#include <vector>

#include "app/panels/PortalPanel.h"
#include "app/panels/ProfilePanel.h"
#include "base/FileIO.h"
#include "machine/MachinePosition.h"
#include "machine/MotionSettings.h"
#include "machine/PinSettings.h"
#include "machine/PositionDisplay.h"
#include "support/QtWaitFor.h"
#include "support/TempDir.h"

namespace rzk::app {
namespace {

// The bindings refresh the widgets through the event loop.
using ::rzk::testing::WaitFor;

// Members are built in the order declared, so the portals, the position and its display must stay
// ahead of the panel that is constructed from them. The callbacks capture this, so a fixture must
// stay where it was created. An empty dialog_answer stands for a cancelled colour dialog.
struct PortalFixture {
  PortalsTab portals;
  MachinePosition position;
  PositionDisplay tablo{position};
  PortalPanel panel{portals, tablo};
  std::vector<QString> errors;
  std::vector<QColor> dialog_starts;
  std::optional<QColor> dialog_answer;

  PortalFixture() {
    panel.SetErrorReporter([this](QWidget*, const QString& message) { errors.push_back(message); });
    panel.SetColorDialog([this](QWidget*, const QColor& initial) {
      dialog_starts.push_back(initial);
      return dialog_answer;
    });
    panel.resize(320, 200);
  }
  QTableWidget* Grid() const { return panel.sgPortals(); }
  QPushButton* Button(const char* name) const { return panel.findChild<QPushButton*>(name); }
  // Takes the row first, as the grid does, while Rows.Cell and Rows.SetCell take the column first:
  // Shown(2, 1) and Rows.Cell(1, 2) name the same cell. A cell without an item reads as an empty
  // string, just like an empty cell.
  QString Shown(int row, int col) const {
    const QTableWidgetItem* item = Grid()->item(row, col);
    return item ? item->text() : QString();
  }
};

TEST(PortalPanelTest, ShowsTheFreshTable) {
  PortalFixture f;
  EXPECT_EQ(f.panel.title(), "Управление порталами");
  ASSERT_NE(f.Grid(), nullptr);
  EXPECT_EQ(f.Grid()->objectName(), "sgPortals");
  struct ButtonCase {
    const char* name;
    const char* caption;
  };
  for (const ButtonCase& c :
       {ButtonCase{"AddPortal", "Добавить"}, ButtonCase{"DelPortal", "Удалить"}, ButtonCase{"BitBtn1", "Уст XYZ"}}) {
    ASSERT_NE(f.Button(c.name), nullptr) << c.name;
    EXPECT_EQ(f.Button(c.name)->text(), c.caption) << c.name;
  }
  // Row 0 holds the headings, so two rows mean one portal; PortalCount leaves the heading row out.
  ASSERT_TRUE(WaitFor([&] { return f.Grid()->rowCount() == 2; }));
  EXPECT_EQ(f.Grid()->columnCount(), 6);  // number, X, Y, Z, label, stock
  EXPECT_EQ(f.Grid()->columnWidth(0), 50);
  EXPECT_EQ(f.Grid()->rowHeight(1), 16);
  EXPECT_EQ(f.Shown(0, 0), " Номер");
  EXPECT_EQ(f.Shown(1, 0), " 1");
  EXPECT_EQ(f.Shown(1, 3), "10");
}

TEST(PortalPanelTest, ButtonsRunTheTableOperations) {
  PortalFixture f;
  QTest::mouseClick(f.Button("AddPortal"), Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return f.Grid()->rowCount() == 3; }));
  EXPECT_EQ(f.Shown(2, 0), "2");

  f.position.PosX.store(12.3456);
  f.position.PosY.store(-0.1);
  // The numbers go through the display first, and the cells are later compared with its texts
  // rather than with literals, so the rounding of 12.3456 stays the display's own matter.
  f.tablo.Sample();
  // The current row of the grid becomes the current row of the table without waiting, and BitBtn1
  // writes the position into that row. Moving this after the click would fill another row or none.
  f.Grid()->setCurrentCell(2, 1);
  EXPECT_EQ(f.portals.Rows.Row(), 2);
  QTest::mouseClick(f.Button("BitBtn1"), Qt::LeftButton);
  EXPECT_EQ(f.portals.Rows.Cell(1, 2), f.tablo.XTablo.Get());
  EXPECT_EQ(f.portals.Rows.Cell(2, 2), f.tablo.YTablo.Get());
  EXPECT_EQ(f.portals.Rows.Cell(3, 2), "0");
  ASSERT_TRUE(WaitFor([&] { return f.Shown(2, 1) == QString::fromStdString(f.tablo.XTablo.Get()); }));

  QTest::mouseClick(f.Button("DelPortal"), Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return f.Grid()->rowCount() == 2; }));
  EXPECT_EQ(f.portals.PortalCount(), 1);
  EXPECT_TRUE(f.errors.empty());
}

TEST(PortalPanelTest, AnEditedCellReachesTheTableAndABadNumberIsReported) {
  PortalFixture f;
  // The item is dereferenced next, so the wait is for the item itself and not just for the row
  // count.
  ASSERT_TRUE(WaitFor([&] { return f.Grid()->item(1, 0) != nullptr; }));
  f.Grid()->item(1, 0)->setText("x1");  // as the in-place editor commits it
  EXPECT_EQ(f.portals.Rows.Cell(0, 1), "x1");
  // Adding a portal needs the number in column 0 as an integer, as " 1" leads to "2" in the test
  // above. With "x1" there the click ends in one reported error and the table keeps its single
  // portal.
  QTest::mouseClick(f.Button("AddPortal"), Qt::LeftButton);
  ASSERT_EQ(f.errors.size(), 1u);
  EXPECT_EQ(f.errors[0], "'x1' не является правильным целым числом");
  EXPECT_EQ(f.portals.PortalCount(), 1);
}

TEST(PortalPanelTest, DoubleClickOnALabelRunsTheColourDialog) {
  PortalFixture f;
  f.panel.show();
  ASSERT_TRUE(WaitFor([&] { return f.Grid()->rowCount() == 2; }));
  // What the grid reports for a double click on a cell.
  const auto double_click = [&](int row, int col) { emit f.Grid()->cellDoubleClicked(row, col); };

  // Each run of the dialog records its starting colour, so the length of dialog_starts also counts
  // the runs: the two double clicks on the label give two entries, and those on column 3 and on
  // the heading row must add none.
  f.dialog_answer = QColor(255, 0, 0);
  double_click(1, 4);
  EXPECT_EQ(f.portals.PortalColor(rzk::PortalRow(1)), RGBToColor(255, 0, 0));
  f.dialog_answer = std::nullopt;
  double_click(1, 4);  // cancelled
  EXPECT_EQ(f.portals.PortalColor(rzk::PortalRow(1)), RGBToColor(255, 0, 0));
  double_click(1, 3);  // not the label column: no dialog
  double_click(0, 4);  // header: no dialog
  // The dialog starts with the colour last chosen in it, not with the portal's.
  EXPECT_EQ(f.dialog_starts, (std::vector<QColor>{Qt::black, QColor(255, 0, 0)}));
}

TEST(PortalPanelTest, LabelCellIsPaintedInThePortalColour) {
  PortalFixture f;
  f.portals.SetPortalColor(1, RGBToColor(0, 0, 200));
  // An empty label leaves nothing but the fill at the centre of the cell, where the pixel is read.
  f.portals.Rows.SetCell(4, 1, "");
  f.panel.show();
  ASSERT_TRUE(WaitFor([&] { return f.Grid()->rowCount() == 2; }));
  // Moves the current cell to the heading row, so that no selection or focus colour covers the two
  // cells sampled in row 1.
  f.Grid()->setCurrentCell(0, 0);
  const QRect label = f.Grid()->visualRect(f.Grid()->model()->index(1, 4));
  const QRect number = f.Grid()->visualRect(f.Grid()->model()->index(1, 0));
  // visualRect gives viewport coordinates, so the viewport is grabbed and not the whole grid,
  // whose headers and frame could shift the pixels.
  const QImage image = f.Grid()->viewport()->grab().toImage();
  EXPECT_EQ(QColor(image.pixel(label.center())), QColor(0, 0, 200));
  EXPECT_NE(QColor(image.pixel(number.left() + 40, number.center().y())), QColor(0, 0, 200));
}

// The heading " Номер" is written whole in its column of 50 pixels: the cell shows just what a cell three
// times as wide shows of it, and in the wide cell the text ends inside the narrow one.
TEST(PortalPanelTest, TheNumberHeadingIsWrittenWholeInItsCell) {
  PortalFixture f;
  f.panel.show();
  ASSERT_TRUE(WaitFor([&] { return f.Grid()->rowCount() == 2; }));
  ASSERT_EQ(f.Shown(0, 0), " Номер");
  f.Grid()->setCurrentCell(1, 1);  // neither selection nor focus on the heading
  // Pending events run first so that a changed column width is in effect before the cell is
  // measured. Both images get the same pixel format, which makes them comparable with ==.
  const auto cell_image = [&] {
    QApplication::processEvents();
    const QRect cell = f.Grid()->visualRect(f.Grid()->model()->index(0, 0));
    return f.Grid()->viewport()->grab(cell).toImage().convertToFormat(QImage::Format_RGB32);
  };
  const QImage narrow = cell_image();
  ASSERT_EQ(f.Grid()->columnWidth(0), PortalTable::kColWidth);
  f.Grid()->setColumnWidth(0, 3 * PortalTable::kColWidth);
  const QImage wide = cell_image();
  // Guards the comparison below: had the widening not taken effect, the two images would match
  // trivially.
  ASSERT_GT(wide.width(), 2 * narrow.width());
  EXPECT_TRUE(wide.copy(0, 0, narrow.width(), narrow.height()) == narrow) << "the narrow cell shortens the text";
  // The far right edge of the wide cell lies well past the text and serves as the background
  // colour. Any pixel that differs from it, from the first column beyond the narrow width onwards,
  // counts as ink.
  const QRgb background = wide.pixel(wide.width() - 1, wide.height() / 2);
  int ink_beyond = 0;
  for (int y = 0; y < wide.height(); ++y)
    for (int x = narrow.width(); x < wide.width(); ++x) ink_beyond += wide.pixel(x, y) != background;
  EXPECT_EQ(ink_beyond, 0) << "the text runs past the narrow cell";
}

// A label is written in the colour that reads on its portal's colour: "Чёрный" is no black on black.
TEST(PortalPanelTest, LabelTextReadsOnItsPortalColour) {
  struct Case {
    TColor fill;
    bool light_text;
  };
  for (const Case c : {Case{clBlack, true}, Case{clWhite, false}, Case{RGBToColor(0, 0, 120), true}}) {
    PortalFixture f;
    f.portals.SetPortalColor(1, c.fill);
    f.portals.Rows.SetCell(4, 1, "Чёрный");
    f.panel.show();
    ASSERT_TRUE(WaitFor([&] { return f.Grid()->rowCount() == 2; }));
    f.Grid()->setCurrentCell(1, 4);  // a selected label cell too
    // The row count may already be right before the label text and the selection are shown, so the
    // event loop gets some time to deliver them.
    QTest::qWait(50);
    // The inset of two pixels keeps the cell's edges and a focus frame out of the count.
    const QRect label = f.Grid()->visualRect(f.Grid()->model()->index(1, 4)).adjusted(2, 2, -2, -2);
    const QImage image = f.Grid()->viewport()->grab().toImage();
    // A gray value above 160 counts as light. The fill RGB(0, 0, 120) has a qGray of 18 and is
    // dark, so its text must show up among the light pixels; text as dark as the fill would leave
    // that count near zero.
    int light = 0, dark = 0;
    for (int y = label.top(); y <= label.bottom(); ++y)
      for (int x = label.left(); x <= label.right(); ++x) (qGray(image.pixel(x, y)) > 160 ? light : dark)++;
    // The text is the minority of the cell's pixels, in the other brightness than the fill.
    const int text = c.light_text ? light : dark;
    EXPECT_GT(text, 5) << std::hex << c.fill;
  }
}

TEST(ProfilePanelTest, SavesAndLoadsThroughTheDialog) {
  const testing::TempDir folder("profile-panel");
  const std::string& dir = folder.path();
  MotionSettings motion;
  PinSettings pins;
  PortalsTab portals;
  int binds = 0;
  // The callback is counted to show when a profile is applied: one run after a save and a
  // successful load, and no further run after a failed load.
  MachineProfile profile(motion, pins, portals, [&] { ++binds; });
  ProfilePanel panel(profile);
  std::optional<QString> answer;
  std::vector<QString> errors;
  // Saving and loading share this one dialog callback, which reads answer at the moment of the
  // click. It starts out empty, so the first click is a cancelled save.
  panel.SetFileDialog([&](QWidget*) { return answer; });
  panel.SetErrorReporter([&](QWidget*, const QString& message) { errors.push_back(message); });
  auto* save = panel.findChild<QPushButton*>("SaveRZKProfile");
  auto* load = panel.findChild<QPushButton*>("LoadRZKProfile");
  ASSERT_NE(save, nullptr);
  ASSERT_NE(load, nullptr);
  EXPECT_EQ(save->text(), "Сохранить профиль");
  EXPECT_EQ(load->text(), "Загрузить профиль");

  QTest::mouseClick(save, Qt::LeftButton);  // cancelled
  EXPECT_TRUE(std::filesystem::is_empty(dir));

  // The name has no extension on purpose: saving creates machine.ini, and loading with the same
  // answer finds that file again.
  answer = QString::fromStdString(dir + "/machine");
  motion.Xd.Set("0,2");
  QTest::mouseClick(save, Qt::LeftButton);
  EXPECT_TRUE(FileExists(dir + "/machine.ini"));

  // A different value is set before loading, so that "0,2" can only come back from the file.
  motion.Xd.Set("9");
  QTest::mouseClick(load, Qt::LeftButton);
  EXPECT_EQ(motion.Xd.Get(), "0,2");
  EXPECT_EQ(binds, 1);

  // No such file exists, so the load must report one error and leave both the settings and the
  // callback count as they were.
  answer = QString::fromStdString(dir + "/mistyped.ini");
  QTest::mouseClick(load, Qt::LeftButton);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(errors[0].contains("не найден")) << errors[0].toStdString();
  EXPECT_EQ(motion.Xd.Get(), "0,2");
  EXPECT_EQ(binds, 1);
}

}  // namespace
}  // namespace rzk::app

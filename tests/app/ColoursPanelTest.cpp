/*
 * Drives the colours panel through its real buttons and grid, and checks both the widgets and the
 * model behind them. Each test builds its own fixture, which writes a small picture to a temporary
 * folder and replaces the file dialog and error box with callbacks. The usual path is to open the
 * picture with BitBtn17, take its palette with BitBtn22 and then try one operation. Passes and
 * bindings finish through the event loop, so results on the widgets are mostly awaited rather than
 * read at once.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <filesystem>

#include "app/panels/ColoursPanel.h"
#include "base/TextLines.h"
#include "imaging/BmpCodec.h"
#include "support/QtWaitFor.h"
#include "support/TempDir.h"

namespace rzk::app {
namespace {

constexpr TColor R = RGBToColor(255, 0, 0);
constexpr TColor G = RGBToColor(0, 255, 0);
constexpr TColor B = RGBToColor(0, 0, 255);

using ::rzk::testing::WaitFor;

// Members are built in the order declared: the editor needs memo1, the panel needs both tabs, and
// path needs the folder.
struct ColoursFixture {
  TextLines memo1;
  ImageEditorTab editor{memo1};
  ColoursTab colours;
  ColoursPanel panel{colours, editor};
  std::vector<QString> errors;
  const testing::TempDir folder{"colours-panel"};
  std::string path = folder.File("rgb.bmp");

  ColoursFixture() {
    // Four pixels but three distinct colours, since red occurs twice; hence the three palette rows
    // expected below.
    Bitmap picture(2, 2);  // left column red over green, right column blue over red
    picture.SetPixel(0, 0, R);
    picture.SetPixel(0, 1, G);
    picture.SetPixel(1, 0, B);
    picture.SetPixel(1, 1, R);
    WriteBmpFile(path, picture);
    panel.SetFileDialog([this](QWidget*) { return std::optional<QString>(QString::fromStdString(path)); });
    panel.SetErrorReporter([this](QWidget*, const QString& message) { errors.push_back(message); });
  }
  // A failed ASSERT here leaves only this helper, not the calling test, which goes on to its own
  // checks.
  void Click(const char* name) {
    auto* button = panel.findChild<QPushButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(button->isEnabled()) << name;
    button->click();
    // The click may only start a pass, so its results can be relied on only after the pass has
    // ended.
    ASSERT_TRUE(WaitFor([this] { return !panel.PassRunning(); }));
    QTest::qWait(50);  // the bindings refresh through the event loop
  }
};

TEST(ColoursPanelTest, SaysWhenThePaletteNoLongerBelongsToThePicture) {
  ColoursFixture f;
  f.panel.show();
  f.Click("BitBtn17");
  f.Click("BitBtn22");
  auto* notice = f.panel.findChild<QLabel*>("StalePaletteNotice");
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->text(), "палитра устарела: картинка изменилась");
  ASSERT_TRUE(WaitFor([&] { return notice->isHidden(); }));
  // It has the same size as the opened picture, so the notice cannot depend on a change of
  // dimensions.
  Bitmap reduced(2, 2);  // what a reduction would leave
  // The replacement is offered with the revision just read, and the test requires that it be
  // accepted.
  ASSERT_TRUE(f.colours.ReplacePicture(reduced, f.colours.ImageFireRevision.Get()));
  ASSERT_TRUE(WaitFor([&] { return notice->isVisible(); }));
  f.Click("BitBtn22");
  ASSERT_TRUE(WaitFor([&] { return notice->isHidden(); }));
}

// Before a palette is taken the grid's one empty row shows no highlight (it would read as a progress bar
// standing half full); once there is a palette the current row is highlighted again.
TEST(ColoursPanelTest, TheEmptyGridShowsNoHighlightedRow) {
  ColoursFixture f;
  f.panel.show();
  auto* grid = f.panel.findChild<QTableView*>("PalGrid");
  ASSERT_NE(grid, nullptr);
  const auto highlighted = [grid] {
    // Only pixels of exactly the Active highlight colour count; a selection painted in a different
    // shade would be missed.
    const QColor mark = grid->palette().color(QPalette::Active, QPalette::Highlight);
    const QImage image = grid->viewport()->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) count += QColor(image.pixel(x, y)) == mark;
    return count;
  };
  grid->setFocus();
  QApplication::processEvents();
  // The model reports one row even without a palette, so a row count of 1 does not mean one
  // colour.
  ASSERT_EQ(grid->model()->rowCount(), 1);
  EXPECT_EQ(highlighted(), 0);
  f.Click("BitBtn17");
  f.Click("BitBtn22");
  ASSERT_TRUE(WaitFor([&] { return grid->model()->rowCount() == 3; }));
  // The arguments are column, then row, so this selects the middle of the three rows.
  f.colours.PalGrid.Select(1, 1);
  ASSERT_TRUE(WaitFor([&] { return highlighted() > 0; }));
}

TEST(ColoursPanelTest, HasTheControlsOfTheTab) {
  ColoursFixture f;
  const std::pair<const char*, const char*> buttons[] = {
      {"BitBtn17", "Открыть файл"},         {"BitBtn18", "Взять из редактора"}, {"BitBtn22", "Получить палитру"},
      {"BitBtn24", "\"Склеить\" с нижней"}, {"BitBtn41", "Склеить с.."},        {"BitBtn25", "Оптимизировать цвета"}};
  for (const auto& [name, caption] : buttons) {
    auto* button = f.panel.findChild<QPushButton*>(name);
    // Stops before the null pointer would be used on the next line.
    ASSERT_NE(button, nullptr) << name;
    EXPECT_EQ(button->text(), QString::fromUtf8(caption));
  }
  // Looked up as plain QWidget, so this proves that the names exist but not what kind of widget
  // they are.
  for (const char* name : {"ImageFire", "ScrollBox2", "PalGrid", "Label46", "ColEx", "Memo4"}) {
    EXPECT_NE(f.panel.findChild<QWidget*>(name), nullptr) << name;
  }
}

TEST(ColoursPanelTest, OpensExtractsAndMergesThroughTheButtons) {
  ColoursFixture f;
  f.Click("BitBtn17");
  EXPECT_EQ(f.colours.OpenFireDialogFileName.Get(), f.path);
  // The picture is two pixels wide and so is the widget: one screen pixel for each picture pixel.
  EXPECT_EQ(f.panel.findChild<QWidget*>("ImageFire")->width(), 2);
  f.Click("BitBtn22");
  auto* label = f.panel.findChild<QLabel*>("Label46");
  EXPECT_TRUE(WaitFor([&] { return label->text() == "В палитре 3 цветов"; }));
  auto* grid = f.panel.findChild<QTableView*>("PalGrid");
  EXPECT_EQ(grid->model()->rowCount(), 3);

  // Rows count from 0, so row 2 is the last of three and has nothing below it; the error text
  // names the same number.
  f.colours.PalGrid.Select(0, 2);
  f.Click("BitBtn24");
  // Must be fatal, because the next line indexes the list.
  ASSERT_EQ(f.errors.size(), 1u);
  EXPECT_EQ(f.errors[0].toStdString(), "Под строкой 2 палитры нет цвета: склеивать не с чем");

  // The refused merge must have left the palette whole: from three colours, this one takes out red
  // and leaves two.
  f.colours.PalGrid.Select(0, 0);
  f.Click("BitBtn24");
  EXPECT_EQ(f.colours.ImagePalette(), (std::vector<TColor>{G, B}));
  EXPECT_TRUE(WaitFor([&] { return grid->model()->rowCount() == 2; }));
}

TEST(ColoursPanelTest, AClickInTheGridCompletesGlueWith) {
  ColoursFixture f;
  f.Click("BitBtn17");
  f.Click("BitBtn22");
  f.colours.PalGrid.Select(0, 0);
  f.Click("BitBtn41");
  // The button only arms the mode; the merge waits for a second row to be picked in the grid.
  ASSERT_TRUE(f.colours.GlueWithMode.Get());
  auto* grid = f.panel.findChild<QTableView*>("PalGrid");
  // The cell's rectangle is taken from the grid, so the rows must have reached it first.
  ASSERT_TRUE(WaitFor([&] { return grid->model()->rowCount() == 3; }));
  const QRect cell = grid->visualRect(grid->model()->index(1, 0));
  // visualRect gives viewport coordinates, so the click goes to the viewport and not to the grid
  // itself.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
  // This click bypasses the fixture's Click, so the end of the pass has to be awaited here.
  ASSERT_TRUE(WaitFor([&] { return !f.colours.GlueWithMode.Get() && !f.panel.PassRunning(); }));
  // The same two colours remain as after merging with the row below, but in the opposite order;
  // the comparison is sensitive to order.
  EXPECT_EQ(f.colours.ImagePalette(), (std::vector<TColor>{B, G}));
}

TEST(ColoursPanelTest, OptimisationWritesTheDistancesIntoMemo4) {
  ColoursFixture f;
  f.Click("BitBtn17");
  f.Click("BitBtn22");
  f.Click("BitBtn25");
  auto* memo = f.panel.findChild<QPlainTextEdit*>("Memo4");
  // An empty QPlainTextEdit already has one block, so nine cannot be met before text arrives.
  EXPECT_TRUE(WaitFor([&] { return memo->blockCount() == 9; }));
  EXPECT_TRUE(f.errors.empty());
}

}  // namespace
}  // namespace rzk::app

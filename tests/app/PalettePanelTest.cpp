/*
 * Works the palette tab through its buttons and table and checks both the cells shown and the
 * PaletteTab behind them. A picture's colours pass from ColoursTab into the mosaic palette when
 * BitBtn27 is clicked; each row then gets a portal by hand from the list or by colour on a
 * background task. Tests of that task wait for its Running or Ended field before they read the
 * result. Errors and the question about large palettes go to callbacks in place of boxes.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "TaskGate.h"
#include "app/panels/PalettePanel.h"
#include "support/QtWaitFor.h"

namespace rzk::app {
namespace {

using ::rzk::testing::TaskGate;
using ::rzk::testing::WaitFor;

// The mapping is built on colours and portals, and the panel on the mapping, so this member order
// also destroys the panel before its models.
struct PaletteFixture {
  ColoursTab colours;
  PortalTable portals;
  PaletteTab mapping{colours, portals};
  PalettePanel panel{mapping, portals};
  std::vector<QString> errors;

  PaletteFixture() {
    Bitmap picture(1, 3);
    picture.SetPixel(0, 0, RGBToColor(255, 0, 0));
    picture.SetPixel(0, 1, RGBToColor(0, 255, 0));
    picture.SetPixel(0, 2, RGBToColor(0, 0, 255));
    colours.OpenPicture(picture, "rgb.bmp");
    // This fills the palette of the colours tab alone. The mosaic palette stays empty until
    // BitBtn27 is clicked, which the tests of the missing palette rely on.
    colours.ExtractPalette();
    panel.SetErrorReporter([this](QWidget*, const QString& message) { errors.push_back(message); });
  }
  QPushButton* Button(const char* name) { return panel.findChild<QPushButton*>(name); }
};

TEST(PalettePanelTest, HasTheControlsOfTheTab) {
  PaletteFixture f;
  ASSERT_NE(f.Button("BitBtn27"), nullptr);
  EXPECT_EQ(f.Button("BitBtn27")->text(), "Загрузить палитру из цветов");
  ASSERT_NE(f.Button("Button4"), nullptr);
  EXPECT_EQ(f.Button("Button4")->text(), "Сохранить");
  EXPECT_EQ(f.panel.findChild<QLineEdit*>("CurImCol")->text(), "Цвет изображения");
  EXPECT_EQ(f.panel.findChild<QLineEdit*>("CurPalCol")->text(), "Цвет палитры");
  auto* cur_portal = f.panel.findChild<QComboBox*>("CurPortal");
  ASSERT_NE(cur_portal, nullptr);
  // A new portal table has one entry, and its text begins with a space; comparisons with " 1"
  // below depend on that space.
  EXPECT_TRUE(WaitFor([&] { return cur_portal->count() == 1 && cur_portal->itemText(0) == " 1"; }));
}

TEST(PalettePanelTest, LoadsAPaletteAndSavesThePortalChosenInTheList) {
  PaletteFixture f;
  f.Button("BitBtn27")->click();
  auto* pall = f.panel.findChild<QTableView*>("Pall");
  // The table follows the model through the event loop, so its rows are awaited before one is
  // selected.
  ASSERT_TRUE(WaitFor([&] { return pall->model()->rowCount() == 3; }));

  pall->setCurrentIndex(pall->model()->index(1, 0));
  EXPECT_EQ(f.mapping.CurImCol.Get(), RGBToColor(0, 255, 0));
  auto* cur_portal = f.panel.findChild<QComboBox*>("CurPortal");
  ASSERT_TRUE(WaitFor([&] { return cur_portal->count() == 1; }));
  cur_portal->setCurrentIndex(0);
  // Qt emits activated only when the user picks an entry, not on setCurrentIndex, so the test
  // sends the signal itself.
  emit cur_portal->activated(0);
  // White is the colour of a portal that has been given none.
  EXPECT_EQ(f.mapping.CurPalCol.Get(), clWhite);
  f.Button("Button4")->click();
  EXPECT_TRUE(f.errors.empty());
  // The row stores the text of the list entry as it stands, leading space included.
  EXPECT_EQ(f.mapping.PalettePortalMap(1), " 1");
  EXPECT_TRUE(WaitFor([&] { return pall->model()->index(1, 1).data().toString() == " 1"; }));
}

TEST(PalettePanelTest, SavingWithoutAPaletteShowsTheMessage) {
  PaletteFixture f;
  f.Button("Button4")->click();
  ASSERT_EQ(f.errors.size(), 1u);
  EXPECT_EQ(f.errors[0].toStdString(), "Палитра не загружена: сначала нажмите \"Загрузить палитру из цветов\"");
}

// Another picture's palette loaded over assigned rows: the rows keep their texts, each is framed in red, the tab
// says which and offers to keep the portals; the frame and the offer go once the operator has answered.
TEST(PalettePanelTest, MarksRowsWhosePortalWasChosenForAnotherColourUntilConfirmed) {
  PaletteFixture f;
  f.panel.resize(400, 500);
  // Shown, because the frame is read from painted pixels and the notice is tested with isVisible.
  f.panel.show();
  f.Button("BitBtn27")->click();
  auto* pall = f.panel.findChild<QTableView*>("Pall");
  ASSERT_TRUE(WaitFor([&] { return pall->model()->rowCount() == 3; }));
  // Every row gets the one portal while the palette is red, green, blue; these are the colours the
  // next palette is compared with.
  for (int row = 0; row < 3; ++row) f.mapping.AssignPortal(row, ListEntry(0));
  auto* notice = f.panel.findChild<QLabel*>("AssignedForOtherColourNotice");
  QPushButton* confirm = f.Button("ConfirmAssignments");
  ASSERT_NE(notice, nullptr);
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(confirm->text(), "Оставить порталы для новых цветов");
  // The frame is drawn on the cell's inner edge, where the grid alone never draws red.
  const auto framed = [&](int row) {
    const QImage image = pall->viewport()->grab().toImage();
    const QRect cell = pall->visualRect(pall->model()->index(row, 1));
    const QColor pixel = image.pixelColor(cell.center().x(), cell.top() + 1);
    // Thresholds instead of pure red leave room for the style's blending at the edge.
    return pixel.red() > 180 && pixel.green() < 60 && pixel.blue() < 60;
  };
  ASSERT_TRUE(WaitFor([&] { return notice->isHidden() && confirm->isHidden(); }));
  // The baseline: with the colours unchanged the same pixel is not red, so a later hit comes from
  // the frame.
  EXPECT_FALSE(framed(0));

  Bitmap other(1, 3);  // red and blue trade places; green stays in row 1
  other.SetPixel(0, 0, RGBToColor(0, 0, 255));
  other.SetPixel(0, 1, RGBToColor(0, 255, 0));
  other.SetPixel(0, 2, RGBToColor(255, 0, 0));
  f.colours.OpenPicture(other, "bgr.bmp");
  f.colours.ExtractPalette();
  f.Button("BitBtn27")->click();
  ASSERT_TRUE(WaitFor([&] { return notice->isVisible() && confirm->isVisible(); }));
  // The notice counts rows from one, so table rows 0 and 2 appear as 1 and 3; green kept its row
  // and is left out.
  EXPECT_TRUE(notice->text().contains("(строки 1, 3)")) << notice->text().toStdString();
  EXPECT_TRUE(WaitFor([&] { return framed(0) && framed(2); }));
  // Checked after the wait for rows 0 and 2, when the table has been repainted for the new
  // palette.
  EXPECT_FALSE(framed(1));
  for (int row = 0; row < 3; ++row) EXPECT_EQ(pall->model()->index(row, 1).data().toString(), " 1") << row;

  confirm->click();
  EXPECT_TRUE(f.errors.empty());
  ASSERT_TRUE(WaitFor([&] { return notice->isHidden() && confirm->isHidden(); }));
  // The frames go with the next repaint, so they are awaited separately from the notice.
  EXPECT_TRUE(WaitFor([&] { return !framed(0) && !framed(2); }));
}

// The palette red, green, blue; portal " 1" holds red tiles, "2" blue ones and "3" a green that is not the
// palette's exactly, so the green row goes to the nearest portal.
TEST(PalettePanelTest, AssignsEveryRowThePortalOfItsOwnColour) {
  PaletteFixture f;
  // Two more portals beside the one the table starts with. Portals are numbered from 1 here,
  // palette rows from 0.
  f.portals.AddPortal();
  f.portals.AddPortal();
  f.portals.SetPortalColor(1, RGBToColor(255, 0, 0));
  f.portals.SetPortalColor(2, RGBToColor(0, 0, 255));
  f.portals.SetPortalColor(3, RGBToColor(0, 200, 0));  // no exact green: the nearest portal
  f.portals.Rows.SetCell(PortalTable::kLabelCol, 3, "Зелёный");
  f.Button("BitBtn27")->click();
  auto* button = f.Button("AssignPortalsByColour");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->text(), "Назначить порталы по цвету");
  button->click();
  auto* pall = f.panel.findChild<QTableView*>("Pall");
  const auto cell = [&](int row, int col) { return pall->model()->index(row, col).data().toString(); };
  // Green (0, 255, 0) is 55 away from portal 3 in one channel, but 255 away in two channels from
  // the red and the blue portal, so row 1 gets "3".
  EXPECT_TRUE(WaitFor([&] { return cell(0, 1) == " 1" && cell(1, 1) == "3" && cell(2, 1) == "2"; }))
      << cell(0, 1).toStdString() << "|" << cell(1, 1).toStdString() << "|" << cell(2, 1).toStdString();
  // The cells can be complete before the task has ended; the errors and the stored assignments are
  // read after its end.
  ASSERT_TRUE(WaitFor([&] { return !f.mapping.Assigning.Running.Get(); }));
  EXPECT_TRUE(f.errors.empty());
  EXPECT_EQ(cell(1, 2), "Зелёный");
  // The assignment records the portal's own colour, 200 in green, and not the 255 of the palette
  // row it was matched to.
  EXPECT_EQ(f.mapping.Assignments()[1].portal_colour, RGBToColor(0, 200, 0));
}

TEST(PalettePanelTest, AssigningByColourWithoutAPaletteShowsTheMessageAndAssignsNothing) {
  PaletteFixture f;
  f.Button("AssignPortalsByColour")->click();
  // Waits for the button as well as the message, so that the attempt is over before the errors are
  // counted.
  ASSERT_TRUE(WaitFor([&] { return !f.errors.empty() && f.Button("AssignPortalsByColour")->isEnabled(); }));
  ASSERT_EQ(f.errors.size(), 1u);
  EXPECT_EQ(f.errors[0].toStdString(), "Палитра мозаики не загружена: нажмите \"Загрузить палитру из цветов\"");
  EXPECT_EQ(f.mapping.PalettePortalMap(0), "");
}

// The assignment runs on its worker: the window goes on while it runs, shows its progress and "Прервать",
// keeps the palette's buttons off, and a cancel leaves every row as it was.
TEST(PalettePanelTest, AssigningByColourShowsItsProgressAndACancelLeavesThePaletteAsItWas) {
  PaletteFixture f;
  f.panel.show();
  f.Button("BitBtn27")->click();
  ASSERT_EQ(f.mapping.MosaicPalette().size(), 3u);
  // Taken after loading, so the comparison at the end covers every row of the palette.
  const auto before = f.mapping.Assignments();
  auto* by_colour = f.Button("AssignPortalsByColour");
  auto* cancel = f.Button("AssignCancel");
  auto* bar = f.panel.findChild<QProgressBar*>("AssignProgress");
  ASSERT_NE(cancel, nullptr);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(cancel->text(), "Прервать");
  EXPECT_TRUE(cancel->isHidden());
  EXPECT_TRUE(bar->isHidden());

  // The gate has to be in place before the click, otherwise the task could run through its three
  // rows before the window is looked at.
  TaskGate gate(f.mapping.Assigning);
  by_colour->click();
  ASSERT_TRUE(WaitFor([&] { return gate.Held(); }));
  // The worker is held at its first third; the window shows it.
  ASSERT_TRUE(WaitFor([&] { return cancel->isVisible() && bar->isVisible() && bar->value() == 33; }));
  // The worker is held, so these states can be read without a race against its end.
  EXPECT_FALSE(by_colour->isEnabled());
  EXPECT_FALSE(f.Button("BitBtn27")->isEnabled());
  EXPECT_FALSE(f.Button("Button4")->isEnabled());
  // Cancel first, then open the gate: the other way round the worker might finish the remaining
  // rows before the cancel reached it.
  cancel->click();
  gate.Open();
  ASSERT_TRUE(
      WaitFor([&] { return !f.mapping.Assigning.Running.Get() && cancel->isHidden() && by_colour->isEnabled(); }));
  // Tells a cancelled run from one that finished, which the buttons alone would not show.
  EXPECT_EQ(f.mapping.Assigning.LastEnd(), BackgroundTask::End::kCancelled);
  EXPECT_TRUE(bar->isHidden());
  EXPECT_EQ(f.mapping.Assignments(), before);
  // A cancel is the operator's own choice and is not reported as an error.
  EXPECT_TRUE(f.errors.empty());
}

// A palette of many more colours than portals: the box offers the tile reduction first; going back or to the
// reduction assigns nothing, assigning anyway assigns every row.
TEST(PalettePanelTest, APaletteFarLargerThanThePortalTableOffersTheTileReductionFirst) {
  // Built without PaletteFixture, because this case needs a many-coloured picture and a QTabWidget
  // around the panel.
  ColoursTab colours;
  PortalTable portals;
  PaletteTab mapping{colours, portals};
  QTabWidget pages;  // after the models: the panel it owns goes before them
  // A page with nothing but a button named ReduceToTiles; that is enough for the panel to find
  // which page to bring forward.
  auto* reduction_page = new QWidget;
  (new QPushButton("Уменьшить", reduction_page))->setObjectName("ReduceToTiles");
  auto* panel = new PalettePanel(mapping, portals);
  pages.addTab(reduction_page, "Цвета");
  pages.addTab(panel, "Подготовка палитры");
  pages.setCurrentIndex(1);
  // With one portal in the table, this count puts the palette just past the limit.
  const int count = static_cast<int>(PaletteTab::kFarLargerPalette) + 1;  // one portal
  Bitmap picture(1, count);
  // Steps of 10 in red keep the colours distinct and within a byte as long as count is at most 26,
  // where the last one is 250.
  for (int y = 0; y < count; ++y) picture.SetPixel(0, y, RGBToColor(y * 10, 0, 0));
  colours.OpenPicture(picture, "many.bmp");
  colours.ExtractPalette();
  mapping.TakePaletteFromColours();
  const auto before = mapping.Assignments();

  std::vector<QString> asked;
  // The question captures this variable by reference, so setting it before a click decides how
  // that click is answered.
  PalettePanel::LargePaletteAnswer answer = PalettePanel::LargePaletteAnswer::kBack;
  panel->SetLargePaletteQuestion([&](QWidget*, const QString& warning) {
    asked.push_back(warning);
    return answer;
  });
  auto* by_colour = panel->findChild<QPushButton*>("AssignPortalsByColour");
  by_colour->click();
  // The question is asked within the click, so it can be checked without waiting.
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_TRUE(asked[0].contains(QString::fromUtf8("%1 цветов").arg(count))) << asked[0].toStdString();
  EXPECT_EQ(pages.currentIndex(), 1);

  answer = PalettePanel::LargePaletteAnswer::kReduceFirst;
  by_colour->click();
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_EQ(pages.currentIndex(), 0) << "the page of the tile reduction comes forward";
  EXPECT_EQ(mapping.Assigning.Ended.Get(), 0u) << "nothing was started";
  EXPECT_EQ(mapping.Assignments(), before);

  answer = PalettePanel::LargePaletteAnswer::kAssignAnyway;
  by_colour->click();
  // Running is also false before the task starts, so the wait needs the Ended counter to reach 1
  // as well.
  ASSERT_TRUE(WaitFor([&] { return mapping.Assigning.Ended.Get() == 1 && !mapping.Assigning.Running.Get(); }));
  EXPECT_EQ(mapping.Assigning.LastEnd(), BackgroundTask::End::kFinished);
  // There is one portal to choose from, so every row gets " 1" however far its colour is from the
  // portal's.
  for (int row = 0; row < count; ++row) EXPECT_EQ(mapping.PalettePortalMap(row), " 1") << row;
}

}  // namespace
}  // namespace rzk::app

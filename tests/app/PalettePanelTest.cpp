#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/panels/PalettePanel.h"
#include "support/QtWaitFor.h"

namespace rzk::app {
namespace {

using ::rzk::testing::WaitFor;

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
  EXPECT_TRUE(WaitFor([&] { return cur_portal->count() == 1 && cur_portal->itemText(0) == " 1"; }));
}

TEST(PalettePanelTest, LoadsAPaletteAndSavesThePortalChosenInTheList) {
  PaletteFixture f;
  f.Button("BitBtn27")->click();
  auto* pall = f.panel.findChild<QTableView*>("Pall");
  ASSERT_TRUE(WaitFor([&] { return pall->model()->rowCount() == 3; }));

  pall->setCurrentIndex(pall->model()->index(1, 0));
  EXPECT_EQ(f.mapping.CurImCol.Get(), RGBToColor(0, 255, 0));
  auto* cur_portal = f.panel.findChild<QComboBox*>("CurPortal");
  ASSERT_TRUE(WaitFor([&] { return cur_portal->count() == 1; }));
  cur_portal->setCurrentIndex(0);
  emit cur_portal->activated(0);
  EXPECT_EQ(f.mapping.CurPalCol.Get(), clWhite);
  f.Button("Button4")->click();
  EXPECT_TRUE(f.errors.empty());
  EXPECT_EQ(f.mapping.PalettePortalMap(1), " 1");
  EXPECT_TRUE(WaitFor([&] { return pall->model()->index(1, 1).data().toString() == " 1"; }));
}

TEST(PalettePanelTest, SavingWithoutAPaletteShowsTheMessage) {
  PaletteFixture f;
  f.Button("Button4")->click();
  ASSERT_EQ(f.errors.size(), 1u);
  EXPECT_EQ(f.errors[0].toStdString(), "Палитра не загружена: сначала нажмите \"Загрузить палитру из цветов\"");
}

// The palette red, green, blue; portal " 1" holds red tiles, "2" blue ones and "3" a green that is not the
// palette's exactly, so the green row goes to the nearest portal.
TEST(PalettePanelTest, AssignsEveryRowThePortalOfItsOwnColour) {
  PaletteFixture f;
  f.portals.AddPortal();
  f.portals.AddPortal();
  f.portals.SetPortalColor(1, RGBToColor(255, 0, 0));
  f.portals.SetPortalColor(2, RGBToColor(0, 0, 255));
  f.portals.SetPortalColor(3, RGBToColor(0, 200, 0));  // no exact green: the nearest portal
  f.portals.sgPortals.SetCell(PortalTable::kLabelCol, 3, "Зелёный");
  f.Button("BitBtn27")->click();
  auto* button = f.Button("AssignPortalsByColour");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->text(), "Назначить порталы по цвету");
  button->click();
  EXPECT_TRUE(f.errors.empty());
  auto* pall = f.panel.findChild<QTableView*>("Pall");
  const auto cell = [&](int row, int col) { return pall->model()->index(row, col).data().toString(); };
  EXPECT_TRUE(WaitFor([&] { return cell(0, 1) == " 1" && cell(1, 1) == "3" && cell(2, 1) == "2"; }))
      << cell(0, 1).toStdString() << "|" << cell(1, 1).toStdString() << "|" << cell(2, 1).toStdString();
  EXPECT_EQ(cell(1, 2), "Зелёный");
  EXPECT_EQ(f.mapping.Assignments()[1].portal_colour, RGBToColor(0, 200, 0));
}

TEST(PalettePanelTest, AssigningByColourWithoutAPaletteShowsTheMessageAndAssignsNothing) {
  PaletteFixture f;
  f.Button("AssignPortalsByColour")->click();
  ASSERT_EQ(f.errors.size(), 1u);
  EXPECT_EQ(f.errors[0].toStdString(), "Палитра мозаики не загружена: нажмите \"Загрузить палитру из цветов\"");
  EXPECT_EQ(f.mapping.PalettePortalMap(0), "");
}

}  // namespace
}  // namespace rzk::app

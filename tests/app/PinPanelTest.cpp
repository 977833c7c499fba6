/*
 * Checks both directions of the link between the pin settings and the combo boxes of their panel.
 * Boxes are found by the names the settings give them, and their items and default text must
 * match. An edit in a box is expected in the settings at once, while a change of the settings is
 * waited for, because the widgets follow later.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>
#include <memory>

#include "app/panels/PinPanel.h"
#include "lptio/LptPortConnection.h"
#include "machine/PinSettings.h"
#include "sim/SimulatedPortBackend.h"
#include "support/QtWaitFor.h"

namespace rzk::app {
namespace {

using ::rzk::testing::WaitFor;

QStringList ItemsOf(const QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
  return items;
}

TEST(PinPanelTest, ShowsEveryBoxWithItsItemsAndDefault) {
  PinSettings settings;
  PinPanel panel(settings);
  ASSERT_NE(panel.findChild<QGroupBox*>("Panel7"), nullptr);
  EXPECT_EQ(panel.findChild<QGroupBox*>("Panel7")->title(), "LPT пины");
  ASSERT_NE(panel.findChild<QGroupBox*>("Panel1"), nullptr);
  // The expected items come from the settings themselves, so a newly named box is covered without
  // a change here.
  for (const auto& [name, list] : settings.NamedBoxes()) {
    SCOPED_TRACE(name);
    QComboBox* box = panel.Box(QString::fromStdString(name));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isEditable());
    QStringList expected;
    for (const std::string& item : list->Items()) expected << QString::fromStdString(item);
    EXPECT_EQ(ItemsOf(box), expected);
    EXPECT_EQ(box->currentText(), QString::fromStdString(list->Text()));
  }
  QComboBox* chooser = panel.Box("ComboBox1");
  ASSERT_NE(chooser, nullptr);
  EXPECT_EQ(chooser->toolTip(), "Адрес текущего базового порта LPT");
  EXPECT_EQ(chooser->count(), 0);
}

TEST(PinPanelTest, TypedAndChosenTextsGoToTheSettings) {
  PinSettings settings;
  PinPanel panel(settings);
  QComboBox* x_step = panel.Box("XStepPin");
  // Selecting the text first makes the typed "10" replace the default; otherwise the keys would
  // add to it.
  x_step->lineEdit()->selectAll();
  QTest::keyClicks(x_step->lineEdit(), "10");
  EXPECT_EQ(settings.XStepPin.Text(), "10");  // kept as typed: the binding refuses it, not the box
  QComboBox* level = panel.Box("XKLevel");
  level->setCurrentIndex(1);
  EXPECT_EQ(settings.XKLevel.Text(), "1");
}

TEST(PinPanelTest, ShowsChangesOfTheSettings) {
  PinSettings settings;
  PinPanel panel(settings);
  settings.ZDirPin.SetText("17");
  EXPECT_TRUE(WaitFor([&] { return panel.Box("ZDirPin")->currentText() == "17"; }));
  TLptPortConnection connection(std::make_unique<SimulatedPortBackend>());
  // Filling the list also selects an entry: the simulated backend yields one port, $378, which
  // becomes both the only item and the current text.
  FillPortList(connection, settings.PortAddress);
  EXPECT_TRUE(WaitFor([&] { return ItemsOf(panel.Box("ComboBox1")) == QStringList{"$378"}; }));
  EXPECT_EQ(panel.Box("ComboBox1")->currentText(), "$378");
}

}  // namespace
}  // namespace rzk::app

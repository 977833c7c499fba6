// The list "Начало координат" of the mechanics panel on the offscreen platform: it shows the setting and sets it.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QTest>

#include "app/panels/MechanicsPanel.h"
#include "form/PaceEdits.h"
#include "machine/MotionSettings.h"
#include "support/QtWaitFor.h"

namespace rzk::app {
namespace {

using ::rzk::testing::WaitFor;

TEST(OriginCornerList, TheMechanicsPanelShowsTheSettingAndAChoiceSetsIt) {
  MotionSettings settings;
  PaceEdits pace(settings);
  MechanicsPanel panel(settings, pace);
  panel.show();
  auto* list = panel.findChild<QComboBox*>("OriginCorner");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 4);
  EXPECT_EQ(list->itemText(0), "спереди слева");
  EXPECT_EQ(list->currentIndex(), 0);  // a profile without the setting

  list->setFocus();
  QTest::keyClick(list, Qt::Key_Down);  // the operator steps the list: "спереди справа"
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(settings.OriginCorner.Get(), "BackLeft");
  QTest::keyClick(list, Qt::Key_Home);
  EXPECT_EQ(settings.OriginCorner.Get(), "") << "the front left leaves a profile as it was";

  settings.OriginCorner.Set("BackRight");  // a profile loaded
  ASSERT_TRUE(WaitFor([&] { return list->currentIndex() == 3; }));
  settings.OriginCorner.Set("нигде");
  ASSERT_TRUE(WaitFor([&] { return list->currentIndex() == -1; })) << "a text that names no corner shows none";
}

}  // namespace
}  // namespace rzk::app

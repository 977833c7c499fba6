// The lamps of the position bar follow the machine with the bar's own refresh.
#include <gtest/gtest.h>

#include <QLabel>

#include "../form/WorkRig.h"
#include "app/MainWindow.h"
#include "support/QtWaitFor.h"

namespace rzk::app {
namespace {

using ::rzk::testing::WaitFor;

// Each hint carries the switch's state as text, so the waits compare whole tooltips. Closing X
// must leave Y and Z reading open, and after the signal reset a lamp names a third state, neither
// open nor closed.
TEST(PositionBar, LampsShowTheLimitSwitchesAndTheGripper) {
  testing::WorkBench rig;
  TForm1 window(rig.form);
  window.show();
  // A missing lamp yields a readable text instead of a null dereference, so the comparison fails
  // with its name.
  const auto hint = [&](const char* lamp) {
    auto* label = window.findChild<QLabel*>(lamp);
    return label ? label->toolTip() : QString("no lamp %1").arg(lamp);
  };
  // Does not check for null: call it only for a lamp whose hint has already matched.
  const auto background = [&](const char* lamp) {
    return window.findChild<QLabel*>(lamp)->palette().color(QPalette::Window);
  };
  ASSERT_TRUE(WaitFor([&] { return hint("XLimitLamp") == "Концевой выключатель X: разомкнут"; }));
  EXPECT_EQ(window.findChild<QLabel*>("XLimitLamp")->text(), "КВ X");
  EXPECT_EQ(hint("GripperLamp"), "Захват: открыт");
  // Taken while the switch is open, to compare with the closed colour later.
  const QColor open = background("XLimitLamp");

  rig.Sim().SetPosition({-rig.Steps(10), 0, 0});  // past the - end of X
  rig.machine.Signals.Control1On();
  ASSERT_TRUE(WaitFor([&] { return hint("XLimitLamp") == "Концевой выключатель X: замкнут"; }));
  ASSERT_TRUE(WaitFor([&] { return hint("GripperLamp") == "Захват: закрыт"; }));
  EXPECT_NE(background("XLimitLamp"), open);
  EXPECT_EQ(hint("YLimitLamp"), "Концевой выключатель Y: разомкнут");
  EXPECT_EQ(hint("ZLimitLamp"), "Концевой выключатель Z: разомкнут");

  rig.machine.Signals.Reset();
  ASSERT_TRUE(WaitFor([&] { return hint("ZLimitLamp") == "Концевой выключатель Z: не назначен"; }));
}

}  // namespace
}  // namespace rzk::app

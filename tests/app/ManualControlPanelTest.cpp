/*
 * Presses the jog and calibration buttons of the manual control panel and checks the moves they
 * cause on the controller's simulator. JogFixture starts a Controller, wires its pins and builds
 * the panel on the controller's own motion, jog and calibration objects. Counted moves run on TH2,
 * continuous stepping and auto calibration on TH1, so a test lets the worker end before it reads
 * the position. A refusal found at the press goes to the error reporter, one found by the worker
 * goes to Memo1.
 */
#include <gtest/gtest.h>

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <vector>

#include "app/panels/ManualControlPanel.h"
#include "form/Controller.h"
#include "support/QtWaitFor.h"

namespace rzk::app {
namespace {

using SimAxis = Axis;

using ::rzk::testing::WaitFor;

// The controller must stay the first member: the references below bind to its parts and the panel
// is built from them, so it is also the last to be destroyed.
struct JogFixture {
  Controller controller;
  MotionSettings& settings = controller.Settings;
  TextLines& Memo1 = controller.Memo1;
  Machine& machine = controller.machine;
  Motion& motion = controller.motion;
  ManualJog& jog = controller.jog;
  AutoCalibration& calibration = controller.calibration;
  ManualControlPanel panel{settings, motion, jog, calibration};
  std::vector<QString> errors;

  JogFixture() {
    controller.Start();
    PinSettings& pins = machine.SignalPins;
    const std::pair<ItemList*, const char*> wiring[] = {
        {&pins.XStepPin, "2"}, {&pins.XDirPin, "3"},   {&pins.YStepPin, "4"},  {&pins.YDirPin, "5"},
        {&pins.ZStepPin, "6"}, {&pins.ZDirPin, "7"},   {&pins.XKPin, "10"},    {&pins.YKPin, "12"},
        {&pins.ZKPin, "13"},   {&pins.XDirLevel, "1"}, {&pins.YDirLevel, "1"}, {&pins.ZDirLevel, "1"}};
    for (const auto& [box, text] : wiring) box->SetText(text);
    settings.TimeSleep.Set("20000");
    settings.XSize.Set("100000");
    // Called after the pin texts are set, so that the signals are bound to this wiring.
    machine.BindSignals();
    controller.Simulator()->SetPosition({100000, 0, 0});  // far from both X switches
    panel.SetErrorReporter([this](QWidget*, const QString& message) { errors.push_back(message); });
    // A short interval keeps the tests quick; the waits of 150 ms further down are three times as
    // long.
    panel.SetHoldIntervalMs(50);
  }

  template <class W>
  W* Find(const char* name) {
    W* widget = panel.findChild<W*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  // The simulator's position in whole steps. Motion.Position counts separately, from zero at the
  // start and 0.1 for each step.
  long long X() const { return controller.Simulator()->Position(SimAxis::X); }
};

TEST(ManualControlPanelTest, ShowsTheControlsByNameWithTheirCaptionsAndHints) {
  JogFixture f;
  const std::pair<const char*, const char*> kButtons[] = {{"CalLX", "X+ → (Ctrl+→)"}, {"CalRX", "X- ← (Ctrl+←)"},
                                                          {"CalUY", "Y+ ↑ (Ctrl+↑)"}, {"CalDY", "Y- ↓ (Ctrl+↓)"},
                                                          {"CalZUp", "Z+"},           {"CalZDown", "Z-"}};
  for (const auto& [name, hint] : kButtons) {
    QToolButton* button = f.Find<QToolButton>(name);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolTip(), QString::fromUtf8(hint));
    // The hint is the caption followed by the shortcut in brackets, "X+ →" and "X+ → (Ctrl+→)";
    // the Z buttons have no shortcut, so there the hint is the axis name alone.
    EXPECT_TRUE(button->toolTip().startsWith(button->text())) << name;
  }
  EXPECT_EQ(f.Find<QToolButton>("CalStop")->toolTip(), QString::fromUtf8("Зафиксировать координаты на 0"));
  EXPECT_EQ(f.Find<QPushButton>("AutoCalibrate")->text(), QString::fromUtf8("Автокалибровка по КВ"));
  EXPECT_EQ(f.Find<QToolButton>("StopCalibrate")->toolTip(), QString::fromUtf8("Остановить автокалибровку"));
  EXPECT_EQ(f.Find<QGroupBox>("Panel2")->title(), QString::fromUtf8("Ручная калибровка"));
  EXPECT_FALSE(f.Find<QToolButton>("StopCalibrate")->isEnabled());
}

// Whatever corner holds the zero, the top button moves the head up on the live view and says so with its arrow
// and key, and so do the others; each keeps its axis name.
TEST(ManualControlPanelTest, TheXAndYButtonsSitAndPointAsTheViewDrawsTheTable) {
  JogFixture f;
  // The buttons are looked up by grid cell instead of by name, because their places are what
  // changes with the corner.
  auto* grid = qobject_cast<QGridLayout*>(f.Find<QGroupBox>("Panel2")->layout());
  ASSERT_NE(grid, nullptr);
  // The four cells around the centre of the grid, each with the arrow and key it must show
  // whichever button sits there.
  const struct {
    int row, column;
    const char* arrow;
    const char* key;
  } kSlots[] = {{0, 1, "↑", "Ctrl+↑"}, {1, 0, "←", "Ctrl+←"}, {1, 2, "→", "Ctrl+→"}, {2, 1, "↓", "Ctrl+↓"}};
  // Front or back decides which Y button is on top, left or right does not: with the zero at the
  // back, Y- is the one that moves up on the view.
  const std::pair<const char*, const char*> kTopButton[] = {
      {"FrontLeft", "CalUY"}, {"FrontRight", "CalUY"}, {"BackLeft", "CalDY"}, {"BackRight", "CalDY"}};
  for (const auto& [corner, top] : kTopButton) {
    SCOPED_TRACE(corner);
    f.settings.OriginCorner.Set(corner);
    // The panel rearranges itself after the setting changes, hence the wait. The init capture is
    // needed because a structured binding cannot be captured directly before C++20.
    ASSERT_TRUE(WaitFor([&, top = top] {
      QLayoutItem* item = grid->itemAtPosition(0, 1);
      return item && item->widget()->objectName() == top;
    }));
    QStringList names;
    for (const auto& slot : kSlots) {
      auto* button = qobject_cast<QToolButton*>(grid->itemAtPosition(slot.row, slot.column)->widget());
      ASSERT_NE(button, nullptr);
      names << button->objectName();
      // The button's identity travels in a property, so the expected text can be put together from
      // its axis name and the cell's arrow: CalDY in the top cell reads "Y- ↑".
      const JogButton jog = static_cast<JogButton>(button->property("rzkJogButton").toInt());
      const QString axis_name = QString::fromUtf8(JogButtonOf(jog).hint);
      EXPECT_EQ(button->text(), axis_name + " " + QString::fromUtf8(slot.arrow));
      EXPECT_TRUE(button->toolTip().contains(QString::fromUtf8(slot.key))) << button->toolTip().toStdString();
    }
    names.sort();
    // Sorting makes the check independent of the places: the four cells hold four different
    // buttons, none twice and none missing.
    EXPECT_EQ(names.join(","), "CalDY,CalLX,CalRX,CalUY");
  }
}

TEST(ManualControlPanelTest, AClickWithEitherMouseButtonMakesTheCountedMove) {
  for (Qt::MouseButton mouse : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
    // A new fixture for each mouse button, so that every round starts again from step 100000 and
    // position zero.
    JogFixture f;
    QLineEdit* imp = f.Find<QLineEdit>("CalStepImp");
    QTest::keyClicks(imp, "");
    imp->selectAll();
    QTest::keyClicks(imp, "7");
    EXPECT_EQ(f.settings.CalStepImp.Get(), "7");
    QToolButton* button = f.Find<QToolButton>("CalRX");
    QTest::mousePress(button, mouse);
    QTest::mouseRelease(button, mouse);
    // Seven steps in the minus direction end at 99993. The position alone would not do, as the
    // worker may still be busy after its last step.
    ASSERT_TRUE(WaitFor([&] { return f.X() == 100000 - 7 && f.machine.TH2.Stopped(); })) << mouse;
    f.machine.TH2.WaitFor();
    EXPECT_EQ(f.Memo1.Last(), QString::fromUtf8("Сделать 7 шагов").toStdString());
    // Seven steps of 0.1 give -0.7, counted from the position at the start and not from the
    // simulator's 100000.
    EXPECT_NEAR(f.motion.Position.PosX.load(), -0.7, 1e-9);
  }
}

TEST(ManualControlPanelTest, HoldingStepsAfterTheHoldIntervalUntilTheRelease) {
  JogFixture f;
  QToolButton* button = f.Find<QToolButton>("CalRX");
  QTest::mousePress(button, Qt::RightButton);
  // The press only starts the clock; stepping begins when the clock runs out with the button still
  // down.
  EXPECT_TRUE(f.panel.HoldClock().isActive());
  ASSERT_TRUE(WaitFor([&] { return f.X() <= 100000 - 20; }));  // the clock elapsed and TH1 steps
  QTest::mouseRelease(button, Qt::RightButton);
  // TH1 may still make a step after the release, so the resting place is read once it has ended.
  f.machine.TH1.WaitFor();
  const long long stopped_at = f.X();
  QTest::qWait(150);  // longer than the hold interval: nothing may start again
  EXPECT_EQ(f.X(), stopped_at);
  EXPECT_FALSE(f.panel.HoldClock().isActive());
  // Both counts must agree on the distance: stopping at step 99975, for example, means 25 steps
  // and a position of -2.5.
  EXPECT_NEAR(f.motion.Position.PosX.load(), (stopped_at - 100000) * 0.1, 1e-6);
}

TEST(ManualControlPanelTest, AShortClickDoesNotStartContinuousStepping) {
  JogFixture f;
  QToolButton* button = f.Find<QToolButton>("CalUY");
  QTest::mousePress(button, Qt::LeftButton);
  // The release comes well before the 50 ms are over and has to stop the clock, or TH1 would start
  // with no button held.
  QTest::mouseRelease(button, Qt::LeftButton);
  EXPECT_FALSE(f.panel.HoldClock().isActive());
  QTest::qWait(150);
  EXPECT_TRUE(f.machine.TH1.Stopped());
  // Counting step edges is stricter than comparing positions, since steps there and back would
  // cancel out in a position.
  EXPECT_EQ(f.controller.Simulator()->StepEdges(SimAxis::Y), 0);
}

TEST(ManualControlPanelTest, APinErrorIsShownAndMovesNothing) {
  JogFixture f;
  // Changed after the fixture has bound the signals, so the error shows that the pin text is read
  // again at the press.
  f.machine.SignalPins.XDirPin.SetText("x");
  QToolButton* button = f.Find<QToolButton>("CalLX");
  QTest::mousePress(button, Qt::LeftButton);
  QTest::mouseRelease(button, Qt::LeftButton);
  ASSERT_EQ(f.errors.size(), 1u);
  EXPECT_EQ(f.errors[0], "'x' не является правильным целым числом");
  EXPECT_FALSE(f.panel.HoldClock().isActive());
}

TEST(ManualControlPanelTest, JogButtonsAndCalibrationSayWhyTheyAreLockedDuringARun) {
  JogFixture f;
  BoolField running{true};
  // While the bound field is true the guard refuses manual moves and gives this text as the
  // reason.
  f.motion.ManualGuard.Bind(running, "идёт работа");
  f.settings.CalStepImp.Set("5");
  for (const char* name : {"CalLX", "CalZUp"}) {
    QToolButton* button = f.Find<QToolButton>(name);
    QTest::mousePress(button, Qt::LeftButton);
    QTest::mouseRelease(button, Qt::LeftButton);
  }
  QTest::mouseClick(f.Find<QPushButton>("AutoCalibrate"), Qt::LeftButton);
  // One message for each jog press and one for the calibration click, all with the guard's reason.
  EXPECT_EQ(f.errors, (std::vector<QString>{"идёт работа", "идёт работа", "идёт работа"}));
  // Twice the hold interval, enough for a move started by mistake to show in the checks below.
  QTest::qWait(100);
  EXPECT_EQ(f.X(), 100000);
  EXPECT_TRUE(f.machine.TH1.Stopped());
  EXPECT_TRUE(f.machine.TH2.Stopped());
  // The button stays enabled under the guard, so that a click can tell the operator the reason.
  EXPECT_TRUE(f.Find<QPushButton>("AutoCalibrate")->isEnabled());
}

TEST(ManualControlPanelTest, AutoCalibrationLocksThePanelUntilItEnds) {
  JogFixture f;
  f.controller.Simulator()->SetPosition({0, 0, 0});
  QTest::mouseClick(f.Find<QPushButton>("AutoCalibrate"), Qt::LeftButton);
  // Read straight after the click: the flag falls before the worker has done its run, which keeps
  // a second start out.
  EXPECT_FALSE(f.calibration.AutoCalibrateEnabled.Get());
  ASSERT_TRUE(WaitFor([&] { return f.machine.TH1.Stopped(); }));
  f.machine.TH1.WaitFor();
  EXPECT_TRUE(f.controller.Simulator()->LimitClosed(SimAxis::X));
  // Unlocked by the run's end; the buttons wait for StopCalibrate.
  ASSERT_TRUE(WaitFor([&] {
    return f.Find<QGroupBox>("Panel2")->isEnabled() && !f.Find<QPushButton>("AutoCalibrate")->isEnabled() &&
           f.Find<QToolButton>("StopCalibrate")->isEnabled();
  }));
  // The operator's answer to the finished run; it swaps the two buttons back to their first state.
  QTest::mouseClick(f.Find<QToolButton>("StopCalibrate"), Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] {
    return f.Find<QPushButton>("AutoCalibrate")->isEnabled() && !f.Find<QToolButton>("StopCalibrate")->isEnabled();
  }));
}

TEST(ManualControlPanelTest, OnAClosedSwitchACountedMoveGoesOnlyAwayFromIt) {
  JogFixture f;
  // Asking the simulator where the minus switch closes keeps the test valid if the placement
  // changes.
  const long long at_switch = f.controller.Simulator()->Placement(SimAxis::X).minus_closed_at;
  f.controller.Simulator()->SetPosition({at_switch, 0, 0});
  f.settings.CalStepImp.Set("5");
  QTest::mouseClick(f.Find<QToolButton>("CalRX"), Qt::LeftButton);
  // The refusal comes from the worker, so the test waits for its counter and for TH2 to stop
  // before checking that X has not moved.
  ASSERT_TRUE(WaitFor([&] { return f.jog.SwitchRefusals.load() == 1 && f.machine.TH2.Stopped(); }));
  f.machine.TH2.WaitFor();
  EXPECT_EQ(f.X(), at_switch);
  // In the event log, like the limit message before it; no box, since the worker found it.
  EXPECT_EQ(f.Memo1.Last(),
            "Перемещение X- остановлено: концевой выключатель оси X сработал в этом направлении; от выключателя "
            "ось отводится кнопкой X+");
  EXPECT_TRUE(f.errors.empty());

  QTest::mouseClick(f.Find<QToolButton>("CalLX"), Qt::LeftButton);
  // Away from the switch the same count of 5 is carried out in full, although the switch is closed
  // at the start.
  ASSERT_TRUE(WaitFor([&] { return f.X() == at_switch + 5 && f.machine.TH2.Stopped(); }));
  f.machine.TH2.WaitFor();
  EXPECT_EQ(f.jog.SwitchRefusals.load(), 1);
}

TEST(ManualControlPanelTest, CalStopZeroesThePosition) {
  JogFixture f;
  f.motion.Position.PosX = 3.5;
  f.motion.Position.PosZ = -1.0;
  // No move is needed for this: the counted position is set by hand above and read as zero right
  // after the click.
  QTest::mouseClick(f.Find<QToolButton>("CalStop"), Qt::LeftButton);
  EXPECT_EQ(f.motion.Position.PosX.load(), 0.0);
  EXPECT_EQ(f.motion.Position.PosZ.load(), 0.0);
}

}  // namespace
}  // namespace rzk::app

// The window's keys press the very buttons (and the jog operations) that a click does, and every button and
// edit carries a hint with its key and unit.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <map>
#include <memory>

#include "../form/WorkRig.h"
#include "app/MainWindow.h"
#include "app/Shortcuts.h"
#include "app/Startup.h"
#include "app/panels/MachineView.h"
#include "app/panels/ManualControlPanel.h"
#include "form/FormModel.h"
#include "form/TableFrontView.h"
#include "support/QtWaitFor.h"

namespace rzk::app {
namespace {

using ::rzk::testing::TileGate;
using ::rzk::testing::WaitFor;

// Closes whatever modal box or file dialog a pressed button opens, so that the test goes on.
class DialogCloser {
 public:
  DialogCloser() {
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [] {
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
    });
    timer_.start();
  }

 private:
  QTimer timer_;
};

// Every button that some key presses.
constexpr const char* kKeyButtons[] = {"LoadRZKProfile", "SaveRZKProfile", "BitBtn2",  "BitBtn21", "BitBtn17",
                                       "BitBtn31",       "BitBtn33",       "BitBtn38", "BitBtn39", "BitBtn40"};

TEST(WindowKeys, EachKeyPressesItsButtonOnItsTabAndNoOther) {
  FormModel form;
  TForm1 window(form);
  ASSERT_TRUE(FormCreate(form, &window, StartRequest{}));
  window.show();
  std::map<std::string, std::unique_ptr<QSignalSpy>> spies;
  for (const char* name : kKeyButtons) {
    auto* button = window.findChild<QAbstractButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    spies[name] = std::make_unique<QSignalSpy>(button, &QAbstractButton::clicked);
  }
  const struct {
    int tab;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* pressed;  // nullptr: no button
  } kCases[] = {
      {0, Qt::Key_O, Qt::ControlModifier, "LoadRZKProfile"},
      {0, Qt::Key_S, Qt::ControlModifier, "SaveRZKProfile"},
      {1, Qt::Key_O, Qt::ControlModifier, "BitBtn2"},
      {1, Qt::Key_S, Qt::ControlModifier, "BitBtn21"},
      {2, Qt::Key_O, Qt::ControlModifier, "BitBtn17"},
      {2, Qt::Key_S, Qt::ControlModifier, nullptr},  // the colours tab saves nothing
      {3, Qt::Key_O, Qt::ControlModifier, nullptr},
      {4, Qt::Key_S, Qt::ControlModifier, "BitBtn31"},
      {5, Qt::Key_O, Qt::ControlModifier, "BitBtn33"},
      {5, Qt::Key_Space, Qt::NoModifier, nullptr},  // no run: Space and Esc are left to the focused control
      {5, Qt::Key_Escape, Qt::NoModifier, nullptr},
      {1, Qt::Key_O, Qt::NoModifier, nullptr},
      {2, Qt::Key_F5, Qt::NoModifier, "BitBtn38"},  // from any tab; last, as it may start a run
  };
  const DialogCloser closer;
  for (const auto& c : kCases) {
    window.PageControl1()->setCurrentIndex(c.tab);
    for (auto& [name, spy] : spies) spy->clear();
    QTest::keyClick(window.PageControl1()->currentWidget(), c.key, c.modifiers);
    for (auto& [name, spy] : spies) {
      const bool expected = c.pressed && name == c.pressed;
      EXPECT_EQ(spy->count(), expected ? 1 : 0) << "tab " << c.tab << " key " << c.key << ": " << name;
    }
  }
}

struct WindowRig : testing::WorkBench {
  WindowRig() {
    window.Keys()->SetErrorReporter([this](QWidget*, const QString& message) { errors.push_back(message); });
    window.show();
    QApplication::setActiveWindow(&window);
  }
  template <class T>
  T* Find(const char* name) {
    T* widget = window.findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(window.PageControl1()->currentWidget(), key, modifiers);
  }

  TForm1 window{form};
  std::vector<QString> errors;
};

TEST(WindowKeys, RunKeysStartPauseContinueAndStopAsTheButtonsDo) {
  WindowRig rig;
  // The work thread waits at the first tile until the pause is in, and at the next one after "Продолжить" until
  // the jog key and the stop are in: the run cannot end by itself before a key finds it.
  auto first = std::make_unique<TileGate>(rig);
  auto* start = rig.Find<QPushButton>("BitBtn38");
  auto* pause = rig.Find<QPushButton>("BitBtn39");
  rig.window.PageControl1()->setCurrentIndex(1);  // the run keys act from any tab
  rig.Key(Qt::Key_F5);
  ASSERT_TRUE(WaitFor([&] { return rig.form.run.RunActive() && !start->isEnabled(); }));
  // The first tile in hand: running, the live view's status line says nothing of it.
  auto* view = rig.window.findChild<MachineView*>("MachineView");
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(first->WaitHeld());
  view->RefreshNow();
  EXPECT_TRUE(view->Snapshot().gripper_closed);
  EXPECT_FALSE(view->Readout().contains(QString::fromUtf8("держит плитку"))) << view->Readout().toStdString();
  rig.Key(Qt::Key_Space);
  ASSERT_TRUE(WaitFor([&] { return !pause->isEnabled() && start->isEnabled() && start->text() == "Продолжить"; }));
  first.reset();
  ASSERT_TRUE(WaitFor([&] { return rig.form.run.CurrentPhase() == RunControl::Phase::Paused; }));
  // Paused with it: the status line names its portal.
  const std::string held = "держит плитку портала " + std::to_string(rig.Element(0).P);
  EXPECT_TRUE(WaitFor([&] {
    view->RefreshNow();
    return view->Readout().endsWith(QString::fromStdString(", " + held));
  })) << view->Readout().toStdString();
  auto next = std::make_unique<TileGate>(rig);
  rig.Key(Qt::Key_Space);
  ASSERT_TRUE(WaitFor([&] { return pause->isEnabled() && !start->isEnabled(); }));
  ASSERT_TRUE(next->WaitHeld());

  // The head belongs to the run: the jog buttons are off, and the keys say why in the log, not in a box.
  for (const char* name : {"CalLX", "CalRX", "CalUY", "CalDY", "CalZUp", "CalZDown"})
    EXPECT_TRUE(WaitFor([&] { return !rig.Find<QToolButton>(name)->isEnabled(); })) << name;
  const int refusals = rig.LogCount(rig.form.Memo1, kManualMotionDuringRunText);
  rig.Key(Qt::Key_Right, Qt::ControlModifier);
  rig.Key(Qt::Key_PageUp, Qt::ControlModifier);
  QTest::mouseClick(rig.Find<QToolButton>("CalUY"), Qt::LeftButton);
  EXPECT_TRUE(rig.errors.empty());
  EXPECT_EQ(rig.LogCount(rig.form.Memo1, kManualMotionDuringRunText), refusals + 2);
  EXPECT_FALSE(rig.form.jog.JogHeld.load());

  rig.Key(Qt::Key_Escape);
  next.reset();
  ASSERT_TRUE(WaitFor([&] { return !rig.form.run.RunActive() && start->isEnabled(); }));
  EXPECT_EQ(rig.LogCount(rig.tab.Memo3, kWorkEndedLine), 1);
  EXPECT_TRUE(rig.errors.empty());
  EXPECT_TRUE(WaitFor([&] { return rig.Find<QToolButton>("CalUY")->isEnabled(); })) << "on again after the run";
}

TEST(WindowKeys, JogKeysMoveTheHeadAsFarAsTheJogButtons) {
  WindowRig rig;
  rig.MoveHeadTo(20, 20, 20);  // clear of every limit switch
  rig.settings.CalStepDelta.Set("0");
  rig.settings.CalStepImp.Set("4");  // each press is a counted move of four steps
  // The hold interval never elapses here: each press is only its counted move.
  auto* jog_panel = rig.window.findChild<ManualControlPanel*>();
  ASSERT_NE(jog_panel, nullptr);
  jog_panel->SetHoldIntervalMs(24 * 3600 * 1000);
  MachinePosition& p = rig.motion.Position;
  const auto where = [&] { return std::array<double, 3>{p.PosX.load(), p.PosY.load(), p.PosZ.load()}; };
  const auto moved_to = [&](std::array<double, 3> target) {
    return WaitFor([&] { return rig.machine.TH2.Stopped() && where() == target; });
  };
  const struct {
    Qt::Key key;
    const char* button;
    int axis;
    double sign;
  } kCases[] = {{Qt::Key_Right, "CalLX", 0, +1},   {Qt::Key_Left, "CalRX", 0, -1},
                {Qt::Key_Up, "CalUY", 1, +1},      {Qt::Key_Down, "CalDY", 1, -1},
                {Qt::Key_PageUp, "CalZUp", 2, +1}, {Qt::Key_PageDown, "CalZDown", 2, -1}};
  for (const auto& c : kCases) {
    std::array<double, 3> target = where();
    target[c.axis] += c.sign * rig.Mm(4);
    QTest::keyPress(rig.window.PageControl1()->currentWidget(), c.key, Qt::ControlModifier);
    EXPECT_TRUE(rig.form.jog.JogHeld.load()) << c.button;
    QTest::keyRelease(rig.window.PageControl1()->currentWidget(), c.key, Qt::ControlModifier);
    EXPECT_FALSE(rig.form.jog.JogHeld.load()) << c.button;
    ASSERT_TRUE(moved_to(target)) << c.button << " by its key";

    target[c.axis] += c.sign * rig.Mm(4);
    auto* button = rig.Find<QToolButton>(c.button);
    QTest::mousePress(button, Qt::LeftButton);
    QTest::mouseRelease(button, Qt::LeftButton);
    ASSERT_TRUE(moved_to(target)) << c.button << " by its button";
  }
  EXPECT_TRUE(rig.errors.empty());

  // In a text field the arrows move its cursor and nothing else.
  auto* field = rig.Find<QLineEdit>("TimeSleep");
  rig.window.PageControl1()->setCurrentIndex(0);
  field->setFocus();
  ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == field; }));
  QTest::keyPress(field, Qt::Key_Right, Qt::ControlModifier);
  EXPECT_FALSE(rig.form.jog.JogHeld.load());
  QTest::keyRelease(field, Qt::Key_Right, Qt::ControlModifier);
  EXPECT_TRUE(rig.machine.TH2.Stopped());
}

// The arrow keys move the head the way they point on the live view, for every corner the zero may sit in.
TEST(WindowKeys, ArrowKeysMoveTheHeadTheirWayOnTheView) {
  WindowRig rig;
  rig.MoveHeadTo(20, 20, 20);  // clear of every limit switch
  rig.settings.CalStepDelta.Set("0");
  rig.settings.CalStepImp.Set("4");
  rig.window.findChild<ManualControlPanel*>()->SetHoldIntervalMs(24 * 3600 * 1000);
  MachinePosition& p = rig.motion.Position;
  const struct {
    Qt::Key key;
    double dx, dy;  // the sign of the move in view pixels, y downward
  } kArrows[] = {{Qt::Key_Up, 0, -1}, {Qt::Key_Down, 0, +1}, {Qt::Key_Left, -1, 0}, {Qt::Key_Right, +1, 0}};
  for (const OriginCornerChoice& choice : OriginCornerChoices()) {
    SCOPED_TRACE(std::string(choice.token));
    rig.settings.OriginCorner.Set(std::string(choice.token));
    const TableFrontView view(choice.corner, {0, 0, 100, 100}, 400, 400);
    for (const auto& arrow : kArrows) {
      SCOPED_TRACE(arrow.key);
      const TableFrontView::Point before = view.At(p.PosX.load(), p.PosY.load());
      const double z = p.PosZ.load();
      QTest::keyPress(rig.window.PageControl1()->currentWidget(), arrow.key, Qt::ControlModifier);
      QTest::keyRelease(rig.window.PageControl1()->currentWidget(), arrow.key, Qt::ControlModifier);
      ASSERT_TRUE(WaitFor([&] {
        const TableFrontView::Point now = view.At(p.PosX.load(), p.PosY.load());
        return rig.machine.TH2.Stopped() && (now.x != before.x || now.y != before.y);
      }));
      const TableFrontView::Point after = view.At(p.PosX.load(), p.PosY.load());
      EXPECT_GT((after.x - before.x) * arrow.dx + (after.y - before.y) * arrow.dy, 0);
      EXPECT_DOUBLE_EQ((after.x - before.x) * arrow.dy + (after.y - before.y) * arrow.dx, 0) << "one axis only";
      EXPECT_EQ(p.PosZ.load(), z);
    }
  }
  EXPECT_TRUE(rig.errors.empty());
}

TEST(WindowHints, EveryButtonAndEditHasAHintWithItsKeyAndUnit) {
  FormModel form;
  TForm1 window(form);
  QStringList without;
  const auto check = [&](QWidget* control) {
    if (qobject_cast<QTabBar*>(control->parentWidget())) return;  // the tab bar's own scroll arrows
    if (!control->objectName().isEmpty() && control->toolTip().isEmpty()) without << control->objectName();
  };
  for (auto* button : window.findChildren<QAbstractButton*>()) check(button);
  for (auto* edit : window.findChildren<QLineEdit*>()) check(edit);
  for (auto* box : window.findChildren<QComboBox*>())
    if (box->isEditable()) check(box);
  EXPECT_TRUE(without.isEmpty()) << without.join(", ").toStdString();

  const struct {
    const char* control;
    const char* contains;
  } kCases[] = {
      {"BitBtn2", "Ctrl+O"},
      {"BitBtn21", "Ctrl+S"},
      {"LoadRZKProfile", "Ctrl+O"},
      {"BitBtn38", "F5"},
      {"BitBtn39", "Пробел"},
      {"BitBtn40", "Esc"},
      {"CalLX", "Ctrl+→"},
      {"CalZDown", "Ctrl+PgDn"},
      {"Xd", "мм/шаг"},
      {"XSize", "мм"},
      {"CalStepDelta", "мм"},
      {"EX", "мм"},
      {"FlatLevel", "мм"},
      {"MPX", "мм"},
      {"XTablo", "мм"},
      {"XMaxSpeed", "мм/с"},
      {"CalStop", "Зафиксировать координаты на 0"},  // the form's own hints stay
  };
  for (const auto& c : kCases) {
    auto* control = window.findChild<QWidget*>(c.control);
    ASSERT_NE(control, nullptr) << c.control;
    EXPECT_TRUE(control->toolTip().contains(QString::fromUtf8(c.contains)))
        << c.control << ": " << control->toolTip().toStdString();
  }
  EXPECT_EQ(window.findChild<QWidget*>("FireWorkSelect")->toolTip(), "Высоты Z порталов - глубина прожига");
}

}  // namespace
}  // namespace rzk::app

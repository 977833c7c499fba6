// The pace edits of the mechanics panel on the offscreen platform: a finished value goes into the settings
// and from there into the profile file; a value that does not read is refused with its reason, and the edit,
// the settings and the file keep what they had.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "app/panels/MechanicsPanel.h"
#include "base/FileIO.h"
#include "form/FormModel.h"
#include "form/PaceEdits.h"
#include "machine/MotionSettings.h"
#include "support/QtWaitFor.h"
#include "support/SeparatorScope.h"
#include "support/TempDir.h"

namespace rzk::app {
namespace {

using ::rzk::testing::WaitFor;

// Types `text` over the edit's text and finishes it with Enter, as the operator does.
void Enter(QLineEdit* edit, const std::string& text) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClicks(edit, QString::fromStdString(text));
  QTest::keyClick(edit, Qt::Key_Return);
}

// One value typed into a pace edit, and what comes of it.
struct Step {
  const char* edit;
  std::string typed;
  std::string setting;  // the setting's text afterwards
  const char* reason;   // a part of the refusal, nullptr when entered
};

// Types each step into its edit under `within`: the setting and the edit hold what was entered, or still what
// they had, and `message` says why a value was refused.
void EnterEach(QWidget* within, PaceEdits& pace, QLabel* message, const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.edit) + " '" + step.typed + "'");
    auto* edit = within->findChild<QLineEdit*>(step.edit);
    ASSERT_NE(edit, nullptr);
    Enter(edit, step.typed);
    EXPECT_EQ(pace.Field(step.edit).Get(), step.setting);
    EXPECT_EQ(edit->text().toStdString(), step.setting) << "the edit shows the setting";
    if (step.reason) {
      ASSERT_TRUE(WaitFor([&] { return message->text().toStdString().find(step.reason) != std::string::npos; }))
          << message->text().toStdString();
      EXPECT_NE(message->text().toStdString().find("значение не изменено"), std::string::npos);
    } else {
      ASSERT_TRUE(WaitFor([&] { return message->text().isEmpty(); })) << message->text().toStdString();
    }
  }
}

TEST(MechanicsPanelTest, PaceEditsEnterWhatReadsAndRefuseTheRestWithTheReason) {
  const testing::SeparatorScope scope(',');
  FormModel form;
  MechanicsPanel panel(form.Settings, form.pace);
  panel.show();
  auto* message = panel.findChild<QLabel*>("PaceMessage");
  ASSERT_NE(message, nullptr);

  EnterEach(&panel, form.pace, message,
            {
                {"PulseUs", "50", "50", nullptr},
                {"PulseUs", "abc", "50", "Импульс, мкс: 'abc' — не число"},
                {"PulseUs", "0", "50", "нужно число больше нуля"},
                {"PulseUs", "", "", nullptr},  // empty: the cycle count again
                {"XStartSpeed", "12,5", "12,5", nullptr},
                {"XMaxSpeed", "5", "", "меньше начальной скорости 12,5"},
                {"XMaxSpeed", "100", "100", nullptr},
                {"XStartSpeed", "200", "12,5", "больше наибольшей скорости 100"},
                {"XAcceleration", "-3", "", "Ускорение X, мм/с²: нужно число больше нуля"},
                {"XAcceleration", "1e400", "", "не число"},
                {"XAcceleration", "500", "500", nullptr},
                {"ZMaxSpeed", "80", "80", nullptr},  // the start speed of Z not set yet: nothing to compare
            });

  // What was entered is what the profile keeps; what was refused never reached it.
  const rzk::testing::TempDir dir;
  const std::string path = dir.File("machine.ini");
  form.profile.Save(path);
  const std::string text = ReadWholeFile(path);
  for (const char* line : {"XStartSpeed=12,5", "XMaxSpeed=100", "XAcceleration=500", "ZMaxSpeed=80"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
  EXPECT_EQ(text.find("PulseUs=50"), std::string::npos);

  // A setting changed elsewhere (a profile loaded) shows in its edit.
  form.Settings.YStartSpeed.Set("7");
  auto* y_start = panel.findChild<QLineEdit*>("YStartSpeed");
  ASSERT_TRUE(WaitFor([&] { return y_start->text() == "7"; }));
}

// "Приводы…" opens the drivers', backlash, homing and soft-limit edits in a window of their own; they enter as
// the pace edits do, and the profile keeps what was entered, a soft limit switched off leaving no key.
TEST(MechanicsPanelTest, DriveEditsOpenInTheirOwnWindowAndReachTheProfile) {
  const testing::SeparatorScope scope(',');
  FormModel form;
  MechanicsPanel panel(form.Settings, form.pace);
  panel.show();
  auto* open = panel.findChild<QPushButton*>("DriveOptions");
  auto* drives = panel.findChild<QWidget*>("DriveSettings");
  auto* message = panel.findChild<QLabel*>("DriveMessage");
  auto* soft = panel.findChild<QCheckBox*>("SoftLimits");
  ASSERT_TRUE(open && drives && message && soft);
  EXPECT_FALSE(drives->isVisible());
  QTest::mouseClick(open, Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return drives->isVisible(); }));

  EnterEach(drives, form.pace, message,
            {
                {"StepPulseUs", "2,5", "2,5", nullptr},
                {"DirSetupUs", "x", "", "Направление до шага, мкс: 'x' — не число"},
                {"DirSetupUs", "5", "5", nullptr},
                {"YBacklash", "0", "", "Люфт Y, мм: нужно число больше нуля"},
                {"YBacklash", "0,04", "0,04", nullptr},
                {"ZHomeSeek", "30", "30", nullptr},
                {"ZHomeLatch", "2", "2", nullptr},
                {"ZHomePullOff", "-1", "", "Отход от нуля Z, мм: нужно число больше нуля"},
            });
  soft->click();
  EXPECT_EQ(form.Settings.SoftLimits.Get(), "1");

  const rzk::testing::TempDir dir;
  const std::string path = dir.File("machine.ini");
  form.profile.Save(path);
  std::string text = ReadWholeFile(path);
  for (const char* line : {"StepPulseUs=2,5", "DirSetupUs=5", "YBacklash=0,04", "ZHomeSeek=30", "SoftLimits=1"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
  EXPECT_EQ(text.find("ZHomePullOff"), std::string::npos);
  soft->click();
  EXPECT_EQ(form.Settings.SoftLimits.Get(), "");
  // A profile loaded with the key shows it in the box.
  form.Settings.SoftLimits.Set("1");
  ASSERT_TRUE(WaitFor([&] { return soft->isChecked(); }));

  // Closed, the window opens again at the next click.
  ASSERT_TRUE(QMetaObject::invokeMethod(drives, "reject"));
  EXPECT_FALSE(form.pace.DriveSettingsOpen.Get());
  EXPECT_FALSE(drives->isVisible());
  QTest::mouseClick(open, Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return drives->isVisible(); }));
}

}  // namespace
}  // namespace rzk::app

namespace rzk::app {
namespace {

// "Проверить задержки" runs the test off the UI thread: the window stays live, the button is off while it
// runs, the figures and the histogram show meanwhile in a window of their own, and a panel closed during a
// test ends it cleanly.
TEST(MechanicsPanelTest, LatencyCheckRunsInTheBackgroundBesideThePulseEdit) {
  MotionSettings settings;
  PaceEdits pace(settings);
  auto panel = std::make_unique<MechanicsPanel>(settings, pace);
  panel->show();
  auto* check = panel->findChild<QPushButton*>("CheckLatency");
  auto* results = panel->findChild<QWidget*>("LatencyResults");
  auto* figures = panel->findChild<QLabel*>("LatencyFigures");
  ASSERT_TRUE(check && results && figures && panel->findChild<QWidget*>("LatencyHistogram"));
  EXPECT_EQ(check->text(), "Проверить задержки");
  EXPECT_FALSE(results->isVisible());  // nothing to show before the first test
  QTest::mouseClick(check, Qt::LeftButton);
  EXPECT_TRUE(results->isVisible());
  // The click returned at once; the UI thread keeps serving events while the first figures come.
  ASSERT_TRUE(WaitFor([&] { return figures->text().contains("медиана"); }));
  // The test runs five seconds, the figures come after half of one.
  EXPECT_FALSE(check->isEnabled());
  panel.reset();  // during the test
}

}  // namespace
}  // namespace rzk::app

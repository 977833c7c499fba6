// The pace edits of the mechanics panel on the offscreen platform: a finished value goes into the settings
// and from there into the profile file; a value that does not read is refused with its reason, and the edit,
// the settings and the file keep what they had.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <string>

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

TEST(MechanicsPanelTest, PaceEditsEnterWhatReadsAndRefuseTheRestWithTheReason) {
  const testing::SeparatorScope scope(',');
  FormModel form;
  MechanicsPanel panel(form.Settings, form.pace);
  panel.show();
  auto* message = panel.findChild<QLabel*>("PaceMessage");
  ASSERT_NE(message, nullptr);

  struct Step {
    const char* edit;
    std::string typed;
    std::string setting;  // the setting's text afterwards
    const char* reason;   // a part of the refusal, nullptr when entered
  };
  const Step steps[] = {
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
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.edit) + " '" + step.typed + "'");
    auto* edit = panel.findChild<QLineEdit*>(step.edit);
    ASSERT_NE(edit, nullptr);
    Enter(edit, step.typed);
    EXPECT_EQ(form.pace.Field(step.edit).Get(), step.setting);
    EXPECT_EQ(edit->text().toStdString(), step.setting) << "the edit shows the setting";
    if (step.reason) {
      ASSERT_TRUE(WaitFor([&] { return message->text().toStdString().find(step.reason) != std::string::npos; }))
          << message->text().toStdString();
      EXPECT_NE(message->text().toStdString().find("значение не изменено"), std::string::npos);
    } else {
      ASSERT_TRUE(WaitFor([&] { return message->text().isEmpty(); })) << message->text().toStdString();
    }
  }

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

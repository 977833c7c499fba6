// The window under --lang en: every tab, offscreen, over all its widgets, shows no Russian but the operator's
// own data.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>

#include "../form/WorkRig.h"
#include "EnglishScope.h"
#include "app/Language.h"
#include "app/MainWindow.h"
#include "app/Startup.h"
#include "app/panels/ColoursPanel.h"
#include "app/panels/DigitisationPanel.h"
#include "app/panels/ManualControlPanel.h"
#include "app/panels/ProfilePanel.h"
#include "app/panels/ProjectPanel.h"
#include "app/panels/ResumePanel.h"
#include "app/panels/RunPanel.h"
#include "form/FormModel.h"
#include "support/QtWaitFor.h"
#include "support/SourceTree.h"
#include "support/TempDir.h"

namespace rzk::app {
namespace {

bool HasCyrillic(const QString& text) {
  static const QRegularExpression cyrillic("[\\x{0400}-\\x{04FF}]");
  return text.contains(cyrillic);
}

// Every text a widget shows or offers: its caption, hint, items, header cells and cells.
QStringList TextsOf(QWidget* widget) {
  QStringList texts{widget->toolTip(), widget->statusTip(), widget->whatsThis(), widget->windowTitle()};
  if (auto* label = qobject_cast<QLabel*>(widget)) texts << label->text();
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) texts << button->text();
  if (auto* group = qobject_cast<QGroupBox*>(widget)) texts << group->title();
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) texts << edit->text() << edit->placeholderText();
  if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) texts << memo->toPlainText();
  if (auto* memo = qobject_cast<QTextEdit*>(widget)) texts << memo->toPlainText();
  if (auto* combo = qobject_cast<QComboBox*>(widget))
    for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
  if (auto* list = qobject_cast<QListWidget*>(widget))
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
  if (auto* tabs = qobject_cast<QTabWidget*>(widget))
    for (int i = 0; i < tabs->count(); ++i) texts << tabs->tabText(i) << tabs->tabToolTip(i);
  if (auto* table = qobject_cast<QTableWidget*>(widget)) {
    for (int column = 0; column < table->columnCount(); ++column)
      if (QTableWidgetItem* head = table->horizontalHeaderItem(column)) texts << head->text();
    for (int row = 0; row < table->rowCount(); ++row)
      for (int column = 0; column < table->columnCount(); ++column)
        if (QTableWidgetItem* cell = table->item(row, column)) texts << cell->text();
  }
  return texts;
}

// The Russian texts that every tab of the window shows, one line per widget and text, once the operator's own
// `data` is taken out of them.
QStringList RussianShownBy(TForm1& window, const QStringList& data = {}) {
  QStringList russian;
  QTabWidget* tabs = window.PageControl1();
  for (int tab = 0; tab < tabs->count(); ++tab) {
    tabs->setCurrentIndex(tab);
    QApplication::processEvents();
    for (QWidget* widget : window.findChildren<QWidget*>())
      for (const QString& text : TextsOf(widget)) {
        QString shown = text;
        for (const QString& datum : data) shown.remove(datum);
        if (HasCyrillic(shown))
          russian << widget->objectName() + " (" + widget->metaObject()->className() + "): " + text;
      }
  }
  return russian;
}

TEST(EnglishWindow, NoTabShowsRussian) {
  const EnglishScope english;
  FormModel form;
  TForm1 window(form);
  ASSERT_TRUE(FormCreate(form, &window, StartRequest{}));
  window.show();
  QStringList russian = RussianShownBy(window);
  russian.removeDuplicates();
  EXPECT_TRUE(russian.isEmpty()) << russian.size() << " Russian texts:\n" << russian.join("\n").toStdString();
}

// What an operator does in an hour, under English: the demo profile and its project open with a matrix chosen,
// the picture counted and a project generated, a damaged project and a bad figure refused, a few tiles laid on
// the simulated machine and the run stopped, the project opened again with its unfinished run offered. Neither
// the tabs nor the boxes shown on the way say anything in Russian.
TEST(EnglishWindow, AnOperatorsSessionShowsNoRussian) {
  const EnglishScope english;
  const testing::TempDir folder("english-session");
  FormModel form;
  TForm1 window(form);
  StartRequest request;
  request.profile_path = QString::fromStdString(testing::DemoProfile());
  request.demo_dir = QString::fromStdString(folder.path());
  ASSERT_TRUE(FormCreate(form, &window, request));
  window.show();
  // The portals' names are the operator's, read from the profile.
  QStringList data;
  for (int row = 1; row <= form.portals.PortalCount(); ++row)
    data << QString::fromStdString(form.portals.Rows.Cell(PortalTable::kLabelCol, row));
  data.removeAll("");
  ASSERT_FALSE(data.isEmpty());

  QStringList boxes;  // every box's text, each as "Panel: text"
  auto reporter = [&boxes](const char* panel) {
    return [&boxes, panel](QWidget*, const QString& message) { boxes << QString(panel) + ": " + message; };
  };
  auto* project_panel = window.findChild<ProjectPanel*>();
  auto* digitisation_panel = window.findChild<DigitisationPanel*>();
  auto* run_panel = window.findChild<RunPanel*>();
  auto* resume_panel = window.findChild<ResumePanel*>();
  ASSERT_TRUE(project_panel && digitisation_panel && run_panel && resume_panel);
  project_panel->SetErrorReporter(reporter("ProjectPanel"));
  digitisation_panel->SetErrorReporter(reporter("DigitisationPanel"));
  digitisation_panel->SetInfoReporter(reporter("DigitisationPanel"));
  run_panel->SetErrorReporter(reporter("RunPanel"));
  run_panel->SetLimitBoxPresenter([&boxes](QWidget*, const QString& message, std::function<void()> closed) {
    boxes << "RunPanel: " + message;
    closed();
  });
  resume_panel->SetErrorReporter(reporter("ResumePanel"));
  auto* manual_panel = window.findChild<ManualControlPanel*>();
  ASSERT_NE(manual_panel, nullptr);
  manual_panel->SetErrorReporter(reporter("ManualControlPanel"));
  auto* colours_panel = window.findChild<ColoursPanel*>();
  auto* profile_panel = window.findChild<ProfilePanel*>();
  ASSERT_TRUE(colours_panel && profile_panel);
  colours_panel->SetErrorReporter(reporter("ColoursPanel"));
  profile_panel->SetErrorReporter(reporter("ProfilePanel"));
  auto click = [&window](const char* name) {
    auto* button = window.findChild<QPushButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(testing::WaitFor([button] { return button->isEnabled(); })) << name;
    button->click();
  };

  // The picture counted again and generated into a project of its own.
  const std::uint64_t counts = form.digitisation.Counting.Ended.Get();
  click("BitBtn30");
  ASSERT_TRUE(testing::WaitFor([&] { return form.digitisation.Counting.Ended.Get() > counts; }));
  digitisation_panel->SetFileDialog([&](QWidget*) { return QString::fromStdString(folder.File("made.rzk")); });
  click("BitBtn31");
  click("BitBtn32");
  ASSERT_TRUE(testing::WaitFor([&] { return !digitisation_panel->GenerationRunning(); }));

  // Damaged files of every kind, and figures that are no figures.
  const std::string damaged = folder.Write("damaged.rzk", "<?xml version=\"1.0\"?><mosaic><matrix>");
  project_panel->SetFileDialog([&](QWidget*) { return QString::fromStdString(damaged); });
  click("BitBtn33");
  const std::string picture = folder.Write("damaged.bmp", "BM not a picture");
  colours_panel->SetFileDialog([&](QWidget*) { return QString::fromStdString(picture); });
  click("BitBtn17");
  ASSERT_TRUE(testing::WaitFor([&] { return boxes.size() == 3; })) << boxes.join("\n").toStdString();
  const std::string profile = folder.Write("damaged.ini", "[Machine]\nXSize=600\n");
  profile_panel->SetFileDialog([&](QWidget*) { return QString::fromStdString(profile); });
  click("LoadRZKProfile");
  form.digitisation.MPX.Set("12,5x");
  click("BitBtn29");
  form.digitisation.MPX.Set("1000");

  // The demo project again, its first matrix chosen, three tiles laid and the run stopped.
  const std::string demo = folder.File("demo.rzk");
  project_panel->SetFileDialog([&](QWidget*) { return QString::fromStdString(demo); });
  click("BitBtn33");
  ASSERT_TRUE(testing::WaitFor([&] { return project_panel->MatrixList()->count() > 0; }));
  QTest::mouseClick(project_panel->MatrixList()->viewport(), Qt::LeftButton, {},
                    project_panel->MatrixList()->visualItemRect(project_panel->MatrixList()->item(0)).center());
  ASSERT_EQ(form.project.MatrixList.ItemIndex(), 0) << boxes.join("\n").toStdString();
  form.Settings.TimeSleep.Set("-1");
  form.Simulator()->ClearRecord();
  // The work thread waits with the fourth tile in hand, three down, until "Пауза" is in: the run cannot end first.
  auto fourth = std::make_unique<testing::TileGate>(form.project.Status, 4);
  click("BitBtn38");
  ASSERT_TRUE(fourth->WaitHeld());
  click("BitBtn39");
  fourth.reset();
  ASSERT_TRUE(testing::WaitFor([&] { return form.run.CurrentPhase() == RunControl::Phase::Paused; }));
  QTest::qWait(50);
  QStringList russian = RussianShownBy(window, data);
  click("BitBtn33");  // another project is refused while the run is paused, and so is a jog: its button is off,
  auto* jog = window.findChild<QWidget*>("CalRX");
  ASSERT_NE(jog, nullptr);
  EXPECT_FALSE(jog->isEnabled());
  // and its key writes the refusal into the log, read below with the rest of the window.
  QTest::keyClick(window.PageControl1()->currentWidget(), Qt::Key_Left, Qt::ControlModifier);
  ASSERT_TRUE(testing::WaitFor(
      [&] { return form.Memo1.Count() > 0 && form.Memo1.Lines().back() == kManualMotionDuringRunText; }));
  QTest::qWait(50);
  russian << RussianShownBy(window, data);
  click("BitBtn40");
  ASSERT_TRUE(
      testing::WaitFor([&] { return form.run.CurrentPhase() == RunControl::Phase::Idle && !form.run.RunActive(); }));
  QTest::qWait(50);  // the bindings refresh through the event loop
  russian << RussianShownBy(window, data);

  // A pace that is no figure, the picture reduced to the tiles with its report, the picture mirrored and turned.
  auto* start_speed = window.findChild<QLineEdit*>("XStartSpeed");
  ASSERT_NE(start_speed, nullptr);
  start_speed->setText("fast");
  emit start_speed->editingFinished();
  ASSERT_FALSE(form.pace.Message.Get().empty());
  click("ReduceToTiles");
  ASSERT_TRUE(testing::WaitFor([&] { return form.reduction.ReduceReport.Count() > 0; }));
  form.digitisation.MirrorPictureLeftRight();
  form.digitisation.TurnPicture();

  // Opened again: the unfinished run is offered.
  click("BitBtn33");
  QTest::qWait(50);
  russian << RussianShownBy(window, data);
  for (const QString& box : boxes) {
    QString shown = box;
    for (const QString& datum : data) shown.remove(datum);
    if (HasCyrillic(shown)) russian << "box of " + box;
  }
  russian.removeDuplicates();
  EXPECT_EQ(boxes.size(), 6) << boxes.join("\n").toStdString();
  EXPECT_TRUE(russian.isEmpty()) << russian.size() << " Russian texts:\n" << russian.join("\n").toStdString();
}

}  // namespace
}  // namespace rzk::app

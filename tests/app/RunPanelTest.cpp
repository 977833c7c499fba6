// The run panel on the offscreen platform: the buttons drive a real job on the simulated machine while the
// live view follows it.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>
#include <memory>
#include <optional>

#include "../form/WorkRig.h"
#include "EnglishScope.h"
#include "app/panels/MachineView.h"
#include "app/panels/ProjectPanel.h"
#include "app/panels/RunPanel.h"
#include "base/NumberText.h"
#include "form/RunControl.h"
#include "form/TableFrontView.h"
#include "project/JobEstimate.h"
#include "project/ProjectFileWriter.h"
#include "project/RunJournal.h"
#include "session/WindowSession.h"
#include "support/Mosaic.h"
#include "support/QtWaitFor.h"

namespace rzk::app {
namespace {

using rzk::testing::BenchSetup;
using rzk::testing::TileGate;
using rzk::testing::WorkBench;

using ::rzk::testing::WaitFor;

struct PanelRig : WorkBench {
  explicit PanelRig(const BenchSetup& setup = {}) : WorkBench(setup) {
    panel.SetErrorReporter([this](QWidget*, const QString& message) { errors.push_back(message); });
    panel.resize(700, 600);
    panel.show();
  }
  template <class T>
  T* Find(const char* name) {
    T* widget = panel.findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  int Ended() const { return LogCount(tab.Memo3, kWorkEndedLine); }

  RunControl& run = form.run;
  WindowSession window{form};
  RunPanel panel{window.session, tab, portals, form.Tablo, settings};
  std::vector<QString> errors;
};

// True when some pixel of `image` has exactly `color`.
bool Shows(const QImage& image, TColor color) {
  const QRgb wanted = qRgb(GetRValue(color), GetGValue(color), GetBValue(color));
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == (wanted & 0xFFFFFF)) return true;
  return false;
}

TEST(RunPanel, ShowsTheControlsWithTheirCaptions) {
  PanelRig rig;
  EXPECT_EQ(rig.Find<QPushButton>("BitBtn38")->text(), "Старт");
  EXPECT_EQ(rig.Find<QPushButton>("BitBtn39")->text(), "Пауза");
  EXPECT_EQ(rig.Find<QPushButton>("BitBtn40")->text(), "Стоп");
  auto* priority = rig.Find<QComboBox>("ComboBox2");
  ASSERT_EQ(priority->count(), 7);
  EXPECT_EQ(priority->currentText(), "Обычный");
  EXPECT_EQ(priority->itemText(6), "Критичный");
  EXPECT_TRUE(rig.Find<QRadioButton>("MatrixWorkSelect")->isChecked());
  EXPECT_EQ(rig.Find<QRadioButton>("FireWorkSelect")->toolTip(), "Высоты Z порталов - глубина прожига");
  EXPECT_FALSE(rig.Find<QRadioButton>("RadioButton3")->isEnabled());
  EXPECT_EQ(rig.Find<QLabel>("Label76")->text(), "Текущий ряд: ");
}

TEST(RunPanel, StartLaysTheMatrixWhileTheViewFollowsAndTheButtonComesBack) {
  PanelRig rig;
  auto gate = std::make_unique<TileGate>(rig);  // the run goes on until the window has seen it
  auto* start = rig.Find<QPushButton>("BitBtn38");
  QTest::mouseClick(start, Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return !start->isEnabled(); }));
  const int refreshes = rig.panel.View()->Refreshes();
  // The view goes on drawing while the job goes on (held here, so a fast run cannot end first).
  EXPECT_TRUE(WaitFor([&] { return rig.panel.View()->Refreshes() > refreshes; }));
  gate.reset();
  ASSERT_TRUE(WaitFor([&] { return rig.Ended() == 1; }));
  ASSERT_TRUE(WaitFor([&] { return start->isEnabled(); }));

  rig.panel.View()->RefreshNow();
  const WorkSnapshot& snapshot = rig.panel.View()->Snapshot();
  EXPECT_EQ(snapshot.marks.size(), 6u);
  EXPECT_FALSE(snapshot.gripper_closed);
  ASSERT_TRUE(WaitFor([&] { return rig.Find<QProgressBar>("WorkProgressBar")->value() == 6; }));
  EXPECT_TRUE(rig.Find<QLabel>("WorkProgressText")->text().startsWith("Выполнено 6 из 6"));
  const QImage image = rig.panel.View()->grab().toImage();
  EXPECT_TRUE(Shows(image, RGBToColor(255, 0, 0)));  // portal 1 and its tiles
  EXPECT_TRUE(Shows(image, RGBToColor(0, 255, 0)));
  EXPECT_TRUE(rig.errors.empty());
}

TEST(RunPanel, LaidTilesAreOutlinedSoAWhiteTileShowsOnTheTable) {
  BenchSetup setup;
  setup.portals[0].color = clWhite;
  PanelRig rig(setup);
  QTest::mouseClick(rig.Find<QPushButton>("BitBtn38"), Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return rig.Ended() == 1; }));
  rig.panel.View()->RefreshNow();
  ASSERT_EQ(rig.panel.View()->Snapshot().marks.size(), 6u);
  const QImage image = rig.panel.View()->grab().toImage();
  // The leftmost white pixel belongs to a tile (or portal 1); just left of it is its outline.
  QPoint leftmost(image.width(), 0);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < leftmost.x(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF) leftmost = QPoint(x, y);
  ASSERT_LT(leftmost.x(), image.width());
  ASSERT_GT(leftmost.x(), 0);
  EXPECT_LT(qGray(image.pixel(leftmost.x() - 1, leftmost.y())), 100);
}

// The view draws the table as seen from the front of the origin corner the settings name: the one red tile,
// element (0, 0), sits at the zero, and moves to the view's other corners with the setting.
TEST(RunPanel, TheViewDrawsTheTableFromTheFrontWithTheZeroInTheCornerOfTheSettings) {
  BenchSetup setup;
  setup.matrix = {{"1", "2", "2"}, {"2", "2", "2"}};
  PanelRig rig(setup);
  QTest::mouseClick(rig.Find<QPushButton>("BitBtn38"), Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return rig.Ended() == 1; }));
  MachineView* view = rig.panel.View();
  const double ex = StrToFloat(rig.tab.EX.Get()), ey = StrToFloat(rig.tab.EY.Get());
  // Element 0 at (0, 0) is red; element 2 lies along Y from it and element 3 along X, both green (the head
  // stays over the last one).
  const WorkElement red = rig.Element(0), along_y = rig.Element(2), along_x = rig.Element(3);
  ASSERT_EQ(red.X, 0);
  ASSERT_EQ(red.Y, 0);
  ASSERT_EQ(along_y.X, 0);
  ASSERT_GT(along_y.Y, 0);
  ASSERT_GT(along_x.X, 0);
  ASSERT_EQ(along_x.Y, 0);

  const auto colour_at = [](const QImage& image, TableFrontView::Point p) {
    const QRgb rgb = image.pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    return RGBToColor(qRed(rgb), qGreen(rgb), qBlue(rgb));
  };
  std::vector<QImage> drawn;
  for (const OriginCornerChoice& choice : OriginCornerChoices()) {
    SCOPED_TRACE(choice.caption);
    rig.settings.OriginCorner.Set(std::string(choice.token));
    view->RefreshNow();
    ASSERT_EQ(view->Snapshot().marks.size(), 6u);
    const QImage image = view->grab().toImage();
    const TableFrontView table(choice.corner, ShownArea(view->Snapshot(), ex, ey), image.width(), image.height() - 18);
    const TableFrontView::Point zero = table.At(0, 0), y_side = table.At(along_y.X, along_y.Y),
                                x_side = table.At(along_x.X, along_x.Y);
    EXPECT_EQ(colour_at(image, zero), RGBToColor(255, 0, 0));
    EXPECT_EQ(colour_at(image, y_side), RGBToColor(0, 255, 0));
    EXPECT_EQ(colour_at(image, x_side), RGBToColor(0, 255, 0));
    // Portal 1 keeps its own red after the last tile, a green one, was laid (a little off its centre, where its
    // number is written).
    const double portal_x = rig.PortalMm(1, PortalTable::kXCol), portal_y = rig.PortalMm(1, PortalTable::kYCol);
    EXPECT_EQ(colour_at(image, table.At(portal_x - kPortalSideMm / 3, portal_y - kPortalSideMm / 3)),
              RGBToColor(255, 0, 0));
    // Y grows away from the operator (up the view) when the zero lies at the front; X to the right from the left.
    EXPECT_EQ(zero.y > y_side.y, OriginAtFront(choice.corner));
    EXPECT_EQ(zero.x < x_side.x, OriginAtLeft(choice.corner));
    drawn.push_back(image);
  }
  EXPECT_NE(drawn[0], drawn[2]);  // front left and back left differ
  EXPECT_TRUE(rig.errors.empty());
}

TEST(RunPanel, TheProjectTabsEstimateIsOfTheWorkKindChosen) {
  PanelRig rig;
  rig.settings.PulseUs.Set("30000");  // long passes, so that the two kinds differ in whole seconds
  ProjectPanel project_panel{rig.tab};
  project_panel.show();
  auto* estimate = project_panel.findChild<QLabel*>("Estimate");
  ASSERT_NE(estimate, nullptr);
  const auto expected = [&](bool burn) {
    const MachinePosition& p = rig.motion.Position;
    EstimateJob job = EstimateJobOf(rig.tab, rig.portals, rig.settings, {p.PosX.load(), p.PosY.load(), p.PosZ.load()});
    job.burn = burn;
    return QString::fromStdString(ProjectTab::kEstimatePrefix +
                                  EstimateText(EstimateJobTime(job, ReadPaceSettings(rig.settings), 0).seconds));
  };
  ASSERT_NE(expected(true), expected(false));
  rig.Find<QRadioButton>("FireWorkSelect")->click();
  EXPECT_TRUE(WaitFor([&] { return estimate->text() == expected(true); })) << estimate->text().toStdString();
  rig.Find<QRadioButton>("MatrixWorkSelect")->click();
  EXPECT_TRUE(WaitFor([&] { return estimate->text() == expected(false); })) << estimate->text().toStdString();
}

TEST(RunPanel, PauseIsOffWhilePausedAndTheStatusSaysSo) {
  PanelRig rig;
  // The work thread waits at the first tile until "Пауза" is in, and again after "Продолжить" until "Стоп" is:
  // the run cannot end by itself first.
  auto first = std::make_unique<TileGate>(rig);
  auto* start = rig.Find<QPushButton>("BitBtn38");
  auto* pause = rig.Find<QPushButton>("BitBtn39");
  QTest::mouseClick(start, Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return !start->isEnabled(); }));
  QTest::mouseClick(pause, Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return !pause->isEnabled() && start->isEnabled() && start->text() == "Продолжить"; }));
  first.reset();
  ASSERT_TRUE(WaitFor([&] { return rig.Find<QLabel>("WorkProgressText")->text().contains("пауза"); }));
  auto next = std::make_unique<TileGate>(rig);
  QTest::mouseClick(start, Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return pause->isEnabled(); }));
  QTest::mouseClick(rig.Find<QPushButton>("BitBtn40"), Qt::LeftButton);
  next.reset();
  ASSERT_TRUE(WaitFor([&] { return rig.Ended() == 1; }));
  ASSERT_TRUE(WaitFor([&] { return rig.Find<QLabel>("WorkProgressText")->text().endsWith("остановлено"); }));
  EXPECT_TRUE(rig.errors.empty());
}

TEST(RunPanel, PriorityChosenInTheListReachesTheWorkThread) {
  PanelRig rig;
  auto* priority = rig.Find<QComboBox>("ComboBox2");
  priority->setCurrentIndex(6);
  emit priority->activated(6);
  EXPECT_EQ(rig.machine.THWork.Priority(), ThreadPriority::TimeCritical);
}

TEST(RunPanel, ErrorsOfTheStartGoToTheOperator) {
  PanelRig rig;
  rig.tab.WorkFromStartToStop();  // no start position chosen
  QTest::mouseClick(rig.Find<QPushButton>("BitBtn38"), Qt::LeftButton);
  ASSERT_EQ(rig.errors.size(), 1u);
  EXPECT_TRUE(rig.errors[0].contains("Позиция Старт")) << rig.errors[0].toStdString();
  EXPECT_TRUE(rig.Find<QPushButton>("BitBtn38")->isEnabled());
}

// "Старт" after a matrix choice the project tab refused (a portal number that is no integer) says that no
// matrix is chosen, and does nothing else: Z stays, no run ends "0 из 0" at once.
TEST(RunPanel, AStartWithNoMatrixChosenSaysSoAndMovesNothing) {
  PanelRig rig;
  ProjectPanel project(rig.tab);
  std::vector<QString> project_errors;
  project.SetErrorReporter([&](QWidget*, const QString& message) { project_errors.push_back(message); });
  rzk::testing::MosaicSpec spec;
  spec.matrices = {{{"1", "x"}}};
  const rzk::testing::TempFile bad("bad-np.rzk", ProjectFileText(rzk::testing::MakeMosaic(spec)));
  project.SetFileDialog([&](QWidget*) { return std::optional<QString>(QString::fromStdString(bad.path())); });
  project.show();
  QTest::mouseClick(project.findChild<QPushButton*>("BitBtn33"), Qt::LeftButton);
  auto* matrices = project.findChild<QListWidget*>("MatrixList");
  ASSERT_TRUE(WaitFor([&] { return matrices->count() == 1; }));
  QTest::mouseClick(matrices->viewport(), Qt::LeftButton, {}, matrices->visualItemRect(matrices->item(0)).center());
  ASSERT_EQ(project_errors.size(), 1u);

  const std::string status = rig.tab.Status.Get();
  auto* start = rig.Find<QPushButton>("BitBtn38");
  QTest::mouseClick(start, Qt::LeftButton);
  ASSERT_EQ(rig.errors.size(), 1u);
  EXPECT_TRUE(rig.errors[0].contains("Матрица не выбрана")) << rig.errors[0].toStdString();
  QTest::qWait(50);
  EXPECT_EQ(rig.Sim().Position(), (StepPosition{0, 0, 0}));
  EXPECT_EQ(rig.tab.Status.Get(), status);
  EXPECT_EQ(rig.Ended(), 0);
  EXPECT_FALSE(rig.Find<QLabel>("WorkProgressText")->text().startsWith("Выполнено 0 из 0"));
  EXPECT_TRUE(start->isEnabled());
  EXPECT_EQ(start->text(), "Старт");
}

// Tiles beyond the Y travel in the far column refuse only the runs that reach them: the first row short of it
// is laid, the first row to its end is refused with a box that names the element.
TEST(RunPanel, AStartIsRefusedOnlyForTheElementsItsRunReaches) {
  BenchSetup setup;
  setup.matrix = {{"1", "2", "1", "1"}, {"2", "2", "1", "2"}};
  PanelRig rig(setup);
  rig.settings.YSize.Set("36");  // the fourth column's tiles end at 38 mm
  rig.tab.WorkFromStartToStop();
  rig.tab.MRowStart.SetItemIndex(0);
  rig.tab.MColStart.SetItemIndex(0);
  rig.tab.MRowStop.SetItemIndex(0);
  rig.tab.MColStop.SetItemIndex(2);
  auto* start = rig.Find<QPushButton>("BitBtn38");
  QTest::mouseClick(start, Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return rig.Ended() == 1 && start->isEnabled(); }));
  EXPECT_TRUE(rig.errors.empty());
  EXPECT_EQ(rig.Sim().PutDowns().size(), 2u);

  rig.tab.MColStop.SetItemIndex(3);
  const std::size_t laid = rig.Sim().PutDowns().size();
  QTest::mouseClick(start, Qt::LeftButton);
  ASSERT_EQ(rig.errors.size(), 1u);
  EXPECT_TRUE(rig.errors[0].contains("Элемент 3, дальний край по Y")) << rig.errors[0].toStdString();
  EXPECT_TRUE(start->isEnabled());
  QTest::qWait(50);
  EXPECT_EQ(rig.Ended(), 1);
  EXPECT_EQ(rig.Sim().PutDowns().size(), laid);
}

// "Старт" over the tiles of an unfinished run in the journal asks whether the table was cleared: "No" moves
// nothing, "Yes" begins a new run. A run that goes on from the journal shows the tiles down before it.
TEST(RunPanel, StartOverAnUnfinishedRunAsksAndAResumedRunShowsTheTilesDownBeforeIt) {
  PanelRig rig;
  const std::string journal = rig.ProjectPath() + ".journal";
  RunSettings settings = rig.run.CurrentRunSettings();
  {
    JournalWriter earlier(journal);
    earlier.BeginRun(BindingOfFile(rig.ProjectPath()), settings);
    for (int k = 0; k < 2; ++k) earlier.PutDown(k, rig.Element(static_cast<std::size_t>(k)).P);
  }
  rig.run.SetJournal(std::make_shared<JournalWriter>(journal), BindingOfFile(rig.ProjectPath()));
  std::vector<QString> questions;
  bool cleared = false;
  rig.panel.SetNewRunQuestion([&](QWidget*, const QString& question) {
    questions.push_back(question);
    return cleared;
  });
  auto* start = rig.Find<QPushButton>("BitBtn38");
  QTest::mouseClick(start, Qt::LeftButton);
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_TRUE(questions[0].contains("уже положено плиток 2 из 6")) << questions[0].toStdString();
  EXPECT_FALSE(rig.run.RunActive());
  EXPECT_EQ(rig.Sim().Position().z, 0);  // not even Z moved
  EXPECT_TRUE(rig.errors.empty());

  // Gone on with from the journal: the view and the count hold the two tiles from the start.
  rig.window.resume.Check();
  ASSERT_TRUE(rig.window.resume.Visible.Get()) << rig.window.resume.Notice.Get();
  // Offered, not yet taken: the view shows what the offer says is on the table.
  rig.panel.View()->RefreshNow();
  EXPECT_EQ(rig.panel.View()->Snapshot().marks.size(), 2u);
  auto gate = std::make_unique<TileGate>(rig);
  rig.window.resume.Accept();
  rig.panel.View()->RefreshNow();
  EXPECT_EQ(rig.panel.View()->Snapshot().marks.size(), 2u);
  gate.reset();
  ASSERT_TRUE(WaitFor([&] { return rig.Ended() == 1; }));
  ASSERT_TRUE(WaitFor([&] { return rig.Find<QLabel>("WorkProgressText")->text().startsWith("Выполнено 6 из 6"); }))
      << rig.Find<QLabel>("WorkProgressText")->text().toStdString();
  EXPECT_EQ(rig.Sim().PutDowns().size(), 4u);

  // Unfinished again, and the operator has cleared the table: a new run, from element 1.
  {
    rig.run.SetJournal(nullptr, {});
    JournalWriter earlier(journal);
    earlier.BeginRun(BindingOfFile(rig.ProjectPath()), settings);
    earlier.PutDown(0, rig.Element(0).P);
  }
  rig.run.SetJournal(std::make_shared<JournalWriter>(journal), BindingOfFile(rig.ProjectPath()));
  rig.tab.ChooseMatrix();
  cleared = true;
  // The button comes back through the window's relay after the run's end: a click before that is lost.
  ASSERT_TRUE(WaitFor([&] { return start->isEnabled(); }));
  QTest::mouseClick(start, Qt::LeftButton);
  EXPECT_EQ(questions.size(), 2u);
  ASSERT_TRUE(WaitFor([&] { return rig.Ended() == 2; }));
  EXPECT_EQ(rig.Sim().PutDowns().size(), 10u);
  EXPECT_TRUE(ReadJournalFile(journal).finished);
  EXPECT_TRUE(rig.errors.empty());
  rig.run.SetJournal(nullptr, {});
  std::filesystem::remove(journal);
}

// The box speaks the window's language: the pass posts the program's own text.
TEST(RunPanel, LimitBoxIsShownWhileTheWindowStaysLiveAndClosingItLetsThePassGoOn) {
  for (const bool english : {false, true}) {
    std::optional<EnglishScope> in_english;
    if (english) in_english.emplace();
    PanelRig rig;
    rig.settings.XSize.Set("35");  // portal 2 at X 40 lies beyond the X switch
    std::vector<QString> shown;
    std::function<void()> close_box;
    rig.panel.SetLimitBoxPresenter([&](QWidget*, const QString& message, std::function<void()> closed) {
      shown.push_back(message);
      close_box = std::move(closed);
    });
    QTest::mouseClick(rig.Find<QPushButton>("BitBtn38"), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return !shown.empty(); }));
    EXPECT_EQ(shown[0], english ? "Work stopped - a limit switch tripped" : kLimitSwitchMessage);
    const int refreshes = rig.panel.View()->Refreshes();
    ASSERT_TRUE(WaitFor([&] { return rig.panel.View()->Refreshes() > refreshes + 2; }));  // the window is live
    EXPECT_TRUE(rig.run.LimitBox.Pending().has_value());                                  // the pass still waits
    close_box();
    ASSERT_TRUE(WaitFor([&] { return rig.machine.THWork.Suspended(); }));
    EXPECT_FALSE(rig.run.LimitBox.Pending().has_value());
    QTest::mouseClick(rig.Find<QPushButton>("BitBtn40"), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return rig.Ended() == 1; }));
  }
}

}  // namespace
}  // namespace rzk::app

/*
 * Drives the colour reduction panel through its own widgets and checks both what it shows and what
 * reaches the model behind it. Each test builds a fresh fixture, puts a picture on the colours
 * tab, presses the reduce button and waits for the pass to end before reading the picture, the
 * report and the recorded errors. The pass runs on after the click returns and the widgets follow
 * the model through the event loop, so results are read after a wait; the cancel test alone looks
 * at the panel in between.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "app/panels/ReductionPanel.h"
#include "support/Pictures.h"
#include "support/QtWaitFor.h"

namespace rzk::app {
namespace {

const TColor kRed = RGBToColor(200, 20, 30);
const TColor kBlack = RGBToColor(0, 0, 0);
const TColor kNavy = RGBToColor(0, 0, 128);

using ::rzk::testing::WaitFor;

using ::rzk::testing::Picture;

// Red, black and navy portals, the colours tab and the panel between them.
struct ReductionFixture {
  // The order of these members matters: the reduction is built on the tab and the table, and the
  // panel on the reduction. Members are constructed top down and destroyed bottom up, so the panel
  // goes before what it refers to.
  ColoursTab colours;
  PortalTable portals;
  rzk::ReductionTab reduction{colours, portals};
  ReductionPanel panel{reduction};
  std::vector<QString> errors;

  ReductionFixture() {
    portals.AddPortal();
    portals.AddPortal();
    portals.PortalColors.Set({kRed, kBlack, kNavy});
    // Row 1 of the table is portal 1, the red one; the report test finds this label in its first
    // line.
    portals.Rows.SetCell(PortalTable::kLabelCol, 1, "Красный");
    // Messages are collected here, so a test can count them and compare their text.
    panel.SetErrorReporter([this](QWidget*, const QString& message) { errors.push_back(message); });
  }
  template <class T>
  T* Child(const char* name) {
    T* child = panel.findChild<T*>(name);
    // EXPECT rather than ASSERT, because ASSERT needs a function returning void. After a failed
    // lookup the null pointer still goes to the caller.
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  void WaitUntilDone() {
    ASSERT_TRUE(WaitFor([this] { return !panel.PassRunning(); }));
    QTest::qWait(50);  // the bindings refresh through the event loop
  }
};

QStringList ItemsOf(const QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
  return items;
}

TEST(ReductionPanelWidgetTest, ShowsTheChoicesInOneNarrowColumn) {
  ReductionFixture f;
  EXPECT_EQ(ItemsOf(f.Child<QComboBox>("ReduceMetric")), QStringList({"CIEDE2000", "CIE76", "RGB (взвешенное)"}));
  EXPECT_EQ(ItemsOf(f.Child<QComboBox>("ReduceDither")),
            QStringList({"Нет", "Флойд — Стейнберг", "Упорядоченное 4 × 4", "Флойд — Стейнберг в линейном свете"}));
  EXPECT_EQ(f.Child<QComboBox>("ReduceDither")->currentText(), "Флойд — Стейнберг в линейном свете");
  EXPECT_EQ(f.Child<QComboBox>("ReduceMetric")->currentText(), "CIEDE2000");
  EXPECT_EQ(f.Child<QCheckBox>("ReduceStock")->text(), "Учитывать запас плиток");
  EXPECT_FALSE(f.Child<QCheckBox>("ReduceStock")->isChecked());
  EXPECT_EQ(f.Child<QPushButton>("ReduceToTiles")->text(), "Уменьшить до цветов плиток");
  EXPECT_EQ(f.Child<QPushButton>("ReduceCancel")->text(), "Прервать");
  EXPECT_TRUE(f.Child<QPlainTextEdit>("ReduceReport")->isReadOnly());
  // The panel is not shown in this test, so isVisible would be false for every child. isHidden
  // tells whether the widget itself is hidden, whatever its parent's state.
  EXPECT_TRUE(f.Child<QProgressBar>("ReduceProgress")->isHidden());
  EXPECT_EQ(f.panel.findChild<QGroupBox*>()->title(), "Цвета плиток");
  EXPECT_LE(f.panel.minimumSizeHint().width(), ReductionPanel::kMaxWidth);
  EXPECT_LE(f.panel.maximumWidth(), ReductionPanel::kMaxWidth);
}

// The counts stand for the reduced picture: an undo greys them out under a notice, a redo shows them again.
TEST(ReductionPanelWidgetTest, AnUndoneReductionsCountsAreMarkedAsOfAnotherPicture) {
  ReductionFixture f;
  // The checks below use isVisible, which is true only when the parents are shown as well.
  f.panel.show();
  f.colours.OpenPicture(Picture(4, 2, [](int x, int) { return x < 2 ? kRed : kNavy; }), "two.bmp");
  auto* notice = f.Child<QLabel>("ReduceReportStale");
  auto* report = f.Child<QPlainTextEdit>("ReduceReport");
  ASSERT_TRUE(notice && report);
  EXPECT_TRUE(notice->isHidden());
  QTest::mouseClick(f.Child<QPushButton>("ReduceToTiles"), Qt::LeftButton);
  f.WaitUntilDone();
  ASSERT_TRUE(WaitFor([&] { return !report->toPlainText().isEmpty(); }));
  EXPECT_TRUE(notice->isHidden());
  EXPECT_TRUE(report->isEnabled());
  ASSERT_TRUE(f.colours.Undo());
  EXPECT_TRUE(WaitFor([&] { return notice->isVisible() && !report->isEnabled(); }));
  ASSERT_TRUE(f.colours.Redo());
  EXPECT_TRUE(WaitFor([&] { return notice->isHidden() && report->isEnabled(); }));
  EXPECT_TRUE(f.errors.empty());
}

// The operator's choices reach the model, the picture on the tab is reduced and the report is shown.
TEST(ReductionPanelWidgetTest, ReducesThePictureWithTheChosenSettingsAndShowsTheReport) {
  ReductionFixture f;
  // Six reddish pixels (3 columns by 2 rows) and four dark blue ones, none exactly a portal
  // colour. The pass therefore has to change every pixel for the check on the three tile colours
  // to hold.
  f.colours.OpenPicture(
      Picture(5, 2, [](int x, int) { return x < 3 ? RGBToColor(190, 40, 40) : RGBToColor(0, 0, 60); }), "a.bmp");
  f.portals.Rows.SetCell(PortalTable::kStockCol, 1, "4");
  auto* metric = f.Child<QComboBox>("ReduceMetric");
  metric->setCurrentIndex(1);
  // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so the
  // signal is sent by hand.
  emit metric->activated(1);
  f.Child<QCheckBox>("ReduceStock")->click();
  EXPECT_EQ(f.reduction.Options().metric, ColourMetric::kCIE76);
  EXPECT_TRUE(f.reduction.ReduceStock.Get());

  f.Child<QPushButton>("ReduceToTiles")->click();
  f.WaitUntilDone();
  EXPECT_TRUE(f.errors.empty()) << (f.errors.empty() ? "" : f.errors[0].toStdString());
  const Bitmap& reduced = *f.colours.ImageFire();
  // Only the number of red pixels is checked, not their places: dithering is left at its default
  // and may spread them differently.
  int red = 0;
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 5; ++x) {
      const TColor c = reduced.Pixel(x, y);
      EXPECT_TRUE(c == kRed || c == kBlack || c == kNavy) << x << ", " << y;
      red += c == kRed;
    }
  }
  EXPECT_EQ(red, 4);  // six red pixels, four red tiles held
  EXPECT_EQ(f.Child<QPlainTextEdit>("ReduceReport")->toPlainText().split('\n').first().toStdString(),
            "Портал 1 «Красный»: нужно 6, в запасе 4, уложено 4");
  EXPECT_TRUE(f.Child<QPushButton>("ReduceToTiles")->isEnabled());
  EXPECT_TRUE(f.Child<QProgressBar>("ReduceProgress")->isHidden());
}

TEST(ReductionPanelWidgetTest, CancelLeavesPictureAndReportAsTheyWere) {
  ReductionFixture f;
  // Large and many-coloured enough that the press of "Прервать" comes long before the end.
  f.colours.OpenPicture(Picture(700, 700, [](int x, int y) { return RGBToColor(x % 256, y % 256, (x * y) % 256); }),
                        "big.bmp");
  // A known text, so that a report left alone can be told from one cleared or rewritten.
  f.reduction.ReduceReport.SetLines({"прежний отчёт"});
  const auto before = f.colours.ImageFire();
  f.Child<QPushButton>("ReduceToTiles")->click();
  // No events are processed between the click and these checks, so the click itself must start the
  // pass and disable the settings.
  EXPECT_TRUE(f.panel.PassRunning());
  for (const char* name : {"ReduceToTiles", "ReduceMetric", "ReduceDither", "ReduceStock"})
    EXPECT_FALSE(f.Child<QWidget>(name)->isEnabled()) << name;
  EXPECT_FALSE(f.Child<QPushButton>("ReduceCancel")->isHidden());
  // A click on a disabled button does nothing, so this step also relies on the cancel button being
  // enabled during the pass.
  f.Child<QPushButton>("ReduceCancel")->click();
  f.WaitUntilDone();
  EXPECT_TRUE(f.errors.empty());
  EXPECT_EQ(f.colours.ImageFire(), before);
  EXPECT_EQ(f.Child<QPlainTextEdit>("ReduceReport")->toPlainText(), "прежний отчёт");
  EXPECT_TRUE(f.Child<QPushButton>("ReduceToTiles")->isEnabled());
  EXPECT_TRUE(f.Child<QPushButton>("ReduceCancel")->isHidden());
}

TEST(ReductionPanelWidgetTest, ARefusalIsShownAndTheControlsComeBack) {
  struct Case {
    const char* name;
    std::function<void(ReductionFixture&)> arrange;
    const char* message;
  };
  const Case cases[] = {
      {"no picture", [](ReductionFixture&) {}, "Нет картинки: откройте файл или возьмите картинку из редактора"},
      {"no portal",
       [](ReductionFixture& f) {
         // A picture has to be there first, otherwise the refusal for a missing picture could
         // answer in place of the one for an empty table.
         f.colours.OpenPicture(Bitmap(2, 2), "a.bmp");
         f.portals.SetPortalCount(0);
       },
       "В таблице порталов нет ни одного портала"},
  };
  for (const Case& c : cases) {
    // A new fixture for each case keeps the errors and the table of one from reaching the next, so
    // exactly one message is expected each time.
    ReductionFixture f;
    c.arrange(f);
    f.Child<QPushButton>("ReduceToTiles")->click();
    f.WaitUntilDone();
    ASSERT_EQ(f.errors.size(), 1u) << c.name;
    EXPECT_EQ(f.errors[0].toStdString(), c.message) << c.name;
    EXPECT_TRUE(f.Child<QPushButton>("ReduceToTiles")->isEnabled()) << c.name;
  }
}

}  // namespace
}  // namespace rzk::app

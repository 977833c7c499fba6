// The window on the screen it is given (1280 x 800 here, scaled as the environment's QT_SCALE_FACTOR says):
// it keeps its design size where the screen has room, and every control can be reached where it has not.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>

#include "app/MainWindow.h"
#include "app/Startup.h"
#include "form/FormModel.h"

namespace rzk::app {
namespace {

struct ShownWindow {
  ShownWindow() {
    EXPECT_TRUE(FormCreate(form, &window, StartRequest{}));
    window.show();
    QApplication::processEvents();
  }
  // Each tab in turn, shown, with its controls laid out.
  template <class F>
  void OverTabs(F&& visit) {
    QTabWidget* tabs = window.PageControl1();
    for (int i = 0; i < tabs->count(); ++i) {
      tabs->setCurrentIndex(i);
      QApplication::processEvents();
      visit(tabs->widget(i), tabs->tabText(i));
    }
  }

  FormModel form;
  TForm1 window{form};
};

// What an operator works with: named and shown.
bool IsControl(const QWidget* widget) {
  if (widget->objectName().isEmpty() || !widget->isVisible()) return false;
  return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
         qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractItemView*>(widget) ||
         qobject_cast<const QPlainTextEdit*>(widget);
}

TEST(ScreenFit, TheWindowFitsTheScreenAndEveryControlCanBeReached) {
  ShownWindow shown;
  TForm1& window = shown.window;
  const QSize room = window.screen()->availableGeometry().size();
  const QSize design(TForm1::kClientWidth, TForm1::kClientHeight);
  EXPECT_LE(window.width(), room.width());
  EXPECT_LE(window.height(), room.height());
  if (room.width() >= design.width() && room.height() >= design.height()) {
    EXPECT_EQ(window.size(), design);  // the design size, fixed, where it fits
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
  }

  QScrollArea* scroll = window.FormScroll();
  ASSERT_NE(scroll, nullptr);
  QStringList out_of_reach;
  int reached = 0;
  const auto reach = [&](QWidget* control, const QString& where) {
    scroll->ensureWidgetVisible(control, 0, 0);
    QApplication::processEvents();
    const QRect seen(scroll->viewport()->mapTo(&window, QPoint(0, 0)), scroll->viewport()->size());
    const QRect at(control->mapTo(&window, QPoint(0, 0)), control->size());
    // Reached: its middle is in view and at least half of it (a large list or view need not be whole).
    const QRect shown = seen.intersected(at);
    const bool half = 2LL * shown.width() * shown.height() >= 1LL * at.width() * at.height();
    if (!seen.contains(at.center()) || !half) out_of_reach << where + "/" + control->objectName();
    ++reached;
  };
  for (QWidget* control : window.findChild<QWidget*>("PositionBar")->findChildren<QWidget*>())
    if (IsControl(control)) reach(control, "PositionBar");
  shown.OverTabs([&](QWidget* page, const QString& tab) {
    for (QWidget* control : page->findChildren<QWidget*>())
      if (IsControl(control)) reach(control, tab);
  });
  EXPECT_GT(reached, 150);  // the walk went over the whole form
  EXPECT_TRUE(out_of_reach.isEmpty()) << out_of_reach.join(", ").toStdString();
}

}  // namespace
}  // namespace rzk::app

// The window on the screen it is given (1280 x 800 here, scaled as the environment's QT_SCALE_FACTOR says):
// it keeps its design size where the screen has room, every control can be reached where it has not, and no
// caption is cut.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>
#include <algorithm>

#include "app/MainWindow.h"
#include "app/Startup.h"
#include "form/FormModel.h"
#include "imaging/BmpCodec.h"
#include "support/Pictures.h"
#include "support/QtWaitFor.h"
#include "support/TempDir.h"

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
    // Scrolled to the whole control (ensureWidgetVisible would bring only an edit's text cursor into view).
    const QRect in_form(control->mapTo(scroll->widget(), QPoint(0, 0)), control->size());
    scroll->ensureVisible(in_form.center().x(), in_form.center().y(), in_form.width() / 2, in_form.height() / 2);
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

// A caption as it is drawn: without its shortcut marks, its widest line.
int TextWidth(const QFontMetrics& metrics, QString text) {
  text.remove('&');
  int width = 0;
  for (const QString& line : text.split('\n')) width = std::max(width, metrics.horizontalAdvance(line));
  return width;
}

// What of `widget`'s caption does not fit, or "" when it all does.
QString Cut(QWidget* widget) {
  const QFontMetrics metrics = widget->fontMetrics();
  QStyle* style = widget->style();
  int need = 0, have = 0;
  QString text;
  if (auto* label = qobject_cast<QLabel*>(widget)) {
    text = label->text();
    if (text.isEmpty() || label->wordWrap() || Qt::mightBeRichText(text)) return {};
    need = TextWidth(metrics, text);
    have = label->contentsRect().width() - 2 * label->margin() - std::max(label->indent(), 0);
    const int lines = static_cast<int>(text.count('\n')) + 1;
    if (lines * metrics.height() > label->contentsRect().height()) return text + " (lines)";
  } else if (auto* push = qobject_cast<QPushButton*>(widget)) {
    text = push->text();
    QStyleOptionButton option;
    option.initFrom(push);
    option.text = text;
    option.icon = push->icon();
    option.iconSize = push->iconSize();
    need = TextWidth(metrics, text) + (push->icon().isNull() ? 0 : push->iconSize().width() + 4);
    have = style->subElementRect(QStyle::SE_PushButtonContents, &option, push).width();
  } else if (auto* tool = qobject_cast<QToolButton*>(widget)) {
    text = tool->text();
    need = TextWidth(metrics, text);
    have = tool->contentsRect().width() - 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, tool);
  } else if (qobject_cast<QRadioButton*>(widget) || qobject_cast<QCheckBox*>(widget)) {
    auto* button = static_cast<QAbstractButton*>(widget);
    text = button->text();
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = text;
    const auto element =
        qobject_cast<QRadioButton*>(widget) ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents;
    need = TextWidth(metrics, text);
    have = style->subElementRect(element, &option, button).width();
  } else if (auto* box = qobject_cast<QGroupBox*>(widget)) {
    text = box->title();
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = text;
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.textAlignment = box->alignment();
    const QRect title = style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    need = TextWidth(metrics, text);
    have = std::min(title.width(), box->width() - std::max(title.left(), 0));
  } else if (auto* slot = qobject_cast<QLineEdit*>(widget)) {
    if (!slot->isReadOnly()) return {};  // an edit scrolls what is typed into it
    text = slot->text();
    need = TextWidth(metrics, text);
    const QMargins margins = slot->textMargins();
    have = slot->contentsRect().width() - margins.left() - margins.right() -
           2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, slot) - 4;  // the edit's own inset
  } else if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) {
    // The heading line a memo starts with, where the memo does not wrap its lines.
    if (memo->lineWrapMode() != QPlainTextEdit::NoWrap || memo->document()->isEmpty()) return {};
    text = memo->document()->firstBlock().text();
    need = TextWidth(metrics, text);
    have = memo->viewport()->width() - 2 * static_cast<int>(memo->document()->documentMargin());
  } else {
    return {};
  }
  if (text.isEmpty() || need <= have) return {};
  return QString("\"%1\" needs %2, has %3").arg(text).arg(need).arg(have);
}

TEST(NoClippedText, EveryCaptionFitsItsTextOnEveryTab) {
  ShownWindow shown;
  // The information list with its five lines of a picture.
  const testing::TempDir folder("clip");
  const std::string picture = folder.path() + "/picture.bmp";
  WriteBmpFile(picture, testing::Picture(30, 20, [](int x, int y) { return RGBToColor(8 * x, 12 * y, 90); }));
  shown.form.editor.OpenPicture(picture);
  auto* info = shown.window.findChild<QListWidget*>("ListBox1");
  ASSERT_NE(info, nullptr);
  ASSERT_TRUE(testing::WaitFor([&] { return info->count() == 5; }));  // the list follows the model by the event loop

  QStringList cut;
  int checked = 0;
  const auto check = [&](QWidget* parent, const QString& where) {
    for (QWidget* widget : parent->findChildren<QWidget*>()) {
      if (!widget->isVisible()) continue;
      ++checked;
      const QString what = Cut(widget);
      if (!what.isEmpty()) cut << where + "/" + widget->objectName() + ": " + what;
    }
  };
  check(shown.window.findChild<QWidget*>("PositionBar"), "PositionBar");
  shown.OverTabs([&](QWidget* page, const QString& tab) { check(page, tab); });
  EXPECT_GT(checked, 200);
  EXPECT_TRUE(cut.isEmpty()) << cut.join("\n").toStdString();

  shown.window.PageControl1()->setCurrentIndex(1);
  QApplication::processEvents();
  for (int i = 0; i < info->count(); ++i)
    EXPECT_TRUE(info->viewport()->rect().contains(info->visualItemRect(info->item(i))))
        << "line " << i + 1 << " of the information list is not shown whole";
}

}  // namespace
}  // namespace rzk::app

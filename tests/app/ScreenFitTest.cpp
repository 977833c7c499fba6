// The window on the screen it is given (1280 x 800 here, scaled as the environment's QT_SCALE_FACTOR says):
// it keeps its design size where the screen has room, every tab fits its page at that size (no control runs
// past the edge of its panel or lies over another), every control can be scrolled into view whole where the
// screen has no room, and no caption is cut.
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
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "../form/WorkRig.h"
#include "EnglishScope.h"
#include "UnfinishedRun.h"
#include "app/MainWindow.h"
#include "app/Places.h"
#include "app/Startup.h"
#include "app/panels/MachineView.h"
#include "app/panels/PortalPanel.h"
#include "form/FormModel.h"
#include "imaging/BmpCodec.h"
#include "support/Pictures.h"
#include "support/QtWaitFor.h"
#include "support/SourceTree.h"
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

// What an operator reads or works with: the controls and every shown caption beside them.
bool IsLaidOut(const QWidget* widget) {
  if (IsControl(widget)) return true;
  if (!widget->isVisible()) return false;
  if (auto* label = qobject_cast<const QLabel*>(widget)) return !label->text().isEmpty();
  if (auto* box = qobject_cast<const QGroupBox*>(widget)) return !box->title().isEmpty();
  return qobject_cast<const QProgressBar*>(widget) != nullptr;
}

QString NameOf(const QWidget* widget) {
  if (!widget->objectName().isEmpty()) return widget->objectName();
  for (const char* caption : {"text", "title"})
    if (const QString text = widget->property(caption).toString(); !text.isEmpty()) return "\"" + text + "\"";
  return widget->metaObject()->className();
}

QRect InForm(const QWidget* widget, const QWidget* form) {
  return QRect(widget->mapTo(form, QPoint(0, 0)), widget->size());
}

// Where `widget` is cut by the edge of one of its panels, up to the form: that panel's name, else "".
QString CutBy(const QWidget* widget, const QWidget* form) {
  const QRect whole = InForm(widget, form);
  for (const QWidget* panel = widget->parentWidget(); panel && panel != form; panel = panel->parentWidget())
    if (!InForm(panel, form).contains(whole)) return NameOf(panel);
  return {};
}

// Every control and caption of `page` lies wholly inside each panel that holds it, and none lies over another.
QStringList Misplaced(QWidget* page, const QWidget* form) {
  QStringList wrong;
  if (page->width() < page->minimumSizeHint().width() || page->height() < page->minimumSizeHint().height())
    wrong << QString("%1 needs %2 x %3, has %4 x %5")
                 .arg(page->objectName())
                 .arg(page->minimumSizeHint().width())
                 .arg(page->minimumSizeHint().height())
                 .arg(page->width())
                 .arg(page->height());
  std::vector<QWidget*> shown;
  for (QWidget* widget : page->findChildren<QWidget*>())
    if (IsLaidOut(widget)) shown.push_back(widget);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (const QString by = CutBy(shown[i], form); !by.isEmpty()) wrong << NameOf(shown[i]) + " runs past " + by;
    for (std::size_t j = i + 1; j < shown.size(); ++j)
      if (!shown[i]->isAncestorOf(shown[j]) && !shown[j]->isAncestorOf(shown[i]) &&
          InForm(shown[i], form).intersects(InForm(shown[j], form)))
        wrong << NameOf(shown[i]) + " lies over " + NameOf(shown[j]);
  }
  return wrong;
}

QSize ClientRoomForTest(const TForm1& window) {
  return window.screen()->availableGeometry().marginsRemoved(window.windowHandle()->frameMargins()).size();
}

// Scrolls the form to `control` as an operator would (ensureWidgetVisible would bring only an edit's text cursor
// into view): true when it is then whole in view, or fills the view when it is larger (the picture's scroll box
// at 200 %).
bool ScrolledIntoView(TForm1& window, QWidget* control) {
  QScrollArea* scroll = window.FormScroll();
  const QRect in_form = InForm(control, scroll->widget());
  const auto scroll_to = [](QScrollBar* bar, int start, int length, int view) {
    if (length >= view || start < bar->value()) {
      bar->setValue(start);
    } else if (start + length > bar->value() + view) {
      bar->setValue(start + length - view);
    }
  };
  scroll_to(scroll->horizontalScrollBar(), in_form.x(), in_form.width(), scroll->viewport()->width());
  scroll_to(scroll->verticalScrollBar(), in_form.y(), in_form.height(), scroll->viewport()->height());
  QApplication::processEvents();
  const QRect seen(scroll->viewport()->mapTo(&window, QPoint(0, 0)), scroll->viewport()->size());
  const QRect at(control->mapTo(&window, QPoint(0, 0)), control->size());
  const QRect in_view = seen.intersected(at);
  return in_view.width() >= std::min(at.width(), seen.width()) &&
         in_view.height() >= std::min(at.height(), seen.height());
}

// What of `page` is misplaced or cannot be scrolled into view whole.
QStringList Unfit(TForm1& window, QWidget* page, const QString& where, int& reached) {
  QStringList wrong;
  for (const QString& misplaced : Misplaced(page, window.FormScroll()->widget())) wrong << where + ": " + misplaced;
  for (QWidget* control : page->findChildren<QWidget*>()) {
    if (!IsControl(control)) continue;
    ++reached;
    if (!ScrolledIntoView(window, control)) wrong << where + ": " + control->objectName() + " is not reached whole";
  }
  return wrong;
}

// The controls of `bar` (outside the scrolled form) that are not whole inside the window.
QStringList OutOfWindow(const TForm1& window, const QWidget* bar) {
  QStringList wrong;
  for (const QWidget* control : bar->findChildren<QWidget*>())
    if (IsLaidOut(control) && !window.rect().contains(QRect(control->mapTo(&window, QPoint(0, 0)), control->size())))
      wrong << NameOf(control) + " is out of the window";
  return wrong;
}

TEST(ScreenFit, TheWindowFitsTheScreenAndEveryControlCanBeReachedWhole) {
  ShownWindow shown;
  TForm1& window = shown.window;
  const QRect free = window.screen()->availableGeometry();
  ASSERT_NE(window.windowHandle(), nullptr);
  const QSize room = free.marginsRemoved(window.windowHandle()->frameMargins()).size();  // for the client area
  const QSize design(TForm1::kClientWidth, TForm1::kClientHeight);
  EXPECT_TRUE(free.contains(window.frameGeometry())) << "the window with its frame runs past the screen";
  const bool room_for_design = room.width() >= design.width() && room.height() >= design.height();
  if (room_for_design) {
    // The design size at first where it fits, more only where the pages need it in the desktop's font.
    EXPECT_GE(window.width(), design.width());
    EXPECT_GE(window.height(), design.height());
    EXPECT_EQ(window.minimumSize(), window.size());
  }
  ASSERT_NE(window.FormScroll(), nullptr);
  QWidget* bar = window.findChild<QWidget*>("PositionBar");
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(window.FormScroll()->isAncestorOf(bar)) << "the position bar scrolls away with the form";

  int reached = 0;
  QStringList unfit = OutOfWindow(window, bar);
  shown.OverTabs([&](QWidget* page, const QString& tab) {
    // With room for it, no page needs scrolling.
    if (room_for_design && (window.FormScroll()->horizontalScrollBar()->isVisible() ||
                            window.FormScroll()->verticalScrollBar()->isVisible()))
      unfit << tab + " scrolls in a window the screen has room for";
    unfit << Unfit(window, page, tab, reached);
    // Scrolled to the far corner of the form, the position bar is still whole in view.
    window.FormScroll()->horizontalScrollBar()->setValue(window.FormScroll()->horizontalScrollBar()->maximum());
    window.FormScroll()->verticalScrollBar()->setValue(window.FormScroll()->verticalScrollBar()->maximum());
    QApplication::processEvents();
    for (const QString& out : OutOfWindow(window, bar)) unfit << tab + " scrolled: " + out;
  });
  EXPECT_GT(reached, 150);  // the walk went over the whole form
  EXPECT_TRUE(unfit.isEmpty()) << unfit.join("\n").toStdString();
}

// Enlarged, the window lays its pages out larger and the live view grows with them; the position bar stays on
// top, and nothing scrolls.
TEST(ScreenFit, AnEnlargedWindowGrowsTheLiveView) {
  ShownWindow shown;
  TForm1& window = shown.window;
  window.PageControl1()->setCurrentIndex(5);
  QApplication::processEvents();
  auto* view = window.findChild<QWidget*>("MachineView");
  ASSERT_NE(view, nullptr);
  const QSize before = view->size();
  const QSize room = ClientRoomForTest(window);
  const QSize larger = QSize(window.width() + 300, window.height() + 150).boundedTo(room);
  if (larger.width() <= window.width() || larger.height() <= window.height())
    GTEST_SKIP() << "the screen has no room to enlarge the window";
  window.resize(larger);
  ASSERT_TRUE(testing::WaitFor([&] { return window.size() == larger; }));
  QApplication::processEvents();
  EXPECT_GT(view->width(), before.width());
  EXPECT_GT(view->height(), before.height());
  EXPECT_FALSE(window.FormScroll()->horizontalScrollBar()->isVisible());
  EXPECT_FALSE(window.FormScroll()->verticalScrollBar()->isVisible());
  int reached = 0;
  const QStringList unfit = Unfit(window, window.PageControl1()->currentWidget(), "enlarged", reached);
  EXPECT_TRUE(unfit.isEmpty()) << unfit.join("\n").toStdString();

  // The wheel zooms the live view about the cursor, a double click fits it again.
  auto* live = static_cast<MachineView*>(view);
  EXPECT_TRUE(live->Zoom().Fitted());
  const QPointF at(view->width() / 4.0, view->height() / 3.0);
  QWheelEvent wheel(at, view->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(view, &wheel);
  EXPECT_DOUBLE_EQ(live->Zoom().Scale(), ViewZoom::kWheelStep);
  QTest::mouseDClick(view, Qt::LeftButton);
  EXPECT_TRUE(live->Zoom().Fitted());
}

TEST(ScreenFit, TheProjectTabFitsWithTheOfferOfAnUnfinishedRun) {
  ShownWindow shown;
  const testing::TempDir folder("fit-resume");
  const std::string project = testing::WriteSmallProject(folder);
  testing::WriteUnfinishedRun(project);
  QTabWidget* tabs = shown.window.PageControl1();
  tabs->setCurrentIndex(5);
  // The same project without a run to go on with first: the view's height with a project shown and no offer.
  const testing::TempDir plain_folder("fit-resume-plain");
  shown.form.project.OpenProject(testing::WriteSmallProject(plain_folder));
  QTest::qWait(50);
  auto* view = shown.window.findChild<QWidget*>("MachineView");
  ASSERT_NE(view, nullptr);
  const int view_height = view->height();
  shown.form.project.OpenProject(project);
  auto* doubt = shown.window.findChild<QWidget*>("ResumeDoubt");
  ASSERT_NE(doubt, nullptr);
  ASSERT_TRUE(testing::WaitFor([&] { return doubt->isVisible(); }));  // the whole offer, with its question
  QApplication::processEvents();
  // The live view keeps its height under the offer (it lost half of it before, 373 to 180 pixels here); the
  // two pixels allowed are a difference seen with and without the offer and not explained yet.
  EXPECT_TRUE(testing::WaitFor([&] { return std::abs(view->height() - view_height) <= 2; }))
      << view->height() << " was " << view_height;
  QTest::qWait(50);  // the form takes the room the offer adds

  int reached = 0;
  const QStringList unfit = Unfit(shown.window, tabs->currentWidget(), tabs->tabText(5), reached);
  EXPECT_TRUE(unfit.isEmpty()) << unfit.join("\n").toStdString();
  EXPECT_GT(reached, 30);
}

// While a pass runs its tab shows a progress bar and "Прервать", and a refused pace, a palette older than its
// picture or tile counts of another picture show a notice: the tabs still fit their pages with all of them shown.
TEST(ScreenFit, TheTabsFitWithTheirProgressBarsAndNotices) {
  ShownWindow shown;
  shown.form.pace.EnterPaceText("XMaxSpeed", "abc");  // two lines of refusal under the pace edits
  auto* refusal = shown.window.findChild<QLabel*>("PaceMessage");
  ASSERT_NE(refusal, nullptr);
  ASSERT_TRUE(testing::WaitFor([&] { return !refusal->text().isEmpty(); }));
  int reached = 0;
  int shown_extra = 0;
  QStringList unfit;
  shown.OverTabs([&](QWidget* page, const QString& tab) {
    // As a running pass shows them (WorkerPass, BindBackgroundTask), and the stale palette notices.
    for (QWidget* widget : page->findChildren<QWidget*>()) {
      const bool pass_control = qobject_cast<QProgressBar*>(widget) || widget->objectName().endsWith("Cancel");
      const bool notice = widget->objectName() == "StalePaletteNotice" || widget->objectName() == "ReduceReportStale";
      if (widget->isHidden() && (pass_control || notice)) {
        widget->setVisible(true);
        ++shown_extra;
      }
    }
    QApplication::processEvents();
    unfit << Unfit(shown.window, page, tab, reached);
  });
  EXPECT_GE(shown_extra, 10);
  EXPECT_TRUE(unfit.isEmpty()) << unfit.join("\n").toStdString();
}

// The mosaic preview opens as a window of its own: on the screen whole, as large as the screen lets it be.
TEST(ScreenFit, TheMosaicPreviewWindowOpensOnTheScreen) {
  ShownWindow shown;
  shown.window.PageControl1()->setCurrentIndex(4);
  auto* open = shown.window.findChild<QPushButton*>("MosaicPreviewButton");
  ASSERT_NE(open, nullptr);
  open->click();
  auto* preview = shown.window.findChild<QWidget*>("MosaicPreview");
  ASSERT_NE(preview, nullptr);
  ASSERT_TRUE(testing::WaitFor([&] { return preview->isVisible(); }));
  const QRect room = preview->screen()->availableGeometry();
  EXPECT_TRUE(room.contains(preview->frameGeometry()))
      << preview->frameGeometry().width() << " x " << preview->frameGeometry().height() << " on " << room.width()
      << " x " << room.height();
  preview->close();
}

// A caption as it is drawn: without its shortcut marks, its widest line.
int TextWidth(const QFontMetrics& metrics, QString text) {
  text.remove('&');
  int width = 0;
  for (const QString& line : text.split('\n')) width = std::max(width, metrics.horizontalAdvance(line));
  return width;
}

// The cells of `grid` in view whose text does not fit the cell, or "" when all do. The form's grids write a
// cell's text a few pixels in from its left edge; an item view of the toolkit's own drawing keeps its inset
// on both sides.
QString CutCells(QTableView* grid) {
  const QFontMetrics metrics = grid->fontMetrics();
  const bool own_drawing = dynamic_cast<const GridCellDelegate*>(grid->itemDelegate()) != nullptr;
  const int inset = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
  const QAbstractItemModel* model = grid->model();
  QStringList cut;
  for (int row = 0; row < model->rowCount(); ++row)
    for (int col = 0; col < model->columnCount(); ++col) {
      const QModelIndex index = model->index(row, col);
      const QString text = index.data().toString();
      const QRect cell = grid->visualRect(index);
      if (text.isEmpty() || !grid->viewport()->rect().intersects(cell)) continue;  // nothing shown there
      const int have = own_drawing ? GridCellDelegate::TextRect(cell).width() : cell.width() - inset;
      const int need = TextWidth(metrics, text);
      if (need > have || metrics.height() > cell.height())
        cut << QString("cell (%1, %2) \"%3\" needs %4 x %5, has %6 x %7")
                   .arg(col)
                   .arg(row)
                   .arg(text)
                   .arg(need)
                   .arg(metrics.height())
                   .arg(have)
                   .arg(cell.height());
    }
  return cut.join("; ");
}

// What of `widget`'s caption does not fit, or "" when it all does.
QString Cut(QWidget* widget) {
  const QFontMetrics metrics = widget->fontMetrics();
  QStyle* style = widget->style();
  int need = 0, have = 0;
  QString text;
  if (auto* label = qobject_cast<QLabel*>(widget)) {
    text = label->text();
    if (text.isEmpty() || Qt::mightBeRichText(text)) return {};
    if (label->wordWrap()) {  // every line it wraps into in view
      const int height = label->heightForWidth(label->width());
      if (height > label->height())
        return QString("\"%1\" needs %2 high, has %3").arg(text).arg(height).arg(label->height());
      return {};
    }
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
    text = slot->text();
    // An edit scrolls what is typed into it, which a file's path may need; a figure is read whole.
    if (!slot->isReadOnly() && (text.contains('/') || text.contains('\\'))) return {};
    need = TextWidth(metrics, text);
    const QMargins margins = slot->textMargins();
    have = slot->contentsRect().width() - margins.left() - margins.right() -
           2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, slot) - 4;  // the edit's own inset
  } else if (auto* box = qobject_cast<QComboBox*>(widget)) {
    if (box->isEditable()) return {};  // its edit scrolls the text, as an edit does
    text = box->currentText();
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.currentText = text;
    option.editable = false;
    need = TextWidth(metrics, text);
    have = style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box).width() -
           2;  // the label's inset in its field
  } else if (auto* grid = qobject_cast<QTableView*>(widget)) {
    return CutCells(grid);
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

// What of the window's captions, over the position bar and every tab, is cut; `checked` counts what was
// measured.
QStringList CutOnEveryTab(TForm1& window, int& checked) {
  QStringList cut;
  const auto check = [&](QWidget* parent, const QString& where) {
    for (QWidget* widget : parent->findChildren<QWidget*>()) {
      if (!widget->isVisible()) continue;
      ++checked;
      const QString what = Cut(widget);
      if (!what.isEmpty()) cut << where + "/" + widget->objectName() + ": " + what;
    }
  };
  check(window.findChild<QWidget*>("PositionBar"), "PositionBar");
  QTabWidget* tabs = window.PageControl1();
  const int shown = tabs->currentIndex();
  for (int i = 0; i < tabs->count(); ++i) {
    tabs->setCurrentIndex(i);
    QApplication::processEvents();
    check(tabs->widget(i), tabs->tabText(i));
  }
  tabs->setCurrentIndex(shown);
  QApplication::processEvents();
  return cut;
}

TEST(NoClippedText, EveryCaptionFitsItsTextOnEveryTab) {
  ShownWindow shown;
  // The information list with its five lines of a picture, and the palette grids filled from it.
  const testing::TempDir folder("clip");
  const std::string picture = folder.path() + "/picture.bmp";
  WriteBmpFile(picture,
               testing::Picture(30, 20, [](int x, int y) { return RGBToColor(40 * (x % 6), 60 * (y % 4), 90); }));
  shown.form.editor.OpenPicture(picture);
  shown.form.colours.TakeFromEditor(shown.form.editor);
  ASSERT_TRUE(shown.form.colours.ExtractPalette());
  shown.form.palette.TakePaletteFromColours();
  auto* info = shown.window.findChild<QListWidget*>("ListBox1");
  ASSERT_NE(info, nullptr);
  auto* palette = shown.window.findChild<QTableView*>("PalGrid");
  auto* mapping = shown.window.findChild<QTableView*>("Pall");
  ASSERT_TRUE(palette && mapping);
  // The views follow the models by the event loop.
  ASSERT_TRUE(testing::WaitFor([&] {  // 24 colours: 6 reds by 4 greens
    return info->count() == 5 && palette->model()->rowCount() == 24 && mapping->model()->rowCount() == 24;
  }));

  int checked = 0;
  QStringList cut = CutOnEveryTab(shown.window, checked);
  // The tab captions: each whole, and every tab on the bar without scrolling it.
  const QTabBar* bar = shown.window.PageControl1()->tabBar();
  const int space = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
  for (int i = 0; i < bar->count(); ++i) {
    const QRect tab = bar->tabRect(i);
    const int need = TextWidth(bar->fontMetrics(), bar->tabText(i)) + space;
    if (need > tab.width() || !bar->rect().contains(tab))
      cut << QString("tab \"%1\" needs %2, has %3 at %4 on a bar of %5")
                 .arg(bar->tabText(i))
                 .arg(need)
                 .arg(tab.width())
                 .arg(tab.x())
                 .arg(bar->width());
  }
  EXPECT_GT(checked, 200);
  EXPECT_TRUE(cut.isEmpty()) << cut.join("\n").toStdString();

  shown.window.PageControl1()->setCurrentIndex(1);
  QApplication::processEvents();
  // Each line in view, its text as wide as the list writes it (the item view's inset on both sides).
  const int inset = 2 * (info->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, info) + 1);
  for (int i = 0; i < info->count(); ++i) {
    const QRect line = info->visualItemRect(info->item(i));
    EXPECT_TRUE(info->viewport()->rect().contains(line))
        << "line " << i + 1 << " of the information list is not in view";
    EXPECT_LE(TextWidth(info->fontMetrics(), info->item(i)->text()), line.width() - inset)
        << "line " << i + 1 << " of the information list is cut: " << info->item(i)->text().toStdString();
  }
}

// The window as a day's job leaves it, in Russian and in English, with the lists of recent files the program
// keeps: the demo project open with a matrix chosen,
// the picture's quantities counted (their orange advice under the edits), and then a run under way with a tile
// in hand. Every caption, edit and line is read whole in each state.
TEST(NoClippedText, NothingIsCutWithAProjectLoadedAndDuringARunInBothLanguages) {
  for (const bool english : {false, true}) {
    SCOPED_TRACE(english ? "English" : "Russian");
    std::optional<EnglishScope> language;
    if (english) language.emplace();
    const testing::TempDir folder("clip-day");
    StartRequest demo;
    demo.demo_dir = QString::fromStdString(folder.path());
    demo.profile_path = QString::fromStdString(testing::DemoProfile());
    FormModel form;
    TForm1 window(form);
    ASSERT_TRUE(FormCreate(form, &window, demo));
    // The recent lists beside the open buttons, as the program's window has them.
    Places places(QString::fromStdString(folder.File("rzk.ini")));
    new PlacesKeeper(window, form, places);
    window.show();
    QApplication::processEvents();
    const auto click = [&window](const char* name) {
      auto* button = window.findChild<QPushButton*>(name);
      ASSERT_NE(button, nullptr) << name;
      ASSERT_TRUE(testing::WaitFor([button] { return button->isEnabled(); })) << name;
      button->click();
    };

    const std::uint64_t counts = form.digitisation.Counting.Ended.Get();
    click("BitBtn30");  // "Расчитать количества"
    ASSERT_TRUE(testing::WaitFor([&] { return form.digitisation.Counting.Ended.Get() > counts; }));
    // The demonstration opened its project with the first matrix chosen, and the estimate came.
    ASSERT_TRUE(testing::WaitFor(
        [&] { return form.project.MatrixList.ItemIndex() == 0 && !form.project.Estimate.Get().empty(); }));
    QTest::qWait(50);  // the bindings refresh through the event loop
    int checked = 0;
    QStringList cut = CutOnEveryTab(window, checked);
    for (QString& line : cut) line = "loaded: " + line;

    // A tile in hand: the status, the current row and column and the progress as a run shows them.
    form.Settings.TimeSleep.Set("-1");
    auto second = std::make_unique<testing::TileGate>(form.project.Status, 2);
    window.PageControl1()->setCurrentIndex(5);
    click("BitBtn38");
    ASSERT_TRUE(second->WaitHeld());
    QTest::qWait(100);
    for (const QString& line : CutOnEveryTab(window, checked)) cut << "running: " + line;
    click("BitBtn40");
    second.reset();
    ASSERT_TRUE(testing::WaitFor([&] { return !form.run.RunActive(); }));
    QTest::qWait(50);
    for (const QString& line : CutOnEveryTab(window, checked)) cut << "stopped: " + line;
    EXPECT_GT(checked, 600);
    EXPECT_TRUE(cut.isEmpty()) << cut.join("\n").toStdString();
  }
}

}  // namespace
}  // namespace rzk::app

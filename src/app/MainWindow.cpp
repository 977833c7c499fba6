#include "app/MainWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QShowEvent>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <vector>

#include "app/Bind.h"
#include "app/Hints.h"
#include "app/Shortcuts.h"
#include "app/WindowFit.h"
#include "app/panels/ColoursPanel.h"
#include "app/panels/DigitisationPanel.h"
#include "app/panels/ImageEditorPanel.h"
#include "app/panels/MachineView.h"
#include "app/panels/PalettePanel.h"
#include "app/panels/ProjectPanel.h"
#include "app/panels/ReductionPanel.h"
#include "app/panels/ResumePanel.h"
#include "app/panels/RunPanel.h"
#include "app/panels/SettingsTab.h"
#include "base/Messages.h"
#include "form/FormModel.h"
#include "session/WindowSession.h"

namespace rzk::app {
namespace {

// A caption of the window made outside its class, in the language in use.
QString InWindow(const char* russian) { return QCoreApplication::translate("rzk::app::TForm1", russian); }

// While the offer to go on with an unfinished run stands under the run's controls, the live view keeps the
// height it had: the form grows by the offer (the window with it where the screen has room), rather than the
// view shrinking under it.
class KeepViewSize : public QObject {
 public:
  KeepViewSize(QWidget* offer, QWidget* view) : QObject(offer), view_(view), least_(view->minimumHeight()) {
    offer->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (!view_) return false;  // the run panel may go first when the window closes
    if (event->type() == QEvent::Show) view_->setMinimumHeight(std::max(view_->height(), least_));
    if (event->type() == QEvent::Hide) view_->setMinimumHeight(least_);
    return false;
  }

 private:
  QPointer<QWidget> view_;
  int least_;
};

// A tab page holding the given panels side by side.
QWidget* Page(std::initializer_list<QWidget*> panels) {
  // Created without a parent; the tab widget takes ownership when the page is added. The layout in
  // turn makes each panel a child of the page, and the equal stretch of 1 shares the width among
  // them.
  auto* page = new QWidget;
  auto* row = new QHBoxLayout(page);
  row->setContentsMargins(2, 2, 2, 2);
  for (QWidget* panel : panels) row->addWidget(panel, 1);
  return page;
}

struct TabInfo {
  const char* object_name;
  const char* caption;
  std::function<QWidget*(FormModel&, WindowSession&)> make;
};

// The six tabs of PageControl1, in order.
std::vector<TabInfo> Tabs() {
  return {
      {"RZKTunes", QT_TRANSLATE_NOOP("rzk::app::TForm1", "Настройки"),
       [](FormModel& form, WindowSession&) { return new SettingsTab(form); }},
      {"TabSheet2", QT_TRANSLATE_NOOP("rzk::app::TForm1", "Работа с изображениями"),
       [](FormModel& form, WindowSession&) {
         return Page({new ImageEditorPanel(form.editor, [&form] { return *form.colours.ImageFire(); })});
       }},
      {"TabSheet3", QT_TRANSLATE_NOOP("rzk::app::TForm1", "Цвета"),
       [](FormModel& form, WindowSession&) {
         return Page({new ColoursPanel(form.colours, form.editor), new ReductionPanel(form.reduction)});
       }},
      {"TabSheet4", QT_TRANSLATE_NOOP("rzk::app::TForm1", "Подготовка палитры"),
       [](FormModel& form, WindowSession&) { return Page({new PalettePanel(form.palette, form.portals)}); }},
      {"TabSheet5", QT_TRANSLATE_NOOP("rzk::app::TForm1", "Оцифровка"),
       [](FormModel& form, WindowSession&) { return Page({new DigitisationPanel(form.digitisation)}); }},
      {"TabSheet6", QT_TRANSLATE_NOOP("rzk::app::TForm1", "Работа с проектом Мозаика"),
       [](FormModel& form, WindowSession& run) {
         // The offer to go on with an unfinished run stands below the run's own controls, where the live view
         // gives it room: the project side has none to spare.
         auto* run_side = new QWidget;
         auto* column = new QVBoxLayout(run_side);
         column->setContentsMargins(0, 0, 0, 0);
         auto* run_panel = new RunPanel(run.session, form.project, form.portals, form.Tablo, form.Settings);
         auto* offer = new ResumePanel(run.resume, form.project);
         column->addWidget(run_panel, 1);
         column->addWidget(offer);
         if (auto* view = run_panel->findChild<MachineView*>()) new KeepViewSize(offer, view);
         return Page({new ProjectPanel(form.project), run_side});
       }},
  };
}

// The pages under the position bar. Their wrapped captions give the layout a height for each width, and the
// scroll area would take the tallest page's, far taller than the form needs: the form's height is that of its
// layout's minimum, as a fixed form has.
class FormArea : public QWidget {
 public:
  bool hasHeightForWidth() const override { return false; }
  int heightForWidth(int) const override { return -1; }  // asked by the scroll area of the layout itself
};

QLineEdit* MakeTablo(const char* name, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setReadOnly(true);
  edit->setFixedWidth(90);
  return edit;
}

// A lamp of the position bar: its name on a background that shows the state, the state in words in its hint.
struct LampInfo {
  const char* name;
  const char* caption;
  const char* what;
  // Points into the model's SignalDisplay and is read again at each refresh, so the field must
  // live as long as the lamp.
  const Field<SwitchState>* state;
  const char* open_text;
  const char* closed_text;
};

void AddSwitchLamps(QWidget* bar, QHBoxLayout* row, const SignalDisplay& lamps) {
  const LampInfo kLamps[] = {
      {"XLimitLamp", QT_TRANSLATE_NOOP("rzk::app::TForm1", "КВ X"),
       QT_TRANSLATE_NOOP("rzk::app::TForm1", "Концевой выключатель X"), &lamps.XLimit,
       QT_TRANSLATE_NOOP("rzk::app::TForm1", "разомкнут"), QT_TRANSLATE_NOOP("rzk::app::TForm1", "замкнут")},
      {"YLimitLamp", QT_TRANSLATE_NOOP("rzk::app::TForm1", "КВ Y"),
       QT_TRANSLATE_NOOP("rzk::app::TForm1", "Концевой выключатель Y"), &lamps.YLimit,
       QT_TRANSLATE_NOOP("rzk::app::TForm1", "разомкнут"), QT_TRANSLATE_NOOP("rzk::app::TForm1", "замкнут")},
      {"ZLimitLamp", QT_TRANSLATE_NOOP("rzk::app::TForm1", "КВ Z"),
       QT_TRANSLATE_NOOP("rzk::app::TForm1", "Концевой выключатель Z"), &lamps.ZLimit,
       QT_TRANSLATE_NOOP("rzk::app::TForm1", "разомкнут"), QT_TRANSLATE_NOOP("rzk::app::TForm1", "замкнут")},
      {"GripperLamp", QT_TRANSLATE_NOOP("rzk::app::TForm1", "Захват"), QT_TRANSLATE_NOOP("rzk::app::TForm1", "Захват"),
       &lamps.Gripper, QT_TRANSLATE_NOOP("rzk::app::TForm1", "открыт"),
       QT_TRANSLATE_NOOP("rzk::app::TForm1", "закрыт")},
  };
  for (const LampInfo& info : kLamps) {
    auto* lamp = new QLabel(InWindow(info.caption), bar);
    lamp->setObjectName(info.name);
    lamp->setAlignment(Qt::AlignCenter);
    lamp->setMargin(2);
    // Without this the label would not paint the palette's Window colour, and the lamp would show
    // no state.
    lamp->setAutoFillBackground(true);
    row->addWidget(lamp);
    // `info` is captured by copy because kLamps is a local array that is gone when this function
    // returns. OnModelChange also calls the lambda at once, so a lamp has its colour and hint
    // before the first change.
    OnModelChange(lamp, *info.state, [lamp, info] {
      const SwitchState state = info.state->Get();
      const char* text = state == SwitchState::Closed ? info.closed_text
                         : state == SwitchState::Open ? info.open_text
                                                      : QT_TRANSLATE_NOOP("rzk::app::TForm1", "не назначен");
      // Green: open; red: a closed switch or a held tile; grey: no pin.
      const QColor colour = state == SwitchState::Closed ? QColor(0xF0, 0x60, 0x50)
                            : state == SwitchState::Open ? QColor(0x90, 0xE0, 0x90)
                                                         : QColor(0xA8, 0xA8, 0xA8);
      QPalette palette = lamp->palette();
      palette.setColor(QPalette::Window, colour);
      lamp->setPalette(palette);
      // Joins what the lamp stands for with its state, for example "Концевой выключатель X:
      // замкнут".
      lamp->setToolTip(InWindow(info.what) + ": " + InWindow(text));
    });
  }
}

}  // namespace

TForm1::TForm1(FormModel& form, QWidget* parent)
    : QWidget(parent), form_(form), session_(std::make_unique<WindowSession>(form)) {
  setObjectName("Form1");
  setWindowTitle("RZK1 ");
  // The position bar stands above the scroll area, so that it stays in view however the form is scrolled.
  // Where the screen has room the window opens at the design size (or what the pages need in the desktop's
  // font) and may be enlarged, the pages growing with it; where it has not, the form scrolls and every control
  // can be reached.
  QWidget* position_bar = position_bar_ = MakePositionBar();
  auto* form_area = new FormArea;
  form_area->setObjectName("FormArea");
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName("FormScroll");
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  outer->addWidget(position_bar);
  outer->addWidget(scroll_, 1);

  auto* layout = new QVBoxLayout(form_area);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  page_control_ = new QTabWidget(this);
  page_control_->setObjectName("PageControl1");
  for (const TabInfo& tab : Tabs()) {
    QWidget* page = tab.make(form_, *session_);
    page->setObjectName(tab.object_name);
    page_control_->addTab(page, InWindow(tab.caption));
  }
  page_control_->setCurrentIndex(FormModel::kStartTab);
  layout->addWidget(page_control_, 1);

  auto* timer_tablo = new QTimer(this);
  timer_tablo->setObjectName("TimerTablo");
  timer_tablo->setInterval(PositionDisplay::kTimerTabloIntervalMs);
  connect(timer_tablo, &QTimer::timeout, this, [this] {
    form_.Tablo.Sample();
    form_.SwitchLamps.Refresh();
  });
  timer_tablo->start();

  scroll_->setWidget(form_area);
  form_area->installEventFilter(this);
  FitToScreen();
  keys_ = new WindowKeys(this, page_control_, form_);
  ApplyHints(this);

  close_question_ = [](QWidget* owner, const QString& text) {
    return QMessageBox::question(owner, "RZK", text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
  };
}

QSize TForm1::LaidOutSize() const {
  // The pages at their design size, or larger where their captions need more in the desktop's font.
  const QSize form = scroll_->widget()->minimumSizeHint();
  return QSize(std::max(form.width(), position_bar_->minimumSizeHint().width()),
               position_bar_->sizeHint().height() + form.height())
      .expandedTo(QSize(kClientWidth, kClientHeight));
}

void TForm1::FitToScreen() {
  const QSize room = ClientRoom(this).size();
  const QSize whole = LaidOutSize();
  // No smaller than the form laid out whole where the screen has room for it; otherwise as large as it
  // allows and scrolled. Never larger than the screen, so that the frame stays on it.
  const bool room_for_whole = room.width() >= whole.width() && room.height() >= whole.height();
  setMinimumSize(room_for_whole ? whole : QSize(std::min(room.width(), 320), std::min(room.height(), 240)));
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  if (!shown_once_) {
    resize(whole.boundedTo(room));
  } else if (width() > room.width() || height() > room.height()) {
    resize(size().boundedTo(room));
  }
  KeepOnScreen(this);
}

TForm1::~TForm1() {
  // The form's filter looks into the scroll area, which goes with the panels below.
  if (QWidget* area = scroll_->widget()) area->removeEventFilter(this);
  // The panels go before the session they drive, which a member would outlive.
  qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  // A page may need more room once the profile and the project have filled it (longer portal names, a
  // longer status): the window grows to show it whole while the screen has room, rather than scroll.
  if (watched == scroll_->widget() && event->type() == QEvent::LayoutRequest && shown_once_)
    QTimer::singleShot(0, this, [this] {
      const QSize whole = LaidOutSize();
      const QSize room = ClientRoom(this).size();
      if (whole.width() > room.width() || whole.height() > room.height()) return;
      if (minimumSize() != whole && whole.width() >= minimumWidth() && whole.height() >= minimumHeight())
        setMinimumSize(whole);
      if (width() < whole.width() || height() < whole.height()) {
        resize(size().expandedTo(whole));
        KeepOnScreen(this);
      }
    });
  return QWidget::eventFilter(watched, event);
}

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Once shown the window has its frame, which takes its share of the screen.
  if (!event->spontaneous()) {
    FitToScreen();
    shown_once_ = true;
  }
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (!session_->session.RunActive()) {
    event->accept();
    return;
  }
  event->ignore();
  if (closing_after_run_) return;  // already ending: the window closes by itself
  if (!close_question_(this, QString::fromStdString(Translated(kCloseDuringRunQuestion)))) return;
  closing_after_run_ = true;
  session_->session.EndForClose();
  auto* wait = new QTimer(this);
  wait->setInterval(100);
  connect(wait, &QTimer::timeout, this, [this, wait] {
    if (session_->session.RunActive()) return;
    wait->stop();
    close();
  });
  wait->start();
}

QWidget* TForm1::MakePositionBar() {
  auto* bar = new QFrame(this);
  bar->setObjectName("PositionBar");
  bar->setAutoFillBackground(true);
  QPalette palette = bar->palette();
  palette.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
  bar->setPalette(palette);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(8, 1, 8, 1);  // thin: the pages below need every row of the design height
  const std::pair<const char*, TextField*> axes[] = {
      {"XTablo", &form_.Tablo.XTablo}, {"YTablo", &form_.Tablo.YTablo}, {"ZTablo", &form_.Tablo.ZTablo}};
  for (const auto& [name, field] : axes) {
    row->addWidget(new QLabel(QString(name[0]) + ":", bar));
    QLineEdit* edit = MakeTablo(name, bar);
    BindLineEdit(edit, *field);
    row->addWidget(edit);
    row->addSpacing(12);
  }
  row->addStretch(1);
  AddSwitchLamps(bar, row, form_.SwitchLamps);
  return bar;
}

}  // namespace rzk::app

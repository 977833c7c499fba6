/*
 * Clicks go to the run session and the state comes back by other paths. Start, Pause and Stop pass
 * through Run, which turns an exception into a message, and Start also through StartOrAsk, which
 * may put a question first. Captions and enabled states follow the run's fields by bindings, while
 * the progress bar is polled by a timer. A change of LimitBox leads to ShowLimitBoxIfPending,
 * where box_open_ keeps the boxes to one at a time.
 */
#include "app/panels/RunPanel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

#include "app/Bind.h"
#include "app/Compact.h"
#include "app/panels/MachineView.h"
#include "base/Error.h"
#include "base/Messages.h"
#include "base/NumberText.h"

namespace rzk::app {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

QLabel* MakeLabel(const char* name, const TextField& field, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  BindLabel(label, field);
  return label;
}

}  // namespace

RunPanel::RunPanel(RunSession& session, ProjectTab& tab, const PortalTable& portals, PositionDisplay& position,
                   const MotionSettings& settings, QWidget* parent)
    : QWidget(parent),
      session_(session),
      run_(session.Control()),
      tab_(tab),
      work_view_(portals, position, tab, session.Control().Progress, settings) {
  setObjectName("RunPanel");
  report_error_ = [](QWidget* owner, const QString& message) { QMessageBox::critical(owner, "RZK", message); };
  // open() returns at once, so the operator's answer arrives later through finished, however the
  // box is closed. A presenter put in its place must call closed too: until then box_open_ stays
  // true and no further box is shown.
  present_limit_box_ = [](QWidget* owner, const QString& message, std::function<void()> closed) {
    auto* box = new QMessageBox(QMessageBox::Warning, "RZK", message, QMessageBox::Ok, owner);
    box->setObjectName("LimitBox");
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(box, &QMessageBox::finished, box, [closed] { closed(); });
    box->open();
  };
  // Unlike the limit box this one blocks, as StartOrAsk needs the answer before it can go on. No
  // is the default button, so a careless Enter starts nothing.
  new_run_question_ = [](QWidget* owner, const QString& question) {
    return QMessageBox::question(owner, "RZK", question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
  };

  auto* kind = new QGroupBox(tr("Вид работы"), this);
  kind->setObjectName("WorkKind");
  auto* matrix_work = new QRadioButton(tr("Раскладка мозаики"), kind);
  matrix_work->setObjectName("MatrixWorkSelect");
  auto* fire_work = new QRadioButton(tr("Простое выжигание (сверление)"), kind);
  fire_work->setObjectName("FireWorkSelect");
  fire_work->setToolTip(tr("Высоты Z порталов - глубина прожига"));
  auto* tool_change = new QRadioButton(tr("Выжигание со сменой инструмента"), kind);
  tool_change->setObjectName("RadioButton3");
  tool_change->setEnabled(false);  // no work is attached to it
  auto* kind_layout = new QVBoxLayout(kind);
  Compact(kind_layout);
  for (QRadioButton* button : {matrix_work, fire_work, tool_change}) kind_layout->addWidget(button);
  BindCheck(matrix_work, run_.MatrixWorkSelect);
  BindCheck(fire_work, run_.FireWorkSelect);
  // clicked comes from the user and not from setChecked, so a change of the model that reaches the
  // button does not choose the work a second time.
  connect(matrix_work, &QRadioButton::clicked, this, [this] { run_.ChooseLaying(); });
  connect(fire_work, &QRadioButton::clicked, this, [this] { run_.ChooseBurning(); });

  auto* start = new QPushButton(this);
  start->setObjectName("BitBtn38");
  OnModelChange(start, run_.BitBtn38Caption,
                [start, this] { start->setText(QString::fromStdString(Translated(run_.BitBtn38Caption.Get()))); });
  OnModelChange(start, run_.BitBtn38Enabled, [start, this] { start->setEnabled(run_.BitBtn38Enabled.Get()); });
  connect(start, &QPushButton::clicked, this, [this] { Run([this] { StartOrAsk(); }); });
  auto* pause = new QPushButton(tr("Пауза"), this);
  pause->setObjectName("BitBtn39");
  connect(pause, &QPushButton::clicked, this, [this] { Run([this] { session_.Pause(); }); });
  OnModelChange(pause, run_.BitBtn39Enabled, [pause, this] { pause->setEnabled(run_.BitBtn39Enabled.Get()); });
  // Nothing in this panel binds or changes the enabled state of this button, unlike those of Start
  // and Pause.
  auto* stop = new QPushButton(tr("Стоп"), this);
  stop->setObjectName("BitBtn40");
  connect(stop, &QPushButton::clicked, this, [this] { Run([this] { session_.Stop(); }); });

  auto* priority = new QComboBox(this);
  priority->setObjectName("ComboBox2");
  priority->setEditable(true);
  priority->setInsertPolicy(QComboBox::NoInsert);  // a typed text chooses nothing
  BindComboBox(priority, run_.ComboBox2);
  // activated reports a choice made by the user, not a change made by the program. The index is
  // stored first, so that the model already holds the choice when the priority is applied.
  connect(priority, &QComboBox::activated, this, [this](int index) {
    run_.ComboBox2.SetItemIndex(index);
    run_.ApplyWorkPriority();
  });

  progress_ = new QProgressBar(this);
  progress_->setObjectName("WorkProgressBar");
  progress_text_ = new QLabel(this);
  progress_text_->setObjectName("WorkProgressText");

  view_ = new MachineView(
      work_view_,
      [this] {
        // The zeros give both values a defined start. The results of the two conversions are not
        // looked at, so a text that is no number raises no error here.
        double ex = 0, ey = 0;
        TryStrToFloat(tab_.EX.Get(), ex);
        TryStrToFloat(tab_.EY.Get(), ey);
        return std::pair{ex, ey};
      },
      this);
  // The figures are polled at the pace of the live view rather than bound. As a child of the
  // panel, the timer ends with it.
  auto* progress_timer = new QTimer(this);
  progress_timer->setInterval(MachineView::kRefreshMs);
  connect(progress_timer, &QTimer::timeout, this, &RunPanel::RefreshProgress);
  progress_timer->start();

  // Beside the work kinds, Start, Pause and Stop one under the other and the current row and column under
  // them: in a row the three buttons would take more than the panel's half of the tab.
  auto* controls = new QGridLayout;
  kind->setMinimumWidth(kind->sizeHint().width());
  // The box spans rows 0 to 4: the three buttons take rows 0, 1 and 2 of column 1 and the two
  // labels rows 3 and 4. That leaves row at 5 for the priority line below, which spans both
  // columns. One more button or label needs a span of 6.
  controls->addWidget(kind, 0, 0, 5, 1);
  int row = 0;
  for (QPushButton* button : {start, pause, stop}) controls->addWidget(button, row++, 1);
  controls->addWidget(MakeLabel("Label76", run_.Labels.CurrentRow, this), row++, 1);
  controls->addWidget(MakeLabel("Label77", run_.Labels.CurrentColumn, this), row++, 1);
  // The priority has a row of its own under the work kinds, so that both captions are read whole.
  auto* priority_row = new QHBoxLayout;
  auto* priority_label = new QLabel(tr("Приоритет потока исполнения"), this);
  priority_label->setObjectName("PriorityLabel");
  priority_row->addWidget(priority_label);
  priority_row->addWidget(priority, 1);
  controls->addLayout(priority_row, row, 0, 1, 2);
  auto* layout = new QVBoxLayout(this);
  Compact(layout);
  layout->addLayout(controls);
  layout->addWidget(progress_);
  layout->addWidget(progress_text_);
  layout->addWidget(view_, 1);

  OnModelChange(this, run_.LimitBox, [this] { ShowLimitBoxIfPending(); });
  // The first tick is a whole interval away, so the bar and its text are filled once now.
  RefreshProgress();
}

// The text is copied out of the exception because the report is made after the handler has ended,
// when e no longer exists.
bool RunPanel::Run(const std::function<void()>& operation) {
  QString message;
  try {
    operation();
    return true;
  } catch (const std::exception& e) {
    // Nothing may escape into the event loop.
    message = QString::fromUtf8(e.what());
  }
  report_error_(this, message);
  return false;
}

// Runs inside Run, so any other exception of Begin, and whatever BeginNewRun throws from within
// the handler, still ends as a message to the operator.
void RunPanel::StartOrAsk() {
  try {
    session_.Begin();
  } catch (const UnfinishedRunInTheWay& refused) {
    const QString question =
        QString::fromUtf8(refused.what()) + ".\n\n" +
        tr("Продолжить её можно кнопкой «Продолжить с элемента …». Стол очищен, и начать новую работу с начала?");
    // Answering No is a normal return: the refusal has been shown as the question already, so Run
    // reports nothing more.
    if (!new_run_question_(this, question)) return;
    session_.BeginNewRun();
  }
}

// Called on each change of LimitBox and again after each box closes. If box 8 comes while box 7 is
// open, the call for 8 returns at once; closing 7 acknowledges 7 and looks again, which shows 8 if
// it is still pending. The acknowledgement has to come before that second look, or 7 itself could
// still be found pending.
void RunPanel::ShowLimitBoxIfPending() {
  if (box_open_) return;
  const std::optional<OperatorNotice::Box> box = run_.LimitBox.PendingBox();
  if (!box) return;
  // Set before the presenter runs, because a presenter may call closed before it returns. Set
  // afterwards, the flag would stay true and block every later box.
  box_open_ = true;
  present_limit_box_(this, Q(Translated(box->text)), [this, serial = box->serial] {
    box_open_ = false;
    // A box that run control released meanwhile (Старт, Стоп) answers nothing, least of all a later box.
    run_.LimitBox.Acknowledge(serial);
    ShowLimitBoxIfPending();  // a box that came while this one was open
  });
}

// One snapshot serves both the bar and the text, so they agree. With nothing planned the maximum
// is 1 and the value 0, an empty bar, since a range of 0 to 0 would make Qt show a busy indicator.
// With 200 planned and 203 done the value is held at 200, as QProgressBar ignores a value outside
// its range.
void RunPanel::RefreshProgress() {
  const WorkProgress::Figures figures = work_view_.Snapshot().figures;
  progress_->setMaximum(static_cast<int>(std::max<std::size_t>(figures.planned, 1)));
  progress_->setValue(static_cast<int>(std::min(figures.done, figures.planned)));
  progress_text_->setText(Q(ProgressText(figures)));
}

}  // namespace rzk::app

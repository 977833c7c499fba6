#include "app/panels/ManualControlPanel.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/Bind.h"
#include "app/Compact.h"
#include "app/Shortcuts.h"
#include "base/Error.h"
#include "base/Messages.h"
#include "form/ScreenJog.h"

namespace rzk::app {

namespace {

// The property marks a jog button and carries its JogButton value; eventFilter recognises the
// buttons by it.
constexpr const char kJogButtonProperty[] = "rzkJogButton";

// The field is captured by reference, so it must live as long as the widget it switches.
void BindEnabled(QWidget* widget, const BoolField& enabled) {
  OnModelChange(widget, enabled, [widget, &enabled] { widget->setEnabled(enabled.Get()); });
}

}  // namespace

ManualControlPanel::ManualControlPanel(MotionSettings& settings, Motion& motion, ManualJog& jog,
                                       AutoCalibration& calibration, QWidget* parent)
    : QWidget(parent), motion_(motion), jog_(jog), calibration_(calibration) {
  report_error_ = [](QWidget* owner, const QString& message) { QMessageBox::critical(owner, "RZK", message); };

  auto* panel2 = new QGroupBox(tr("Ручная калибровка"), this);
  panel2->setObjectName("Panel2");
  BindEnabled(panel2, calibration_.JogEnabled);
  auto* grid = new QGridLayout(panel2);
  Compact(grid);
  for (const JogButtonInfo* info :
       {&JogButtonOf(JogButton::CalLX), &JogButtonOf(JogButton::CalRX), &JogButtonOf(JogButton::CalUY),
        &JogButtonOf(JogButton::CalDY), &JogButtonOf(JogButton::CalZUp), &JogButtonOf(JogButton::CalZDown)}) {
    auto* button = new QToolButton(panel2);
    button->setObjectName(info->name);
    button->setText(QString::fromUtf8(info->hint));
    button->setToolTip(QString::fromUtf8(info->hint));
    button->setProperty(kJogButtonProperty, static_cast<int>(info->button));
    button->installEventFilter(this);
    jog_buttons_[static_cast<std::size_t>(info->button)] = button;
  }
  jog_grid_ = grid;
  // While the run owns the head the jog buttons are off, rather than answering each press with a box.
  if (const BoolField* busy = motion_.ManualGuard.BusyFlag()) {
    OnModelChange(panel2, *busy, [this, busy] {
      for (QToolButton* button : jog_buttons_) button->setEnabled(!busy->Get());
    });
  }
  OnModelChange(this, settings.OriginCorner, [this, &settings] { PlaceJogButtons(settings.OriginCorner.Get()); });
  auto* cal_stop = new QToolButton(panel2);
  cal_stop->setObjectName("CalStop");
  cal_stop->setText("0");
  cal_stop->setToolTip(QString::fromStdString(Translated(kCalStopHint)));
  connect(cal_stop, &QToolButton::clicked, this, [this] { Run([this] { jog_.ZeroPosition(); }); });
  grid->addWidget(cal_stop, 1, 1);

  const struct {
    const char* name;
    const char* label;
    TextField* field;
  } kFields[] = {{"CalStepDelta", QT_TR_NOOP("Шаг по осям в мм"), &settings.CalStepDelta},
                 {"CalStepImp", QT_TR_NOOP("Шаг по осям в имп"), &settings.CalStepImp}};
  int row = 3;
  for (const auto& f : kFields) {
    grid->addWidget(new QLabel(tr(f.label), panel2), row, 0, 1, 2);
    auto* edit = new QLineEdit(panel2);
    edit->setObjectName(f.name);
    BindLineEdit(edit, *f.field);
    grid->addWidget(edit, row++, 2, 1, 2);
  }

  auto* auto_calibrate = new QPushButton(QString::fromStdString(Translated(kAutoCalibrateCaption)), this);
  auto_calibrate->setObjectName("AutoCalibrate");
  BindEnabled(auto_calibrate, calibration_.AutoCalibrateEnabled);
  connect(auto_calibrate, &QPushButton::clicked, this, [this] { Run([this] { calibration_.StartCalibration(); }); });
  auto* stop_calibrate = new QToolButton(this);
  stop_calibrate->setObjectName("StopCalibrate");
  stop_calibrate->setText(tr("Стоп"));
  stop_calibrate->setToolTip(QString::fromStdString(Translated(kStopCalibrateHint)));
  BindEnabled(stop_calibrate, calibration_.StopCalibrateEnabled);
  connect(stop_calibrate, &QToolButton::clicked, this, [this] { Run([this] { calibration_.StopCalibration(); }); });

  auto* layout = new QVBoxLayout(this);
  Compact(layout, 0);
  layout->addWidget(panel2);
  auto* calibration_row = new QHBoxLayout;
  calibration_row->addWidget(auto_calibrate);
  calibration_row->addWidget(stop_calibrate);
  layout->addLayout(calibration_row);

  klavt_clock_.setObjectName("KlavT");
  klavt_clock_.setInterval(HoldTimer::kIntervalMs);
  connect(&klavt_clock_, &QTimer::timeout, this, [this] {
    // The interval counts only while the core timer has stayed on since this clock started it.
    if (motion_.KlavT.IsRunning(clock_generation_)) jog_.KlavTTimer();
  });
  OnModelChange(this, motion_.KlavT, [this] { FollowHoldTimer(); });
}

// X across and Y up and down as the live view draws the table, Z in its own column: each X and Y button sits
// where its move goes on the view, keeps its axis name and shows the view's arrow and key.
void ManualControlPanel::PlaceJogButtons(const std::string& corner_text) {
  const OriginCorner corner = ParseOriginCorner(corner_text).value_or(OriginCorner::FrontLeft);
  const auto place = [this, corner](JogButton jog, int row, int column) {
    QToolButton* button = jog_buttons_[static_cast<std::size_t>(jog)];
    jog_grid_->removeWidget(button);
    jog_grid_->addWidget(button, row, column);
  };
  place(JogButtonTowards(ScreenDirection::Up, corner), 0, 1);
  place(JogButtonTowards(ScreenDirection::Left, corner), 1, 0);
  place(JogButtonTowards(ScreenDirection::Right, corner), 1, 2);
  place(JogButtonTowards(ScreenDirection::Down, corner), 2, 1);
  place(JogButton::CalZUp, 0, 3);
  place(JogButton::CalZDown, 2, 3);
  for (const JogButton jog : {JogButton::CalLX, JogButton::CalRX, JogButton::CalUY, JogButton::CalDY}) {
    QToolButton* button = jog_buttons_[static_cast<std::size_t>(jog)];
    const QString caption = QString::fromStdString(JogCaption(jog, corner));
    button->setText(caption);
    button->setToolTip(caption + " (" + JogShortcutOf(jog, corner) + ")");
  }
}

void ManualControlPanel::FollowHoldTimer() {
  // Switches are coalesced: an off and on again since the last look shows as a new generation, which
  // restarts the interval just as the switch itself would have.
  const HoldTimer& timer = motion_.KlavT;
  // The generation is read before Enabled: if a switch falls between the two reads, the older
  // number is remembered and the next look finds a difference. With 4 remembered and 5 found, a
  // running clock is started again and its interval counts from zero.
  const std::uint64_t generation = timer.Generation();
  if (!timer.Enabled()) {
    klavt_clock_.stop();
  } else if (!klavt_clock_.isActive() || generation != clock_generation_) {
    clock_generation_ = generation;
    klavt_clock_.start();
  }
}

bool ManualControlPanel::eventFilter(QObject* watched, QEvent* event) {
  const QVariant which = watched->property(kJogButtonProperty);
  const bool enabled = static_cast<QWidget*>(watched)->isEnabled();
  if (which.isValid() && enabled &&
      (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
    // Any mouse button jogs, not only the left one.
    const auto button = static_cast<JogButton>(which.toInt());
    if (event->type() == QEvent::MouseButtonPress) {
      Run([this, button] { jog_.Press(button); });
    } else {
      Run([this, button] { jog_.Release(button); });
    }
    FollowHoldTimer();  // the press switched KlavT on on this thread: start the clock without delay
  }
  return QWidget::eventFilter(watched, event);
}

// After a reported Error the call returns normally, so eventFilter still reaches FollowHoldTimer
// and the clock matches KlavT even when a press failed.
void ManualControlPanel::Run(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const Error& e) {
    report_error_(this, QString::fromUtf8(e.what()));
  }
}

}  // namespace rzk::app

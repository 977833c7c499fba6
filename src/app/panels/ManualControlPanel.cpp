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
#include "base/Error.h"
#include "base/Messages.h"

namespace rzk::app {

namespace {

constexpr const char kJogButtonProperty[] = "rzkJogButton";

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
  // Where each button sits: X across, Y up and down, Z in its own column.
  const struct {
    JogButton button;
    int row, column;
  } kPlaces[] = {{JogButton::CalUY, 0, 1}, {JogButton::CalRX, 1, 0},  {JogButton::CalLX, 1, 2},
                 {JogButton::CalDY, 2, 1}, {JogButton::CalZUp, 0, 3}, {JogButton::CalZDown, 2, 3}};
  for (const auto& place : kPlaces) {
    const JogButtonInfo& info = JogButtonOf(place.button);
    auto* button = new QToolButton(panel2);
    button->setObjectName(info.name);
    button->setText(QString::fromUtf8(info.hint));
    button->setToolTip(QString::fromUtf8(info.hint));
    button->setProperty(kJogButtonProperty, static_cast<int>(place.button));
    button->installEventFilter(this);
    grid->addWidget(button, place.row, place.column);
  }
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

void ManualControlPanel::FollowHoldTimer() {
  // Switches are coalesced: an off and on again since the last look shows as a new generation, which
  // restarts the interval just as the switch itself would have.
  const HoldTimer& timer = motion_.KlavT;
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
  if (which.isValid() && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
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

void ManualControlPanel::Run(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const Error& e) {
    report_error_(this, QString::fromUtf8(e.what()));
  }
}

}  // namespace rzk::app

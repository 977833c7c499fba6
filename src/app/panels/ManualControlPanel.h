#pragma once
// The panel "Ручная калибровка" of the settings tab with the auto-calibration buttons: six jog buttons that
// react to any mouse button, the zero button CalStop, the fixed-step fields CalStepDelta and CalStepImp,
// "Автокалибровка по КВ" and StopCalibrate. The X and Y buttons sit and point as the live view draws the table
// for the settings' origin corner (form/ScreenJog.h). It also owns the clock of the hold timer KlavT: a QTimer that
// follows the core timer's switches (which come from worker threads) and delivers its event on the UI
// thread.
#include <QString>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "machine/AutoCalibration.h"
#include "machine/ManualJog.h"
#include "machine/Motion.h"

class QAbstractButton;
class QGridLayout;
class QToolButton;

namespace rzk::app {

class ManualControlPanel : public QWidget {
  Q_OBJECT
 public:
  using ErrorReporter = std::function<void(QWidget* parent, const QString& message)>;

  // The models must outlive the panel; `settings` holds the fixed-step fields.
  ManualControlPanel(MotionSettings& settings, Motion& motion, ManualJog& jog, AutoCalibration& calibration,
                     QWidget* parent = nullptr);

  // For tests: replace the message box, shorten the hold interval.
  void SetErrorReporter(ErrorReporter reporter) { report_error_ = std::move(reporter); }
  void SetHoldIntervalMs(int ms) { klavt_clock_.setInterval(ms); }
  const QTimer& HoldClock() const { return klavt_clock_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Run(const std::function<void()>& operation);
  void FollowHoldTimer();
  void PlaceJogButtons(const std::string& corner_text);

  Motion& motion_;
  ManualJog& jog_;
  AutoCalibration& calibration_;
  ErrorReporter report_error_;
  std::array<QToolButton*, 6> jog_buttons_{};  // by JogButton
  QGridLayout* jog_grid_ = nullptr;
  QTimer klavt_clock_;
  std::uint64_t clock_generation_ = 0;
};

}  // namespace rzk::app

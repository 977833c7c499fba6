#pragma once
// The panel "Цвета плиток" of the colours tab: how colours are compared (ReduceMetric), the dithering
// (ReduceDither), "Учитывать запас плиток" (ReduceStock), the button "Уменьшить до цветов плиток" and the
// per-portal report (ReduceReport). The behaviour is rzk::ReductionTab's; this widget shows it. It is laid
// out as one column no wider than kMaxWidth, to stand beside the tab's picture and palette.
//
// The reduction runs on a worker thread, as the tab's other passes do: the window stays live, a progress bar
// shows how far it has come and "Прервать" cancels it, leaving the picture and the report as they were.
// Meanwhile the panel's controls are off, so one reduction runs at a time. The tab's own passes may still
// run; a reduction whose picture they change is refused with a message instead of overwriting their result.
//
// Not thread-safe: a widget of the UI thread.
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "app/WorkerPass.h"
#include "form/ReductionTab.h"

class QProgressBar;
class QPushButton;

namespace rzk::app {

class ReductionPanel : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kMaxWidth = 300;

  using ErrorReporter = std::function<void(QWidget* parent, const QString& message)>;

  // `reduction` must outlive the panel.
  explicit ReductionPanel(rzk::ReductionTab& reduction, QWidget* parent = nullptr);
  // Cancels a running reduction and waits for it.
  ~ReductionPanel() override;

  // For tests: replace the message box.
  void SetErrorReporter(ErrorReporter reporter) { report_error_ = std::move(reporter); }
  // True from the press of the button until the window has taken the outcome.
  bool PassRunning() const { return pass_.Running(); }

 private:
  void ReducePictureToTiles();
  void PassEnded(const PassOutcome& outcome);
  void SetControlsEnabled(bool enabled);

  rzk::ReductionTab& reduction_;
  std::vector<QWidget*> controls_;
  QProgressBar* progress_ = nullptr;
  QPushButton* cancel_ = nullptr;
  ErrorReporter report_error_;
  // Last member: it cancels and joins the reduction before the rest goes.
  WorkerPass pass_;
};

}  // namespace rzk::app

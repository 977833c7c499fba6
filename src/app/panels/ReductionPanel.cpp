/*
 * The widgets are bound to the tab's fields, so choices and the report text travel through the
 * bindings. A press of the button goes to ReducePictureToTiles, which hands the reduction to pass_
 * and switches the controls off if the pass has started. PassEnded switches them on again and
 * passes a failure to report_error_.
 */
#include "app/panels/ReductionPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Bind.h"
#include "app/Compact.h"

namespace rzk::app {

ReductionPanel::ReductionPanel(rzk::ReductionTab& reduction, QWidget* parent) : QWidget(parent), reduction_(reduction) {
  // This modal box is only the default: PassEnded calls whichever reporter is set when the pass
  // ends.
  report_error_ = [](QWidget* owner, const QString& message) { QMessageBox::critical(owner, "RZK", message); };
  setMaximumWidth(kMaxWidth);

  auto* box = new QGroupBox(tr("Цвета плиток"), this);
  auto* metric = new QComboBox(box);
  metric->setObjectName("ReduceMetric");
  BindComboBox(metric, reduction_.ReduceMetric);
  auto* dither = new QComboBox(box);
  dither->setObjectName("ReduceDither");
  // As wide as its longest caption, which is the one chosen at first.
  dither->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  BindComboBox(dither, reduction_.ReduceDither);
  auto* stock = new QCheckBox(tr("Учитывать запас плиток"), box);
  stock->setObjectName("ReduceStock");
  BindCheck(stock, reduction_.ReduceStock);
  auto* reduce = new QPushButton(tr("Уменьшить до цветов плиток"), box);
  reduce->setObjectName("ReduceToTiles");
  connect(reduce, &QPushButton::clicked, this, [this] { ReducePictureToTiles(); });
  // These four go off for the length of a pass. The report is left out because show_fit decides
  // its enabled state, and cancel_ because it has to work during the pass.
  controls_ = {metric, dither, stock, reduce};

  auto* report = new QPlainTextEdit(box);
  report->setObjectName("ReduceReport");
  report->setReadOnly(true);
  report->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  BindMemo(report, reduction_.ReduceReport);
  // Counts of another picture (the reduction undone) are greyed out under a notice, not read as today's.
  auto* stale_report = new QLabel(tr("Подсчёт плиток относится к другой картинке"), box);
  stale_report->setObjectName("ReduceReportStale");
  stale_report->setStyleSheet("color: #b00000; font-weight: bold;");
  stale_report->setWordWrap(true);
  const auto show_fit = [this, report, stale_report] {
    const bool fits = reduction_.ReportFitsPicture();
    stale_report->setVisible(!fits);
    report->setEnabled(fits);
  };
  // Sets the state for the picture as it is now; the loop then runs show_fit again on a change of
  // each source.
  show_fit();
  for (const Observable* source : reduction_.ReportSources()) OnModelChange(stale_report, *source, show_fit);

  progress_ = new QProgressBar(box);
  progress_->setObjectName("ReduceProgress");
  progress_->setRange(0, 100);
  progress_->setVisible(false);
  cancel_ = new QPushButton(tr("Прервать"), box);
  cancel_->setObjectName("ReduceCancel");
  cancel_->setVisible(false);
  // Both widgets must exist by this call. They are handed over hidden, and no other code of this
  // class shows them.
  pass_.ShowOn(progress_, cancel_);

  auto* column = new QVBoxLayout(box);
  Compact(column);
  column->addWidget(new QLabel(tr("Сравнение цветов"), box));
  column->addWidget(metric);
  column->addWidget(new QLabel(tr("Смешение"), box));
  column->addWidget(dither);
  column->addWidget(stock);
  column->addWidget(reduce);
  auto* running = new QHBoxLayout;
  running->addWidget(progress_, 1);
  running->addWidget(cancel_);
  column->addLayout(running);
  column->addWidget(stale_report);
  column->addWidget(report, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(box);
}

// The child widgets are deleted later still, in the base class destructor, so the bar and the
// button outlive pass_.
ReductionPanel::~ReductionPanel() = default;

void ReductionPanel::SetControlsEnabled(bool enabled) {
  for (QWidget* control : controls_) control->setEnabled(enabled);
}

void ReductionPanel::ReducePictureToTiles() {
  // The controls go off only if Start accepts the pass. After a refusal no PassEnded would follow
  // to switch them on again.
  if (pass_.Start([this](const ProgressCallback& progress) { return reduction_.ReducePictureToTiles(progress); }, {},
                  [this](const PassOutcome& outcome) { PassEnded(outcome); }))
    SetControlsEnabled(false);
}

void ReductionPanel::PassEnded(const PassOutcome& outcome) {
  // Comes before the error report, because the default box blocks until it is closed.
  SetControlsEnabled(true);
  if (outcome.Failed()) report_error_(this, outcome.error);
}

}  // namespace rzk::app

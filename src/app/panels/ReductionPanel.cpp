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
#include <exception>

#include "app/Bind.h"

namespace rzk::app {

ReductionPanel::ReductionPanel(rzk::ReductionPanel& reduction, QWidget* parent)
    : QWidget(parent), reduction_(reduction) {
  report_error_ = [](QWidget* owner, const QString& message) { QMessageBox::critical(owner, "RZK", message); };
  setMaximumWidth(kMaxWidth);

  auto* box = new QGroupBox("Цвета плиток", this);
  auto* metric = new QComboBox(box);
  metric->setObjectName("ReduceMetric");
  BindComboBox(metric, reduction_.ReduceMetric);
  auto* dither = new QComboBox(box);
  dither->setObjectName("ReduceDither");
  BindComboBox(dither, reduction_.ReduceDither);
  auto* stock = new QCheckBox("Учитывать запас плиток", box);
  stock->setObjectName("ReduceStock");
  BindCheck(stock, reduction_.ReduceStock);
  auto* reduce = new QPushButton("Уменьшить до цветов плиток", box);
  reduce->setObjectName("ReduceToTiles");
  connect(reduce, &QPushButton::clicked, this, [this] { ReduceToTilesClick(); });
  controls_ = {metric, dither, stock, reduce};

  auto* report = new QPlainTextEdit(box);
  report->setObjectName("ReduceReport");
  report->setReadOnly(true);
  report->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  BindMemo(report, reduction_.ReduceReport);

  progress_ = new QProgressBar(box);
  progress_->setObjectName("ReduceProgress");
  progress_->setRange(0, 100);
  progress_->setVisible(false);
  cancel_ = new QPushButton("Прервать", box);
  cancel_->setObjectName("ReduceCancel");
  cancel_->setVisible(false);
  connect(cancel_, &QPushButton::clicked, this, [this] { cancel_requested_ = true; });

  auto* column = new QVBoxLayout(box);
  column->addWidget(new QLabel("Сравнение цветов", box));
  column->addWidget(metric);
  column->addWidget(new QLabel("Смешение", box));
  column->addWidget(dither);
  column->addWidget(stock);
  column->addWidget(reduce);
  auto* running = new QHBoxLayout;
  running->addWidget(progress_, 1);
  running->addWidget(cancel_);
  column->addLayout(running);
  column->addWidget(report, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(box);
}

ReductionPanel::~ReductionPanel() {
  cancel_requested_ = true;
  if (worker_.joinable()) worker_.join();
}

void ReductionPanel::SetControlsEnabled(bool enabled) {
  for (QWidget* control : controls_) control->setEnabled(enabled);
  progress_->setVisible(!enabled);
  cancel_->setVisible(!enabled);
}

void ReductionPanel::ReduceToTilesClick() {
  if (running_) return;
  if (worker_.joinable()) worker_.join();
  running_ = true;
  cancel_requested_ = false;
  progress_->setValue(0);
  SetControlsEnabled(false);
  worker_ = std::thread([this] {
    // Runs on this worker; the bar is set on the UI thread.
    const ProgressCallback progress = [this](int percent) {
      QMetaObject::invokeMethod(
          progress_, [bar = progress_, percent] { bar->setValue(percent); }, Qt::QueuedConnection);
      return !cancel_requested_.load();
    };
    QString error;
    try {
      reduction_.ReduceToTilesClick(progress);
    } catch (const std::exception& e) {
      error = QString::fromUtf8(e.what());
    }
    // Dropped unseen when the panel is destroyed first: the destructor waits for this thread.
    QMetaObject::invokeMethod(
        this, [this, error] { PassEnded(error); }, Qt::QueuedConnection);
  });
}

void ReductionPanel::PassEnded(const QString& error) {
  if (worker_.joinable()) worker_.join();
  running_ = false;
  SetControlsEnabled(true);
  if (!error.isEmpty()) report_error_(this, error);
}

}  // namespace rzk::app

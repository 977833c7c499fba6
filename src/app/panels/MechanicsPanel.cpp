#include "app/panels/MechanicsPanel.h"

#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Bind.h"
#include "app/Compact.h"
#include "base/Messages.h"
#include "form/BusyWaitRate.h"
#include "form/LatencyCheck.h"
#include "form/PaceEdits.h"
#include "form/TableFrontView.h"
#include "machine/MotionSettings.h"

namespace rzk::app {

namespace {

// The gaps of the latency test, a column each few pixels on a log scale, the range written under it.
class LatencyHistogram : public QWidget {
 public:
  LatencyHistogram(const LatencyCheck& check, QWidget* parent) : QWidget(parent), check_(check) {
    setMinimumHeight(48);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const int text = fontMetrics().height();
    const int plot = height() - text;
    const LatencyBars bars = BarsOf(check_.Histogram(), std::max(1, width() / 3));
    if (bars.heights.empty()) return;
    painter.fillRect(0, 0, width(), plot, palette().base());
    const double column = static_cast<double>(width()) / static_cast<double>(bars.heights.size());
    for (std::size_t i = 0; i < bars.heights.size(); ++i) {
      const int h = static_cast<int>(bars.heights[i] * plot + 0.5);
      painter.fillRect(QRectF(i * column, plot - h, std::max(1.0, column - 1), h), palette().highlight());
    }
    painter.setPen(palette().text().color());
    painter.drawText(QRect(0, plot, width(), text), Qt::AlignLeft, "0");
    painter.drawText(QRect(0, plot, width(), text), Qt::AlignRight,
                     MechanicsPanel::tr("%1 мкс и больше").arg(static_cast<int>(bars.range_us)));
  }

 private:
  const LatencyCheck& check_;
};

}  // namespace

MechanicsPanel::~MechanicsPanel() {
  for (QWidget* view : latency_views_) delete view;
}

MechanicsPanel::MechanicsPanel(MotionSettings& settings, PaceEdits& pace, std::function<bool()> realtime_asked,
                               QWidget* parent)
    : QGroupBox(tr("Механика"), parent), latency_(std::make_unique<LatencyCheck>(settings, std::move(realtime_asked))) {
  setObjectName("Panel6");
  auto* form = new QFormLayout(this);
  Compact(form);
  form->setVerticalSpacing(2);
  const struct {
    const char* name;
    const char* caption;
    TextField* field;
  } edits[] = {
      {"TimeSleep", QT_TR_NOOP("Импульс (циклов)"), &settings.TimeSleep},
      {"Xd", QT_TR_NOOP("X мм/шаг"), &settings.Xd},
      {"Yd", QT_TR_NOOP("Y мм/шаг"), &settings.Yd},
      {"Zd", QT_TR_NOOP("Z мм/шаг"), &settings.Zd},
      {"XSize", QT_TR_NOOP("X размер, мм"), &settings.XSize},
      {"YSize", QT_TR_NOOP("Y размер, мм"), &settings.YSize},
      {"ZSize", QT_TR_NOOP("Z размер, мм"), &settings.ZSize},
  };
  QLineEdit* time_sleep = nullptr;
  QLineEdit* xd = nullptr;
  for (const auto& edit : edits) {
    auto* line = new QLineEdit(this);
    line->setObjectName(edit.name);
    line->setFixedWidth(64);
    BindLineEdit(line, *edit.field);
    form->addRow(tr(edit.caption), line);
    if (edit.field == &settings.TimeSleep) time_sleep = line;
    if (edit.field == &settings.Xd) xd = line;
  }

  // What the cycle count means on this PC, from the loop rate measured once when the window opens.
  auto* readout = new QLabel(this);
  readout->setObjectName("PulseReadout");
  readout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Across the panel, under the edit it explains: it needs more than the edit's width. The latency test of the
  // pulse in microseconds, in the row above that edit, takes no row of its own: the tab has none to spare.
  auto* check = new QPushButton(tr("Проверить задержки"), this);
  check->setObjectName("CheckLatency");
  auto* readout_row = new QHBoxLayout;
  readout_row->addWidget(check);
  readout_row->addStretch();
  readout_row->addWidget(readout);
  form->insertRow(1, readout_row);
  const double rate = MeasureBusyWaitIterationsPerMicrosecond(0.02);
  const auto update = [readout, time_sleep, xd, rate] {
    readout->setText(
        QString::fromStdString(PulseReadout(time_sleep->text().toStdString(), xd->text().toStdString(), rate)));
  };
  connect(time_sleep, &QLineEdit::textChanged, readout, update);
  connect(xd, &QLineEdit::textChanged, readout, update);
  update();

  // The optional pace: empty edits keep the cycle count and the constant speed. A value goes in once it is
  // finished, and only when it reads.
  const auto add_edit = [this, &pace](const char* name) {
    auto* line = new QLineEdit(this);
    line->setObjectName(name);
    line->setFixedWidth(38);  // three to a row, with the row's caption read whole beside them
    TextField& field = pace.Field(name);
    OnModelChange(line, field, [line, &field] { line->setText(QString::fromStdString(field.Get())); });
    connect(line, &QLineEdit::editingFinished, line, [line, &pace, &field, name = std::string(name)] {
      if (!pace.EnterPaceText(name, line->text().toStdString())) line->setText(QString::fromStdString(field.Get()));
    });
    return line;
  };
  form->insertRow(2, tr("Импульс, мкс"), add_edit("PulseUs"));
  // The figures, the histogram and the verdict in a window of their own beside the main one, opened by the
  // test: the tab has no room for them.
  auto* results = new QDialog(this);
  results->setObjectName("LatencyResults");
  results->setWindowTitle(tr("Проверка задержек"));
  auto* column = new QVBoxLayout(results);
  column->setSizeConstraint(QLayout::SetMinimumSize);  // it grows with the lines, which it never wraps
  auto* figures = new QLabel(results);
  figures->setObjectName("LatencyFigures");
  BindLabel(figures, latency_->Figures);
  auto* histogram = new LatencyHistogram(*latency_, results);
  histogram->setObjectName("LatencyHistogram");
  histogram->setMinimumSize(420, 140);
  auto* verdict = new QLabel(results);
  verdict->setObjectName("LatencyVerdict");
  BindLabel(verdict, latency_->Verdict);
  column->addWidget(figures);
  column->addWidget(histogram, 1);
  column->addWidget(verdict);
  OnModelChange(histogram, latency_->Figures, [histogram] { histogram->update(); });
  OnModelChange(check, latency_->task.Running, [check, this] { check->setEnabled(!latency_->task.Running.Get()); });
  connect(check, &QPushButton::clicked, this, [this, results] {
    if (!latency_->StartTest()) return;
    results->show();
    results->raise();
  });
  latency_views_ = {check, results};
  const struct {
    const char* caption;
    const char *start, *max, *accel;
  } ramps[] = {
      {QT_TR_NOOP("X: нач., макс. мм/с, мм/с²"), "XStartSpeed", "XMaxSpeed", "XAcceleration"},
      {QT_TR_NOOP("Y: нач., макс. мм/с, мм/с²"), "YStartSpeed", "YMaxSpeed", "YAcceleration"},
      {QT_TR_NOOP("Z: нач., макс. мм/с, мм/с²"), "ZStartSpeed", "ZMaxSpeed", "ZAcceleration"},
  };
  for (const auto& ramp : ramps) {
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    row->addWidget(add_edit(ramp.start));
    row->addWidget(add_edit(ramp.max));
    row->addWidget(add_edit(ramp.accel));
    form->addRow(tr(ramp.caption), row);
  }
  auto* refusal = new QLabel(this);
  refusal->setObjectName("PaceMessage");
  refusal->setWordWrap(true);
  refusal->setStyleSheet("color: red");
  BindLabel(refusal, pace.Message);
  form->addRow(refusal);

  // Where the machine's zero lies, seen from the front: the live view and the digitisation preview follow it.
  auto* corner = new QComboBox(this);
  corner->setObjectName("OriginCorner");
  for (const OriginCornerChoice& choice : OriginCornerChoices())
    corner->addItem(QString::fromStdString(Translated(choice.caption)));
  auto list = std::make_shared<OriginCornerList>(settings.OriginCorner);
  OnModelChange(corner, settings.OriginCorner, [corner, list] { corner->setCurrentIndex(list->ItemIndex()); });
  connect(corner, &QComboBox::activated, this, [list](int index) { list->ChooseOriginCorner(index); });
  form->addRow(tr("Начало координат"), corner);
}

}  // namespace rzk::app

#include "app/panels/MechanicsPanel.h"

#include <QCheckBox>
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
  const auto add_edit = [this, &pace](const char* name, QWidget* parent = nullptr) {
    auto* line = new QLineEdit(parent ? parent : this);
    line->setObjectName(name);
    line->setFixedWidth(38);  // three to a row, with the row's caption read whole beside them
    TextField& field = pace.Field(name);
    OnModelChange(line, field, [line, &field] { line->setText(QString::fromStdString(field.Get())); });
    connect(line, &QLineEdit::editingFinished, line, [line, &pace, &field, name = std::string(name)] {
      if (!pace.EnterPaceText(name, line->text().toStdString())) line->setText(QString::fromStdString(field.Get()));
    });
    return line;
  };
  // What the drivers need, the play of the axes, homing and the soft limits: rarely changed once the machine
  // is set up, so they open in a window of their own from a button beside the pulse edit, and the tab
  // keeps its rows.
  auto* drives = new QDialog(this);
  drives->setObjectName("DriveSettings");
  drives->setWindowTitle(tr("Приводы и поиск нуля"));
  auto* drive_form = new QFormLayout(drives);
  drive_form->setSizeConstraint(QLayout::SetMinimumSize);
  drive_form->addRow(tr("Импульс шага, мкс"), add_edit("StepPulseUs", drives));
  drive_form->addRow(tr("Направление до шага, мкс"), add_edit("DirSetupUs", drives));
  // Three edits to a row, as the ramps have them.
  const auto add_triple = [&add_edit](QFormLayout* to, QWidget* parent, const char* caption, const char* a,
                                      const char* b, const char* c) {
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    for (const char* name : {a, b, c}) row->addWidget(add_edit(name, parent));
    to->addRow(tr(caption), row);
  };
  // Why the last value was refused, in red under the edits.
  const auto add_refusal = [&pace](QFormLayout* to, QWidget* parent, const char* name) {
    auto* refusal = new QLabel(parent);
    refusal->setObjectName(name);
    refusal->setWordWrap(true);
    refusal->setStyleSheet("color: red");
    BindLabel(refusal, pace.Message);
    to->addRow(refusal);
  };
  add_triple(drive_form, drives, QT_TR_NOOP("Люфт X, Y, Z, мм"), "XBacklash", "YBacklash", "ZBacklash");
  add_triple(drive_form, drives, QT_TR_NOOP("X: поиск, касание мм/с, отход мм"), "XHomeSeek", "XHomeLatch",
             "XHomePullOff");
  add_triple(drive_form, drives, QT_TR_NOOP("Y: поиск, касание мм/с, отход мм"), "YHomeSeek", "YHomeLatch",
             "YHomePullOff");
  add_triple(drive_form, drives, QT_TR_NOOP("Z: поиск, касание мм/с, отход мм"), "ZHomeSeek", "ZHomeLatch",
             "ZHomePullOff");
  auto* soft = new QCheckBox(tr("Программные пределы 0..размер после поиска нуля"), drives);
  soft->setObjectName("SoftLimits");
  OnModelChange(soft, settings.SoftLimits, [soft, &settings] { soft->setChecked(settings.SoftLimits.Get() == "1"); });
  connect(soft, &QCheckBox::toggled, soft, [&pace](bool on) { pace.EnterSoftLimits(on); });
  drive_form->addRow(soft);
  add_refusal(drive_form, drives, "DriveMessage");
  auto* open_drives = new QPushButton(tr("Приводы…"), this);
  open_drives->setObjectName("DriveOptions");
  OnModelChange(drives, pace.DriveSettingsOpen, [drives, &pace] {
    drives->setVisible(pace.DriveSettingsOpen.Get());
    if (drives->isVisible()) drives->raise();
  });
  connect(drives, &QDialog::finished, drives, [&pace] { pace.DriveSettingsOpen.Set(false); });
  connect(open_drives, &QPushButton::clicked, open_drives, [&pace] { pace.OpenDriveSettings(); });

  auto* pulse_row = new QHBoxLayout;
  pulse_row->setSpacing(2);
  pulse_row->addWidget(add_edit("PulseUs"));
  pulse_row->addWidget(open_drives);
  pulse_row->addStretch();
  form->insertRow(2, tr("Импульс, мкс"), pulse_row);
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
  for (const auto& ramp : ramps) add_triple(form, this, ramp.caption, ramp.start, ramp.max, ramp.accel);
  add_refusal(form, this, "PaceMessage");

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

/*
 * Lays out the pin and port settings as combo boxes and binds each one to its ItemList in
 * PinSettings. The constructor walks a table of signals, and MakeBox creates, names and binds the
 * box for each entry. The object names given there are what Box later searches by.
 */
#include "app/panels/PinPanel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "app/Bind.h"
#include "app/Compact.h"
#include "machine/PinSettings.h"

namespace rzk::app {

namespace {

// The parent owns the returned box. The name must be unique within the panel, since Box returns a
// single match.
QComboBox* MakeBox(QWidget* parent, const char* name, ItemList& list) {
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);  // a typed text is a setting, not a new item
  box->setMinimumContentsLength(2);           // a pin number or a level
  box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  BindComboBox(box, list);
  return box;
}

}  // namespace

PinPanel::PinPanel(PinSettings& settings, QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);

  auto* pins = new QGroupBox(tr("LPT пины"), this);
  pins->setObjectName("Panel7");
  auto* grid = new QGridLayout(pins);
  Compact(grid);
  grid->setVerticalSpacing(2);
  grid->addWidget(new QLabel(tr("Пин"), pins), 0, 1);
  grid->addWidget(new QLabel(tr("Уровень"), pins), 0, 2);
  // One entry per grid row. A null level means the signal has no level box, as for the three step
  // pins, whose third column stays empty. QT_TR_NOOP only marks a caption for translation; the tr
  // call in the loop looks it up.
  const struct {
    const char* caption;
    const char* pin_name;
    ItemList* pin;
    const char* level_name;
    ItemList* level;
  } rows[] = {
      {QT_TR_NOOP("X шаг"), "XStepPin", &settings.XStepPin, nullptr, nullptr},
      {QT_TR_NOOP("Y шаг"), "YStepPin", &settings.YStepPin, nullptr, nullptr},
      {QT_TR_NOOP("Z шаг"), "ZStepPin", &settings.ZStepPin, nullptr, nullptr},
      {QT_TR_NOOP("X напр."), "XDirPin", &settings.XDirPin, "XDirLevel", &settings.XDirLevel},
      {QT_TR_NOOP("Y напр."), "YDirPin", &settings.YDirPin, "YDirLevel", &settings.YDirLevel},
      {QT_TR_NOOP("Z напр."), "ZDirPin", &settings.ZDirPin, "ZDirLevel", &settings.ZDirLevel},
      {QT_TR_NOOP("Упр1"), "Cntrl1Pin", &settings.Cntrl1Pin, "Cntrl1Level", &settings.Cntrl1Level},
      {QT_TR_NOOP("Упр2"), "Cntrl2Pin", &settings.Cntrl2Pin, "Cntrl2Level", &settings.Cntrl2Level},
      {"XK", "XKPin", &settings.XKPin, "XKLevel", &settings.XKLevel},
      {"YK", "YKPin", &settings.YKPin, "YKLevel", &settings.YKLevel},
      {"ZK", "ZKPin", &settings.ZKPin, "ZKLevel", &settings.ZKLevel},
      {QT_TR_NOOP("Разрешение"), "EnablePin", &settings.EnablePin, "EnableLevel", &settings.EnableLevel},
  };
  // Row 0 holds the headings, so the step pin of X lands in row 1 and the last entry, EnablePin,
  // in row 12.
  int row = 1;
  for (const auto& r : rows) {
    grid->addWidget(new QLabel(tr(r.caption), pins), row, 0);
    grid->addWidget(MakeBox(pins, r.pin_name, *r.pin), row, 1);
    if (r.level) grid->addWidget(MakeBox(pins, r.level_name, *r.level), row, 2);
    ++row;
  }
  layout->addWidget(pins);

  auto* port = new QGroupBox(tr("Порт LPT"), this);
  port->setObjectName("Panel1");
  auto* port_layout = new QVBoxLayout(port);
  Compact(port_layout);
  QComboBox* chooser = MakeBox(port, "ComboBox1", settings.PortAddress);
  chooser->setToolTip(tr("Адрес текущего базового порта LPT"));
  // Replaces the 2 set by MakeBox, which would be too narrow for a port address.
  chooser->setMinimumContentsLength(5);
  port_layout->addWidget(chooser);
  layout->addWidget(port);
}

// findChild searches recursively, which is needed because the boxes are children of the group
// boxes and not of the panel.
QComboBox* PinPanel::Box(const QString& name) const { return findChild<QComboBox*>(name); }

}  // namespace rzk::app

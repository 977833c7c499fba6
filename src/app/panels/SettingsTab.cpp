/*
 * Builds the settings page in three columns and ties its parts to one shared FormModel. Each panel
 * gets only the parts of the form it works on, so the panels meet through the model and not
 * through each other. Once the widgets stand, four of them are made to follow the enabled fields
 * of the calibration.
 */
#include "app/panels/SettingsTab.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "app/Bind.h"
#include "app/Compact.h"
#include "app/panels/ManualControlPanel.h"
#include "app/panels/MechanicsPanel.h"
#include "app/panels/PinPanel.h"
#include "app/panels/PortalPanel.h"
#include "app/panels/ProfilePanel.h"
#include "form/FormModel.h"

namespace rzk::app {
namespace {

// Auto-calibration locks a panel by its enabled field.
void FollowEnabled(QWidget* panel, const BoolField& enabled) {
  // A findChild that matches nothing gives null; such a panel is passed over and simply never gets
  // locked.
  if (!panel) return;
  // The field is held by reference, so it must live as long as the panel can be notified.
  OnModelChange(panel, enabled, [panel, &enabled] { panel->setEnabled(enabled.Get()); });
}

}  // namespace

SettingsTab::SettingsTab(FormModel& form, QWidget* parent) : QWidget(parent) {
  setObjectName("RZKTunes");
  auto* grid = new QGridLayout(this);
  Compact(grid, 2);

  auto* left = new QVBoxLayout;
  auto* mechanics = new MechanicsPanel(
      form.Settings, form.pace, [&form] { return form.machine.THWork.RealTimeAsked(); }, this);
  left->addWidget(mechanics);
  left->addWidget(new ManualControlPanel(form.Settings, form.motion, form.jog, form.calibration, this));
  auto* control_panel = new QGroupBox(tr("Панель управления"), this);
  control_panel->setObjectName("ControlPanel");
  left->addWidget(control_panel, 1);
  grid->addLayout(left, 0, 0);

  auto* middle = new QVBoxLayout;
  auto* portals = new PortalPanel(form.portals, form.Tablo, this);
  middle->addWidget(portals, 1);
  // The port's description is read once, here; nothing in this constructor refreshes it.
  auto* port_label =
      new QLabel(tr("Порт: %1").arg(QString::fromStdString(form.machine.LptConnection.Description())), this);
  port_label->setObjectName("PortDescription");
  port_label->setWordWrap(true);
  middle->addWidget(port_label);
  auto* memo = new QPlainTextEdit(this);
  memo->setObjectName("Memo1");
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  BindMemo(memo, form.Memo1);
  middle->addWidget(memo, 1);
  middle->addWidget(new ProfilePanel(form.profile, this));
  grid->addLayout(middle, 0, 1);

  auto* pins = new PinPanel(form.machine.SignalPins, this);
  grid->addWidget(pins, 0, 2);
  // Only the middle column stretches, so extra width goes to the portal table and the log.
  grid->setColumnStretch(1, 1);

  // These two are found by object name inside PinPanel: renaming them there still compiles but
  // drops the lock.
  FollowEnabled(pins->findChild<QWidget*>("Panel1"), form.calibration.PortChoiceEnabled);
  FollowEnabled(pins->findChild<QWidget*>("Panel7"), form.calibration.PinBoxesEnabled);
  FollowEnabled(portals, form.calibration.PortalTableEnabled);
  FollowEnabled(mechanics, form.calibration.MechanicsEnabled);
}

}  // namespace rzk::app

/*
 * Lays out the settings page in three columns: mechanics, portals, then the log with the profile
 * buttons. The panels take their parts of the FormModel by constructor, and the log is bound to
 * the form's Memo1, so the tab itself keeps no state.
 */
#include "app/tabs/SettingsTab.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "app/Bind.h"
#include "app/panels/MechanicsPanel.h"
#include "app/panels/PortalPanel.h"
#include "app/panels/ProfilePanel.h"
#include "project/FormModel.h"

namespace rzk::app {

SettingsTab::SettingsTab(FormModel& form, QWidget* parent) : QWidget(parent) {
  setObjectName("RZKTunes");
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(4, 4, 4, 4);
  grid->setSpacing(4);

  auto* left = new QVBoxLayout;
  left->addWidget(new MechanicsPanel(form.Settings, this));
  auto* control_panel = new QGroupBox("Панель управления", this);
  control_panel->setObjectName("ControlPanel");
  // The empty group box takes the spare height, which keeps the mechanics panel at the top.
  left->addWidget(control_panel, 1);
  grid->addLayout(left, 0, 0);

  auto* middle = new QVBoxLayout;
  middle->addWidget(new PortalPanel(form.portals, form.Tablo, this), 1);
  grid->addLayout(middle, 0, 1);

  auto* right = new QVBoxLayout;
  auto* memo = new QPlainTextEdit(this);
  memo->setObjectName("Memo1");
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  BindMemo(memo, form.Memo1);
  right->addWidget(memo, 1);
  right->addWidget(new ProfilePanel(form.profile, this));
  grid->addLayout(right, 0, 2);
  // Only the log's column grows with the window.
  grid->setColumnStretch(2, 1);
}

}  // namespace rzk::app

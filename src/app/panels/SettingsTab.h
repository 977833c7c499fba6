#pragma once
// The tab "Настройки": machine settings and manual control, the portal table, the pin assignment, the event
// log and the profile buttons.
#include <QWidget>

namespace rzk {
class FormModel;
}

namespace rzk::app {

class SettingsTab : public QWidget {
  Q_OBJECT
 public:
  // `form` must outlive the tab.
  explicit SettingsTab(FormModel& form, QWidget* parent = nullptr);
};

}  // namespace rzk::app

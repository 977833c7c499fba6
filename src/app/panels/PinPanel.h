#pragma once
// The pin assignment of the settings tab: the group "LPT пины" (Panel7) with a pin box and, where polarity
// matters, a level box for each machine signal, and the installed-port chooser ComboBox1 (Panel1). All boxes
// are editable combo boxes whose texts are the settings; they take effect at the next signal binding, so the
// panel calls no operation of its own.
#include <QWidget>

class QComboBox;

namespace rzk {
struct PinSettings;
}

namespace rzk::app {

class PinPanel : public QWidget {
  Q_OBJECT
 public:
  // `settings` must outlive the panel.
  explicit PinPanel(PinSettings& settings, QWidget* parent = nullptr);

  // The box of that control name (XStepPin ... EnableLevel, ComboBox1), or nullptr.
  QComboBox* Box(const QString& name) const;
};

}  // namespace rzk::app

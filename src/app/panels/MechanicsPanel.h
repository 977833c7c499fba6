#pragma once
// The mechanics edits of the settings tab: pulse length, step sizes and axis sizes, and the optional pace
// (pulse in microseconds, start and maximum speed and acceleration per axis). Their texts are the settings;
// nothing here converts them but the readout of what the cycle count means on this PC.
#include <QGroupBox>

namespace rzk {
struct MotionSettings;
}

namespace rzk::app {

class MechanicsPanel : public QGroupBox {
  Q_OBJECT
 public:
  // `settings` must outlive the panel.
  explicit MechanicsPanel(MotionSettings& settings, QWidget* parent = nullptr);
};

}  // namespace rzk::app

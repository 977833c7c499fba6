#pragma once
// The mechanics edits of the settings tab: pulse length, step sizes and axis sizes, and the optional pace
// (pulse in microseconds, start and maximum speed and acceleration per axis). The texts of the first are the
// settings as typed; the pace edits enter a value once it is finished (Enter or leaving the edit), through
// form/PaceEdits, which refuses one that does not read: the edit then shows the setting again and the line
// under the edits says why.
#include <QGroupBox>

namespace rzk {
struct MotionSettings;
class PaceEdits;
}  // namespace rzk

namespace rzk::app {

class MechanicsPanel : public QGroupBox {
  Q_OBJECT
 public:
  // `settings` and `pace` must outlive the panel.
  MechanicsPanel(MotionSettings& settings, PaceEdits& pace, QWidget* parent = nullptr);
};

}  // namespace rzk::app

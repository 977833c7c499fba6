#pragma once
// The mechanics edits of the settings tab: pulse length, step sizes and axis sizes, and the optional pace
// (pulse in microseconds, start and maximum speed and acceleration per axis). The texts of the first are the
// settings as typed; the pace edits enter a value once it is finished (Enter or leaving the edit), through
// form/PaceEdits, which refuses one that does not read: the edit then shows the setting again and the line
// under the edits says why.
//
// "Приводы…" beside the PulseUs edit opens the edits of the drivers' timing, the backlash, homing and the
// soft limits in a window of their own; they enter through form/PaceEdits as the pace edits do.
//
// Beside the PulseUs edit, "Проверить задержки" runs the latency test of this PC in the background
// (form/LatencyCheck) and shows its figures, its verdict and a histogram of the gaps in a window of their own.
#include <QGroupBox>
#include <functional>
#include <memory>
#include <vector>

namespace rzk {
struct MotionSettings;
class PaceEdits;
class LatencyCheck;
}  // namespace rzk

namespace rzk::app {

class MechanicsPanel : public QGroupBox {
  Q_OBJECT
 public:
  // `settings` and `pace` must outlive the panel; `realtime_asked` says whether the machine steps in real time,
  // as the latency test then does.
  MechanicsPanel(MotionSettings& settings, PaceEdits& pace, std::function<bool()> realtime_asked = {},
                 QWidget* parent = nullptr);
  ~MechanicsPanel() override;

 private:
  std::unique_ptr<LatencyCheck> latency_;
  std::vector<QWidget*> latency_views_;  // subscribed to latency_: they go before it
};

}  // namespace rzk::app

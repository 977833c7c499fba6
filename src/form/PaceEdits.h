#pragma once
// The optional pace edits of the mechanics panel: "Импульс, мкс" and, per axis, the start speed, the maximum
// speed and the acceleration; and those of its drivers and homing: the step pulse and direction setup of the
// drivers, per axis the backlash and the homing's seek, latch and pull-off. A value is entered as a whole (Enter, or
// leaving the edit), and only when it reads: empty (not set), or a number above 0, with a start speed no more than the
// maximum speed of its axis when both are set. A value that does not read is refused with a message that says why, and
// every setting stays as it was. Whether all three axes have their speeds is the run's question, not the edit's: an
// operator fills in nine edits one by one.
//
// Thread-safety: the operations belong to the UI thread; the settings and Message are thread-safe fields.
#include <string>
#include <vector>

#include "base/Observable.h"
#include "machine/MotionSettings.h"

namespace rzk {

class PaceEdits {
 public:
  // `settings` must outlive this object.
  explicit PaceEdits(MotionSettings& settings) : settings_(settings) {}

  // Why the last value was refused; "" once one is entered.
  TextField Message{""};

  // Enters `text` into the pace setting whose edit is named `name` ("PulseUs", "XStartSpeed", "XMaxSpeed",
  // "XAcceleration", … for Y and Z, "StepPulseUs", "DirSetupUs", "XBacklash", "XHomeSeek", "XHomeLatch",
  // "XHomePullOff", … for Y and Z). Returns true when entered; false when refused, with the reason in
  // Message and the setting unchanged. Throws Error for a name that is no pace edit.
  bool EnterPaceText(const std::string& name, const std::string& text);

  // Whether the window of the drivers', backlash, homing and soft-limit edits is open: "Приводы…" opens it,
  // closing the window clears it.
  BoolField DriveSettingsOpen{false};
  void OpenDriveSettings() { DriveSettingsOpen.Set(true); }

  // The soft limits' box: on sets SoftLimits to "1"; off empties it, so that a profile that never had the
  // key keeps its bytes.
  void EnterSoftLimits(bool on);

  // The setting behind the edit named `name`. Throws as EnterPaceText.
  TextField& Field(const std::string& name);
  // The edits' names, PulseUs first, then X, Y and Z each with its start, maximum and acceleration, then the
  // drivers' and homing's.
  static const std::vector<std::string>& Names();

 private:
  MotionSettings& settings_;
};

}  // namespace rzk

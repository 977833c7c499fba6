#pragma once
// The optional pace edits of the mechanics panel: "Импульс, мкс" and, per axis, the start speed, the maximum
// speed and the acceleration. A value is entered as a whole (Enter, or leaving the edit), and only when it
// reads: empty (not set), or a number above 0, with a start speed no more than the maximum speed of its axis
// when both are set. A value that does not read is refused with a message that says why, and every setting
// stays as it was. Whether all three axes have their speeds is the run's question, not the edit's: an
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
  // "XAcceleration", … for Y and Z). Returns true when entered; false when refused, with the reason in
  // Message and the setting unchanged. Throws Error for a name that is no pace edit.
  bool EnterPaceText(const std::string& name, const std::string& text);

  // The setting behind the edit named `name`. Throws as EnterPaceText.
  TextField& Field(const std::string& name);
  // The edits' names, PulseUs first, then X, Y and Z each with its start, maximum and acceleration.
  static const std::vector<std::string>& Names();

 private:
  MotionSettings& settings_;
};

}  // namespace rzk

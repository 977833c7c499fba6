#pragma once
// "Автокалибровка по КВ": drives the axes onto their limit switches on TH1, one uncounted step per axis and
// pass (CalibrationPass as CurrentAction of the stepping pass, see Motion.h), while the settings panels
// that could disturb it are locked.
//
// With acceleration set (PassPacer.h) the seek follows the ramp: each axis speeds up from its start speed
// to its maximum and cruises until its switch closes.
//
// X travels in its - direction; Y and Z keep the direction of their last move (after a Y+ jog, Y
// calibrates in +). The positions are not changed and not zeroed; the operator uses CalStop for that.
//
// How a run ends:
//  - a switch already closed at the click: the first pass logs the limit message, calls CalibrationPass
//    once and TH1 ends; unless all three limits are active in that call, the panels stay locked. A switch
//    that closes later does not end the run: that axis stops stepping while the others go on to theirs;
//  - CalibrationPass finds all three limits active: TH1 stops and the panels are unlocked;
//  - StopCalibration unlocks the panels at once; the next CalibrationPass still steps the axes that are
//    not at their limits, then unlocks again and stops TH1.
// AutoCalibrate stays disabled and StopCalibrate enabled until StopCalibration.
//
// Thread-safe: the click handlers belong to the UI thread, CalibrationPass runs on TH1 and writes the
// panels' enabled states from there (the fields are thread-safe; the window re-posts their changes).
#include <array>
#include <atomic>

#include "base/Messages.h"
#include "base/Observable.h"
#include "machine/Motion.h"

namespace rzk {

inline constexpr const char* kAutoCalibrateCaption = TrMark("Автокалибровка по КВ");
inline constexpr const char* kStopCalibrateHint = TrMark("Остановить автокалибровку");

class AutoCalibration {
 public:
  // `motion` must outlive this object.
  explicit AutoCalibration(Motion& motion);
  // Ends TH1 and waits for it when it runs a calibration, since CalibrationPass calls into this object.
  ~AutoCalibration();
  AutoCalibration(const AutoCalibration&) = delete;
  AutoCalibration& operator=(const AutoCalibration&) = delete;

  // Enabled states of the parts of the settings tab that a calibration locks: the port chooser (PortAddress),
  // the jog buttons with "0" and the fixed-step fields, the portal table and its buttons, the mechanics
  // (TimeSleep, Xd, Yd, Zd, XSize, YSize, ZSize) and the LPT pin and level boxes.
  BoolField PortChoiceEnabled{true};
  BoolField JogEnabled{true};
  BoolField PortalTableEnabled{true};
  BoolField MechanicsEnabled{true};
  BoolField PinBoxesEnabled{true};
  // The two buttons' enabled states.
  BoolField AutoCalibrateEnabled{true};
  BoolField StopCalibrateEnabled{false};

  std::atomic<bool> CalibrationStopRequested{false};

  // Refused with Motion::ManualGuard's Error, nothing changed, while it refuses. Locks the panels, clears
  // CalibrationStopRequested, enables StopCalibrate and disables AutoCalibrate,
  // then BindSignals (a ConvertError propagates: nothing moves, and StopCalibrate unlocks), XDirMinus,
  // CurrentAction := CalibrationPass, and starts TH1.
  void StartCalibration();
  // Sets CalibrationStopRequested, disables StopCalibrate, enables AutoCalibrate, unlocks the panels.
  void StopCalibration();
  // One calibration pass (see above). Runs as CurrentAction on TH1.
  void CalibrationPass();

  // True while one of the five panels is locked.
  bool PanelsLocked() const;

  // Steps the last run made on `axis` (uncounted by the position), for rzk-cli and the operator's report.
  long long StepsMade(Axis axis) const { return steps_made_[static_cast<std::size_t>(axis)].load(); }

 private:
  void SetPanelsEnabled(bool enabled);
  void StepUncounted(Axis axis);

  Motion& motion_;
  Machine& machine_;
  std::atomic<bool> started_{false};
  std::array<std::atomic<long long>, 3> steps_made_{};
};

}  // namespace rzk

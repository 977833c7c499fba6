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
// Homing (optional: an axis with its three keys XHomeSeek, XHomeLatch, XHomePullOff set; likewise Y, Z). A
// switch reached at speed may be crashed, and one reached once only gives its point to within the speed of
// that step, so a homed axis finds its switch twice, as CNC controllers do, always at its - end: it seeks at
// the seek speed, brakes within its ramp once the switch closes, backs off at the latch speed until the switch
// opens (braking again), approaches at the latch speed until it closes, brakes, then pulls off the pull-off
// distance from the point where it closed and calls that 0. A run with any axis homed does one axis at a
// time, Z, then X, then Y, so no axis brakes or turns while another moves; an axis without keys seeks its
// switch in its turn as above. The switches are the run's own business then: one closed at the click is where
// the axis starts. The speeds need a clock (PulseUs or the ramp); in the cycles form the click is refused.
// StopCalibrateClick ends a homing run at the next pass as it ends any run, without braking, and leaves the
// positions of the axes not yet homed as they were.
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
#include <optional>
#include <string>

#include "base/Messages.h"
#include "base/Observable.h"
#include "machine/Motion.h"

namespace rzk {

inline constexpr const char* kAutoCalibrateCaption = TrMark("Автокалибровка по КВ");
inline constexpr const char* kStopCalibrateHint = TrMark("Остановить автокалибровку");

// One axis's homing as its keys give it.
struct AxisHoming {
  double seek_mm_s = 0;
  double latch_mm_s = 0;
  double pull_off_mm = 0;
};

// nullopt when all three texts are empty (the axis is not homed); an Error naming the axis and its keys when
// only some are set, one does not convert (ConvertError), or they are not 0 < latch <= seek, pull-off > 0.
std::optional<AxisHoming> AxisHomingOf(const char* axis_name, const std::string& seek, const std::string& latch,
                                       const std::string& pull_off);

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

  // Refused with Motion::ManualGuard's Error, nothing changed, while it refuses, and likewise with the Error of
  // homing keys that AxisHomingOf refuses, with the step size of a homed axis that does not convert, or with
  // homing keys in the cycles form. Locks the panels, clears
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
  // True once the last run has homed `axis` and set its position to 0.
  bool Homed(Axis axis) const { return homed_[AxisIndex(axis)].load(); }

 private:
  enum class HomePhase { Seek, BackOff, Latch, PullOff, Done };
  struct HomingState {
    std::optional<AxisHoming> keys;
    HomePhase phase = HomePhase::Done;
    long long brake_left = -1;  // braking steps still to make; -1: not braking
    long long overrun = 0;      // steps made past the point where the latch closed the switch
    long long pull_off_steps = 0;
    long long pull_left = 0;
  };

  void SetPanelsEnabled(bool enabled);
  void EndRun();
  void StepUncounted(Axis axis, Travel travel, long long left, double cap_mm_s);
  void StepUncounted(Axis axis);
  void HomingPass();
  // One pass of `axis`'s turn: true when it stepped, false once it is done.
  bool HomingStep(Axis axis);
  // One step of a phase that steps in `travel` until the switch is closed (or open, !until_closed), then brakes
  // on in the same travel, past the switch's point, without looking at it; Done once it is down to its start
  // speed, with no step made.
  enum class PhaseStep { Stepped, Braked, Done };
  PhaseStep StepUntil(Axis axis, bool closed, bool until_closed, Travel travel, double cap_mm_s);

  Motion& motion_;
  Machine& machine_;
  std::atomic<bool> started_{false};
  std::array<std::atomic<long long>, 3> steps_made_{};
  std::array<std::atomic<bool>, 3> homed_{};
  // Set by the click before TH1 starts, then TH1's alone.
  bool homing_run_ = false;
  std::size_t homing_turn_ = 0;
  std::array<HomingState, 3> homing_{};
};

}  // namespace rzk

#pragma once
// The mechanics edits of the settings tab. Their texts are the settings: every operation converts the text
// at the moment it uses it, also from worker threads, so a value typed while the machine runs takes effect
// at the next read.
#include <optional>
#include <string>

#include "base/NumberText.h"
#include "base/Observable.h"
#include "machine/Axis.h"

namespace rzk {

// An axis's step size (Xd, Yd or Zd) as its edit held it at one moment, converted once. Each user asks it
// in the way its use needs:
//   Mm()        a single step or a put-down record: any number, a text that does not convert throws the
//               toolkit's ConvertError;
//   ForWork()   a move toward a target: a number above 0, or an Error that names the edit (a step of 0 or
//               less never brings the head nearer, so the move would step for ever);
//   IfUsable()  the simulator's switch placement: the number when it is above 0, nullopt otherwise.
class StepSize {
 public:
  StepSize(Axis axis, std::string text);

  Axis GetAxis() const { return axis_; }
  const std::string& Text() const { return text_; }
  // "Xd", "Yd" or "Zd".
  const char* EditName() const;

  double Mm() const;
  double ForWork() const;
  std::optional<double> IfUsable() const;

 private:
  Axis axis_;
  std::string text_;
  std::optional<double> value_;  // nullopt when the text does not convert
};

struct MotionSettings {
  // "0,1" under a comma locale, "0.1" under a point one.
  static std::string DefaultStepSize() { return std::string("0") + DecimalSeparator() + "1"; }

  TextField TimeSleep{"200000"};    // step pulse length as a busy-wait count
  TextField Xd{DefaultStepSize()};  // mm per step of each axis
  TextField Yd{DefaultStepSize()};
  TextField Zd{DefaultStepSize()};
  TextField XSize{"1000"};  // axis travel in mm
  TextField YSize{"1000"};
  TextField ZSize{"200"};
  TextField CalStepDelta{"0"};  // fixed move in mm
  TextField CalStepImp{"0"};    // fixed move in steps

  // Optional, empty when not set (see Motion.h for what they change). The pulse in microseconds instead of
  // cycles, and per axis the start speed (mm/s), the maximum speed (mm/s) and the acceleration (mm/s²).
  TextField PulseUs{""};
  TextField XStartSpeed{""};
  TextField XMaxSpeed{""};
  TextField XAcceleration{""};
  TextField YStartSpeed{""};
  TextField YMaxSpeed{""};
  TextField YAcceleration{""};
  TextField ZStartSpeed{""};
  TextField ZMaxSpeed{""};
  TextField ZAcceleration{""};
  // Optional, empty when not set: the corner of the table, seen from the front, where the machine's zero lies
  // ("FrontLeft", "FrontRight", "BackLeft", "BackRight"; empty is the front left). Only the views use it.
  TextField OriginCorner{""};
  // Optional, empty when not set: homing of each axis onto its - switch (AutoCalibration.h), the seek and
  // latch speeds in mm/s and the pull-off in mm.
  TextField XHomeSeek{""};
  TextField XHomeLatch{""};
  TextField XHomePullOff{""};
  TextField YHomeSeek{""};
  TextField YHomeLatch{""};
  TextField YHomePullOff{""};
  TextField ZHomeSeek{""};
  TextField ZHomeLatch{""};
  TextField ZHomePullOff{""};
  // Optional, empty when not set: what the step drivers need (PassPacer.h). The shortest time the step pin
  // holds each level and the time from a change of the direction pin to the next step edge, in µs; per axis
  // the play taken up on a reversal, in mm; soft limits ("1": once an axis is homed no move leaves 0..its size).
  TextField StepPulseUs{""};
  TextField DirSetupUs{""};
  TextField XBacklash{""};
  TextField YBacklash{""};
  TextField ZBacklash{""};
  TextField SoftLimits{""};

  struct RampFields {
    const TextField& start;
    const TextField& max;
    const TextField& accel;
  };
  RampFields RampText(Axis axis) const;
  struct HomingFields {
    const TextField& seek;
    const TextField& latch;
    const TextField& pull_off;
  };
  HomingFields HomingText(Axis axis) const;
  // XBacklash, YBacklash or ZBacklash.
  const TextField& BacklashText(Axis axis) const;

  // Xd, Yd or Zd, and XSize, YSize or ZSize.
  TextField& StepSizeText(Axis axis);
  const TextField& StepSizeText(Axis axis) const;
  const TextField& AxisSizeText(Axis axis) const;
  // The step size edit of `axis` as it is now.
  rzk::StepSize StepSize(Axis axis) const { return rzk::StepSize(axis, StepSizeText(axis).Get()); }
};

}  // namespace rzk

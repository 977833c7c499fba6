#pragma once
// The mechanics edits of the settings tab. Their texts are the settings: every operation converts the text
// at the moment it uses it, also from worker threads, so a value typed while the machine runs takes effect
// at the next read.
#include <string>

#include "base/NumberText.h"
#include "base/Observable.h"

namespace rzk {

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
};

}  // namespace rzk

#include "machine/PositionDisplay.h"

#include <cmath>

#include "base/NumberText.h"

namespace rzk {

std::string PositionText(double position) {
  const double thousandths = position * 1000.0;
  // From 2^52 on every double is a whole number, so there is nothing to round; beyond the range of a
  // 64-bit integer (or for inf and NaN) rounding would not even be defined.
  if (!(std::fabs(thousandths) < 4503599627370496.0)) return FloatToStr(position);
  return FloatToStr(static_cast<double>(Round(thousandths)) / 1000.0);
}

void PositionDisplay::TimerTabloTimer() {
  XTablo.Set(PositionText(position_.PosX.load()));
  YTablo.Set(PositionText(position_.PosY.load()));
  ZTablo.Set(PositionText(position_.PosZ.load()));
}

}  // namespace rzk

#include "machine/PositionDisplay.h"

#include <cmath>

#include "base/NumberText.h"

namespace rzk {

std::string PositionText(double position) {
  // The product is taken in extended precision: 0.0125 (a double a little above it) times 1000 is then a
  // little above 12.5 and rounds to 13, where a double product would be exactly 12.5 and go to 12.
  const long double thousandths = static_cast<long double>(position) * 1000.0L;
  // From 2^63 on every extended value is a whole number, so there is nothing to round (and no 64-bit integer
  // to round to); inf and NaN are shown as they are.
  if (!(std::fabs(thousandths) < 9223372036854775808.0L)) return FloatToStr(position);
  return FloatToStr(static_cast<long double>(Round(thousandths)) / 1000.0L);
}

PositionSample PositionDisplay::Sample() {
  PositionSample s;
  s.x = position_.PosX.load();
  s.y = position_.PosY.load();
  s.z = position_.PosZ.load();
  s.x_text = PositionText(s.x);
  s.y_text = PositionText(s.y);
  s.z_text = PositionText(s.z);
  XTablo.Set(s.x_text);
  YTablo.Set(s.y_text);
  ZTablo.Set(s.z_text);
  return s;
}

}  // namespace rzk

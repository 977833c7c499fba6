/*
 * Checks project targets against the axis sizes set in the mechanics edits. AxisTravelOf converts
 * the three sizes once, and the checks then work on that snapshot, so a later edit needs a new
 * one.
 */
#include "project/AxisTravel.h"

#include <cmath>

#include "base/Error.h"
#include "base/Messages.h"
#include "base/NumberText.h"
#include "project/WorkSettingText.h"

namespace rzk {
namespace {

const char* SizeName(Axis axis) { return axis == Axis::X ? "XSize" : axis == Axis::Y ? "YSize" : "ZSize"; }
const char* AxisName(Axis axis) { return axis == Axis::X ? "X" : axis == Axis::Y ? "Y" : "Z"; }

}  // namespace

AxisTravel AxisTravelOf(const MotionSettings& settings) {
  AxisTravel travel;
  travel.x = FloatOf(settings.XSize.Get(), "XSize");
  travel.y = FloatOf(settings.YSize.Get(), "YSize");
  travel.z = FloatOf(settings.ZSize.Get(), "ZSize");
  return travel;
}

void CheckWithinTravel(const AxisTravel& travel, Axis axis, double value, const std::string& what) {
  const double size = travel.Of(axis);
  // Written as "return when within" so that a NaN, which fails every comparison, reaches the
  // throw. With size 1000, -1000 passes and 1000.5 throws.
  if (std::fabs(value) <= std::fabs(size)) return;
  throw Error(Tr("%1: %2 мм за пределами хода оси %3 (%4 %5 мм)",
                 {what, FloatToStr(value), AxisName(axis), SizeName(axis), FloatToStr(size)}));
}

void CheckElementHeightWithinTravel(const std::string& matrix_name, const std::string& height_text,
                                    const AxisTravel& travel) {
  double height = 0;
  // A text that does not convert passes silently, so a normal return does not prove that the
  // height is a number.
  if (TryStrToFloat(height_text, height))
    CheckWithinTravel(travel, Axis::Z, height, Tr("%1, высота элемента EZ (ezsize)", {matrix_name}));
}

}  // namespace rzk

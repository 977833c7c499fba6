/*
 * Compares target coordinates with the axis sizes and throws an error that names the offending
 * place. AxisTravelOf takes the sizes from the settings' texts once, and the checks then work on
 * that snapshot, so a later edit needs a new one. CheckMatrixWithinTravel tests the height first,
 * then the elements in order, and stops at the first failure.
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
  // The limit itself is allowed: with a size of 1000, both 1000 and -1000 pass. A NaN fails the
  // comparison and so reaches the throw.
  if (std::fabs(value) <= std::fabs(size)) return;
  throw Error(Tr("%1: %2 мм за пределами хода оси %3 (%4 %5 мм)",
                 {what, FloatToStr(value), AxisName(axis), SizeName(axis), FloatToStr(size)}));
}

void CheckMatrixWithinTravel(const MatrixWork& work, const std::string& matrix_name, const std::string& height_text,
                             const AxisTravel& travel) {
  double height = 0;
  // A height text that does not convert is skipped here, not reported.
  if (TryStrToFloat(height_text, height))
    CheckWithinTravel(travel, Axis::Z, height, Tr("%1, высота элемента EZ (ezsize)", {matrix_name}));
  for (std::size_t k = 0; k < work.elements.size(); ++k) {
    const WorkElement& element = work.elements[k];
    // The message is built only for the element that fails: a large matrix has a million of them.
    const bool x_fits = std::fabs(element.X) <= std::fabs(travel.x);
    const bool y_fits = std::fabs(element.Y) <= std::fabs(travel.y);
    if (x_fits && y_fits) continue;
    // Row and element count from 1: with row_length 4, k = 9 gives row 3, element 2.
    const std::string where = Tr("%1, ряд %2, элемент %3", {matrix_name, std::to_string(k / work.row_length + 1),
                                                            std::to_string(k % work.row_length + 1)});
    // At least one of these two calls throws. When both coordinates are out, X is the one
    // reported.
    CheckWithinTravel(travel, Axis::X, element.X, where + ", X (exsize, dsize)");
    CheckWithinTravel(travel, Axis::Y, element.Y, where + ", Y (eysize, dsize)");
  }
}

}  // namespace rzk

#pragma once
// The travel of the machine: each axis runs from its switch over XSize, YSize and ZSize mm. Every target that a
// project gives (element coordinates, the element height) and every portal a run uses is checked against it
// before the head moves: a value whose magnitude exceeds its axis size would drive the head into a switch or
// far past the end of the table. Negative values are legal (burning depths, a zero set mid-table); only the
// magnitude counts.
//
// Thread-safe: pure functions over thread-safe fields.
#include <string>

#include "machine/Axis.h"
#include "machine/MotionSettings.h"

namespace rzk {

struct AxisTravel {
  double x = 0, y = 0, z = 0;  // mm
  double Of(Axis axis) const { return axis == Axis::X ? x : axis == Axis::Y ? y : z; }
};

// XSize, YSize and ZSize as they are now. Throws ConvertError naming the edit ("XSize: 'abc' is not ...").
AxisTravel AxisTravelOf(const MotionSettings& settings);

// Throws Error "<what>: <value> мм за пределами хода оси X (XSize <size> мм)" when |value| exceeds the size
// of `axis` (a NaN as well).
void CheckWithinTravel(const AxisTravel& travel, Axis axis, double value, const std::string& what);

// The element height EZ (ezsize) of the matrix `matrix_name` ("Матрица номер: 3"), when `height_text` converts:
// every tile of a laying run goes down to it. Throws as CheckWithinTravel, the message starting with the
// matrix's name.
void CheckElementHeightWithinTravel(const std::string& matrix_name, const std::string& height_text,
                                    const AxisTravel& travel);

}  // namespace rzk

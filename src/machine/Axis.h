#pragma once
// The machine's three axes, in the order every per-axis table of the machine layer uses.
#include <array>
#include <cstddef>

namespace rzk {

enum class Axis { X = 0, Y = 1, Z = 2 };

inline constexpr std::array<Axis, 3> kAxes{Axis::X, Axis::Y, Axis::Z};

// The axis as an index into a per-axis table.
constexpr std::size_t AxisIndex(Axis axis) { return static_cast<std::size_t>(axis); }

}  // namespace rzk

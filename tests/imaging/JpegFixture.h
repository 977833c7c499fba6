#pragma once
// Small JPEG files made by the tests themselves with the library's encoder.
#include <functional>
#include <string>

#include "base/Color.h"

namespace rzk::testing {

// A baseline colour JPEG of quality 95 whose pixel (x, y) is `color(x, y)` before compression.
std::string EncodeJpeg(int width, int height, const std::function<TColor(int, int)>& color);

}  // namespace rzk::testing

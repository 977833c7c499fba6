#pragma once
// Helpers the rzk-cli tests share: small pictures made pixel by pixel and read back, the program's output
// split into lines, and the demo profile shipped with the sources. None of them keeps state.
#include <string>
#include <vector>

#include "base/Color.h"
#include "imaging/Bitmap.h"

namespace rzk::testing {

constexpr TColor kRed = RGBToColor(255, 0, 0);
constexpr TColor kGreen = RGBToColor(0, 255, 0);
constexpr TColor kBlue = RGBToColor(0, 0, 255);

// A picture from its pixels, row by row from the top, in the given layout (24 bits by default).
// REQUIRES: pixels holds width * height colours; for 1, 4 and 8 bits each colour is in the table.
Bitmap Picture(int width, int height, const std::vector<TColor>& pixels, int bits = 24, std::vector<TColor> table = {});

// The colours of every pixel, row by row from the top.
std::vector<TColor> PixelsOf(const Bitmap& picture);

// The lines of `text` without their '\n'; a final '\n' opens no empty line.
std::vector<std::string> Lines(const std::string& text);

// data/profiles/demo.ini of the source tree.
std::string DemoProfile();

}  // namespace rzk::testing

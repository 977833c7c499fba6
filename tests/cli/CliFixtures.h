#pragma once
// Helpers the rzk-cli tests share: a few colours and the program's output split into lines; pictures and the
// demo profile come from tests/support. None of them keeps state.
#include <set>
#include <string>
#include <vector>

#include "base/Color.h"
#include "support/Pictures.h"
#include "support/SourceTree.h"

namespace rzk::testing {

constexpr TColor kRed = RGBToColor(255, 0, 0);
constexpr TColor kGreen = RGBToColor(0, 255, 0);
constexpr TColor kBlue = RGBToColor(0, 0, 255);

// The lines of `text` without their '\n'; a final '\n' opens no empty line.
std::vector<std::string> Lines(const std::string& text);

// The names of the entries of `folder`, hidden ones included.
std::set<std::string> Names(const std::string& folder);

// `text` with every '.' made ','. Decimals are written with the separator of the program's locale; the tests
// expect a comma whichever it is.
std::string WithComma(std::string text);

}  // namespace rzk::testing

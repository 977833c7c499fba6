#pragma once
// Decimals that reach this machine from elsewhere: typed on a command line, or read from a file made on a
// machine whose custom is the other separator. A number written with '.' or with ',' is taken either way;
// what the program writes keeps this machine's separator (DecimalSeparator()).
#include <string>
#include <string_view>

namespace rzk {

// `text` with its one decimal separator made DecimalSeparator() when it is a number so; any other text
// (already this machine's, no number either way, or with both separators) as it is. "0.02" -> "0,02" under ','.
std::string WithMachineSeparator(std::string_view text);

}  // namespace rzk

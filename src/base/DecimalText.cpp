/*
 * Swaps a lone foreign decimal separator for this machine's, keeping the result only if it parses.
 */
#include "base/DecimalText.h"

#include <algorithm>

#include "base/NumberText.h"

namespace rzk {

std::string WithMachineSeparator(std::string_view text) {
  std::string own(text);
  double ignored = 0;
  const char other = DecimalSeparator() == ',' ? '.' : ',';
  if (std::count(own.begin(), own.end(), other) != 1) return own;
  std::replace(own.begin(), own.end(), other, DecimalSeparator());
  // Under ',' the text "1,234.5" becomes "1,234,5", fails and returns unchanged.
  return TryStrToFloat(own, ignored) ? own : std::string(text);
}

}  // namespace rzk

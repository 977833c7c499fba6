#pragma once
// Sets the decimal separator for one test and puts the old one back, so every case runs under ',' and '.'.
#include <string>

#include "base/NumberText.h"

namespace rzk::testing {

class SeparatorScope {
 public:
  explicit SeparatorScope(char separator) : saved_(DecimalSeparator()) { SetDecimalSeparator(separator); }
  ~SeparatorScope() { SetDecimalSeparator(saved_); }
  SeparatorScope(const SeparatorScope&) = delete;
  SeparatorScope& operator=(const SeparatorScope&) = delete;

 private:
  char saved_;
};

// "0,1" under ',' and "0.1" under '.': writes a decimal the way the operator types it.
inline std::string Decimal(std::string text_with_comma) {
  for (char& c : text_with_comma)
    if (c == ',') c = DecimalSeparator();
  return text_with_comma;
}

}  // namespace rzk::testing

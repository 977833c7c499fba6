#pragma once
// Helpers the rzk-cli tests share: a few colours, the program's output split into lines, the locale it runs under;
// pictures and the demo profile come from tests/support. None of them keeps state.
#include <stdlib.h>

#include <optional>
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

// The programs started meanwhile run under LC_ALL=`name`; the old value comes back after.
class LocaleScope {
 public:
  explicit LocaleScope(const std::string& name) {
    if (const char* value = std::getenv("LC_ALL")) saved_ = value;
    ::setenv("LC_ALL", name.c_str(), 1);
  }
  ~LocaleScope() {
    if (saved_)
      ::setenv("LC_ALL", saved_->c_str(), 1);
    else
      ::unsetenv("LC_ALL");
  }
  LocaleScope(const LocaleScope&) = delete;
  LocaleScope& operator=(const LocaleScope&) = delete;

 private:
  std::optional<std::string> saved_;
};

}  // namespace rzk::testing

#pragma once
// English for one window test, Russian again after it, whatever the test's end.
#include "app/Language.h"

namespace rzk::app {

class EnglishScope {
 public:
  EnglishScope() { UseWindowLanguage(Language::kEnglish); }
  ~EnglishScope() { UseWindowLanguage(Language::kRussian); }
  EnglishScope(const EnglishScope&) = delete;
  EnglishScope& operator=(const EnglishScope&) = delete;
};

}  // namespace rzk::app

// Trimming of portal table cells: blanks and control characters go at both ends, nothing else.
#include <gtest/gtest.h>

#include <string>

#include "profile/TrimBlanks.h"

namespace rzk {
namespace {

TEST(TrimBlanks, RemovesCodesUpToBlankAtBothEndsOnly) {
  struct Case {
    std::string text;
    std::string trimmed;
  };
  const Case cases[] = {
      {"", ""},
      {"   ", ""},
      {" 1", "1"},
      {"12 ", "12"},
      {"\t\r\n 7 \x01", "7"},
      {std::string("\0 5", 3), "5"},
      {" 1 2 ", "1 2"},      // blanks inside stay
      {" Запас ", "Запас"},  // bytes above 127 are text, not blanks
      {"\xD0\xB0", "\xD0\xB0"},
      {"!x~", "!x~"},
  };
  for (const Case& c : cases) EXPECT_EQ(std::string(TrimBlanks(c.text)), c.trimmed) << '"' << c.text << '"';
}

}  // namespace
}  // namespace rzk

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "base/NumberText.h"
#include "base/ParsedText.h"

namespace rzk {
namespace {

// A cached conversion must never outlive its text: a step size typed while the machine runs takes effect at the
// next step, and a text that does not convert is refused at every use, not once.
TEST(ParsedTextTest, ConvertsAgainOnlyWhenTheTextOrTheSeparatorChanged) {
  const char separator = DecimalSeparator();
  ParsedText<double> cache;
  int conversions = 0;
  const auto convert = [&](const std::string& text) {
    ++conversions;
    if (text == "bad") throw std::runtime_error("no number");
    return StrToFloat(text);
  };
  const struct {
    const char* text;
    char separator;
    int conversions;  // in all, after this use
  } uses[] = {{"0.5", '.', 1}, {"0.5", '.', 1}, {"0.25", '.', 2}, {"0.25", ',', 3}, {"0.25", ',', 3}, {"0.5", ',', 4}};
  for (const auto& use : uses) {
    SCOPED_TRACE(use.text);
    SetDecimalSeparator(use.separator);
    EXPECT_EQ(cache.Of(use.text, convert), StrToFloat(use.text));
    EXPECT_EQ(conversions, use.conversions);
  }
  for (int i = 0; i < 2; ++i) EXPECT_THROW(cache.Of("bad", convert), std::runtime_error);
  EXPECT_EQ(conversions, 6) << "a refused text is converted again at every use";
  EXPECT_EQ(cache.Of("0.5", convert), 0.5) << "after a refusal the last good text is not taken for granted";
  EXPECT_EQ(conversions, 7);
  SetDecimalSeparator(separator);
}

}  // namespace
}  // namespace rzk

#include <gtest/gtest.h>

#include <cmath>

#include "base/Error.h"
#include "base/NumberText.h"

namespace rzk {
namespace {

class SeparatorTest : public ::testing::TestWithParam<char> {
 protected:
  void SetUp() override {
    saved_ = DecimalSeparator();
    SetDecimalSeparator(GetParam());
  }
  void TearDown() override { SetDecimalSeparator(saved_); }
  // Writes a decimal text with the separator under test: D("0,1") is "0.1" under a point.
  static std::string D(std::string text) {
    for (char& c : text)
      if (c == ',') c = GetParam();
    return text;
  }

 private:
  char saved_ = '.';
};

TEST_P(SeparatorTest, IntegerTexts) {
  struct Case {
    std::string text;
    bool ok;
    int value;
  };
  const Case cases[] = {
      {"0", true, 0},
      {"-3", true, -3},
      {"+7", true, 7},
      {" 12", true, 12},
      {"   -12", true, -12},
      {"12 ", false, 0},
      {"", false, 0},
      {" ", false, 0},
      {"-", false, 0},
      {"1e3", false, 0},
      {D("0,1"), false, 0},
      {"12abc", false, 0},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, -2147483647 - 1},
      {"2147483648", false, 0},
      {"99999999999999999999", false, 0},
      {"- 1", false, 0},
  };
  for (const Case& c : cases) {
    int value = 0;
    EXPECT_EQ(TryStrToInt(c.text, value), c.ok) << "'" << c.text << "'";
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
      EXPECT_EQ(StrToInt(c.text), c.value);
    } else {
      try {
        StrToInt(c.text);
        ADD_FAILURE() << "no error for '" << c.text << "'";
      } catch (const ConvertError& e) {
        EXPECT_EQ(std::string(e.what()), "'" + c.text + "' is not a valid integer value");
      }
    }
  }
  EXPECT_EQ(StrToIntDef("12abc", 5), 5);
  EXPECT_EQ(StrToIntDef(" 12", 5), 12);
}

TEST_P(SeparatorTest, DecimalTexts) {
  struct Case {
    std::string text;
    bool ok;
    double value;
  };
  const Case cases[] = {
      {D("0,1"), true, 0.1},      {" 12", true, 12},      {"12 ", true, 12},  {"-3", true, -3},   {"1e3", true, 1000},
      {D("2,5E-2"), true, 0.025}, {D(",5"), true, 0.5},   {D("5,"), true, 5}, {"", false, 0},     {"abc", false, 0},
      {"1e", false, 0},           {D("1,2,3"), false, 0}, {"1 2", false, 0},  {D(","), false, 0}, {"1e999", false, 0},
  };
  for (const Case& c : cases) {
    double value = 0;
    EXPECT_EQ(TryStrToFloat(c.text, value), c.ok) << "'" << c.text << "'";
    if (c.ok) {
      EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    } else {
      try {
        StrToFloat(c.text);
        ADD_FAILURE() << "no error for '" << c.text << "'";
      } catch (const ConvertError& e) {
        EXPECT_EQ(std::string(e.what()), "'" + c.text + "' is not a valid floating point value");
      }
    }
  }
  // The other separator is not a decimal point.
  const std::string other = GetParam() == ',' ? "0.1" : "0,1";
  double value = 0;
  EXPECT_FALSE(TryStrToFloat(other, value));
}

TEST_P(SeparatorTest, GeneralFormat) {
  struct Case {
    double value;
    std::string text;
  };
  const Case cases[] = {
      {1.0 / 3, D("0,333333333333333")},
      {1e15, "1E15"},
      {999999999999999.0, "999999999999999"},
      {0.00001, D("0,00001")},
      {0.0000123, D("0,0000123")},
      {0.000001, "1E-6"},
      {-0.0000025, D("-2,5E-6")},
      {-0.1, D("-0,1")},
      {0, "0"},
      {-0.0, "0"},
      {12.345, D("12,345")},
      {100, "100"},
      {2.5, D("2,5")},
      {1.5e20, D("1,5E20")},
      {0.1 + 0.2, D("0,3")},
      {-1234567.125, D("-1234567,125")},
  };
  for (const Case& c : cases) EXPECT_EQ(FloatToStr(c.value), c.text) << c.value;
}

INSTANTIATE_TEST_SUITE_P(BothSeparators, SeparatorTest, ::testing::Values(',', '.'),
                         [](const auto& info) { return info.param == ',' ? "Comma" : "Point"; });

TEST(Rounding, HalfToEvenAndTruncation) {
  struct Case {
    double value;
    long long round, trunc;
  };
  const Case cases[] = {
      {0.5, 0, 0}, {1.5, 2, 1},    {2.5, 2, 2},  {-2.5, -2, -2}, {-1.5, -2, -1},
      {2.6, 3, 2}, {-2.7, -3, -2}, {3.49, 3, 3}, {0, 0, 0},      {-0.5, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Round(c.value), c.round) << c.value;
    EXPECT_EQ(Trunc(c.value), c.trunc) << c.value;
  }
}

}  // namespace
}  // namespace rzk

/*
 * Checks the conversions between text and numbers in both directions, and the rounding of long
 * doubles to 64-bit integers. The decimal separator is shared state of the program, so the
 * SeparatorTest cases run once under a comma and once under a point, with the fixture setting it
 * before and restoring it after each. Most tables pair an input with its expected result; for
 * refused texts both the Try form, which returns false, and the throwing form, with its exact
 * message, are checked. The rounding tests stand outside the fixture and set the separator
 * themselves where a message depends on it.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "base/Error.h"
#include "base/NumberText.h"

namespace rzk {
namespace {

class SeparatorTest : public ::testing::TestWithParam<char> {
 protected:
  // The old separator must be read before the new one is set, or TearDown would restore the value
  // under test.
  void SetUp() override {
    saved_ = DecimalSeparator();
    SetDecimalSeparator(GetParam());
  }
  void TearDown() override { SetDecimalSeparator(saved_); }
  // Writes a decimal text with the separator under test: D("0,1") is "0.1" under a point.
  static std::string D(std::string text) {
    // Only commas are replaced, so table texts have to be written with a comma; a point in them
    // would stay a point under both separators.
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
  // Blanks are accepted in front but not behind, unlike in the decimal texts below, where "12 "
  // reads as 12. The smallest int is written as -2147483647 - 1 because 2147483648 alone does not
  // fit an int.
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
      // Caught by hand and not with EXPECT_THROW, since the message must quote the text exactly as
      // given, blanks included.
      try {
        StrToInt(c.text);
        ADD_FAILURE() << "no error for '" << c.text << "'";
      } catch (const ConvertError& e) {
        EXPECT_EQ(std::string(e.what()), "'" + c.text + "' не является правильным целым числом");
      }
    }
  }
  // The default replaces only a text that does not read: " 12" gives 12, not 5.
  EXPECT_EQ(StrToIntDef("12abc", 5), 5);
  EXPECT_EQ(StrToIntDef(" 12", 5), 12);
}

TEST_P(SeparatorTest, DecimalTexts) {
  struct Case {
    std::string text;
    bool ok;
    double value;
  };
  // Digits on one side of the separator are enough, so ",5" and "5," read, but a lone separator
  // does not. "1e999" is well formed and refused because it exceeds a double.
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
        EXPECT_EQ(std::string(e.what()), "'" + c.text + "' не является правильным числом с плавающей точкой");
      }
    }
  }
  // The other separator reads too (a file or a habit of the other custom); two of them, mixed, do not.
  for (const auto& [text, ok, expected] : {Case{"0.1", true, 0.1}, Case{"0,1", true, 0.1}, Case{"1.2,3", false, 0},
                                           Case{"1,2.3", false, 0}, Case{"-1.5e-400", true, 0}}) {
    // Starts at 1 so that a success which stored nothing would show: "-1.5e-400" is too small for
    // a double and must read as zero, not as an error.
    double value = 1;
    EXPECT_EQ(TryStrToFloat(text, value), ok) << text;
    if (ok) {
      EXPECT_DOUBLE_EQ(value, expected) << text;
    }
  }
}

// Qt sets the C library's locale from the desktop: on a Russian one strtod stops at the point, and printf
// writes a comma. The conversions must not notice.
TEST_P(SeparatorTest, TheCLibrarysLocaleChangesNothing) {
  // A null name only asks for the current locale. The answer is copied because a later setlocale
  // may overwrite the buffer it points to.
  const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
  for (const char* name : {"ru_RU.UTF-8", "de_DE.UTF-8"}) {
    if (!std::setlocale(LC_NUMERIC, name)) continue;  // scripts/setup.sh generates both
    SCOPED_TRACE(name);
    EXPECT_DOUBLE_EQ(StrToFloat("0.02"), 0.02);
    EXPECT_DOUBLE_EQ(StrToFloat("0,02"), 0.02);
    EXPECT_EQ(StrToExtended("3.1"), 3.1L);
    // Follows the separator under test even though both locales write a comma: under a point the
    // text must be "2.5".
    EXPECT_EQ(FloatToStr(2.5), D("2,5"));
    EXPECT_EQ(FixedToStr(3.94, 1), D("3,9"));
  }
  // The C locale belongs to the whole process, so tests that run later would inherit it.
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST_P(SeparatorTest, FixedNotationKeepsItsDecimals) {
  // Halves go to the even neighbour: 12.5 gives "12" and 13.5 gives "14". A negative value that
  // rounds to nothing keeps its sign, "-0,0", whereas FloatToStr writes -0.0 as "0". 1e20 lies
  // beyond a 64-bit integer and must still come out in full.
  const struct {
    long double value;
    int decimals;
    std::string text;
  } cases[] = {{3.94, 1, D("3,9")},
               {3.95L, 1, D("4,0")},
               {1, 1, D("1,0")},
               {-0.04, 1, D("-0,0")},
               {12.5, 0, "12"},
               {13.5, 0, "14"},
               {1e20, 2, D("100000000000000000000,00")}};
  for (const auto& c : cases) EXPECT_EQ(FixedToStr(c.value, c.decimals), c.text) << static_cast<double>(c.value);
}

TEST_P(SeparatorTest, GeneralFormat) {
  struct Case {
    double value;
    std::string text;
  };
  // Shows where the notation changes: 999999999999999 is written plainly and 1e15 with an
  // exponent; 0.00001 is plain and 0.000001 becomes "1E-6". At 15 significant digits the error of
  // 0.1 + 0.2, about 4e-17, vanishes and "0,3" is left.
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
      // 15 digits rounded up would overflow here; cut, they read back.
      {std::numeric_limits<double>::max(), D("1,79769313486231E308")},
      {-std::numeric_limits<double>::max(), D("-1,79769313486231E308")},
      {1.7976931348623e308, D("1,7976931348623E308")},
  };
  for (const Case& c : cases) EXPECT_EQ(FloatToStr(c.value), c.text) << c.value;
}

TEST_P(SeparatorTest, WhateverIsWrittenReadsBack) {
  // Picked at the edges: the largest doubles, where rounding up would overflow, the smallest ones,
  // and values that 15 digits carry across a change of notation, such as 999999999999999.5, which
  // becomes 1E15.
  const double values[] = {
      std::numeric_limits<double>::max(),
      -std::numeric_limits<double>::max(),
      std::nextafter(std::numeric_limits<double>::max(), 0.0),
      1.797693134862315e308,
      1.79769313486231e308,
      9.999999999999999e307,
      1e308,
      std::numeric_limits<double>::min(),
      std::numeric_limits<double>::denorm_min(),
      -std::numeric_limits<double>::denorm_min(),
      9.99999999999999e14,
      999999999999999.5,
      0.000009999999999999999,
      1.0 / 3,
      -2.5e-300,
  };
  for (const double value : values) {
    const std::string text = FloatToStr(value);
    double back = 0;
    // Asserted, since without a value read back the comparison means nothing. For denorm_min the
    // tolerance itself underflows to 0, so that value has to return exactly.
    ASSERT_TRUE(TryStrToFloat(text, back)) << text;
    // 15 significant digits: as close as they can be.
    EXPECT_LE(std::fabs(back - value), std::fabs(value) * 1e-14) << text;
  }
}

// Also covers the TEST_P that follows: tests and values are joined when the run starts, whatever
// their order in the source.
INSTANTIATE_TEST_SUITE_P(BothSeparators, SeparatorTest, ::testing::Values(',', '.'),
                         [](const auto& info) { return info.param == ',' ? "Comma" : "Point"; });

TEST_P(SeparatorTest, ExtendedReadsTheSameTextsWithMoreDigits) {
  struct Case {
    std::string text;
    long double value;
    // True for decimals such as 3.1 that have no finite binary form; 8 and 0.5 are exact in both
    // types. The check needs a long double with more digits than a double.
    bool beyond_a_double;  // the extended value has digits that the double lacks
  };
  const Case cases[] = {
      {D("3,1"), 3.1L, true},  {D(" -0,1 "), -0.1L, true},
      {"8", 8.0L, false},      {D("2,5E-2"), 2.5e-2L, true},
      {D("0,5"), 0.5L, false}, {D("1,7976931348623157E308"), 1.7976931348623157e308L, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StrToExtended(c.text), c.value) << c.text;
    EXPECT_EQ(StrToExtended(c.text) != static_cast<long double>(StrToFloat(c.text)), c.beyond_a_double) << c.text;
  }
  // "1e309" and "-1e400" would fit an 80-bit long double but are refused all the same: the extra
  // width brings digits, not range.
  for (const std::string& text : std::vector<std::string>{"", "abc", "1e309", "-1e400", D("1,2,3")}) {
    long double value = 0;
    EXPECT_FALSE(TryStrToExtended(text, value)) << text;
    try {
      StrToExtended(text);
      ADD_FAILURE() << text;
    } catch (const ConvertError& e) {
      EXPECT_EQ(std::string(e.what()), "'" + text + "' не является правильным числом с плавающей точкой");
    }
  }
}

TEST(Rounding, HalfToEvenAndTruncation) {
  struct Case {
    double value;
    long long round, trunc;
  };
  // Round takes a half to the even neighbour, so 1.5 and 2.5 both give 2, while Trunc cuts toward
  // zero, so -2.7 gives -2.
  const Case cases[] = {
      {0.5, 0, 0}, {1.5, 2, 1},    {2.5, 2, 2},  {-2.5, -2, -2}, {-1.5, -2, -1},
      {2.6, 3, 2}, {-2.7, -3, -2}, {3.49, 3, 3}, {0, 0, 0},      {-0.5, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Round(c.value), c.round) << c.value;
    EXPECT_EQ(Trunc(c.value), c.trunc) << c.value;
  }
}

TEST(Rounding, ValuesBeyondSixtyFourBitsAreRefusedByName) {
  // 2^63 is one more than the largest long long, while -2^63 is exactly the smallest, so the two
  // ends need different limits.
  constexpr long double kTwo63 = 9223372036854775808.0L;
  // The edges that still fit.
  EXPECT_EQ(Round(-kTwo63), std::numeric_limits<long long>::min());
  EXPECT_EQ(Trunc(-kTwo63 - 0.5L), std::numeric_limits<long long>::min());
  // 2^63 - 1 is exact only in a type with at least 63 bits of precision; passed through a double
  // it would become 2^63 and be refused.
  EXPECT_EQ(Round(kTwo63 - 1), std::numeric_limits<long long>::max());
  EXPECT_EQ(Trunc(9.2e18), 9200000000000000000LL);
  struct Case {
    long double value;
    std::string named;
  };
  const Case refused[] = {
      {1e19, "1E19"},
      {-1e19, "-1E19"},
      {1e300, "1E300"},
      {kTwo63, "9,22337203685478E18"},
      {kTwo63 - 0.5L, "9,22337203685478E18"},  // rounds to the even neighbour 2^63
      {-kTwo63 - 1, "-9,22337203685478E18"},
      {std::numeric_limits<long double>::infinity(), "INF"},
      {std::numeric_limits<long double>::quiet_NaN(), "NAN"},
  };
  // This test has no fixture, yet the expected messages are written with a comma, so it sets the
  // separator and restores it at the end.
  const char saved = DecimalSeparator();
  SetDecimalSeparator(',');
  for (const Case& c : refused) {
    const std::string message = "'" + c.named + "' вне диапазона целых чисел";
    try {
      Round(c.value);
      ADD_FAILURE() << c.named;
    } catch (const ConvertError& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
    // 2^63 - 0.5 is refused by Round only: cut toward zero it is 2^63 - 1, which fits. NaN differs
    // from everything, so it passes this condition and Trunc must refuse it too.
    if (c.value != kTwo63 - 0.5L) {
      EXPECT_THROW(Trunc(c.value), ConvertError) << c.named;
    }
  }
  SetDecimalSeparator(saved);
}

}  // namespace
}  // namespace rzk

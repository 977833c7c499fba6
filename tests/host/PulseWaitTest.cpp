/*
 * Checks how many iterations PulseWait reports for a number and for its text form, and the message
 * it throws for text that does not convert.
 */
#include <gtest/gtest.h>

#include <climits>

#include "base/Error.h"
#include "host/PulseWait.h"

namespace rzk {
namespace {

TEST(PulseWaitTest, RunsCountPlusOneIterationsAndNoneForNegativeCounts) {
  struct Case {
    int n;
    std::int64_t iterations;
  };
  for (const Case& c : {Case{-5, 0}, Case{-1, 0}, Case{INT_MIN, 0}, Case{0, 1}, Case{1, 2}, Case{999, 1000}}) {
    EXPECT_EQ(PulseWait(c.n), c.iterations) << "n = " << c.n;
  }
}

TEST(PulseWaitTest, ConvertsTheTimeSleepText) {
  EXPECT_EQ(PulseWait(std::string("0")), 1);
  EXPECT_EQ(PulseWait(std::string(" 7")), 8);
  EXPECT_EQ(PulseWait(std::string("-5")), 0);
  // A leading space is accepted above, but a trailing one is not; the last text is too large for a
  // 32-bit int.
  for (const char* bad : {"", "abc", "10 ", "1,5", "99999999999"}) {
    try {
      PulseWait(std::string(bad));
      ADD_FAILURE() << "no error for '" << bad << "'";
    } catch (const ConvertError& e) {
      EXPECT_EQ(std::string(e.what()), "'" + std::string(bad) + "' не является правильным целым числом");
    }
  }
}

}  // namespace
}  // namespace rzk

/*
 * Checks the arithmetic that splits a mosaic into matrices: how many elements fit a matrix, how
 * many matrices cover a number of pixels, and a plain division. The functions share no state. They
 * turn a zero divisor or a result beyond int into an Error whose wording depends on the kind of
 * failure.
 */
#include <gtest/gtest.h>

#include "base/Error.h"
#include "project/MosaicLayout.h"

namespace rzk {
namespace {

TEST(MosaicLayoutTest, ElementsPerMatrixIsTheNearestWholeNumberOfPitches) {
  struct Case {
    double field, element, seam;
    int expected;
  };
  // Halves go to the even neighbour; adding 0.5 and truncating would give 3 for 2.5 and 5 for 4.5.
  // Results are not clamped: 5 / 11 rounds to 0, and -25 / 10 to -2.
  for (const Case& c : {Case{1000, 10, 1, 91},  // 90.9...
                        Case{25, 9, 1, 2},      // 2.5 goes to the even neighbour
                        Case{35, 9, 1, 4},      // 3.5 as well
                        Case{45, 9, 1, 4},      // 4.5
                        Case{24, 9, 1, 2},      // 2.4
                        Case{30, 2.5, 0.5, 10}, Case{5, 10, 1, 0}, Case{-25, 9, 1, -2}}) {
    SCOPED_TRACE(::testing::Message() << c.field << " / (" << c.element << " + " << c.seam << ")");
    EXPECT_EQ(ElementsPerMatrix(c.field, c.element, c.seam), c.expected);
  }
}

TEST(MosaicLayoutTest, DivisionsByZeroAndHugeResultsFailWithTheToolkitWording) {
  struct Case {
    const char* name;
    double field, element, seam;
    const char* message;
  };
  // The dividend picks the message: 1000 / 0 is a division by zero, 0 / 0 an invalid operation.
  // 2147483648 is the largest int plus one.
  for (const Case& c : {Case{"pitch 0", 1000, 0, 0, kDivisionByZeroMessage},
                        Case{"seam cancels the element", 1000, 2, -2, kDivisionByZeroMessage},
                        Case{"0 / 0", 0, 0, 0, kInvalidOperationMessage},
                        Case{"beyond an integer", 1e300, 1, 0, kInvalidOperationMessage},
                        Case{"just beyond an integer", 2147483648.0, 1, 0, kInvalidOperationMessage}}) {
    SCOPED_TRACE(c.name);
    try {
      ElementsPerMatrix(c.field, c.element, c.seam);
      ADD_FAILURE() << "no error";
    } catch (const Error& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
  // The largest int itself is still accepted.
  EXPECT_EQ(ElementsPerMatrix(2147483647.0, 1, 0), 2147483647);
}

TEST(MosaicLayoutTest, MatrixBlocksAlwaysAddsOneToTheTruncatedQuotient) {
  struct Case {
    long long pixels, per_matrix, expected;
  };
  // One is added even when the division is exact, so 60 / 10 gives 7. Truncation goes toward zero:
  // -7 / 2 is -3, plus one is -2, where rounding down would give -3.
  for (const Case& c : {Case{100, 10, 11}, Case{60, 10, 7}, Case{40, 50, 1}, Case{105, 10, 11}, Case{4, 2, 3},
                        Case{3, 5, 1}, Case{0, 5, 1}, Case{-7, 2, -2}}) {
    SCOPED_TRACE(::testing::Message() << c.pixels << " / " << c.per_matrix);
    EXPECT_EQ(MatrixBlocks(c.pixels, c.per_matrix), c.expected);
  }
  // Integer division by zero is undefined in C++, so the divisor has to be checked before
  // dividing.
  EXPECT_THROW(MatrixBlocks(100, 0), Error);
  try {
    MatrixBlocks(0, 0);
    ADD_FAILURE() << "no error";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), kInvalidOperationMessage);
  }
}

TEST(MosaicLayoutTest, DivideRefusesAZeroDivisor) {
  EXPECT_DOUBLE_EQ(Divide(7, 2), 3.5);
  try {
    Divide(1, 0);
    ADD_FAILURE() << "no error";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), kDivisionByZeroMessage);
  }
}

}  // namespace
}  // namespace rzk

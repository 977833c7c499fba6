/*
 * Checks the text shown for axis positions: rounding to thousandths, the decimal separator, and
 * the display that samples a shared position. The rounding tests run once per separator, while the
 * display test changes the position and calls Sample() by hand in place of a timer.
 */
#include <gtest/gtest.h>

#include "machine/PositionDisplay.h"
#include "support/SeparatorScope.h"

namespace rzk {
namespace {

using testing::Decimal;
using testing::SeparatorScope;

class PositionTextTest : public ::testing::TestWithParam<char> {};

TEST_P(PositionTextTest, RoundsToThousandthsAndWritesTheGeneralFormat) {
  SeparatorScope separator(GetParam());
  // Adding 0.1 ten times ends just below 1, as accumulated machine steps do; the display must
  // still show 1.
  double ten_steps = 0.0;
  for (int i = 0; i < 10; ++i) ten_steps += 0.1;
  ASSERT_LT(ten_steps, 1.0);

  struct Case {
    double position;
    const char* text;  // with ',' for the separator
  };
  // A negative value that rounds to zero loses its sign. For 0.0125 the double lies slightly above
  // the half, so the result is 13 thousandths; a product first rounded to double would be exactly
  // 12.5 and go to the even 12.
  for (const Case& c :
       {Case{ten_steps, "1"}, Case{0.0004, "0"}, Case{-0.0004, "0"}, Case{-2.5, "-2,5"}, Case{12.345, "12,345"},
        Case{12.3456, "12,346"}, Case{-0.1, "-0,1"}, Case{0.0, "0"}, Case{999.9996, "1000"},
        Case{-1234.5678, "-1234,568"},
        // Exact halves of a thousandth (binary fractions) go to the even neighbour.
        Case{0.0625, "0,062"}, Case{0.1875, "0,188"}, Case{-0.0625, "-0,062"}, Case{-0.1875, "-0,188"},
        // Near a half: the product with 1000 is taken in extended, where these doubles lie off the half.
        Case{0.0125, "0,013"}, Case{-0.0125, "-0,013"}, Case{0.0025, "0,003"}, Case{0.0375, "0,037"}}) {
    EXPECT_EQ(PositionText(c.position), Decimal(c.text)) << c.position;
  }
}

TEST_P(PositionTextTest, LeavesValuesBeyondRoundingAsTheyAre) {
  SeparatorScope separator(GetParam());
  // Even 1e18 times 1000 is 1e21, more than a 64-bit integer holds, so such values must come out
  // as plain FloatToStr text.
  EXPECT_EQ(PositionText(1e300), FloatToStr(1e300));
  EXPECT_EQ(PositionText(-1e18), FloatToStr(-1e18));
}

INSTANTIATE_TEST_SUITE_P(Separators, PositionTextTest, ::testing::Values(',', '.'));

TEST(PositionDisplayTest, TimerWritesEachAxisAndNotifiesOnlyOnChange) {
  SeparatorScope separator(',');
  MachinePosition position;
  PositionDisplay display(position);
  // Counts changes of the X text only; Y and Z have no subscriber here.
  int notified = 0;
  display.XTablo.Subscribe([&] { ++notified; });

  position.PosX = 12.345;
  position.PosY = -0.1;
  position.PosZ = 0.0004;
  display.Sample();
  EXPECT_EQ(display.XTablo.Get(), "12,345");
  EXPECT_EQ(display.YTablo.Get(), "-0,1");
  EXPECT_EQ(display.ZTablo.Get(), "0");
  EXPECT_EQ(notified, 1);

  // An unchanged position gives the same text, so a repeated sample must stay silent.
  display.Sample();
  EXPECT_EQ(notified, 1);

  position.Zero();
  display.Sample();
  EXPECT_EQ(display.XTablo.Get(), "0");
  EXPECT_EQ(display.YTablo.Get(), "0");
  EXPECT_EQ(notified, 2);
}

}  // namespace
}  // namespace rzk

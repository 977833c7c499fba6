// The estimate of a job on hostile numbers: no count wraps round into a short time.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "base/Error.h"
#include "project/ElementPlan.h"
#include "project/JobEstimate.h"
#include "support/SeparatorScope.h"

namespace rzk::testing {
namespace {

// The sign of the distance does not matter, and a distance shorter than a step leaves 0, not a
// negative count. A quotient such as 1 / 1e-300, or a division by a zero step, must be capped
// before it becomes an integer, because converting a double out of range is undefined in C++. NaN
// gives 0.
TEST(StepsLeftAfterNextTest, ACountBeyondItsTypeIsTheLargestThereIs) {
  constexpr long long kMost = std::numeric_limits<long long>::max();
  const struct {
    double distance, step;
    long long left;
  } cases[] = {
      {10, 1, 8},         {-10, 1, 8},        {0.5, 1, 0},   {1, 1e-300, kMost},
      {9.3e18, 1, kMost}, {-1e300, 1, kMost}, {1, 0, kMost}, {std::numeric_limits<double>::quiet_NaN(), 1, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StepsLeftAfterNext(c.distance, c.step), c.left) << c.distance << " by " << c.step;
}

// A small sound job, two elements and one portal at X 30, which each check spoils in one value.
// The estimate reads the members when Estimate is called, so a test may change them between calls.
class EstimateOfHostileNumbers : public ::testing::Test {
 protected:
  EstimateOfHostileNumbers() {
    portals.SetPortalCount(1);
    portals.Rows.SetCell(PortalTable::kNumberCol, 1, "1");
    portals.Rows.SetCell(PortalTable::kXCol, 1, "30");
    portals.Rows.SetCell(PortalTable::kYCol, 1, "5");
    portals.Rows.SetCell(PortalTable::kZCol, 1, "2");
    elements = {{10, 10, 1}, {20, 10, 1}};
    settings.PulseUs.Set("300");
  }
  JobTime Estimate(const std::array<double, 3>& start = {0, 0, 0}) {
    const EstimateSource source{elements, {}, [](int p) { return p; }, "15", "5"};
    return EstimateJobTime(EstimateJobFrom(source, portals, settings, start), ReadPaceSettings(settings), 0);
  }
  // Gives either outcome as text; the "estimated " prefix keeps a time from passing for a refusal.
  std::string Refusal(const std::array<double, 3>& start = {0, 0, 0}) {
    try {
      const JobTime time = Estimate(start);
      return "estimated " + EstimateText(time.seconds);
    } catch (const Error& error) {
      return error.what();
    }
  }

  // Declared first, so the decimal comma is set before the settings and the table are built and
  // lasts until they are gone.
  const SeparatorScope scope_{','};
  MotionSettings settings;
  PortalTable portals;
  WorkState::Elements elements;
};

TEST_F(EstimateOfHostileNumbers, AMoveThatCannotBeCountedOrAPlaceOffTheTableIsRefusedByName) {
  // The untouched job must pass first, or the refusals below would prove nothing.
  const std::string sound = Refusal();
  ASSERT_EQ(sound.rfind("estimated 0:00:", 0), 0u) << sound;

  // 30 mm by 1e-300 mm is 3e301 steps, far beyond a long long.
  settings.Xd.Set("1e-300");
  EXPECT_EQ(Refusal(), "Оценка времени: ход по оси X на 30 мм шагами по 1E-300 мм не сосчитать");
  settings.Xd.Set("0,05");

  elements[1].X = 1e19;  // exsize="1e19"
  EXPECT_EQ(Refusal(), "Элемент 2, X: 1E19 мм за пределами хода оси X (XSize 1000 мм)");
  // Back in range, so the last refusal can only come from the start. From there to X 30 is about
  // -4,61e17 mm, in which the 30 is lost to rounding; by 0,05 mm that is 2^63 steps, one more than
  // a long long holds.
  elements[1].X = 20;

  // A simulated table whose head stood at 2^63 - 1 steps.
  EXPECT_EQ(Refusal({9.2233720368547758e18 * 0.05, 0, 0}),
            "Оценка времени: ход по оси X на -4,61168601842739E17 мм шагами по 0,05 мм не сосчитать");
}

// The cap is 10^15 seconds: 277777777777 hours make 999999999997200, and 46:40 adds the other
// 2800. The ">" marks a time beyond it, while a negative time shows as zero.
TEST(EstimateTextTest, ATimeBeyondAnyCountIsShownAsTheMostNotAsNothing) {
  const struct {
    double seconds;
    const char* text;
  } cases[] = {{0, "0:00:00"},
               {3725.4, "1:02:05"},
               {-5, "0:00:00"},
               {1e300, ">277777777777:46:40"},
               {std::numeric_limits<double>::infinity(), ">277777777777:46:40"}};
  for (const auto& c : cases) EXPECT_EQ(EstimateText(c.seconds), c.text) << c.seconds;
}

}  // namespace
}  // namespace rzk::testing

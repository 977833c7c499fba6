// "Проверить задержки" without a window: the pulse it takes from the edit, one test at a time, the verdict at
// the end of a test ended early, and the histogram's columns.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "form/LatencyCheck.h"

namespace rzk {
namespace {

// Waits for `done`, at most 20 s.
template <typename Done>
bool WaitFor(Done done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

TEST(LatencyCheck, TestsThePulseOfTheEditOneTestAtATime) {
  struct Case {
    const char* pulse_text;
    const char* measured_at;
  };
  for (const Case& c : {Case{"120", "измерено при импульсе 120 мкс"}, Case{"", "измерено при импульсе 50 мкс"},
                        Case{"abc", "измерено при импульсе 50 мкс"}}) {
    MotionSettings settings;
    settings.PulseUs.Set(c.pulse_text);
    bool asked = false;
    LatencyCheck check(settings, [&asked] { return asked = true, false; });
    ASSERT_TRUE(check.StartTest());
    EXPECT_FALSE(check.StartTest()) << "a second test while one runs";
    ASSERT_TRUE(WaitFor([&] { return !check.Figures.Get().empty(); }));  // the first figures, about 0,5 s in
    check.Cancel();
    ASSERT_TRUE(WaitFor([&] { return !check.task.Running.Get(); }));
    EXPECT_TRUE(asked);
    const std::string verdict = check.Verdict.Get();
    EXPECT_EQ(verdict.rfind("Самый короткий PulseUs, который держит этот ПК: ", 0), 0u) << verdict;
    EXPECT_NE(verdict.find(c.measured_at), std::string::npos) << verdict;
    EXPECT_GT(check.Histogram().Count(), 0);
  }
}

TEST(LatencyCheck, BarsShowEveryGapOnALogScale) {
  GapHistogram histogram;
  for (int i = 0; i < 9999; ++i) histogram.Add(50.5);
  histogram.Add(70.5);  // p99.9
  histogram.Add(5000);  // beyond the range: the last column
  const LatencyBars bars = BarsOf(histogram, 10);
  // Twice the median (51) is more than p99.9 (71) with a fifth to spare.
  EXPECT_DOUBLE_EQ(bars.range_us, 102);
  ASSERT_EQ(bars.heights.size(), 10u);
  EXPECT_DOUBLE_EQ(bars.heights[4], 1.0);  // 50 µs of 0-102 in ten columns
  EXPECT_DOUBLE_EQ(bars.heights[6], std::log1p(1.0) / std::log1p(9999.0));
  EXPECT_DOUBLE_EQ(bars.heights[9], std::log1p(1.0) / std::log1p(9999.0));
  EXPECT_DOUBLE_EQ(bars.heights[0], 0.0);
  EXPECT_TRUE(BarsOf(GapHistogram{}, 10).heights.empty());
}

}  // namespace
}  // namespace rzk

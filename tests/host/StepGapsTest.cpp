// The figures of a latency test from synthetic gaps: the quantiles of the histogram, the shortest pulse the
// host holds, the recorder of step edges and the steal read from /proc/stat.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "host/StepGaps.h"

namespace rzk {
namespace {

GapHistogram HistogramOf(const std::vector<std::pair<int, double>>& runs) {
  GapHistogram histogram;
  for (const auto& [count, gap] : runs)
    for (int i = 0; i < count; ++i) histogram.Add(gap);
  return histogram;
}

TEST(GapHistogram, QuantilesAreTheBucketsTheShareDoesNotExceed) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, double>> runs;
    GapFigures expected;
  };
  const Case cases[] = {
      // The 999th of 1000 gaps is the one late gap: p99.9 is its bucket's upper edge.
      {"one late gap in a thousand", {{998, 50.3}, {1, 70.5}, {1, 300.25}}, {1000, 51, 51, 71, 300.25}},
      // Two late gaps in a thousand: p99.9 is the first of them.
      {"two late gaps", {{998, 50.3}, {2, 300.25}}, {1000, 51, 51, 300.25, 300.25}},
      // A bucket's edge is never reported above the longest gap.
      {"one gap", {{1, 50.3}}, {1, 50.3, 50.3, 50.3, 50.3}},
      // Longer than the buckets: the longest gap stands for them.
      {"beyond the buckets", {{9, 50.0}, {1, 12345.5}}, {10, 51, 12345.5, 12345.5, 12345.5}},
      {"half and half", {{50, 10.0}, {50, 20.0}}, {100, 11, 20, 20, 20}},
      {"no gaps", {}, {0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const GapFigures figures = FiguresOf(HistogramOf(c.runs));
    EXPECT_EQ(figures.gaps, c.expected.gaps) << c.what;
    EXPECT_DOUBLE_EQ(figures.median_us, c.expected.median_us) << c.what;
    EXPECT_DOUBLE_EQ(figures.p99_us, c.expected.p99_us) << c.what;
    EXPECT_DOUBLE_EQ(figures.p999_us, c.expected.p999_us) << c.what;
    EXPECT_DOUBLE_EQ(figures.longest_us, c.expected.longest_us) << c.what;
  }
}

TEST(GapHistogram, CountsEachGapInItsBucket) {
  const GapHistogram histogram = HistogramOf({{3, 0.0}, {2, 49.99}, {1, 50.0}, {4, 4000.0}, {1, -3.0}});
  EXPECT_EQ(histogram.InBucket(0), 4);  // a gap below 0 (a clock stepped back) counts as none
  EXPECT_EQ(histogram.InBucket(49), 2);
  EXPECT_EQ(histogram.InBucket(50), 1);
  EXPECT_EQ(histogram.Beyond(), 4);
  EXPECT_EQ(histogram.Count(), 11);
}

TEST(ShortestHeldPulse, HoldsTheRuleAndNothingShorterDoes) {
  // The rule, as the operator reads it: p99.9 at most a quarter above the pulse, the longest gap at most three
  // pulses, and never shorter than the pulse tested.
  const auto holds = [](const GapFigures& f, double tested, int pulse) {
    const double late_p999 = f.p999_us - tested, late_longest = f.longest_us - tested;
    return pulse >= tested && pulse + late_p999 <= pulse * 1.25 + 1e-9 && pulse + late_longest <= 3.0 * pulse + 1e-9;
  };
  struct Case {
    const char* what;
    GapFigures figures;
    double tested;
    int expected;
  };
  const Case cases[] = {
      // A virtual machine at 50 µs: the longest gap decides.
      {"long stalls", {100000, 51, 60, 70, 330}, 50, 140},
      // Steady, but every thousandth pass 30 µs late: p99.9 decides.
      {"late tail", {100000, 51, 55, 80, 120}, 50, 120},
      {"steady host", {100000, 50, 51, 52, 60}, 50, 50},
      // Exactly at the margin: held.
      {"at the margin", {100000, 50, 55, 62.5, 150}, 50, 50},
      {"just over the margin", {100000, 50, 55, 62.6, 150}, 50, 51},
      {"tested long", {1000, 1001, 1010, 1020, 1100}, 1000, 1000},
  };
  for (const Case& c : cases) {
    const std::optional<int> pulse = ShortestHeldPulseUs(c.figures, c.tested);
    ASSERT_TRUE(pulse) << c.what;
    EXPECT_EQ(*pulse, c.expected) << c.what;
    EXPECT_TRUE(holds(c.figures, c.tested, *pulse)) << c.what;
    if (*pulse > c.tested) {
      EXPECT_FALSE(holds(c.figures, c.tested, *pulse - 1)) << c.what;
    }
  }
  EXPECT_FALSE(ShortestHeldPulseUs(GapFigures{}, 50));
}

TEST(GapRecorder, GapsAreBetweenSuccessiveEdges) {
  GapRecorder recorder;
  for (const std::int64_t at : {1000000, 1050000, 1100500, 1400500}) recorder.Edge(at);
  const GapHistogram histogram = recorder.Snapshot();
  EXPECT_EQ(histogram.Count(), 3);
  EXPECT_EQ(histogram.InBucket(50), 2);
  EXPECT_EQ(histogram.InBucket(300), 1);
  EXPECT_DOUBLE_EQ(histogram.LongestUs(), 300);
}

TEST(GapRecorder, ReadWhileTheSteppingThreadRecords) {
  GapRecorder recorder;
  std::atomic<bool> done{false};
  std::thread stepping([&] {
    for (std::int64_t i = 0; i < 200000; ++i) recorder.Edge(i * 50000 + (i % 1000 == 0 ? 30000 : 0));
    done.store(true);
  });
  long long seen = 0;
  while (!done.load()) {
    const long long now = recorder.Snapshot().Count();
    EXPECT_GE(now, seen);  // a later snapshot never has fewer
    seen = now;
  }
  stepping.join();
  const GapHistogram histogram = recorder.Snapshot();
  EXPECT_EQ(histogram.Count(), 199999);
  // Every thousandth edge is 30 µs late: the gap before it 80 µs, the one after it 20 µs.
  EXPECT_EQ(histogram.InBucket(80), 199);
  EXPECT_EQ(histogram.InBucket(20), 200);
  EXPECT_EQ(histogram.InBucket(50), 199999 - 399);
  EXPECT_DOUBLE_EQ(histogram.LongestUs(), 80);
}

constexpr const char* kStatBefore =
    "cpu  400 0 100 3000 0 0 0 50 0 0\n"
    "cpu0 100 0 50 1000 0 0 0 0 0 0\n"
    "cpu1 300 0 50 2000 0 0 0 50 0 0\n"
    "intr 12345 0 1 2\n"
    "cpuX 1 2 3\n"
    "ctxt 999\n";
constexpr const char* kStatAfter =
    "cpu  600 0 200 3800 0 0 0 450 0 0\n"
    "cpu0 200 0 100 1500 0 0 0 100 0 0\n"
    "cpu1 400 0 100 2300 0 0 0 350 0 0\n"
    "cpu2 1 1 1 1 1 1 1 1 0 0\n";

TEST(CoreTimes, ReadsEachCoreOfProcStat) {
  const std::vector<CoreTime> cores = ParseCoreTimes(kStatBefore);
  ASSERT_EQ(cores.size(), 2u);  // the sum line, the interrupts and a broken line are no cores
  EXPECT_EQ(cores[1].core, 1);
  EXPECT_EQ(cores[1].total, 2400);
  EXPECT_EQ(cores[1].steal, 50);
  // A kernel without the steal column gives no core rather than a wrong one.
  EXPECT_TRUE(ParseCoreTimes("cpu0 100 0 50 1000 0 0 0\n").empty());
}

TEST(CoreTimes, StealIsTheShareOfTheTimeBetweenTwoReadings) {
  const StealSeen seen = StealBetween(ParseCoreTimes(kStatBefore), ParseCoreTimes(kStatAfter));
  // cpu0 lost 100 of 750 ticks, cpu1 300 of 750; cpu2 was not there before.
  EXPECT_DOUBLE_EQ(seen.share, 400.0 / 1500.0);
  EXPECT_DOUBLE_EQ(seen.worst_core_share, 300.0 / 750.0);
  EXPECT_EQ(seen.worst_core, 1);
  const StealSeen none = StealBetween(ParseCoreTimes(kStatBefore), ParseCoreTimes(kStatBefore));
  EXPECT_EQ(none.share, 0);
  EXPECT_EQ(none.worst_core, -1);
}

}  // namespace
}  // namespace rzk

// The latency test on its own simulated machine: it steps, stops when asked, and refuses what it cannot
// measure.
#include <gtest/gtest.h>

#include "base/Error.h"
#include "form/LatencyProbe.h"

namespace rzk {
namespace {

TEST(LatencyProbe, AnAnswerOfNoEndsItWithAVerdictOnWhatItMeasured) {
  int calls = 0;
  LatencyRequest request;
  request.pulse_us = 200;
  request.seconds = 60;  // far longer than the test waits: the answer ends it
  const LatencyReport report = MeasureLatency(
      request,
      [&calls](const LatencyReport& now) {
        ++calls;
        EXPECT_GT(now.figures.gaps, 0);
        return false;
      },
      0.05);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(report.finished);
  EXPECT_LT(report.elapsed_s, 10);
  ASSERT_GT(report.figures.gaps, 0);
  // A pass waits the pulse from the end of the last wait: most gaps are the pulse and a little. (One right
  // after a late edge is shorter by as much as that edge was late.)
  EXPECT_GE(report.figures.median_us, 200);
  ASSERT_TRUE(report.held_pulse_us);
  EXPECT_GE(*report.held_pulse_us, 200);
  EXPECT_EQ(report.notices, std::vector<std::string>{});  // no limit switch was reached
}

TEST(LatencyProbe, RefusesATimeOrPulseThatIsNoLength) {
  const auto never = [](const LatencyReport&) {
    ADD_FAILURE() << "no test may run";
    return false;
  };
  for (const auto& [pulse, seconds] : {std::pair{0.0, 1.0}, {-5.0, 1.0}, {50.0, 0.0}, {50.0, -1.0}}) {
    LatencyRequest request;
    request.pulse_us = pulse;
    request.seconds = seconds;
    EXPECT_THROW(MeasureLatency(request, never), Error) << pulse << " " << seconds;
  }
}

}  // namespace
}  // namespace rzk

/*
 * Runs the latency test in the background and turns its histogram into bar heights. StartTest
 * copies the settings into a request on the caller's thread; the worker hands it to
 * MeasureLatency, and both the live reports and the final one go through one lambda to the
 * histogram and Figures. Verdict is written last, from the report or the error.
 */
#include "form/LatencyCheck.h"

#include <algorithm>
#include <cmath>

#include "base/NumberText.h"
#include "form/LatencyProbe.h"

namespace rzk {

LatencyBars BarsOf(const GapHistogram& histogram, int columns) {
  LatencyBars bars;
  if (columns <= 0 || histogram.Count() == 0) return bars;
  const GapFigures figures = FiguresOf(histogram);
  // Median 50 and p99.9 60 give max(100, 72) = 100 µs.
  bars.range_us =
      std::min<double>(GapHistogram::kGapBuckets, std::ceil(std::max(2 * figures.median_us, 1.2 * figures.p999_us)));
  std::vector<long long> counts(static_cast<std::size_t>(columns));
  for (int us = 0; us <= GapHistogram::kGapBuckets; ++us) {
    const long long n = us < GapHistogram::kGapBuckets ? histogram.InBucket(us) : histogram.Beyond();
    if (n == 0) continue;
    // With 50 columns over 100 µs, bucket 30 falls in column 15; bucket 100 would give 50 and is
    // held to 49.
    const int column = std::min(columns - 1, static_cast<int>(us * columns / bars.range_us));
    counts[static_cast<std::size_t>(column)] += n;
  }
  const double top = std::log1p(static_cast<double>(*std::max_element(counts.begin(), counts.end())));
  for (const long long n : counts) bars.heights.push_back(std::log1p(static_cast<double>(n)) / top);
  return bars;
}

LatencyCheck::LatencyCheck(const MotionSettings& settings, std::function<bool()> realtime_asked)
    : settings_(settings), realtime_asked_(std::move(realtime_asked)) {}

bool LatencyCheck::StartTest() {
  LatencyRequest request;
  double pulse = 0;
  request.pulse_us = TryStrToFloat(settings_.PulseUs.Get(), pulse) && pulse > 0 ? pulse : kDefaultPulseUs;
  request.seconds = kSeconds;
  request.realtime = realtime_asked_ && realtime_asked_();
  return task.Start([this, request](const ProgressCallback& progress) {
    Verdict.Set("");
    const auto show = [this](const LatencyReport& report) {
      {
        // Released before Figures.Set notifies, so a listener may call Histogram() without locking
        // mutex_ twice.
        MutexLock lock(mutex_);
        histogram_ = report.histogram;
      }
      Figures.Set(LatencyFiguresLine(report));
    };
    try {
      const LatencyReport report = MeasureLatency(request, [&](const LatencyReport& now) {
        show(now);
        return progress(static_cast<int>(100 * now.elapsed_s / request.seconds));
      });
      // Adds the gaps measured since the last progress call.
      show(report);
      std::string verdict;
      for (const std::string& line : LatencyVerdictLines(report)) verdict += (verdict.empty() ? "" : "\n") + line;
      Verdict.Set(verdict);
    } catch (const std::exception& e) {
      Verdict.Set(e.what());
    }
    return true;
  });
}

GapHistogram LatencyCheck::Histogram() const {
  MutexLock lock(mutex_);
  return histogram_;
}

}  // namespace rzk

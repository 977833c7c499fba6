#pragma once
// "Проверить задержки" beside the PulseUs edit of the settings tab: the latency test (LatencyProbe.h) in the
// background for kSeconds at the pulse of the edit (kDefaultPulseUs when it is empty or does not read), in
// real time when the machine's stepping asks for it; its figures live, the verdict at the end, and the gaps
// as a histogram.
//
// Thread-safety: the fields change on the test's worker and notify there (the view posts a refresh); every
// member may be used from any thread. The destructor stops a test that runs and waits for it.
#include <functional>
#include <vector>

#include "base/Mutex.h"
#include "base/Observable.h"
#include "form/BackgroundTask.h"
#include "host/StepGaps.h"
#include "machine/MotionSettings.h"

namespace rzk {

// The histogram drawn in `columns` columns over the gaps from 0 to `range_us`: each column's height is
// log(1 + gaps in it) over that of the highest column, 0 to 1, so that one late gap in a million still
// shows. The range takes in twice the median and p99.9 with room to spare; longer gaps go to the last column.
struct LatencyBars {
  double range_us = 0;
  std::vector<double> heights;
};
LatencyBars BarsOf(const GapHistogram& histogram, int columns);

class LatencyCheck {
 public:
  static constexpr double kSeconds = 5;
  static constexpr double kDefaultPulseUs = 50;

  // `settings` (PulseUs) must outlive the check; `realtime_asked` is asked when a test begins.
  LatencyCheck(const MotionSettings& settings, std::function<bool()> realtime_asked);
  LatencyCheck(const LatencyCheck&) = delete;
  LatencyCheck& operator=(const LatencyCheck&) = delete;

  // Starts a test; false, starting nothing, while one runs.
  bool StartTest();
  // Ends a test that runs early (it still gives its verdict).
  void Cancel() { task.Cancel(); }

  // The figures line, then the verdict's lines (or the error that ended the test), one per line.
  TextField Figures{""};
  TextField Verdict{""};
  // The gaps of the test that runs or ran last.
  GapHistogram Histogram() const;

 private:
  const MotionSettings& settings_;
  const std::function<bool()> realtime_asked_;
  mutable Mutex mutex_;
  GapHistogram histogram_ GUARDED_BY(mutex_);

 public:
  // Last: its destructor waits for the worker, which uses all of the above. Running tells a test runs.
  BackgroundTask task;
};

}  // namespace rzk

#pragma once
// What a latency test measures: the gaps between a stepping thread's step edges, the figures an operator
// reads from them, and the shortest pulse the host holds.
//
// A paced pass waits until the end of the previous wait plus the pulse, so every gap is the pulse plus what
// the host added to that pass (waking late, an interrupt, another thread on the core). The verdict takes
// that addition from the measured figures and asks of a pulse P:
//   - p99.9 of the gaps at most P * (1 + kHeldMargin): at most one step in a thousand comes later than a
//     quarter pulse, so the speed the machine was set for is the speed it gets;
//   - the longest gap at most kHeldLongest * P: a motor at speed runs on through one late step, and is then
//     at most two steps behind its pulses, which it makes up; further behind, it loses steps.
// The shortest such P, in whole microseconds, and never below the pulse the test ran at: a shorter pulse
// was not measured.
//
// Pure and single-threaded, except GapRecorder (see there).
#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace rzk {

inline constexpr double kHeldMargin = 0.25;
inline constexpr double kHeldLongest = 3.0;

// Gaps counted in buckets of 1 µs up to kGapBuckets µs and one for all longer; the longest kept exactly.
class GapHistogram {
 public:
  static constexpr int kGapBuckets = 4000;

  void Add(double gap_us);
  long long Count() const { return count_; }
  double LongestUs() const { return longest_us_; }
  // Gaps of [us, us + 1) for us below kGapBuckets; those of kGapBuckets µs and more.
  long long InBucket(int us) const { return buckets_[static_cast<std::size_t>(us)]; }
  long long Beyond() const { return buckets_[kGapBuckets]; }
  // The gap that the share `q` (0 < q <= 1) of the gaps does not exceed, rounded up to the whole µs of its
  // bucket; in the last bucket the longest gap. 0 with no gaps.
  double QuantileUs(double q) const;

 private:
  friend class GapRecorder;
  std::array<long long, kGapBuckets + 1> buckets_{};
  long long count_ = 0;
  double longest_us_ = 0;
};

struct GapFigures {
  long long gaps = 0;
  double median_us = 0;
  double p99_us = 0;
  double p999_us = 0;
  double longest_us = 0;
};
GapFigures FiguresOf(const GapHistogram& histogram);

// The shortest pulse in whole µs that the figures of a test at `tested_pulse_us` hold by the rule above;
// nullopt with no gaps.
std::optional<int> ShortestHeldPulseUs(const GapFigures& figures, double tested_pulse_us);

// One thread (the stepping thread) records its edges while any other reads the histogram. Recording takes no
// lock: a reader that the kernel stops while it reads must not hold up a real-time thread that waits for it.
// A snapshot taken while edges come may miss the latest of them.
class GapRecorder {
 public:
  // The time of a step edge on the monotonic clock, in ns; the first only starts the count. From one thread.
  void Edge(std::int64_t at_ns);
  // Thread-safe.
  GapHistogram Snapshot() const;

 private:
  std::array<std::atomic<long long>, GapHistogram::kGapBuckets + 1> buckets_{};
  std::atomic<double> longest_us_{0};
  std::int64_t last_ns_ = -1;  // the recording thread's own; -1 before the first edge
};

// The processors' time from a /proc/stat text, in clock ticks: per core, all of it and the part a hypervisor
// gave to other guests (steal).
struct CoreTime {
  int core = 0;
  long long total = 0;
  long long steal = 0;
};
std::vector<CoreTime> ParseCoreTimes(std::string_view proc_stat);
std::vector<CoreTime> HostCoreTimes();

// The steal between two readings: the share of all cores' time, and of the core that lost the most.
struct StealSeen {
  double share = 0;
  double worst_core_share = 0;
  int worst_core = -1;  // -1: no core lost any
};
StealSeen StealBetween(const std::vector<CoreTime>& before, const std::vector<CoreTime>& after);

}  // namespace rzk

#include "host/StepGaps.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "host/ProcText.h"

namespace rzk {

void GapHistogram::Add(double gap_us) {
  if (!(gap_us >= 0)) gap_us = 0;  // a clock never runs back; a NaN is no gap
  const double bucket = std::floor(gap_us);
  buckets_[bucket < kGapBuckets ? static_cast<std::size_t>(bucket) : kGapBuckets] += 1;
  ++count_;
  longest_us_ = std::max(longest_us_, gap_us);
}

double GapHistogram::QuantileUs(double q) const {
  if (count_ == 0) return 0;
  // The rank of the gap that the share q does not exceed, counted from 1.
  const long long rank = std::max(1LL, static_cast<long long>(std::ceil(q * static_cast<double>(count_))));
  long long seen = 0;
  for (int us = 0; us < kGapBuckets; ++us) {
    seen += buckets_[static_cast<std::size_t>(us)];
    if (seen >= rank) return std::min(static_cast<double>(us + 1), longest_us_);
  }
  return longest_us_;
}

GapFigures FiguresOf(const GapHistogram& histogram) {
  return {histogram.Count(), histogram.QuantileUs(0.5), histogram.QuantileUs(0.99), histogram.QuantileUs(0.999),
          histogram.LongestUs()};
}

std::optional<int> ShortestHeldPulseUs(const GapFigures& figures, double tested_pulse_us) {
  if (figures.gaps == 0) return std::nullopt;
  // What the host added to a pass, above the pulse it waited.
  const double late_p999 = std::max(0.0, figures.p999_us - tested_pulse_us);
  const double late_longest = std::max(0.0, figures.longest_us - tested_pulse_us);
  // p999 = P + late <= P (1 + m)  <=>  P >= late / m;  longest = P + late <= k P  <=>  P >= late / (k - 1).
  const double needed = std::max({tested_pulse_us, late_p999 / kHeldMargin, late_longest / (kHeldLongest - 1)});
  // A hair over a whole number from rounding stays that number.
  return static_cast<int>(std::ceil(needed - 1e-9));
}

void GapRecorder::Edge(std::int64_t at_ns) {
  const std::int64_t last = last_ns_;
  last_ns_ = at_ns;
  if (last < 0) return;
  const double gap_us = std::max(0.0, static_cast<double>(at_ns - last) / 1000.0);
  const double bucket = std::floor(gap_us);
  buckets_[bucket < GapHistogram::kGapBuckets ? static_cast<std::size_t>(bucket) : GapHistogram::kGapBuckets].fetch_add(
      1, std::memory_order_relaxed);
  if (gap_us > longest_us_.load(std::memory_order_relaxed)) longest_us_.store(gap_us, std::memory_order_relaxed);
}

GapHistogram GapRecorder::Snapshot() const {
  GapHistogram histogram;
  for (std::size_t i = 0; i < buckets_.size(); ++i) {
    histogram.buckets_[i] = buckets_[i].load(std::memory_order_relaxed);
    histogram.count_ += histogram.buckets_[i];
  }
  histogram.longest_us_ = longest_us_.load(std::memory_order_relaxed);
  return histogram;
}

std::vector<CoreTime> ParseCoreTimes(std::string_view proc_stat) {
  std::vector<CoreTime> cores;
  std::istringstream lines{std::string(proc_stat)};
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string label;
    fields >> label;
    // "cpu3 user nice system idle iowait irq softirq steal guest guest_nice"; "cpu" alone is the sum.
    if (label.size() < 4 || label.rfind("cpu", 0) != 0) continue;
    const std::optional<long long> core = WholeNumber(std::string_view(label).substr(3));
    if (!core || *core < 0) continue;
    CoreTime time{static_cast<int>(*core), 0, 0};
    int column = 0;
    for (std::string field; column < 8 && fields >> field; ++column) {
      const std::optional<long long> ticks = WholeNumber(field);
      if (!ticks || *ticks < 0) break;
      time.total += *ticks;  // guest time is counted in user time already
      if (column == 7) time.steal = *ticks;
    }
    if (column == 8) cores.push_back(time);
  }
  return cores;
}

std::vector<CoreTime> HostCoreTimes() { return ParseCoreTimes(FileText("/proc/stat")); }

StealSeen StealBetween(const std::vector<CoreTime>& before, const std::vector<CoreTime>& after) {
  StealSeen seen;
  long long total = 0, steal = 0;
  for (const CoreTime& now : after) {
    const auto then = std::find_if(before.begin(), before.end(), [&](const CoreTime& t) { return t.core == now.core; });
    if (then == before.end()) continue;  // a core that came online meanwhile
    const long long core_total = now.total - then->total;
    const long long core_steal = now.steal - then->steal;
    if (core_total <= 0 || core_steal < 0) continue;
    total += core_total;
    steal += core_steal;
    const double share = static_cast<double>(core_steal) / static_cast<double>(core_total);
    if (core_steal > 0 && share > seen.worst_core_share) {
      seen.worst_core_share = share;
      seen.worst_core = now.core;
    }
  }
  if (total > 0) seen.share = static_cast<double>(steal) / static_cast<double>(total);
  return seen;
}

}  // namespace rzk

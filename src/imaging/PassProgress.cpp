/*
 * Turns reported units into whole percentages, calls back only when that number changes, and
 * latches a refusal so that later reports fail at once.
 */
#include "imaging/PassProgress.h"

#include <algorithm>
#include <utility>

namespace rzk {

// A total below 1 becomes 1, so the percentage never divides by zero.
ProgressMeter::ProgressMeter(ProgressCallback callback, std::int64_t total)
    : callback_(std::move(callback)), total_(std::max<std::int64_t>(total, 1)) {}

bool ProgressMeter::Advance(std::int64_t units) {
  if (cancelled_) return false;
  done_ = std::min(done_ + units, total_);
  if (!callback_) return true;
  const int percent = static_cast<int>(done_ * 100 / total_);
  if (percent == last_percent_) return true;
  last_percent_ = percent;
  cancelled_ = !callback_(percent);
  return !cancelled_;
}

}  // namespace rzk

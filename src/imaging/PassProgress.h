#pragma once
// Progress of a long pass over a picture or a palette. The pass counts its work in units it chooses (columns,
// palette rows) and the meter turns them into a percentage for the operator. The callback runs only when the
// percentage changes, so a pass may report after every unit without flooding the window.
//
// The callback returns false to cancel; the pass then stops at its next report and leaves every picture,
// palette and log as they were before it started.
//
// Not thread-safe: a meter belongs to the one pass that runs it. The callback runs on the pass's thread.
#include <cstdint>
#include <functional>

namespace rzk {

// Takes the percentage done, 0 to 100; returns false to cancel the pass.
using ProgressCallback = std::function<bool(int percent)>;

class ProgressMeter {
 public:
  // `total` units make 100 %. An empty callback never cancels.
  ProgressMeter(ProgressCallback callback, std::int64_t total);

  // Counts `units` more done. Returns false once the callback has asked to cancel, and keeps returning false.
  bool Advance(std::int64_t units = 1);
  bool Cancelled() const { return cancelled_; }

 private:
  ProgressCallback callback_;
  std::int64_t total_;
  std::int64_t done_ = 0;
  int last_percent_ = -1;
  bool cancelled_ = false;
};

}  // namespace rzk

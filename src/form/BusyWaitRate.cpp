#include "form/BusyWaitRate.h"

#include <chrono>

#include "machine/BusyWait.h"

namespace rzk {

double MeasureBusyWaitIterationsPerMicrosecond(double min_seconds) {
  using Clock = std::chrono::steady_clock;
  // Doubling until the loop outlasts `min_seconds` keeps the clock's resolution and the first iterations'
  // cache misses out of the figure.
  for (long long iterations = 1 << 16;; iterations *= 2) {
    const Clock::time_point start = Clock::now();
    BusyWait(iterations);
    const std::chrono::duration<double, std::micro> took = Clock::now() - start;
    if (took.count() >= min_seconds * 1e6) return static_cast<double>(iterations) / took.count();
  }
}

}  // namespace rzk

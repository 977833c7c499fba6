#include "form/BusyWaitRate.h"

#include <algorithm>
#include <chrono>

#include "base/Messages.h"
#include "base/NumberText.h"
#include "host/BusyWait.h"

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

namespace rzk {

std::string PulseReadout(const std::string& time_sleep, const std::string& xd, double iterations_per_us) {
  int cycles = 0;
  double step = 0;
  if (!(iterations_per_us > 0) || !TryStrToInt(time_sleep, cycles) || !TryStrToFloat(xd, step)) return "";
  const double us = static_cast<double>(std::max(cycles, -1) + 1LL) / iterations_per_us;
  if (!(us > 0)) return "";
  return Tr("≈ %1 мкс, %2 мм/с", {FixedToStr(us, 1), FixedToStr(step / us * 1e6, 1)});
}

}  // namespace rzk

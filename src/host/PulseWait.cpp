#include "host/PulseWait.h"

#include "base/NumberText.h"
#include "host/BusyWait.h"

namespace rzk {

std::int64_t PulseWait(int n) {
  // 64 bits: n + 1 overflows an int at INT_MAX.
  const std::int64_t iterations = n >= 0 ? std::int64_t{n} + 1 : 0;
  BusyWait(iterations);
  return iterations;
}

std::int64_t PulseWait(const std::string& text) { return PulseWait(StrToInt(text)); }

}  // namespace rzk

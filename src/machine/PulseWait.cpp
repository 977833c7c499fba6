#include "machine/PulseWait.h"

#include "base/NumberText.h"

namespace rzk {

std::int64_t PulseWait(int n) {
  if (n < 0) return 0;
  const std::int64_t count = std::int64_t{n} + 1;  // 64 bits: n + 1 overflows an int at INT_MAX
  std::int64_t done = 0;
  while (done < count) {
    // An empty statement that the compiler must assume reads and changes `done`, so it can neither drop the
    // loop nor compute its result in advance.
    asm volatile("" : "+r"(done));
    ++done;
  }
  return done;
}

std::int64_t PulseWait(const std::string& text) { return PulseWait(StrToInt(text)); }

}  // namespace rzk

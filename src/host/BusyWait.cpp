#include "host/BusyWait.h"

namespace rzk {

void BusyWait(long long iterations) {
  // The empty asm with a memory clobber is a compiler barrier: the loop cannot be folded away, and it
  // costs no memory traffic of its own.
  for (long long i = 0; i < iterations; ++i) asm volatile("" ::: "memory");
}

}  // namespace rzk

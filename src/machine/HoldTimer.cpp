/*
 * Keeps the timer in one atomic word, switched by compare-exchange loops, so that the on bit and
 * the generation change together; a failed exchange reloads the word and tests the on bit again
 * before retrying, and only a real flip reaches Notify.
 */
#include "machine/HoldTimer.h"

namespace rzk {

void HoldTimer::SwitchOn() {
  std::uint64_t state = state_.load(std::memory_order_acquire);
  // From the initial 0 the first switch-on gives 3 (generation 1, on), a switch-off 2, and the
  // next switch-on 5 (generation 2, on).
  do {
    if (state & 1) return;
  } while (!state_.compare_exchange_weak(state, (((state >> 1) + 1) << 1) | 1, std::memory_order_acq_rel));
  Notify();
}

void HoldTimer::SwitchOff() {
  std::uint64_t state = state_.load(std::memory_order_acquire);
  do {
    if (!(state & 1)) return;
  } while (!state_.compare_exchange_weak(state, state & ~std::uint64_t{1}, std::memory_order_acq_rel));
  Notify();
}

bool HoldTimer::Enabled() const { return state_.load(std::memory_order_acquire) & 1; }

std::uint64_t HoldTimer::Generation() const { return state_.load(std::memory_order_acquire) >> 1; }

bool HoldTimer::IsRunning(std::uint64_t generation) const {
  return state_.load(std::memory_order_acquire) == ((generation << 1) | 1);
}

}  // namespace rzk

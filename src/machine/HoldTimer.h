#pragma once
// `KlavT`, the jog hold timer: 2000 ms, off at start. A jog press switches it on; when its interval elapses
// while the button is still held, continuous stepping begins. Every stepping pass switches it off and a
// fixed-step move switches it on again after each step, so it is switched up to a million times a second
// from worker threads while its event belongs to the UI thread.
//
// This is the timer's state only; whoever owns a clock drives it (the window runs a QTimer and follows the
// flips). The state is one atomic word, so a switch costs a load when nothing changes and a compare-exchange
// when it flips, and only a flip notifies the listeners (on the switching thread, outside any lock).
//
// Thread-safe: every method may be called from any thread.
#include <atomic>
#include <cstdint>

#include "base/Observable.h"

namespace rzk {

class HoldTimer : public Observable {
 public:
  static constexpr int kIntervalMs = 2000;

  HoldTimer() = default;

  // Off -> on begins a new interval. A timer that is already on keeps its interval running.
  void SwitchOn();
  void SwitchOff();
  bool Enabled() const;

  // Counts the off -> on switches. A clock remembers the generation it started its interval for.
  std::uint64_t Generation() const;
  // True when the timer is on and has not been switched off since the switch-on that gave `generation`:
  // the interval a clock started for that generation is still the one that counts.
  bool IsRunning(std::uint64_t generation) const;

 private:
  // Bit 0: on. Bits 1..63: the generation.
  std::atomic<std::uint64_t> state_{0};
};

}  // namespace rzk

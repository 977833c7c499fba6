#pragma once
// Waiting for what another thread brings about. A case that waits fails (instead of hanging) when the thing
// never comes; the bound is no timing check, only a hang reaches it.
#include <chrono>
#include <functional>
#include <thread>

namespace rzk::testing {

// Far beyond what any case needs, even under ThreadSanitizer on a machine that builds in parallel.
inline constexpr std::chrono::milliseconds kWaitBound{60000};

// Polls `condition` until it holds, calling `between` between two polls (a short sleep unless told: a window
// test lets its event loop run there). False when `bound` passes first.
inline bool Eventually(
    const std::function<bool()>& condition,
    const std::function<void()>& between = [] { std::this_thread::sleep_for(std::chrono::microseconds(200)); },
    std::chrono::milliseconds bound = kWaitBound) {
  const auto give_up = std::chrono::steady_clock::now() + bound;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > give_up) return condition();
    between();
  }
  return true;
}

}  // namespace rzk::testing

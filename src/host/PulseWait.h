#pragma once
// The pulse wait of a stepping pass (how it paces the machine: Motion.h).
#include <cstdint>
#include <string>

namespace rzk {

// The wait of one pass for a `TimeSleep` of n: an empty counting loop (BusyWait) of n + 1 iterations when
// n >= 0, none when n < 0. Returns the number of iterations run. Thread-safe (touches no shared state).
std::int64_t PulseWait(int n);

// Converts `text` (the `TimeSleep` edit) and runs PulseWait on it. Throws ConvertError when the text is not an
// integer; nothing is waited then.
std::int64_t PulseWait(const std::string& text);

}  // namespace rzk

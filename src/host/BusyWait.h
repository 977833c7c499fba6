#pragma once
// The loop of the pulse wait (how it paces the machine: Motion.h). The compiler keeps every iteration.
namespace rzk {

// Runs `iterations` empty iterations; none when iterations <= 0.
void BusyWait(long long iterations);

}  // namespace rzk

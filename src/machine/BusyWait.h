#pragma once
// The pulse wait of the stepping pass: a pure processor loop of a counted number of empty iterations.
// Its length in time depends on the processor; that is how the machine has always been paced, and no
// clock or sleep replaces it. The loop is kept by the compiler (each iteration is an observable step).
namespace rzk {

// Runs `iterations` empty iterations; none when iterations <= 0.
void BusyWait(long long iterations);

}  // namespace rzk

#pragma once
// How long the pulse wait lasts on this processor. The wait is a counted loop, not a clock, so the time a
// job takes on the machine is the number of loop iterations it waits divided by the rate at which this
// processor runs them. The rate is measured, never assumed: it varies with the processor and its load.
//
// Thread-safe: runs on the calling thread only and touches no shared state.
namespace rzk {

// Runs the busy-wait loop for at least `min_seconds` of the steady clock and returns the iterations it made
// per microsecond. REQUIRES: min_seconds > 0.
double MeasureBusyWaitIterationsPerMicrosecond(double min_seconds = 0.05);

}  // namespace rzk

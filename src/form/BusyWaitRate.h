#pragma once
// How long the pulse wait (Motion.h) lasts on this processor: a job's time on the machine is the loop
// iterations it waits divided by this rate. Measured, never assumed: it varies with the processor and load.
//
// Thread-safe: runs on the calling thread only and touches no shared state.
#include <string>

namespace rzk {

// Runs the busy-wait loop for at least `min_seconds` of the steady clock and returns the iterations it made
// per microsecond. REQUIRES: min_seconds > 0.
double MeasureBusyWaitIterationsPerMicrosecond(double min_seconds = 0.05);

// What a pulse of `time_sleep` cycles means on a processor that runs `iterations_per_us`: "≈ N мкс, X мм/с",
// X the speed of the X axis at one step of `xd` a pulse. "" when a text does not convert or the rate is 0.
std::string PulseReadout(const std::string& time_sleep, const std::string& xd, double iterations_per_us);

}  // namespace rzk

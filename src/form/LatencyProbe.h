#pragma once
// The latency test of this PC: a simulated axis stepped at a pulse (PulseUs) by the stepping thread TH1 with
// its real pass, pacer and scheduling, on a controller of its own, so the machine the operator drives is not
// touched. Every step edge's time goes into a histogram of the gaps (StepGaps.h, where the verdict is
// defined); the steal of a hypervisor is read from the kernel before and after.
//
// The simulated X axis goes back and forth between the start and kSwingSteps away, well inside its switches.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/StepGaps.h"

namespace rzk {

struct LatencyRequest {
  double pulse_us = 50;
  double seconds = 10;
  bool realtime = false;  // the stepping thread in the real-time class (as --realtime)
};

struct LatencyReport {
  LatencyRequest request;
  double elapsed_s = 0;
  GapHistogram histogram;
  GapFigures figures;
  StealSeen steal;
  // Whether the stepping thread got the real-time class, and what it said about it (refused, one core).
  bool realtime_granted = false;
  std::vector<std::string> notices;
  std::optional<int> held_pulse_us;  // at the end only: ShortestHeldPulseUs
  bool finished = false;             // ran its whole time
};

// Runs the test. `progress` is called from the calling thread about every `every_s` seconds with the figures
// so far; it answers false to end the test early, which then still gives its verdict on what it measured.
// Throws Error when the pulse is not above 0 or the seconds are not, or the demo profile the axis is wired
// by is not found.
LatencyReport MeasureLatency(const LatencyRequest& request, const std::function<bool(const LatencyReport&)>& progress,
                             double every_s = 0.5);

// The report as the operator reads it, one line each: the figures (live and at the end), then at the end the
// verdict with its rule.
std::string LatencyFiguresLine(const LatencyReport& report);
std::vector<std::string> LatencyVerdictLines(const LatencyReport& report);

}  // namespace rzk

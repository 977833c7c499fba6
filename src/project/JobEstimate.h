#pragma once
// How long a matrix takes on the machine, worked out before the run from the same planner the stepping
// passes use (machine/StepRamp.h, machine/PassPacer.h), without a port, a thread or a clock.
//
// The estimate walks the elements through the plan of their cycle (ElementPlan.h), move by move as the work
// cycle makes them. Every pass waits once and every climb step once. X and Y step together, one step per pass
// each, while both are more than a step away (with a ramp each when its time comes, as the pacer has it); the one pass
// of burning's portal part is a step of X and Y toward the portal, or else of Z (the grip and climb the cycle would
// make there are left out). The waits are then timed as the pace asks: cycles at `cycles_wait_us` each, PulseUs at
// PulseUs, a ramp by its planned gaps. Long stretches at constant speed are taken in one go, so a 100 x 100 matrix is
// estimated in well under a second.
//
// Thread-safe: pure.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "machine/MotionSettings.h"
#include "machine/PassPacer.h"
#include "profile/PortalTable.h"
#include "project/RunScope.h"
#include "project/WorkControls.h"

namespace rzk {

struct EstimateElement {
  double x = 0, y = 0;                // where the tile goes, mm
  double portal_x = 0, portal_y = 0;  // its portal
  double portal_z = 0;                // the portal's Z: where the tile is taken, or the burning depth
};

struct EstimateJob {
  std::vector<EstimateElement> elements;  // in the order of work
  std::array<double, 3> start{};          // PosX, PosY, PosZ at the start, mm
  std::array<double, 3> step_mm{};        // Xd, Yd, Zd; each above 0
  double flat_level = 0;                  // the travel height
  double release_z = 0;                   // EZ rounded, laying only
  bool burn = false;
};

struct JobTime {
  double seconds = 0;
  std::uint64_t waits = 0;  // passes and climb steps
  // The time from the start to the end of each element, in the order of work: what is left once k elements
  // are done is `seconds` less the k-th of these.
  std::vector<double> element_end_seconds;
  // True when the pace is the clock's (PulseUs, a ramp): the machine keeps these times. The cycles form's
  // times rest on the loop's rate measured before the run, which the processor's load changes meanwhile.
  bool on_the_clock = false;
};

// Throws Error when a move of the job takes more steps than can be counted (a step of 1e-300 mm, a head or a
// place far beyond any table), naming the axis, the distance and the step.
JobTime EstimateJobTime(const EstimateJob& job, const PaceSettings& pace, double cycles_wait_us);

// The job of the chosen matrix as the controls give it now: the elements the run works (project/RunScope.h),
// their portals from `portals`, EZ, FlatLevel and the step sizes. Throws Error as the work cycle would: a text
// that does not convert, a portal the project or the table lacks, a step size not above 0; and as the start
// of a run would: an element or a portal beyond the axis sizes (XSize, YSize).
// The same from its parts: the elements of `scope`, the project's portal number of an element's P (0 when the
// project lacks it), the FlatLevel and EZ texts.
struct EstimateSource {
  const WorkState::Elements& elements;
  RunScope scope;
  std::function<int(int)> project_portal;
  std::string flat_level, ez;
};
EstimateJob EstimateJobFrom(const EstimateSource& source, const PortalTable& portals, const MotionSettings& settings,
                            const std::array<double, 3>& start);
EstimateJob EstimateJobOf(const WorkControls& controls, const PortalTable& portals, const MotionSettings& settings,
                          const std::array<double, 3>& start);

// "H:MM:SS", the hours as many as there are.
std::string EstimateText(double seconds);

}  // namespace rzk

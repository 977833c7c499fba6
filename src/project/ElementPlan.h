#pragma once
// The plan of one element's cycle: the moves the head makes for it, in order, each with its target and what
// happens once the head is there. The work cycle makes the moves a pass at a time (WorkCycle.h) and the
// estimate times them (JobEstimate.h); a move's steps are counted here for both, so that what is run and what
// is timed cannot drift apart.
//
//   to the portal  X and Y to the portal; Z down to the portal's Z, grip; Z up to the travel height
//   to the place   X and Y to the element; Z down to the release height (laying) or to the portal's Z, the
//                  burning depth; release
//   done           Z up to the travel height
//
// Burning takes no tile: its cycle sets TilePicked at every pass, so of the portal part it makes only the one
// pass in which an element begins, and none for the first element of a run.
//
// A move steps each of its axes while that axis is more than one step from the target, one step per axis per
// pass, X and Y together. A climb steps Z to the travel height within one pass, waiting after each step.
//
// Thread-safe: pure.
#include <span>

namespace rzk {

enum class PlanMoveKind : unsigned char {
  kXY,     // X and Y toward the target, a step of each per pass
  kZ,      // Z toward the target, a step per pass
  kClimb,  // Z to the travel height within the pass
};

enum class PlanTarget : unsigned char {
  kPortal,         // the portal's X and Y
  kPortalDepth,    // the portal's Z
  kPlace,          // the element's X and Y
  kReleaseHeight,  // EZ rounded
  kTravelHeight,   // FlatLevel
};

enum class PlanArrival : unsigned char { kNone, kGrip, kRelease };

// Which part of the cycle runs is kept by the work state's flags: TilePicked clear, TilePicked set, TilePlaced set.
enum class PlanPart : unsigned char { kToPortal, kToPlace, kDone };

struct PlanMove {
  PlanMoveKind kind;
  PlanTarget target;
  PlanArrival arrival;  // what happens once the head is at the target
};

// The moves of one part of the cycle, in order.
std::span<const PlanMove> PlanPartMoves(PlanPart part, bool burn);

// How many passes the portal part takes: every one it needs when laying; one when burning, none for the first
// element of a run. -1: as many as it needs.
int PortalPartPasses(bool burn, bool first_of_run);

// Where the targets of one element lie, mm.
template <class Mm>
struct PlanTargets {
  Mm x = 0, y = 0;  // the element
  Mm portal_x = 0, portal_y = 0, portal_z = 0;
  Mm release_z = 0;  // laying only
  Mm travel_z = 0;
};

// The point a move goes to: x and y for an XY move, z for the others.
template <class Mm>
struct PlanPoint {
  Mm x = 0, y = 0, z = 0;
};

template <class Mm>
PlanPoint<Mm> PointOf(PlanTarget target, const PlanTargets<Mm>& t) {
  switch (target) {
    case PlanTarget::kPortal:
      return {t.portal_x, t.portal_y, 0};
    case PlanTarget::kPortalDepth:
      return {0, 0, t.portal_z};
    case PlanTarget::kPlace:
      return {t.x, t.y, 0};
    case PlanTarget::kReleaseHeight:
      return {0, 0, t.release_z};
    case PlanTarget::kTravelHeight:
      break;
  }
  return {0, 0, t.travel_z};
}

// Whether an axis `distance` from its target still steps: it does while more than a step away.
template <class Mm>
bool StepsToward(Mm distance, Mm step) {
  return distance > step || distance < -step;
}

// The steps an axis makes toward a target `distance` away: ceil(|distance| / step) - 1, none within a step.
// Rounded down at exact multiples, so that a ramp brakes a step early rather than late. A count too large for
// the type (a step of 1e-300 mm, a head far off the table) is the largest there is.
long long MoveSteps(double distance, double step);
// The steps left after the next one of such a move.
long long StepsLeftAfterNext(double distance, double step);

}  // namespace rzk

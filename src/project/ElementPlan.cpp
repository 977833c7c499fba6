/*
 * Constant move tables for the parts of an element's cycle, and the step arithmetic of one axis.
 * The spans handed out view arrays of static lifetime, so a caller may keep them without copying.
 * MoveSteps asks StepsToward first, so its count is zero exactly when the axis would not step.
 */
#include "project/ElementPlan.h"

#include <array>
#include <cmath>
#include <limits>

namespace rzk {

namespace {

constexpr std::array<PlanMove, 3> kToPortal{{
    {PlanMoveKind::kXY, PlanTarget::kPortal, PlanArrival::kNone},
    {PlanMoveKind::kZ, PlanTarget::kPortalDepth, PlanArrival::kGrip},
    {PlanMoveKind::kClimb, PlanTarget::kTravelHeight, PlanArrival::kNone},
}};
constexpr std::array<PlanMove, 2> kToPlaceLaying{{
    {PlanMoveKind::kXY, PlanTarget::kPlace, PlanArrival::kNone},
    {PlanMoveKind::kZ, PlanTarget::kReleaseHeight, PlanArrival::kRelease},
}};
constexpr std::array<PlanMove, 2> kToPlaceBurning{{
    {PlanMoveKind::kXY, PlanTarget::kPlace, PlanArrival::kNone},
    {PlanMoveKind::kZ, PlanTarget::kPortalDepth, PlanArrival::kRelease},
}};
constexpr std::array<PlanMove, 1> kDone{{
    {PlanMoveKind::kClimb, PlanTarget::kTravelHeight, PlanArrival::kNone},
}};

}  // namespace

std::span<const PlanMove> PlanPartMoves(PlanPart part, bool burn) {
  switch (part) {
    case PlanPart::kToPortal:
      return kToPortal;
    case PlanPart::kToPlace:
      return burn ? std::span<const PlanMove>(kToPlaceBurning) : std::span<const PlanMove>(kToPlaceLaying);
    case PlanPart::kDone:
      break;
  }
  return kDone;
}

int PortalPartPasses(bool burn, bool first_of_run) {
  if (!burn) return -1;
  return first_of_run ? 0 : 1;
}

long long MoveSteps(double distance, double step) {
  if (!StepsToward(distance, step)) return 0;
  // The 1e-9 absorbs rounding noise in the quotient: 1.0 mm by 0.1 gives ceil(10 - 1e-9) - 1 = 9,
  // and 1.05 mm gives 10.
  const double steps = std::ceil(std::fabs(distance) / step - 1e-9) - 1;
  // Just over one step the tolerance can bring the count to 0, though StepsToward said the axis
  // moves.
  if (!(steps > 1)) return 1;
  return steps < 0x1p63 ? static_cast<long long>(steps) : std::numeric_limits<long long>::max();
}

long long StepsLeftAfterNext(double distance, double step) {
  const long long steps = MoveSteps(distance, step);
  // The largest value marks a count that did not fit, so it is not counted down.
  if (steps == std::numeric_limits<long long>::max()) return steps;
  return steps > 0 ? steps - 1 : 0;
}

}  // namespace rzk

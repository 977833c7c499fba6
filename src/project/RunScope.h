#pragma once
// Which elements of the chosen matrix a run works, in the order of work, as the work cycle chooses them
// (WorkCycle::ChooseElement): the run begins with the element at ElementIndex whatever its portal (or goes on
// after it when it was finished before a "Стоп"), goes on to the next element, or with only the chosen
// portals to the next of theirs, and ends when it comes to the stop position, whose element it does not work
// (a search for a chosen portal passes over a stop position of another portal). The progress
// counts these elements and the plan of the run times them, so the two always speak of the same ones.
//
// The checks made before the head moves (RunPortalCheck.h) look at the elements a run reaches: those it works
// and the stop position's element, toward which the pass that comes to it sets off before the run ends. A fault
// beyond them (a tile past the travel, a portal in the wrong row) stops only the runs that go there.
//
// Thread-safe: RunScopeOf reads thread-safe fields; the rest is pure.
#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "project/WorkControls.h"
#include "project/WorkState.h"

namespace rzk {

struct RunScope {
  std::size_t first = 0;                                       // ElementIndex
  bool first_done = false;                                     // ElementDone: the run goes on after `first`
  std::size_t stop = std::numeric_limits<std::size_t>::max();  // the stop position's element; none: the end
  std::optional<std::vector<int>> selected;                    // only these portals (WorkOnlySelected)
};

// The scope of a run started now from the controls: ElementIndex (negative counts as 0) and ElementDone, the
// stop position when workFromPos is chosen and it converts, and the XMLSP items that are integers when
// WorkOnlySelected is chosen.
RunScope RunScopeOf(const WorkControls& controls);

// Calls `each` (when set) with the index of every element of `elements` the run works, in order; returns
// their count.
std::size_t ForEachElementOfRun(const WorkState::Elements& elements, const RunScope& scope,
                                const std::function<void(std::size_t)>& each = {});

// The scope of a run that "Старт" would begin now, before it takes ElementIndex to the start position: as
// RunScopeOf, but from the start position when workFromPos is chosen, unless `tile_in_hand` (the element in
// work goes on). A start position or KXS that does not convert gives the whole list: the start reports the text.
RunScope RunScopeAtStart(const WorkControls& controls, bool tile_in_hand);

// Calls `each` with the index of every element of `elements` the run reaches, in order: those it works, and
// the stop position's element when the run comes to it.
void ForEachElementReached(const WorkState::Elements& elements, const RunScope& scope,
                           const std::function<void(std::size_t)>& each);

}  // namespace rzk

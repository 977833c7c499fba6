#pragma once
// Which elements of the chosen matrix a run works, in the order of work, as the work cycle chooses them
// (WorkCycle::ChooseElement): the run begins with the element at ElementIndex whatever its portal (or goes on
// after it when it was finished before a "Стоп"), goes on to the next element, or with only the chosen
// portals to the next of theirs, and ends when it comes to the stop position, whose element it does not work
// (a search for a chosen portal passes over a stop position of another portal). The progress
// counts these elements and the plan of the run times them, so the two always speak of the same ones.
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

}  // namespace rzk

#pragma once
// Which work elements a run started now reaches. The checks made before the head moves (RunPortalCheck.h) look
// at these and no others: an element beyond the travel or over a portal's stack stops only the runs that go
// there, not a run of the first row.
//
// The run goes through the elements as the cycle does (WorkCycle.h): the element at ElementIndex first, whatever
// its portal, or the next one when that one was finished before a "Стоп"; with WorkOnlySelected then only the
// elements of the portals in XMLSP; up to the stop position (workFromPos) or the end of the list. The pass
// that finds the stop element in work ends the run after moving toward it, so the stop element counts as
// reached. A search that skips the stop element (its portal is not chosen) never finds it: the run goes on to
// the end of the list, and so does the scope.
//
// Thread-safe: pure functions over thread-safe fields.
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "project/WorkControls.h"
#include "project/WorkState.h"

namespace rzk {

struct RunScope {
  int first = 0;            // ElementIndex as the run begins it
  bool first_done = false;  // ElementDone: the run goes on with the element after `first`
  std::optional<int> stop;  // the stop position's element, when there is one
  bool only_selected = false;
  std::vector<int> portals;  // with only_selected: the portals of XMLSP that read as numbers
};

// The scope of a run that "Старт" would begin now. The start position replaces ElementIndex when workFromPos is
// chosen, unless `tile_in_hand` (the element in work goes on). A start or stop position or KXS that does not
// convert gives the whole list from element 0: the start reports the text itself.
RunScope RunScopeOf(const WorkControls& tab, bool tile_in_hand);

// Calls `visit` with the index of every element of `elements` that a run of `scope` reaches, in the order it
// reaches them; each once.
void ForEachReachedElement(const WorkState::Elements& elements, const RunScope& scope,
                           const std::function<void(std::size_t)>& visit);

}  // namespace rzk

#include "project/RunScope.h"

#include <algorithm>
#include <string>

#include "base/Error.h"
#include "base/Messages.h"
#include "base/NumberText.h"
#include "project/WorkSettingText.h"

namespace rzk {

RunScope RunScopeOf(const WorkControls& controls) {
  RunScope scope;
  scope.first = static_cast<std::size_t>(std::max(controls.Work.ElementIndex.Get(), 0));
  scope.first_done = controls.Work.ElementDone.Get();
  if (controls.workFromPos.Get()) {
    try {
      const int stop =
          ElementIndexAt(controls.MRowStop.Text(), controls.MColStop.Text(), controls.KXS.Get(), Tr("Стоп").c_str());
      scope.stop = static_cast<std::size_t>(std::max(stop, 0));
    } catch (const Error&) {
      // The first pass reports the text; until then the run goes on to the end of the list.
    }
  }
  if (controls.WorkOnlySelected.Get()) {
    scope.selected.emplace();
    for (const std::string& item : controls.XMLSP.Items()) {
      int n = 0;
      if (TryStrToInt(item, n)) scope.selected->push_back(n);
    }
  }
  return scope;
}

std::size_t ForEachElementOfRun(const WorkState::Elements& elements, const RunScope& scope,
                                const std::function<void(std::size_t)>& each) {
  const std::vector<int>* selected = scope.selected ? &*scope.selected : nullptr;
  std::size_t count = 0;
  // The cycle ends when the element it comes to is the stop position's; with only the chosen portals its
  // search passes over a stop position of another portal, and the run goes on past it.
  std::size_t k = scope.first;
  bool done = scope.first_done;
  for (;;) {
    if (k == scope.stop) return count;
    if (done) {
      ++k;
      while (selected && k < elements.size() &&
             std::find(selected->begin(), selected->end(), elements[k].P) == selected->end())
        ++k;
    }
    if (k == scope.stop || k >= elements.size()) return count;
    ++count;
    if (each) each(k);
    done = true;
  }
}

}  // namespace rzk

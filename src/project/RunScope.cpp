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

namespace {

// The elements in the order the cycle comes to them; with `reached`, the stop position's element too.
std::size_t Walk(const WorkState::Elements& elements, const RunScope& scope, bool reached,
                 const std::function<void(std::size_t)>& each) {
  const std::vector<int>* selected = scope.selected ? &*scope.selected : nullptr;
  std::size_t count = 0;
  // The cycle ends when the element it comes to is the stop position's; with only the chosen portals its
  // search passes over a stop position of another portal, and the run goes on past it. The pass that finds
  // the stop element in work still goes on toward the element it holds, the next one when that was finished.
  std::size_t k = scope.first;
  bool done = scope.first_done;
  for (;;) {
    const bool at_stop = k == scope.stop;
    if (at_stop && !reached) return count;
    if (done) {
      ++k;
      while (selected && k < elements.size() &&
             std::find(selected->begin(), selected->end(), elements[k].P) == selected->end())
        ++k;
    }
    if (k >= elements.size() || (k == scope.stop && !reached)) return count;
    ++count;
    if (each) each(k);
    if (at_stop || k == scope.stop) return count;
    done = true;
  }
}

}  // namespace

std::size_t ForEachElementOfRun(const WorkState::Elements& elements, const RunScope& scope,
                                const std::function<void(std::size_t)>& each) {
  return Walk(elements, scope, /*reached=*/false, each);
}

RunScope RunScopeAtStart(const WorkControls& controls, bool tile_in_hand) {
  RunScope scope = RunScopeOf(controls);
  if (controls.workFromPos.Get() && !tile_in_hand) {
    try {
      const int start =
          ElementIndexAt(controls.MRowStart.Text(), controls.MColStart.Text(), controls.KXS.Get(), Tr("Старт").c_str());
      scope.first = static_cast<std::size_t>(std::max(start, 0));
    } catch (const Error&) {
      return RunScope{};
    }
  }
  return scope;
}

void ForEachElementReached(const WorkState::Elements& elements, const RunScope& scope,
                           const std::function<void(std::size_t)>& each) {
  Walk(elements, scope, /*reached=*/true, each);
}

}  // namespace rzk

#include "project/RunScope.h"

#include <algorithm>
#include <string>

#include "base/Error.h"
#include "base/Messages.h"
#include "base/NumberText.h"
#include "project/WorkSettingText.h"

namespace rzk {

RunScope RunScopeOf(const WorkControls& tab, bool tile_in_hand) {
  RunScope scope;
  scope.first = tab.Work.ElementIndex.Get();
  scope.first_done = tab.Work.ElementDone.Get();
  try {
    if (tab.workFromPos.Get()) {
      if (!tile_in_hand)
        scope.first = ElementIndexAt(tab.MRowStart.Text(), tab.MColStart.Text(), tab.KXS.Get(), Tr("Старт").c_str());
      scope.stop = ElementIndexAt(tab.MRowStop.Text(), tab.MColStop.Text(), tab.KXS.Get(), Tr("Стоп").c_str());
    }
  } catch (const Error&) {
    return RunScope{};  // the whole list
  }
  scope.only_selected = tab.WorkOnlySelected.Get();
  if (scope.only_selected)
    for (const std::string& item : tab.XMLSP.Items()) {
      int p = 0;
      if (TryStrToInt(item, p)) scope.portals.push_back(p);
    }
  return scope;
}

void ForEachReachedElement(const WorkState::Elements& elements, const RunScope& scope,
                           const std::function<void(std::size_t)>& visit) {
  const long long count = static_cast<long long>(elements.size());
  const auto chosen = [&](long long k) {
    const int p = elements[static_cast<std::size_t>(k)].P;
    return std::find(scope.portals.begin(), scope.portals.end(), p) != scope.portals.end();
  };
  // The element after `k` that the cycle advances to.
  const auto next = [&](long long k) {
    if (!scope.only_selected) return k + 1;
    for (k = std::max(k + 1, 0LL); k < count && !chosen(k); ++k) {
    }
    return k;
  };
  long long index = scope.first;
  bool done = scope.first_done;
  // One turn per element, as the passes go: the stop test comes before the advance.
  for (;;) {
    const bool ending = scope.stop && index == *scope.stop;
    if (done) index = next(index);
    // An index before the list makes the pass fail before anything moves.
    if (index < 0 || index >= count) return;
    visit(static_cast<std::size_t>(index));
    // The stop element is moved toward but not finished: its place keeps clear of every portal's (the check
    // of the reached elements sees to it), so it takes more passes than the one that ends the run.
    if (ending || (scope.stop && index == *scope.stop)) return;
    done = true;
  }
}

}  // namespace rzk

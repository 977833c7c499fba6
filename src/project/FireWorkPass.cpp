// The burning pass: the laying pass taken over each element's position and down to the depth of its portal.
// See WorkCycle.h for the phases and the timing.
#include "base/Messages.h"
#include "base/NumberText.h"
#include "project/WorkCycle.h"

namespace rzk {

void WorkCycle::FireWorkPass() {
  progress_.PassMade();
  if (LimitActive()) {
    thread_.PauseRun();
    machine_.EventLog.Add(kLimitSwitchMessage);
    SetStatus(kLimitSwitchMessage);
  }
  if (finish_requested_.load() && WindDown(CurrentElement(*work_.SelectedElements()), /*laying=*/false)) return;
  // Set at every pass: only an advance, which clears it below, sends the head toward an element's portal,
  // and then for that one pass.
  work_.TilePicked.Set(true);
  const std::shared_ptr<const WorkState::Elements> elements = work_.SelectedElements();
  const WorkElement* element = ChooseElement(*elements);
  if (!element) return;
  const int index = work_.ElementIndex.Get();

  // Burning shows where the head goes, in mm, not the row and column.
  ShowPlace(Round(element->X), Round(element->Y));

  const PartSettings settings{ReadArrivalSteps(), std::nullopt};

  if (!work_.TilePicked.Get()) RunPart(PlanPart::kToPortal, *element, index, settings);

  if (work_.TilePicked.Get() && !work_.TilePlaced.Get()) RunPart(PlanPart::kToPlace, *element, index, settings);

  if (work_.TilePlaced.Get()) {
    SetStatus(kStatusNextElement);
    RunPart(PlanPart::kDone, *element, index, settings);
    work_.ElementDone.Set(true);
    work_.TilePlaced.Set(false);
    progress_.ElementFinished();
  }
}

}  // namespace rzk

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
  labels_.Label76.Set(Tr("Текущий ряд: %1", {IntToStr(Round(element->X))}));
  labels_.Label77.Set(Tr("Текущая колонка:%1", {IntToStr(Round(element->Y))}));

  const long double xd = ArrivalStep(Axis::X);
  const long double yd = ArrivalStep(Axis::Y);
  const long double zd = ArrivalStep(Axis::Z);

  if (!work_.TilePicked.Get()) PortalPhase(*element, index, xd, yd, zd, /*laying=*/false);

  if (work_.TilePicked.Get() && !work_.TilePlaced.Get()) PositionPhase(*element, index, std::nullopt, xd, yd, zd);

  if (work_.TilePlaced.Get()) {
    SetStatus(kStatusNextElement);
    GoToFlatLevel();
    work_.ElementDone.Set(true);
    work_.TilePlaced.Set(false);
    progress_.ElementFinished();
  }
}

}  // namespace rzk

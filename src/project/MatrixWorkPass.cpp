// The laying pass. One call is one pass of THWork; see WorkCycle.h for the phases and the timing.
#include "base/Error.h"
#include "base/Messages.h"
#include "base/NumberText.h"
#include "project/WorkCycle.h"
#include "project/WorkSettingText.h"

namespace rzk {

void WorkCycle::MatrixWorkPass() {
  progress_.PassMade();
  if (LimitActive()) {
    thread_.PauseRun();
    notice_.ShowAndWait(kLimitSwitchMessage);
  }
  // A matrix is laid to its last element: there is no cap on the element index.
  const std::shared_ptr<const WorkState::Elements> elements = work_.SelectedElements();
  if (finish_requested_.load() && WindDown(CurrentElement(*elements), /*laying=*/true)) return;
  const WorkElement* element = ChooseElement(*elements);
  if (!element) return;
  const int index = work_.ElementIndex.Get();

  const int row_length = row_length_.Of(tab_.KXS.Get(), [](const std::string& text) { return IntOf(text, "KXS"); });
  if (row_length == 0) throw Error(Tr("KXS = 0: длина ряда матрицы должна быть больше нуля"));
  ShowPlace(index / row_length, index % row_length);

  const long double release_height = release_height_.Of(
      tab_.EZ.Get(), [](const std::string& text) { return static_cast<long double>(Round(ExtendedOf(text, "EZ"))); });
  const PartSettings settings{ReadArrivalSteps(), release_height};

  if (!work_.TilePicked.Get()) RunPart(PlanPart::kToPortal, *element, index, settings);

  if (work_.TilePicked.Get() && !work_.TilePlaced.Get()) RunPart(PlanPart::kToPlace, *element, index, settings);

  if (work_.TilePlaced.Get()) {
    SetStatus(kStatusNextElement);
    RunPart(PlanPart::kDone, *element, index, settings);
    work_.ElementDone.Set(true);
    work_.TilePicked.Set(false);
    work_.TilePlaced.Set(false);
    progress_.ElementFinished();
  }
}

}  // namespace rzk

#include "project/RunPortalCheck.h"

#include <string>
#include <unordered_set>

#include "base/Error.h"
#include "base/NumberText.h"
#include "profile/TrimBlanks.h"

namespace rzk {

void CheckRunPortals(const PortalTable& portals, const WorkControls& tab, const WorkState::Elements& elements,
                     const AxisTravel& travel, bool laying) {
  // A text that is no number is reported by the pass that reads it, as every other setting is.
  double height = 0;
  if (laying && TryStrToFloat(tab.EZ.Get(), height)) CheckWithinTravel(travel, Axis::Z, height, "Высота элемента EZ");
  std::unordered_set<int> checked;
  for (const WorkElement& element : elements) {
    if (!checked.insert(element.P).second) continue;
    const PortalNumber number = tab.ProjectPortalNumber(PortalNumber(element.P));
    if (number.value <= 0) continue;
    const PortalRow row = RowOfPortal(number);
    const std::string cell = portals.sgPortals.Cell(PortalTable::kNumberCol, row.value);
    int held = 0;
    if (!TryStrToInt(TrimBlanks(cell), held) || held != number.value)
      throw Error("Портал " + IntToStr(number.value) + " ищется в строке " + IntToStr(row.value) +
                  " таблицы порталов, а в ней номер \"" + std::string(TrimBlanks(cell)) +
                  "\": плитки были бы взяты не из того портала. Номер портала должен совпадать с номером его строки");
  }
}

}  // namespace rzk

/*
 * Stops a run, by throwing Error, before tiles could come from the wrong portal or the head could
 * be sent beyond its travel. CheckRunPortals goes from the cheap checks to the dear one: the
 * element height, then the number cell behind each portal in use, then the footprint of every
 * element, which PortalInBox compares with the portal places. Nothing is changed or kept between
 * calls, and the first failure ends the check.
 */
#include "project/RunPortalCheck.h"

#include <cmath>
#include <string>
#include <unordered_set>

#include "base/Error.h"
#include "base/Messages.h"
#include "base/NumberText.h"
#include "profile/TrimBlanks.h"

namespace rzk {

namespace {

// NaN fails the comparison and infinity fails isfinite, so both become 0. The tile then shrinks to
// its centre point, which is still checked.
double SizeOrNone(double size) { return size > 0 && std::isfinite(size) ? size : 0; }

// Both edges of every tile within the X and Y travel, and no tile on a portal's stack.
void CheckElementFootprints(const PortalTable& portals, const WorkState::Elements& elements, const AxisTravel& travel,
                            TileSize tile) {
  tile = {SizeOrNone(tile.x), SizeOrNone(tile.y)};
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const WorkElement& element = elements[i];
    const double min_x = element.X - tile.x / 2, max_x = element.X + tile.x / 2;
    const double min_y = element.Y - tile.y / 2, max_y = element.Y + tile.y / 2;
    // The message is made only for the edge that fails: a large matrix has a million elements.
    const std::string number = IntToStr(static_cast<long long>(i));
    const auto edge = [&](Axis axis, double value, const char* side) {
      // Written as a negated <= so that a NaN edge, which fails every comparison, also reaches
      // CheckWithinTravel.
      if (!(std::fabs(value) <= std::fabs(travel.Of(axis)))) CheckWithinTravel(travel, axis, value, Tr(side, {number}));
    };
    edge(Axis::X, min_x, TrMark("Элемент %1, левый край по X"));
    edge(Axis::X, max_x, TrMark("Элемент %1, правый край по X"));
    edge(Axis::Y, min_y, TrMark("Элемент %1, ближний край по Y"));
    edge(Axis::Y, max_y, TrMark("Элемент %1, дальний край по Y"));
    if (const auto portal = PortalInBox(portals, min_x, min_y, max_x, max_y))
      throw Error(
          Tr("Элемент %1 (X = %2 мм, Y = %3 мм) доходит до места портала %4 (X = %5 мм, Y = %6 мм): плитка "
             "легла бы на стопку портала. Сдвиньте портал или матрицу",
             {number, FloatToStr(element.X), FloatToStr(element.Y), IntToStr(portal->row), FloatToStr(portal->x),
              FloatToStr(portal->y)}));
  }
}

}  // namespace

std::optional<PortalStack> PortalInBox(const PortalTable& portals, double min_x, double min_y, double max_x,
                                       double max_y) {
  const double reach = kPortalClearanceMm;
  const int count = portals.PortalCount();
  for (int row = 1; row <= count; ++row) {
    PortalStack place{row, 0, 0};
    // Both texts must convert, since a place left at its initial 0 would be taken for a portal at
    // the origin.
    if (!TryStrToFloat(TrimBlanks(portals.sgPortals.Cell(PortalTable::kXCol, row)), place.x) ||
        !TryStrToFloat(TrimBlanks(portals.sgPortals.Cell(PortalTable::kYCol, row)), place.y))
      continue;
    // The comparisons are strict, so exactly 1 mm of clearance passes: a 10 mm tile at X = 50 ends
    // at 55, and a portal at 56 gives 55 < 55, no hit, while one at 55.5 gives 54.5 < 55 and hits
    // if Y overlaps too.
    if (place.x + reach > min_x && place.x - reach < max_x && place.y + reach > min_y && place.y - reach < max_y)
      return place;
  }
  return std::nullopt;
}

void CheckRunPortals(const PortalTable& portals, const WorkControls& tab, const WorkState::Elements& elements,
                     const AxisTravel& travel, bool laying, const TileSize& element_size) {
  // A text that is no number is reported by the pass that reads it, as every other setting is.
  double height = 0;
  if (laying && TryStrToFloat(tab.EZ.Get(), height))
    CheckWithinTravel(travel, Axis::Z, height, Tr("Высота элемента EZ"));
  std::unordered_set<int> checked;
  for (const WorkElement& element : elements) {
    // Many elements share a portal, so its cell is read only for the first of them.
    if (!checked.insert(element.P).second) continue;
    const PortalNumber number = tab.ProjectPortalNumber(PortalNumber(element.P));
    if (number.value <= 0) continue;
    const PortalRow row = RowOfPortal(number);
    const std::string cell = portals.sgPortals.Cell(PortalTable::kNumberCol, row.value);
    int held = 0;
    // An empty or non-numeric cell fails as a wrong number does: for portal 3, " 3 " passes, "4"
    // and "" throw.
    if (!TryStrToInt(TrimBlanks(cell), held) || held != number.value)
      throw Error(
          Tr("Портал %1 ищется в строке %2 таблицы порталов, а в ней номер \"%3\": плитки были бы взяты не из "
             "того портала. Номер портала должен совпадать с номером его строки",
             {IntToStr(number.value), IntToStr(row.value), TrimBlanks(cell)}));
  }
  CheckElementFootprints(portals, elements, travel, element_size);
}

}  // namespace rzk

#include "project/RunPortalCheck.h"

#include <algorithm>
#include <cmath>
#include <functional>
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

// The first portal of the table, by row, whose place `reached` says a tile reaches. A row whose X or Y is no
// number is passed over: the pass that reaches that portal reports it.
std::optional<PortalStack> FirstPortal(const PortalTable& portals,
                                       const std::function<bool(const PortalStack&)>& reached) {
  const int count = portals.PortalCount();
  for (int row = 1; row <= count; ++row) {
    PortalStack place{row, 0, 0};
    if (!TryStrToFloat(TrimBlanks(portals.Rows.Cell(PortalTable::kXCol, row)), place.x) ||
        !TryStrToFloat(TrimBlanks(portals.Rows.Cell(PortalTable::kYCol, row)), place.y))
      continue;
    if (reached(place)) return place;
  }
  return std::nullopt;
}

bool InBox(const PortalStack& place, double min_x, double min_y, double max_x, double max_y) {
  const double reach = kPortalClearanceMm;
  return place.x + reach > min_x && place.x - reach < max_x && place.y + reach > min_y && place.y - reach < max_y;
}

struct TileEdges {
  double min_x, max_x, min_y, max_y;
};

TileEdges EdgesOf(const WorkElement& element, TileSize tile) {
  return {element.X - tile.x / 2, element.X + tile.x / 2, element.Y - tile.y / 2, element.Y + tile.y / 2};
}

bool Within(double value, double size) { return std::fabs(value) <= std::fabs(size); }

bool EdgesWithinTravel(const TileEdges& e, const AxisTravel& travel) {
  return Within(e.min_x, travel.x) && Within(e.max_x, travel.x) && Within(e.min_y, travel.y) &&
         Within(e.max_y, travel.y);
}

// Both edges of the tile of `element` (number `i`) within the X and Y travel.
void CheckTileWithinTravel(const TileEdges& e, std::size_t i, const AxisTravel& travel) {
  // The message is made only for the edge that fails: a large matrix has a million elements.
  if (EdgesWithinTravel(e, travel)) return;
  const std::string number = IntToStr(static_cast<long long>(i));
  const auto edge = [&](Axis axis, double value, const char* side) {
    if (!Within(value, travel.Of(axis))) CheckWithinTravel(travel, axis, value, Tr(side, {number}));
  };
  edge(Axis::X, e.min_x, TrMark("Элемент %1, левый край по X"));
  edge(Axis::X, e.max_x, TrMark("Элемент %1, правый край по X"));
  edge(Axis::Y, e.min_y, TrMark("Элемент %1, ближний край по Y"));
  edge(Axis::Y, e.max_y, TrMark("Элемент %1, дальний край по Y"));
}

// The tile of `element` (number `i`) within the travel and off every portal's stack.
void CheckElementFootprint(const PortalTable& portals, const WorkElement& element, std::size_t i,
                           const AxisTravel& travel, TileSize tile) {
  const TileEdges e = EdgesOf(element, tile);
  CheckTileWithinTravel(e, i, travel);
  if (const auto portal = PortalInBox(portals, e.min_x, e.min_y, e.max_x, e.max_y))
    throw Error(
        Tr("Элемент %1 (X = %2 мм, Y = %3 мм) доходит до места портала %4 (X = %5 мм, Y = %6 мм): плитка "
           "легла бы на стопку портала. Сдвиньте портал или матрицу",
           {IntToStr(static_cast<long long>(i)), FloatToStr(element.X), FloatToStr(element.Y), IntToStr(portal->row),
            FloatToStr(portal->x), FloatToStr(portal->y)}));
}

// The number cell of the row that portal `p` leads to must hold p.
void CheckPortalRow(const PortalTable& portals, const WorkControls& tab, int p) {
  const PortalNumber number = tab.ProjectPortalNumber(PortalNumber(p));
  if (number.value <= 0) return;
  const PortalRow row = RowOfPortal(number);
  const std::string cell = portals.Rows.Cell(PortalTable::kNumberCol, row.value);
  int held = 0;
  if (!TryStrToInt(TrimBlanks(cell), held) || held != number.value)
    throw Error(
        Tr("Портал %1 ищется в строке %2 таблицы порталов, а в ней номер \"%3\": плитки были бы взяты не из "
           "того портала. Номер портала должен совпадать с номером его строки",
           {IntToStr(number.value), IntToStr(row.value), TrimBlanks(cell)}));
}

}  // namespace

TravelOverrun ElementsBeyondTravel(const WorkState::Elements& elements, const AxisTravel& travel,
                                   const TileSize& element_size) {
  const TileSize tile{SizeOrNone(element_size.x), SizeOrNone(element_size.y)};
  TravelOverrun overrun;
  for (std::size_t k = 0; k < elements.size(); ++k) {
    const TileEdges e = EdgesOf(elements[k], tile);
    if (EdgesWithinTravel(e, travel)) continue;
    if (overrun.count++ > 0) continue;
    overrun.first = k;
    try {
      CheckTileWithinTravel(e, k, travel);
    } catch (const Error& error) {
      overrun.first_text = error.what();
    }
  }
  return overrun;
}

std::optional<PortalStack> PortalInBox(const PortalTable& portals, double min_x, double min_y, double max_x,
                                       double max_y) {
  return FirstPortal(portals, [&](const PortalStack& place) { return InBox(place, min_x, min_y, max_x, max_y); });
}

std::optional<PortalStack> PortalUnderGrid(const PortalTable& portals, const TileSize& pitch, const TileSize& tile,
                                           long long rows, long long columns) {
  if (rows <= 0 || columns <= 0) return std::nullopt;
  // All tiles have one size, so along each axis the one nearest the portal is the one that may reach it.
  const auto nearest = [](double at, double step, long long count) {
    if (!(step > 0)) return 0.0;
    return std::clamp(std::round(at / step), 0.0, static_cast<double>(count - 1)) * step;
  };
  return FirstPortal(portals, [&](const PortalStack& place) {
    const double x = nearest(place.x, pitch.x, rows), y = nearest(place.y, pitch.y, columns);
    return InBox(place, x - tile.x / 2, y - tile.y / 2, x + tile.x / 2, y + tile.y / 2);
  });
}

void CheckRunPortals(const PortalTable& portals, const WorkControls& tab, const WorkState::Elements& elements,
                     const RunScope& scope, const AxisTravel& travel, bool laying, const TileSize& element_size) {
  // A text that is no number is reported by the pass that reads it, as every other setting is.
  double height = 0;
  if (laying && TryStrToFloat(tab.EZ.Get(), height))
    CheckWithinTravel(travel, Axis::Z, height, Tr("Высота элемента EZ"));
  const TileSize tile{SizeOrNone(element_size.x), SizeOrNone(element_size.y)};
  // All the portal rows first: a portal in the wrong row is named whichever element reaches it first.
  std::unordered_set<int> checked;
  ForEachElementReached(elements, scope, [&](std::size_t k) {
    if (checked.insert(elements[k].P).second) CheckPortalRow(portals, tab, elements[k].P);
  });
  ForEachElementReached(elements, scope,
                        [&](std::size_t k) { CheckElementFootprint(portals, elements[k], k, travel, tile); });
}

}  // namespace rzk

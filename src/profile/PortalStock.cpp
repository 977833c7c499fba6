/*
 * Turns the stock cells of the portal table into counts, with PortalStocks taking the rows in
 * ascending order and PortalStock trimming, converting and range-checking one cell.
 */
#include "profile/PortalStock.h"

#include <string>
#include <string_view>

#include "base/Error.h"
#include "base/Messages.h"
#include "base/NumberText.h"
#include "profile/TrimBlanks.h"

namespace rzk {
std::optional<std::int64_t> PortalStock(const PortalTable& portals, int row) {
  // A named copy, because `stock` is a view into it that is still read when an error text is
  // built.
  const std::string text = portals.Rows.Cell(PortalTable::kStockCol, row);
  const std::string_view stock = TrimBlanks(text);
  // Blanks alone mean "not counted" (nullopt), which differs from "0", a counted stock of zero.
  if (stock.empty()) return std::nullopt;
  const std::string number_cell = portals.Rows.Cell(PortalTable::kNumberCol, row);
  const std::string_view number = TrimBlanks(number_cell);
  const std::string row_text = IntToStr(row);
  int count = 0;
  if (!TryStrToInt(stock, count))
    throw Error(Tr("Запас портала %1 (строка %2): '%3' не является целым числом", {number, row_text, stock}));
  if (count < 0)
    throw Error(Tr("Запас портала %1 (строка %2) не может быть отрицательным: %3", {number, row_text, stock}));
  return count;
}

std::vector<std::optional<std::int64_t>> PortalStocks(const PortalTable& portals) {
  std::vector<std::optional<std::int64_t>> stocks;
  const int count = portals.PortalCount();
  stocks.reserve(static_cast<std::size_t>(count));
  for (int row = 1; row <= count; ++row) stocks.push_back(PortalStock(portals, row));
  return stocks;
}

}  // namespace rzk

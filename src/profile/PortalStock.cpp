#include "profile/PortalStock.h"

#include <string>
#include <string_view>

#include "base/Error.h"
#include "base/NumberText.h"

namespace rzk {
namespace {

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

std::optional<std::int64_t> PortalStock(const PortalTable& portals, int row) {
  const std::string text = portals.sgPortals.Cell(PortalTable::kStockCol, row);
  const std::string_view stock = TrimBlanks(text);
  if (stock.empty()) return std::nullopt;
  const std::string portal = "Запас портала " +
                             std::string(TrimBlanks(portals.sgPortals.Cell(PortalTable::kNumberCol, row))) +
                             " (строка " + IntToStr(row) + ")";
  int count = 0;
  if (!TryStrToInt(stock, count)) throw Error(portal + ": '" + std::string(stock) + "' не является целым числом");
  if (count < 0) throw Error(portal + " не может быть отрицательным: " + std::string(stock));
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

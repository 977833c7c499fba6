#pragma once
// The stock column of the portal table: how many tiles each portal holds. The operator types a whole number
// (blanks around it do not count), or leaves the cell empty for a portal whose tiles are not counted; a
// profile saved before the column existed loads with every stock empty.
//
// Thread-safe, as the portal table's fields are.
#include <cstdint>
#include <optional>
#include <vector>

#include "profile/PortalTable.h"

namespace rzk {

// The stock of portal row `row` (1-based): nullopt for an empty cell. Throws Error naming the portal when
// the text is not a whole number or is negative.
std::optional<std::int64_t> PortalStock(const PortalTable& portals, int row);

// The stocks of portal rows 1 to PortalCount(), in row order; throws as PortalStock does for the first bad
// cell.
std::vector<std::optional<std::int64_t>> PortalStocks(const PortalTable& portals);

}  // namespace rzk

#pragma once
// Three integers that the portal code meets side by side and that must not be mixed up:
//   PortalNumber  the number of a portal: the text of its number cell, NP of an element, PN of a project portal;
//   PortalRow     a row of PortalTable::Rows (row 0 is the header, row r >= 1 a portal row);
//   ListEntry     a 0-based entry of a list control (XMLP, XMLSP, PortalNumbers).
// A number leads to its row only through RowOfPortal, so code that takes a number for a row does not compile.
#include <compare>

namespace rzk {

struct PortalNumber {
  constexpr explicit PortalNumber(int number) : value(number) {}
  int value;
  auto operator<=>(const PortalNumber&) const = default;
};

struct PortalRow {
  constexpr explicit PortalRow(int row) : value(row) {}
  int value;
  auto operator<=>(const PortalRow&) const = default;
};

struct ListEntry {
  constexpr explicit ListEntry(int entry) : value(entry) {}
  int value;
  auto operator<=>(const ListEntry&) const = default;
};

// The lookup of the portal table: portal number k is row k, a row beyond the row count included (its texts
// are kept). The table never renumbers, so after a deletion or an edit the row may hold another portal's
// number; a run checks that before it moves (see CheckRunPortals).
constexpr PortalRow RowOfPortal(PortalNumber number) { return PortalRow(number.value); }

// PortalNumbers lists the portal rows in row order, so its entry k is row k + 1 (and element k of PortalColors),
// whatever number that row holds.
constexpr PortalRow RowOfEntry(ListEntry entry) { return PortalRow(entry.value + 1); }

}  // namespace rzk

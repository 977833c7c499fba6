/*
 * Keeps the portal rows, their colours and the list of portal numbers in step. The operations that
 * change rows or positions hold operation_mutex_ throughout; RemoveLastRow and
 * RebuildPortalNumbers do not take it themselves. AddPortal and RemovePortal end by rebuilding the
 * number list, while SetPortalCount leaves it alone, so a caller that fills the rows afterwards
 * has to call RebuildPortalNumbers.
 */
#include "profile/PortalTable.h"

#include <algorithm>

#include "base/Messages.h"
#include "base/NumberText.h"
#include "profile/TrimBlanks.h"

namespace rzk {
// Rows starts with two rows, so the single white element already meets the colour invariant.
PortalTable::PortalTable() : PortalColors(std::vector<TColor>{clWhite}) {
  const char* const headers[kColumns] = {TrMark(" Номер"), " X", " Y", " Z", "", TrMark(" Запас")};
  for (int col = 0; col < kColumns; ++col) Rows.SetCell(col, 0, headers[col]);
  Rows.SetCell(kNumberCol, 1, " 1");
  Rows.SetCell(kXCol, 1, kNewPortalCoordinate);
  Rows.SetCell(kYCol, 1, kNewPortalCoordinate);
  Rows.SetCell(kZCol, 1, kNewPortalCoordinate);
  RebuildPortalNumbers();
}

int PortalTable::PortalCount() const { return std::max(0, Rows.RowCount() - 1); }

void PortalTable::AddPortal() {
  MutexLock lock(operation_mutex_);
  const int count = PortalCount();
  // Every number is converted before anything changes, so a bad cell leaves the table as it was.
  long long highest = 0;
  for (int row = 1; row <= count; ++row) {
    const int number = StrToInt(TrimBlanks(Rows.Cell(kNumberCol, row)));
    if (number > highest) highest = number;
  }
  const int row = count + 1;
  PortalColors.Update([&](std::vector<TColor>& colors) { colors.resize(static_cast<std::size_t>(row), clBlack); });
  Rows.SetRowCount(row + 1);
  // The number follows the highest one, not the row: after 1, 2 and 7 the new row 4 gets 8. With
  // no number above 0, `highest` stays 0 and the portal gets 1.
  Rows.SetCell(kNumberCol, row, IntToStr(highest + 1));
  Rows.SetCell(kXCol, row, kNewPortalCoordinate);
  Rows.SetCell(kYCol, row, kNewPortalCoordinate);
  Rows.SetCell(kZCol, row, kNewPortalCoordinate);
  // The grid keeps the texts of hidden rows, so a row that comes back would otherwise show a
  // removed portal's label and stock.
  Rows.SetCell(kLabelCol, row, "");
  Rows.SetCell(kStockCol, row, "");
  RebuildPortalNumbers();
}

void PortalTable::RemovePortal(int selected) {
  MutexLock lock(operation_mutex_);
  const int count = PortalCount();
  // The last row needs no shifting. The count test keeps the header when there are no portals and
  // `selected` is 0.
  if (selected == count && count >= 1) {
    RemoveLastRow();
  } else if (selected >= 2 && selected < count) {
    // With 5 portals and `selected` 3, rows 4 and 5 move to 3 and 4, and colour elements 3 and 4
    // to 2 and 3; RemoveLastRow then drops row 5.
    for (int row = selected; row < count; ++row)
      for (int col = 0; col < kColumns; ++col) Rows.SetCell(col, row, Rows.Cell(col, row + 1));
    PortalColors.Update([&](std::vector<TColor>& colors) {
      for (int row = selected; row < count && static_cast<std::size_t>(row) < colors.size(); ++row)
        colors[static_cast<std::size_t>(row) - 1] = colors[static_cast<std::size_t>(row)];
    });
    RemoveLastRow();
  }
  RebuildPortalNumbers();
}

void PortalTable::SetPortalPosition(int row, const std::string& x, const std::string& y, const std::string& z) {
  MutexLock lock(operation_mutex_);
  if (row < 1 || row > PortalCount()) return;
  Rows.SetCell(kXCol, row, x);
  Rows.SetCell(kYCol, row, y);
  Rows.SetCell(kZCol, row, z);
}

// Needs at least one portal row, which both branches of RemovePortal ensure. `rows` is the new
// count with the header: 4 rows become 3, colours shrink to 2, and a selection on row 3 moves to
// row 2.
void PortalTable::RemoveLastRow() {
  const int rows = Rows.RowCount() - 1;
  PortalColors.Update([&](std::vector<TColor>& colors) { colors.resize(static_cast<std::size_t>(rows - 1)); });
  Rows.SetRowCount(rows);
  if (Rows.Row() >= rows) Rows.Select(Rows.Col(), rows - 1);
}

void PortalTable::SetPortalCount(int count) {
  MutexLock lock(operation_mutex_);
  count = std::max(0, count);
  PortalColors.Update([&](std::vector<TColor>& colors) { colors.resize(static_cast<std::size_t>(count), clBlack); });
  Rows.SetRowCount(count + 1);
  if (Rows.Row() > count) Rows.Select(Rows.Col(), count);
}

void PortalTable::RebuildPortalNumbers() {
  std::vector<std::string> numbers;
  const int count = PortalCount();
  numbers.reserve(static_cast<std::size_t>(count));
  // Texts go in untrimmed, and a blank cell still adds an entry, so entry k stays matched to row k
  // + 1.
  for (int row = 1; row <= count; ++row) numbers.push_back(Rows.Cell(kNumberCol, row));
  PortalNumbers.Clear();
  PortalNumbers.SetItems(std::move(numbers));
}

TColor PortalTable::PortalColor(PortalRow row) const {
  // The range check and the access use one local copy, so a resize on another thread cannot come
  // between them.
  const std::vector<TColor> colors = PortalColors.Get();
  if (row.value < 1 || row.value > static_cast<int>(colors.size())) return clBlack;
  return colors[static_cast<std::size_t>(row.value) - 1];
}

void PortalTable::SetPortalColor(int row, TColor color) {
  // The range is tested inside the update, against the very vector that is changed.
  PortalColors.Update([&](std::vector<TColor>& colors) {
    if (row >= 1 && row <= static_cast<int>(colors.size())) colors[static_cast<std::size_t>(row) - 1] = color;
  });
}

}  // namespace rzk

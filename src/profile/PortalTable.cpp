/*
 * Edits the portal grid and keeps two things in step with it: the colours, resized with the row
 * count, and CurPortal, refilled from the number cells. AddPortal, RemovePortal, SetPortalPosition
 * and SetPortalCount hold operation_mutex_ for their whole run; RebuildCurPortal and RemoveLastRow
 * take no lock, so they can be called while it is held. SetPortalCount leaves CurPortal as it was,
 * so RebuildCurPortal has to follow once the number cells are filled.
 */
#include "profile/PortalTable.h"

#include <algorithm>

#include "base/Messages.h"
#include "base/NumberText.h"
#include "profile/TrimBlanks.h"

namespace rzk {
// The grid starts with a header and one portal row, so a single colour satisfies the invariant.
PortalTable::PortalTable() : PortalColors(std::vector<TColor>{clWhite}) {
  const char* const headers[kColumns] = {TrMark(" Номер"), " X", " Y", " Z", "", TrMark(" Запас")};
  for (int col = 0; col < kColumns; ++col) sgPortals.SetCell(col, 0, headers[col]);
  sgPortals.SetCell(kNumberCol, 1, " 1");
  sgPortals.SetCell(kXCol, 1, kNewPortalCoordinate);
  sgPortals.SetCell(kYCol, 1, kNewPortalCoordinate);
  sgPortals.SetCell(kZCol, 1, kNewPortalCoordinate);
  RebuildCurPortal();
}

int PortalTable::PortalCount() const { return std::max(0, sgPortals.RowCount() - 1); }

// The new number comes from the highest one, not from the row: numbers 1, 5 and 3 give row 4 the
// number 6. An empty table gives 1.
void PortalTable::AddPortal() {
  MutexLock lock(operation_mutex_);
  const int count = PortalCount();
  // Every number is converted before anything changes, so a bad cell leaves the table as it was.
  long long highest = 0;
  for (int row = 1; row <= count; ++row) {
    const int number = StrToInt(TrimBlanks(sgPortals.Cell(kNumberCol, row)));
    if (number > highest) highest = number;
  }
  const int row = count + 1;
  PortalColors.Update([&](std::vector<TColor>& colors) { colors.resize(static_cast<std::size_t>(row), clBlack); });
  sgPortals.SetRowCount(row + 1);
  sgPortals.SetCell(kNumberCol, row, IntToStr(highest + 1));
  sgPortals.SetCell(kXCol, row, kNewPortalCoordinate);
  sgPortals.SetCell(kYCol, row, kNewPortalCoordinate);
  sgPortals.SetCell(kZCol, row, kNewPortalCoordinate);
  // A row hidden by an earlier removal still holds its old texts, so label and stock are cleared
  // or they would reappear on the new portal.
  sgPortals.SetCell(kLabelCol, row, "");
  sgPortals.SetCell(kStockCol, row, "");
  RebuildCurPortal();
}

void PortalTable::RemovePortal(int selected) {
  MutexLock lock(operation_mutex_);
  const int count = PortalCount();
  if (selected == count && count >= 1) {
    RemoveLastRow();
  } else if (selected >= 2 && selected < count) {
    // With 4 portals and row 2 selected, rows 3 and 4 move to 2 and 3, colour elements 2 and 3
    // move to 1 and 2, and the duplicate last row is then dropped.
    for (int row = selected; row < count; ++row)
      for (int col = 0; col < kColumns; ++col) sgPortals.SetCell(col, row, sgPortals.Cell(col, row + 1));
    PortalColors.Update([&](std::vector<TColor>& colors) {
      for (int row = selected; row < count && static_cast<std::size_t>(row) < colors.size(); ++row)
        colors[static_cast<std::size_t>(row) - 1] = colors[static_cast<std::size_t>(row)];
    });
    RemoveLastRow();
  }
  RebuildCurPortal();
}

void PortalTable::SetPortalPosition(int row, const std::string& x, const std::string& y, const std::string& z) {
  MutexLock lock(operation_mutex_);
  if (row < 1 || row > PortalCount()) return;
  sgPortals.SetCell(kXCol, row, x);
  sgPortals.SetCell(kYCol, row, y);
  sgPortals.SetCell(kZCol, row, z);
}

// `rows` is the new row count with the header: 4 portals give 4, so 3 colours remain. A selection
// on the vanished row moves up one, onto the header when no portal is left.
void PortalTable::RemoveLastRow() {
  const int rows = sgPortals.RowCount() - 1;
  PortalColors.Update([&](std::vector<TColor>& colors) { colors.resize(static_cast<std::size_t>(rows - 1)); });
  sgPortals.SetRowCount(rows);
  if (sgPortals.Row() >= rows) sgPortals.Select(sgPortals.Col(), rows - 1);
}

void PortalTable::SetPortalCount(int count) {
  MutexLock lock(operation_mutex_);
  count = std::max(0, count);
  PortalColors.Update([&](std::vector<TColor>& colors) { colors.resize(static_cast<std::size_t>(count), clBlack); });
  sgPortals.SetRowCount(count + 1);
  if (sgPortals.Row() > count) sgPortals.Select(sgPortals.Col(), count);
}

void PortalTable::RebuildCurPortal() {
  std::vector<std::string> numbers;
  const int count = PortalCount();
  numbers.reserve(static_cast<std::size_t>(count));
  for (int row = 1; row <= count; ++row) numbers.push_back(sgPortals.Cell(kNumberCol, row));
  CurPortal.Clear();
  CurPortal.SetItems(std::move(numbers));
}

TColor PortalTable::PortalColor(PortalRow row) const {
  // Check and read use one local copy, so a resize on another thread cannot come between them.
  const std::vector<TColor> colors = PortalColors.Get();
  if (row.value < 1 || row.value > static_cast<int>(colors.size())) return clBlack;
  return colors[static_cast<std::size_t>(row.value) - 1];
}

void PortalTable::SetPortalColor(int row, TColor color) {
  PortalColors.Update([&](std::vector<TColor>& colors) {
    if (row >= 1 && row <= static_cast<int>(colors.size())) colors[static_cast<std::size_t>(row) - 1] = color;
  });
}

}  // namespace rzk

#pragma once
// The portal data of a machine: the portal rows `Rows` (the grid of the settings tab "Управление порталами"),
// the colours `PortalColors` beside them, and the list of portal numbers `PortalNumbers` that follows them, from
// which the palette-preparation tab chooses a portal.
// The profile loads and saves it, the work cycles and the reduction read it; the buttons of the tab that
// edit it are form/PortalsTab's.
//
// A portal is a fixed pick-up place for tiles of one colour. Row 0 of the grid is the header (an ordinary,
// editable row); row r >= 1 is portal r: number, X, Y, Z (mm), label and stock (the tiles it holds), all
// kept as the texts that were typed or loaded. Nothing here converts X, Y or Z; the work cycles do that when they use a
// portal. A portal is found by using its number as a row index, so the table never renumbers.
//
// Invariant: PortalColors has exactly Rows.RowCount() - 1 elements; element i is the colour of row
// i + 1. Every operation here that changes the row count resizes PortalColors with it.
//
// Thread-safety: every field is thread-safe on its own, so the work thread may read portal cells while
// the window shows them. The operations are meant for the UI thread; they serialise among themselves, but
// a reader on another thread may see the row count and PortalColors a moment apart, so a reader that pairs
// them checks the invariant first. A listener of these fields must not call the
// operations back (they would wait on themselves); the Qt view only posts a refresh.
#include <string>
#include <vector>

#include "base/Color.h"
#include "base/ItemList.h"
#include "base/Mutex.h"
#include "base/Observable.h"
#include "base/StringGrid.h"
#include "profile/PortalIds.h"

namespace rzk {

class PortalTable {
 public:
  static constexpr int kColumns = 6;
  static constexpr int kNumberCol = 0;
  static constexpr int kXCol = 1;
  static constexpr int kYCol = 2;
  static constexpr int kZCol = 3;
  static constexpr int kLabelCol = 4;
  // How many tiles the portal holds: a whole number, or empty for a portal whose stock is not counted.
  static constexpr int kStockCol = 5;
  // Column width and row height of the grid, in pixels.
  static constexpr int kColWidth = 50;
  static constexpr int kRowHeight = 16;
  // Coordinates of a new portal.
  static constexpr const char* kNewPortalCoordinate = "10";

  // The table of a fresh window: one portal " 1" at 10/10/10, white, no label; PortalNumbers holds " 1".
  PortalTable();

  StringGrid Rows{kColumns, 2};
  Field<std::vector<TColor>> PortalColors;
  ItemList PortalNumbers;

  // Portal rows: RowCount() - 1, never below 0.
  int PortalCount() const;

  // Appends a portal numbered one above the highest number in the table (numbers are read with blanks around
  // them removed), at 10/10/10, black, without a label or stock, and rebuilds PortalNumbers. Throws ConvertError
  // when a number cell is not an integer; the table is then unchanged.
  void AddPortal();

  // Removes the portal of row `row`: the last portal, or any row from 2 on, with the rows after it moving up
  // one (texts and colours; numbers are not changed). The header row, and row 1 while other portals follow
  // it, remove nothing. Rebuilds PortalNumbers in every case. The hidden row left behind keeps its texts, as the
  // grid keeps texts by position.
  void RemovePortal(int row);

  // On portal row `row`, X, Y and Z become the given texts. Number, label and colour stay; any other row is
  // left alone.
  void SetPortalPosition(int row, const std::string& x, const std::string& y, const std::string& z);

  // Empties PortalNumbers and fills it with the number texts of the portal rows, in row order.
  void RebuildPortalNumbers();

  // Sets the number of portal rows (0 or more) and resizes PortalColors with it, new elements black. Rows
  // that disappear keep their texts hidden. For the profile load.
  void SetPortalCount(int count);

  // The colour of portal row `row` (1-based), or black when there is no such element. Thread-safe.
  TColor PortalColor(PortalRow row) const;
  // Sets the colour of portal row `row` (1-based); ignored outside the table.
  void SetPortalColor(int row, TColor color);

 protected:
  // Shrinks by one portal row and keeps the selection inside the grid, as the toolkit's grid does.
  void RemoveLastRow();

  Mutex operation_mutex_;  // one table operation at a time
};

}  // namespace rzk

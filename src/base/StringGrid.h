#pragma once
// A grid of strings (the portal rows, a palette table): cell texts addressed by column and row. Like the
// toolkit's grid, texts are kept by position: lowering RowCount hides rows but keeps their texts, and raising it
// again shows them as they were.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/Mutex.h"
#include "base/Observable.h"

namespace rzk {

class StringGrid : public Observable {
 public:
  StringGrid(int col_count, int row_count) : col_count_(col_count), row_count_(row_count) {}

  int ColCount() const;
  int RowCount() const;
  void SetRowCount(int count);

  // "" for a cell never written. Any position may be read or written, also beyond the counts.
  std::string Cell(int col, int row) const;
  void SetCell(int col, int row, std::string text);

  // The selected cell.
  int Col() const;
  int Row() const;
  void Select(int col, int row);

 private:
  mutable Mutex mutex_;
  int col_count_ GUARDED_BY(mutex_);
  int row_count_ GUARDED_BY(mutex_);
  int col_ GUARDED_BY(mutex_) = 0;
  int row_ GUARDED_BY(mutex_) = 0;
  // The texts column by column, each column by row: a grid of millions of rows (the palette of a photo) costs
  // one string a cell. Positions left of or above the grid, which a caller may also write, are kept aside.
  std::vector<std::vector<std::string>> columns_ GUARDED_BY(mutex_);
  std::map<std::pair<int, int>, std::string> outside_ GUARDED_BY(mutex_);  // (col, row)
};

}  // namespace rzk

#include "base/StringGrid.h"

#include <algorithm>

namespace rzk {

int StringGrid::ColCount() const {
  MutexLock lock(mutex_);
  return col_count_;
}

int StringGrid::RowCount() const {
  MutexLock lock(mutex_);
  return row_count_;
}

void StringGrid::SetRowCount(int count) {
  {
    MutexLock lock(mutex_);
    if (row_count_ == count) return;
    row_count_ = count;
  }
  Notify();
}

std::string StringGrid::Cell(int col, int row) const {
  MutexLock lock(mutex_);
  if (col < 0 || row < 0) {
    auto it = outside_.find({col, row});
    return it == outside_.end() ? std::string() : it->second;
  }
  const auto c = static_cast<std::size_t>(col), r = static_cast<std::size_t>(row);
  return c < columns_.size() && r < columns_[c].size() ? columns_[c][r] : std::string();
}

void StringGrid::SetCell(int col, int row, std::string text) {
  {
    MutexLock lock(mutex_);
    std::string* cell = nullptr;
    if (col < 0 || row < 0) {
      cell = &outside_[{col, row}];
    } else {
      const auto c = static_cast<std::size_t>(col), r = static_cast<std::size_t>(row);
      if (c >= columns_.size()) columns_.resize(c + 1);
      std::vector<std::string>& column = columns_[c];
      if (r >= column.size()) {
        if (text.empty()) return;  // a cell never written reads "" already
        // A column filled row by row up to the row count gets its room once rather than in doublings, each of
        // which would hold the old strings and the new ones at the same time.
        const std::size_t rows = r < static_cast<std::size_t>(row_count_) ? static_cast<std::size_t>(row_count_) : 0;
        if (r >= column.capacity()) column.reserve(std::max({r + 1, rows, 2 * column.capacity()}));
        column.resize(r + 1);
      }
      cell = &column[r];
    }
    if (*cell == text) return;
    *cell = std::move(text);
  }
  Notify();
}

int StringGrid::Col() const {
  MutexLock lock(mutex_);
  return col_;
}

int StringGrid::Row() const {
  MutexLock lock(mutex_);
  return row_;
}

void StringGrid::Select(int col, int row) {
  {
    MutexLock lock(mutex_);
    if (col_ == col && row_ == row) return;
    col_ = col;
    row_ = row;
  }
  Notify();
}

}  // namespace rzk

/*
 * Holds the cells, the counts and the selection under one mutex; a setter that changes nothing
 * returns early, otherwise it notifies after the lock is released, so that a listener can read the
 * grid back.
 */
#include "base/StringGrid.h"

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
  auto it = cells_.find({col, row});
  return it == cells_.end() ? std::string() : it->second;
}

void StringGrid::SetCell(int col, int row, std::string text) {
  {
    MutexLock lock(mutex_);
    // Creates an empty entry for a new position, so writing "" there changes nothing visible and
    // notifies nobody.
    std::string& cell = cells_[{col, row}];
    if (cell == text) return;
    cell = std::move(text);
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

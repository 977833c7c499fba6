/*
 * Keeps the strings, the selected index and the text in step under one mutex, so that a reader on
 * another thread never sees a half-made change. The getters return copies taken under the lock.
 * Each change after construction is made in an inner block and followed by Notify() once the lock
 * is released, so code run by the notification can call the getters without this thread still
 * holding the mutex.
 */
#include "base/ItemList.h"

#include <algorithm>

#include "base/Error.h"

namespace rzk {

ItemList::ItemList(std::vector<std::string> items, int item_index) : items_(std::move(items)) {
  if (item_index >= 0 && item_index < static_cast<int>(items_.size())) {
    item_index_ = item_index;
    text_ = items_[static_cast<std::size_t>(item_index)];
  }
}

std::vector<std::string> ItemList::Items() const {
  MutexLock lock(mutex_);
  return items_;
}

int ItemList::Count() const {
  MutexLock lock(mutex_);
  return static_cast<int>(items_.size());
}

std::string ItemList::Item(int index) const {
  MutexLock lock(mutex_);
  if (index < 0 || index >= static_cast<int>(items_.size()))
    throw Error("List index out of bounds (" + std::to_string(index) + ")");
  return items_[static_cast<std::size_t>(index)];
}

int ItemList::ItemIndex() const {
  MutexLock lock(mutex_);
  return item_index_;
}

std::string ItemList::Text() const {
  MutexLock lock(mutex_);
  return text_;
}

void ItemList::Add(std::string item) {
  {
    MutexLock lock(mutex_);
    items_.push_back(std::move(item));
  }
  Notify();
}

void ItemList::SetItems(std::vector<std::string> items) {
  {
    MutexLock lock(mutex_);
    items_ = std::move(items);
    // The selection is kept by position, not by value: with index 2, a new list of two items gives
    // -1, while index 1 stays and now means the new second item. The text is left as it was in
    // both cases.
    if (item_index_ >= static_cast<int>(items_.size())) item_index_ = -1;
  }
  Notify();
}

void ItemList::Clear() {
  {
    MutexLock lock(mutex_);
    items_.clear();
    item_index_ = -1;
    text_.clear();
  }
  Notify();
}

void ItemList::SetItemIndex(int index) {
  {
    MutexLock lock(mutex_);
    if (index >= 0 && index < static_cast<int>(items_.size())) {
      item_index_ = index;
      text_ = items_[static_cast<std::size_t>(index)];
    } else {
      // No selection leaves the box empty, as the toolkit's combo box does.
      item_index_ = -1;
      text_.clear();
    }
  }
  Notify();
}

void ItemList::SetText(std::string text) {
  {
    MutexLock lock(mutex_);
    auto it = std::find(items_.begin(), items_.end(), text);
    // Among equal items the first wins: "b" in {"a", "b", "b"} selects 1. The search must come
    // before the move below, which empties `text`.
    item_index_ = it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
    text_ = std::move(text);
  }
  Notify();
}

}  // namespace rzk

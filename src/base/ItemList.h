#pragma once
// A list box or combo box: items, the selected index (-1 for none) and, for a combo box, its text.
// Selecting an item sets the text to that item, as the toolkit does; typing sets only the text.
#include <string>
#include <vector>

#include "base/Mutex.h"
#include "base/Observable.h"

namespace rzk {

class ItemList : public Observable {
 public:
  ItemList() = default;
  ItemList(std::vector<std::string> items, int item_index);

  std::vector<std::string> Items() const;
  int Count() const;
  // Item `index`; throws Error "List index out of bounds (<index>)" outside the list.
  std::string Item(int index) const;
  int ItemIndex() const;
  std::string Text() const;

  void Add(std::string item);
  void SetItems(std::vector<std::string> items);
  // Clears the items, the selection and the text.
  void Clear();
  // -1 or an index of the list; other values leave nothing selected. Sets the text to the item, or to ""
  // when nothing is selected.
  void SetItemIndex(int index);
  // The combo box edit: the text as typed. The selection becomes the item equal to it, or -1.
  void SetText(std::string text);

 private:
  mutable Mutex mutex_;
  std::vector<std::string> items_ GUARDED_BY(mutex_);
  int item_index_ GUARDED_BY(mutex_) = -1;
  std::string text_ GUARDED_BY(mutex_);
};

}  // namespace rzk

#pragma once
// A map from a colour (its low 24 bits) to a whole number, for passes that meet each distinct colour of a
// picture many times: one probe per pixel instead of a search through a list. Open addressing with linear
// probing over a power-of-two table that doubles at half load.
//
// Not thread-safe; concurrent const use is fine.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "base/Color.h"

namespace rzk {

class ColourIndexMap {
 public:
  explicit ColourIndexMap(std::size_t expected = 256);

  // The value kept for `colour`; when there is none yet, `value` is stored first. The second member tells
  // whether it was stored now. The pointer stays valid until the next insertion.
  std::pair<int*, bool> Insert(TColor colour, int value);
  // The value kept for `colour`, or nullptr.
  const int* Find(TColor colour) const;
  std::size_t Size() const { return size_; }

  // Calls f(colour, value&) for every entry, in no particular order.
  template <class F>
  void ForEach(F&& f) {
    for (Slot& slot : slots_) {
      if (slot.key != kEmpty) f(static_cast<TColor>(slot.key), slot.value);
    }
  }

 private:
  // No 24-bit colour has its top byte set, so this key never names one.
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;
  struct Slot {
    std::uint32_t key = kEmpty;
    int value = 0;
  };

  std::size_t IndexOf(std::uint32_t key) const;
  void Grow();

  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  std::size_t size_ = 0;
};

}  // namespace rzk

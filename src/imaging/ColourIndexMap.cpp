/*
 * Keeps colours and their numbers in one slot array, where Insert and Find walk the same probe
 * path from IndexOf; entries stay reachable because none is removed and Grow rehashes them all.
 */
#include "imaging/ColourIndexMap.h"

#include <algorithm>
#include <bit>

namespace rzk {

ColourIndexMap::ColourIndexMap(std::size_t expected) {
  // Holds the expected entries without growing: 300 asks for 600 slots, rounded up to 1024.
  const std::size_t capacity = std::bit_ceil(std::max<std::size_t>(expected * 2, 16));
  slots_.resize(capacity);
  mask_ = capacity - 1;
}

std::size_t ColourIndexMap::IndexOf(std::uint32_t key) const {
  // Fibonacci hashing spreads the neighbouring colours of a gradient over the whole table.
  return static_cast<std::size_t>((static_cast<std::uint64_t>(key) * 0x9E3779B97F4A7C15ull) >> 32) & mask_;
}

std::pair<int*, bool> ColourIndexMap::Insert(TColor colour, int value) {
  const std::uint32_t key = colour & 0xFFFFFFu;
  std::size_t index = IndexOf(key);
  while (slots_[index].key != kEmpty) {
    if (slots_[index].key == key) return {&slots_[index].value, false};
    index = (index + 1) & mask_;
  }
  // Only a new key gets here, so repeats never grow the table; of 512 slots, 256 may fill. Grow
  // makes `index` stale, hence the fresh probe.
  if ((size_ + 1) * 2 > slots_.size()) {
    Grow();
    return Insert(colour, value);
  }
  slots_[index].key = key;
  slots_[index].value = value;
  ++size_;
  return {&slots_[index].value, true};
}

const int* ColourIndexMap::Find(TColor colour) const {
  const std::uint32_t key = colour & 0xFFFFFFu;
  std::size_t index = IndexOf(key);
  // Ends because at least half the slots stay empty.
  while (slots_[index].key != kEmpty) {
    if (slots_[index].key == key) return &slots_[index].value;
    index = (index + 1) & mask_;
  }
  return nullptr;
}

void ColourIndexMap::Grow() {
  std::vector<Slot> old;
  old.swap(slots_);
  slots_.resize(old.size() * 2);
  mask_ = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.key == kEmpty) continue;
    // Needs the new mask_; old keys are distinct, so any free slot will do.
    std::size_t index = IndexOf(slot.key);
    while (slots_[index].key != kEmpty) index = (index + 1) & mask_;
    slots_[index] = slot;
  }
}

}  // namespace rzk

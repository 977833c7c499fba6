#pragma once
// The nearest tile of every 24-bit colour, worked out the first time a colour is looked up and kept. The
// answer is the matcher's own (TileColourMatcher::Nearest) for exactly that colour: the table has one slot
// per colour, so nothing is rounded or shared between colours.
//
// Colours that dithering looks up one after another lie close together, so the slots are laid out in
// blocks of 4 x 4 x 4 colours (a block fills at most one cache line), and the table asks the system for
// large pages: a million lookups then touch a few dozen pages instead of thousands. A slot is as small as
// the tile count allows: half a byte for up to 15 tiles, so the table of a usual profile takes 8 MB, stays
// in the caches better and costs the system half the zeroing.
//
// Thread-safe: Nearest may run on many threads at once. Slots are read and written atomically; two threads
// that miss the same colour both work it out and store the same answer.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/Color.h"
#include "imaging/ColourScience.h"

namespace rzk {

class NearestTileTable {
 public:
  // `matcher` must outlive the table. Throws Error when the table's memory cannot be had.
  explicit NearestTileTable(const TileColourMatcher& matcher);

  // The index of the tile nearest to `colour` (its low 24 bits), as matcher.Nearest gives it.
  int Nearest(TColor colour) const {
    switch (width_) {
      case Width::kHalfByte:
        return LookupHalf(static_cast<std::uint8_t*>(table_.get()), colour);
      case Width::kByte:
        return Lookup(static_cast<std::uint8_t*>(table_.get()), colour);
      case Width::kTwoBytes:
        break;
    }
    return Lookup(static_cast<std::uint16_t*>(table_.get()), colour);
  }

  // The slot of a colour: the block of its top six bits per channel, then its low two bits per channel.
  static std::size_t Slot(TColor colour) {
    const std::uint32_t r = colour & 0xFFu, g = (colour >> 8) & 0xFFu, b = (colour >> 16) & 0xFFu;
    const std::uint32_t block = (r >> 2) | ((g >> 2) << 6) | ((b >> 2) << 12);
    return (static_cast<std::size_t>(block) << 6) | (r & 3u) | ((g & 3u) << 2) | ((b & 3u) << 4);
  }

 private:
  template <typename Entry>
  int Lookup(Entry* table, TColor colour) const {
    std::atomic_ref<Entry> slot(table[Slot(colour)]);
    const Entry known = slot.load(std::memory_order_relaxed);
    if (known != 0) return known - 1;
    const int nearest = matcher_.Nearest(colour);
    slot.store(static_cast<Entry>(nearest + 1), std::memory_order_relaxed);
    return nearest;
  }

  // Two slots a byte, the even one in the low half. Both halves start at 0, and a slot is only ever set
  // from 0 to its one answer, so setting it by an atomic OR cannot disturb the other half.
  int LookupHalf(std::uint8_t* table, TColor colour) const {
    const std::size_t slot = Slot(colour);
    std::atomic_ref<std::uint8_t> pair(table[slot >> 1]);
    const unsigned shift = static_cast<unsigned>(slot & 1) * 4;
    const unsigned known = (pair.load(std::memory_order_relaxed) >> shift) & 0xFu;
    if (known != 0) return static_cast<int>(known) - 1;
    const int nearest = matcher_.Nearest(colour);
    pair.fetch_or(static_cast<std::uint8_t>((nearest + 1) << shift), std::memory_order_relaxed);
    return nearest;
  }

  struct Free {
    std::size_t bytes;
    void operator()(void* p) const;
  };
  const TileColourMatcher& matcher_;
  enum class Width { kHalfByte, kByte, kTwoBytes };
  static Width WidthFor(int tiles) {
    return tiles < 16 ? Width::kHalfByte : tiles < 255 ? Width::kByte : Width::kTwoBytes;
  }
  const Width width_;
  // Tile index + 1 per slot, 0 while unknown.
  std::unique_ptr<void, Free> table_;
};

}  // namespace rzk

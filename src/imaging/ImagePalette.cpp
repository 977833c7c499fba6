#include "imaging/ImagePalette.h"

#include <algorithm>
#include <bit>
#include <memory>

namespace rzk {
namespace {

// One bit per 24-bit colour: 2 MiB, small enough to stay in the cache while a photo is scanned.
class ColourSet {
 public:
  ColourSet() : words_(std::make_unique<std::uint64_t[]>(kWords)) {}
  // True when `colour` was not in the set yet.
  bool Add(TColor colour) {
    std::uint64_t& word = words_[colour >> 6];
    const std::uint64_t bit = std::uint64_t{1} << (colour & 63);
    if (word & bit) return false;
    word |= bit;
    return true;
  }
  bool Contains(TColor colour) const { return (words_[colour >> 6] >> (colour & 63)) & 1; }
  std::uint64_t Word(std::size_t index) const { return words_[index]; }

  static constexpr std::size_t kWords = (std::size_t{1} << 24) / 64;

 private:
  std::unique_ptr<std::uint64_t[]> words_;
};

// The rank of each colour of a set among the set's colours in increasing order: the count of colours below
// each word of the set's bits, and a popcount within the word.
class ColourRanks {
 public:
  explicit ColourRanks(const ColourSet& set) : set_(set), below_(std::make_unique<std::uint32_t[]>(ColourSet::kWords)) {
    std::uint32_t total = 0;
    for (std::size_t i = 0; i < ColourSet::kWords; ++i) {
      below_[i] = total;
      total += static_cast<std::uint32_t>(std::popcount(set.Word(i)));
    }
    size_ = total;
  }
  std::size_t Size() const { return size_; }
  // REQUIRES: `colour` is in the set.
  std::uint32_t Of(TColor colour) const {
    const std::uint64_t lower = (std::uint64_t{1} << (colour & 63)) - 1;
    return below_[colour >> 6] + static_cast<std::uint32_t>(std::popcount(set_.Word(colour >> 6) & lower));
  }

 private:
  const ColourSet& set_;
  std::unique_ptr<std::uint32_t[]> below_;
  std::size_t size_ = 0;
};

}  // namespace

std::optional<std::vector<TColor>> ExtractImagePalette(const Bitmap& picture, const ProgressCallback& progress) {
  std::vector<TColor> palette;
  const int width = picture.Width();
  const int height = picture.Height();
  if (picture.Empty()) return palette;

  ColourSet seen;
  ProgressMeter meter(progress, width);
  if (picture.BitsPerPixel() == 24) {
    // The scan runs down each column; the rows are reached through their stride, which the cache follows
    // well because neighbouring columns share the same rows.
    const std::uint8_t* const top = picture.ScanLine24(0);
    const std::ptrdiff_t stride = static_cast<std::ptrdiff_t>(picture.Stride());
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* pixel = top + 3 * static_cast<std::ptrdiff_t>(x);
      for (int y = 0; y < height; ++y, pixel += stride) {
        const TColor colour = RGBToColor(pixel[2], pixel[1], pixel[0]);
        if (seen.Add(colour)) palette.push_back(colour);
      }
      if (!meter.Advance()) return std::nullopt;
    }
  } else {
    for (int x = 0; x < width; ++x) {
      for (int y = 0; y < height; ++y) {
        const TColor colour = picture.Pixel(x, y);
        if (seen.Add(colour)) palette.push_back(colour);
      }
      if (!meter.Advance()) return std::nullopt;
    }
  }
  return palette;
}

std::optional<std::vector<std::int64_t>> CountPaletteColours(const Bitmap& picture, const std::vector<TColor>& palette,
                                                             const ProgressCallback& progress) {
  // The palette's colours go into the set first and each gets its rank among them in colour order, so a
  // pixel finds its counter by a bit test and a popcount (3 MiB of tables) where a hash table of millions of
  // colours would take tens of megabytes and a probe per colour change. A row of pixels and a block of palette
  // entries are one unit of progress each.
  constexpr std::size_t kEntriesPerUnit = 4096;
  const std::int64_t palette_units = static_cast<std::int64_t>(palette.size() / kEntriesPerUnit);
  ProgressMeter meter(progress, std::max<std::int64_t>(1, picture.Height() + palette_units));
  ColourSet wanted;
  for (TColor colour : palette) {
    if ((colour & 0xFF000000u) == 0) wanted.Add(colour);
  }
  const ColourRanks ranks(wanted);
  // At most 2^27 pixels: a counter of 32 bits cannot overflow.
  static_assert(Bitmap::kMaxPixels <= std::int64_t{1} << 32);
  std::vector<std::uint32_t> counts_by_rank(ranks.Size());
  TColor last_colour = kInvalidColor;
  std::uint32_t* last_count = nullptr;
  const auto count = [&](TColor colour) {
    if (colour != last_colour) {
      last_colour = colour;
      last_count = wanted.Contains(colour) ? &counts_by_rank[ranks.Of(colour)] : nullptr;
    }
    if (last_count != nullptr) ++*last_count;
  };
  const bool direct = picture.BitsPerPixel() == 24;
  for (int y = 0; y < picture.Height(); ++y) {
    if (direct) {
      const std::uint8_t* p = picture.ScanLine24(y);
      for (int x = 0; x < picture.Width(); ++x, p += 3) count(RGBToColor(p[2], p[1], p[0]));
    } else {
      for (int x = 0; x < picture.Width(); ++x) count(picture.Pixel(x, y));
    }
    if (!meter.Advance()) return std::nullopt;
  }
  std::vector<std::int64_t> counts;
  counts.reserve(palette.size());
  for (TColor colour : palette) {
    counts.push_back((colour & 0xFF000000u) == 0 ? counts_by_rank[ranks.Of(colour)] : 0);
    if (counts.size() % kEntriesPerUnit == 0 && !meter.Advance()) return std::nullopt;
  }
  return counts;
}

}  // namespace rzk

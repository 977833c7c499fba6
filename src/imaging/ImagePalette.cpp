#include "imaging/ImagePalette.h"

#include <algorithm>
#include <memory>

#include "imaging/ColourIndexMap.h"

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

 private:
  static constexpr std::size_t kWords = (std::size_t{1} << 24) / 64;
  std::unique_ptr<std::uint64_t[]> words_;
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
  // Count every colour of the picture once, then read the counts off for the palette. A row of pixels and a
  // block of palette entries are one unit of progress each.
  constexpr std::size_t kEntriesPerUnit = 4096;
  const std::int64_t palette_units = static_cast<std::int64_t>(palette.size() / kEntriesPerUnit);
  ProgressMeter meter(progress, std::max<std::int64_t>(1, picture.Height() + palette_units));
  ColourIndexMap index(palette.size());
  std::vector<std::int64_t> counts_by_slot;
  TColor last_colour = kInvalidColor;
  std::int64_t* last_count = nullptr;
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      const TColor colour = picture.Pixel(x, y);
      if (colour != last_colour || last_count == nullptr) {
        auto [slot, fresh] = index.Insert(colour, static_cast<int>(counts_by_slot.size()));
        if (fresh) counts_by_slot.push_back(0);
        last_colour = colour;
        last_count = &counts_by_slot[*slot];
      }
      ++*last_count;
    }
    if (!meter.Advance()) return std::nullopt;
  }
  std::vector<std::int64_t> counts;
  counts.reserve(palette.size());
  for (TColor colour : palette) {
    const int* slot = (colour & 0xFF000000u) ? nullptr : index.Find(colour);
    counts.push_back(slot ? counts_by_slot[*slot] : 0);
    if (counts.size() % kEntriesPerUnit == 0 && !meter.Advance()) return std::nullopt;
  }
  return counts;
}

}  // namespace rzk

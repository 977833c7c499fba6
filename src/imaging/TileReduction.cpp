#include "imaging/TileReduction.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <future>
#include <limits>
#include <memory>
#include <span>

#include "base/Error.h"
#include "base/Messages.h"
#include "base/NumberText.h"
#include "imaging/NearestTileTable.h"
#include "imaging/RowPasses.h"

namespace rzk {
namespace {

TColor PixelOf(const std::uint8_t* bgr) { return RGBToColor(bgr[2], bgr[1], bgr[0]); }

// The 4 x 4 Bayer pattern, thresholds 0 to 15.
constexpr int kBayer4[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// How the ordered pattern draws a colour: from its nearest tile `first` and the tile `second` that mixed
// with it comes closest to the colour, the share of `second` in sixteenths. A pixel takes `second` where the
// pattern's threshold lies below that share. A tile colour has share 0 and so always stays itself.
struct OrderedMix {
  int first = 0;
  int second = 0;
  int share = 0;  // 0 to 16
};

OrderedMix PlanMix(TColor colour, int first, const std::vector<TColor>& tiles) {
  const double p[3] = {static_cast<double>(GetRValue(colour)), static_cast<double>(GetGValue(colour)),
                       static_cast<double>(GetBValue(colour))};
  const TColor a = tiles[static_cast<std::size_t>(first)];
  const double c1[3] = {static_cast<double>(GetRValue(a)), static_cast<double>(GetGValue(a)),
                        static_cast<double>(GetBValue(a))};
  OrderedMix best{first, first, 0};
  double best_error = std::numeric_limits<double>::infinity();
  for (std::size_t k = 0; k < tiles.size(); ++k) {
    const double c2[3] = {static_cast<double>(GetRValue(tiles[k])), static_cast<double>(GetGValue(tiles[k])),
                          static_cast<double>(GetBValue(tiles[k]))};
    double along = 0, length = 0;
    for (int c = 0; c < 3; ++c) {
      along += (p[c] - c1[c]) * (c2[c] - c1[c]);
      length += (c2[c] - c1[c]) * (c2[c] - c1[c]);
    }
    const double t = length > 0 ? std::clamp(along / length, 0.0, 1.0) : 0.0;
    const int share = static_cast<int>(std::lround(t * 16));
    double error = 0;
    for (int c = 0; c < 3; ++c) {
      const double mixed = c1[c] + (c2[c] - c1[c]) * share / 16.0;
      error += (p[c] - mixed) * (p[c] - mixed);
    }
    if (error < best_error) {
      best_error = error;
      best = {first, static_cast<int>(k), share};
    }
  }
  if (best.share == 0) best.second = first;
  return best;
}

// The mix of every 24-bit colour planned so far, packed: bit 31 set once known, the first tile in bits 18-29,
// the second in bits 6-17, the share in bits 0-4. A zero-page table read and written atomically, as
// NearestTileTable is.
class OrderedMixCache {
 public:
  OrderedMixCache(const NearestTileTable& nearest, const std::vector<TColor>& tiles)
      : nearest_(nearest),
        tiles_(tiles),
        table_(static_cast<std::uint32_t*>(std::calloc(std::size_t{1} << 24, sizeof(std::uint32_t)))) {
    if (!table_) throw Error(Tr("Не хватает памяти для таблицы цветов"));
  }

  OrderedMix Mix(TColor colour) const {
    std::atomic_ref<std::uint32_t> slot(table_.get()[colour & 0xFFFFFFu]);
    std::uint32_t known = slot.load(std::memory_order_relaxed);
    if (known == 0) {
      const OrderedMix mix = PlanMix(colour & 0xFFFFFFu, nearest_.Nearest(colour), tiles_);
      known = (1u << 31) | (static_cast<std::uint32_t>(mix.first) << 18) |
              (static_cast<std::uint32_t>(mix.second) << 6) | static_cast<std::uint32_t>(mix.share);
      slot.store(known, std::memory_order_relaxed);
    }
    return {static_cast<int>((known >> 18) & 0xFFFu), static_cast<int>((known >> 6) & 0xFFFu),
            static_cast<int>(known & 0x1Fu)};
  }

 private:
  struct Free {
    void operator()(std::uint32_t* p) const { std::free(p); }
  };
  const NearestTileTable& nearest_;
  const std::vector<TColor>& tiles_;
  std::unique_ptr<std::uint32_t, Free> table_;
};

}  // namespace

const std::vector<Dithering>& AllDitherings() {
  static const std::vector<Dithering> all = {Dithering::kNone, Dithering::kFloydSteinberg, Dithering::kOrdered4x4,
                                             Dithering::kFloydSteinbergLinear};
  return all;
}

std::string_view DitheringName(Dithering dithering) {
  switch (dithering) {
    case Dithering::kNone:
      return "none";
    case Dithering::kFloydSteinberg:
      return "fs";
    case Dithering::kOrdered4x4:
      return "ordered";
    case Dithering::kFloydSteinbergLinear:
      return "fs-linear";
  }
  return "";
}

std::string_view DitheringCaption(Dithering dithering) {
  switch (dithering) {
    case Dithering::kNone:
      return TrMark("Нет");
    case Dithering::kFloydSteinberg:
      return TrMark("Флойд — Стейнберг");
    case Dithering::kOrdered4x4:
      return TrMark("Упорядоченное 4 × 4");
    case Dithering::kFloydSteinbergLinear:
      return TrMark("Флойд — Стейнберг в линейном свете");
  }
  return "";
}

Dithering ParseDithering(std::string_view name) {
  for (Dithering dithering : AllDitherings())
    if (DitheringName(dithering) == name) return dithering;
  std::string known;
  for (Dithering dithering : AllDitherings())
    known += (known.empty() ? "" : ", ") + std::string(DitheringName(dithering));
  throw Error(Tr("Неизвестный способ смешения '%1': возможны %2", {name, known}));
}

namespace {

// What every pass shares: the picture as 24-bit rows, the tile colours and their nearest-tile table, the rows
// handed out to the threads, and per pixel the tile chosen.
struct ReductionPass {
  const Bitmap& source;
  int width;
  int height;
  const std::vector<TColor>& tiles;
  const NearestTileTable& cache;
  int threads;
  const ProgressCallback& progress;
  std::span<std::uint16_t> assignment;

  std::size_t RowStart(int y) const { return static_cast<std::size_t>(y) * static_cast<std::size_t>(width); }
  // Runs `part` for parts 0..parts-1 on the threads, the progress counted in parts. False when cancelled.
  bool ForEach(int parts, const std::function<void(int)>& part) const {
    ProgressMeter meter(progress, parts);
    RowRunner runner(parts, threads);
    return runner.Run(part, &meter);
  }
};

bool AssignNearest(ReductionPass& pass) {
  return pass.ForEach(pass.height, [&](int y) {
    const std::uint8_t* p = pass.source.ScanLine24(y);
    const std::size_t base = pass.RowStart(y);
    TColor last = kInvalidColor;
    int last_tile = 0;
    for (int x = 0; x < pass.width; ++x, p += 3) {
      const TColor colour = PixelOf(p);
      // Neighbours often share a colour; skip the table then.
      if (colour != last) {
        last = colour;
        last_tile = pass.cache.Nearest(colour);
      }
      pass.assignment[base + static_cast<std::size_t>(x)] = static_cast<std::uint16_t>(last_tile);
    }
  });
}

bool AssignOrdered(ReductionPass& pass) {
  const OrderedMixCache mixes(pass.cache, pass.tiles);
  return pass.ForEach(pass.height, [&](int y) {
    const std::uint8_t* p = pass.source.ScanLine24(y);
    const std::size_t base = pass.RowStart(y);
    for (int x = 0; x < pass.width; ++x, p += 3) {
      const TColor colour = PixelOf(p);
      const OrderedMix mix = mixes.Mix(colour);
      pass.assignment[base + static_cast<std::size_t>(x)] =
          static_cast<std::uint16_t>(kBayer4[y & 3][x & 3] < mix.share ? mix.second : mix.first);
    }
  });
}

// Error diffusion works on channel values of one of two scales. sRGB: the bytes as they are, 0 to 255, a
// target clipped to that range. Linear light: the light each byte stands for, 0 to 1, so that what a tile
// misses is made up by as much light next to it, which is how the eye mixes neighbouring tiles from the
// viewing distance. A target may there overshoot the range by a quarter: the tile chosen for a grey lies
// where it looks halfway, far below half the light, and clipping at the range itself would throw away the
// dark side of what a light tile misses and lay too many light tiles. Any further, and a colour that no
// tile mix reaches piles up a miss that smears over the picture.
struct SrgbValues {
  float Of(int byte) const { return static_cast<float>(byte); }
  float Low() const { return 0.0f; }
  float High() const { return 255.0f; }
  int Byte(float v) const { return static_cast<int>(std::lround(v)); }
};

class LinearLight {
 public:
  LinearLight() {
    for (int v = 0; v < 256; ++v) linear_[v] = static_cast<float>(Decode(v / 255.0));
    // Byte v + 1 begins where the light lies halfway between bytes v and v + 1 on the sRGB scale.
    for (int v = 0; v < 255; ++v) above_[v] = static_cast<float>(Decode((v + 0.5) / 255.0));
    above_[255] = std::numeric_limits<float>::infinity();
    for (int i = 0; i <= kSteps; ++i) {
      const float v = static_cast<float>(i) / kSteps;
      int byte = 0;
      while (above_[byte] <= v) ++byte;
      start_[i] = static_cast<std::uint8_t>(byte);
    }
  }
  float Of(int byte) const { return linear_[byte]; }
  float Low() const { return -0.25f; }
  float High() const { return 1.25f; }
  // The byte whose sRGB value is nearest to light `v`, clipped to 0 to 1: a table gives the byte at the
  // start of v's step, and a step (1/4096) is shorter than the light between two bytes' limits (at least
  // 1/3295, near black), so at most one limit lies inside it. One comparison then, and no branch that
  // the processor would guess wrong half the time.
  int Byte(float v) const {
    v = std::clamp(v, 0.0f, 1.0f);
    const int byte = start_[static_cast<int>(v * kSteps)];
    return byte + (above_[byte] <= v ? 1 : 0);
  }

 private:
  static double Decode(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

  static constexpr int kSteps = 4096;
  float linear_[256];
  float above_[256];
  std::uint8_t start_[kSteps + 1];
};

const LinearLight& Linear() {
  static const LinearLight linear;
  return linear;
}

// Error diffusion runs in bands of rows, each band on one thread, so that no thread waits for another. A
// band starts a few rows above its first row, with nothing passed on, and keeps only the choices of its own
// rows: by then the shares coming down look as they would had the band followed on from the one above. The
// bands depend on the picture's height alone, so any number of threads gives the same picture.
constexpr int kWarmUpRows = 4;

int BandHeight(int height) { return std::clamp(height / 16, 32, 128); }

// Floyd–Steinberg: a pixel's target is its own value plus the shares that reached it, clipped to the
// scale's range; its nearest tile is looked up by the target's bytes, and the miss (target minus tile)
// goes on, 7/16 to the next pixel, 3/16, 5/16 and 1/16 to the pixels behind, below and ahead in the next
// row. With `serpentine`, odd rows run right to left (and the shares mirror), so that the misses do not all
// drift one way and draw diagonal worms.
template <typename Scale>
bool AssignByDiffusion(ReductionPass& pass, const Scale& scale, bool serpentine) {
  const int width = pass.width;
  const int height = pass.height;
  const int band_height = BandHeight(height);
  const int bands = (height + band_height - 1) / band_height;
  std::vector<std::array<float, 3>> tile_values(pass.tiles.size());
  for (std::size_t k = 0; k < pass.tiles.size(); ++k)
    for (int c = 0; c < 3; ++c)
      tile_values[k][static_cast<std::size_t>(c)] = scale.Of(static_cast<int>((pass.tiles[k] >> (8 * c)) & 0xFFu));
  // Shares waiting for this row and the next, a pixel of margin on either side.
  const std::size_t row_size = (static_cast<std::size_t>(width) + 2) * 3;

  return pass.ForEach(bands, [&](int band) {
    const int first = band * band_height;
    const int end = std::min(height, first + band_height);
    std::vector<float> waiting(2 * row_size, 0.0f);
    for (int y = std::max(0, first - kWarmUpRows); y < end; ++y) {
      float* here = waiting.data() + static_cast<std::size_t>(y % 2) * row_size;
      float* next = waiting.data() + static_cast<std::size_t>((y + 1) % 2) * row_size;
      const bool keep = y >= first;
      const bool backwards = serpentine && (y & 1) != 0;
      const int step = backwards ? -1 : 1;
      const std::ptrdiff_t ahead_offset = 3 * step;
      const std::uint8_t* row = pass.source.ScanLine24(y);
      const std::size_t base = pass.RowStart(y);
      float carry[3] = {0, 0, 0};  // from the pixel before
      for (int i = 0; i < width; ++i) {
        const int x = backwards ? width - 1 - i : i;
        const std::uint8_t* p = row + 3 * static_cast<std::size_t>(x);
        const std::size_t at = (static_cast<std::size_t>(x) + 1) * 3;
        const int own[3] = {p[2], p[1], p[0]};
        float target[3];
        for (int c = 0; c < 3; ++c)
          target[c] = std::clamp(scale.Of(own[c]) + here[at + static_cast<std::size_t>(c)] + carry[c], scale.Low(),
                                 scale.High());
        const int tile =
            pass.cache.Nearest(RGBToColor(scale.Byte(target[0]), scale.Byte(target[1]), scale.Byte(target[2])));
        const std::array<float, 3>& chosen = tile_values[static_cast<std::size_t>(tile)];
        float* below = next + at;
        for (int c = 0; c < 3; ++c) {
          const float e = target[c] - chosen[static_cast<std::size_t>(c)];
          carry[c] = e * (7.0f / 16.0f);
          below[c - ahead_offset] += e * (3.0f / 16.0f);
          below[c] += e * (5.0f / 16.0f);
          below[c + ahead_offset] += e * (1.0f / 16.0f);
        }
        if (keep) pass.assignment[base + static_cast<std::size_t>(x)] = static_cast<std::uint16_t>(tile);
      }
      std::fill(here, here + row_size, 0.0f);
    }
  });
}

void CheckTilesAndStock(const std::vector<TColor>& tiles, const TileStock& stock) {
  if (tiles.size() > static_cast<std::size_t>(kMaxTileColours))
    throw Error(Tr("Слишком много цветов плиток: %1", {IntToStr(static_cast<long long>(tiles.size()))}));
  if (stock.empty()) return;
  if (stock.size() != tiles.size())
    throw Error(Tr("Запасы плиток даны не для всех порталов: %1 из %2",
                   {IntToStr(static_cast<long long>(stock.size())), IntToStr(static_cast<long long>(tiles.size()))}));
  for (const auto& held : stock)
    if (held && *held < 0) throw Error(Tr("Запас плиток не может быть отрицательным: %1", {IntToStr(*held)}));
}

// The colour of every pixel of a 24-bit picture, row after row: what the stock limits weigh a move by.
std::vector<TColor> PixelColours(const Bitmap& picture, int threads) {
  const int width = picture.Width();
  std::vector<TColor> colours(static_cast<std::size_t>(width) * static_cast<std::size_t>(picture.Height()));
  RowRunner reader(picture.Height(), threads);
  reader.Run(
      [&](int y) {
        const std::uint8_t* p = picture.ScanLine24(y);
        TColor* out = colours.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int x = 0; x < width; ++x, p += 3) out[x] = PixelOf(p);
      },
      nullptr);
  return colours;
}

// Paints every pixel in its tile's colour and counts the pixels of each tile, row by row on the threads.
std::vector<std::int64_t> PaintAndCount(std::span<const std::uint16_t> assignment, const std::vector<TColor>& tiles,
                                        int threads, Bitmap& picture) {
  const int width = picture.Width();
  std::vector<std::atomic<std::int64_t>> counts(tiles.size());
  RowRunner painter(picture.Height(), threads);
  painter.Run(
      [&](int y) {
        std::uint8_t* out = picture.ScanLine24(y);
        const std::size_t base = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        std::vector<std::uint32_t> row_counts(tiles.size(), 0);
        for (int x = 0; x < width; ++x, out += 3) {
          const std::uint16_t tile = assignment[base + static_cast<std::size_t>(x)];
          ++row_counts[tile];
          const TColor colour = tiles[tile];
          out[0] = static_cast<std::uint8_t>(GetBValue(colour));
          out[1] = static_cast<std::uint8_t>(GetGValue(colour));
          out[2] = static_cast<std::uint8_t>(GetRValue(colour));
        }
        for (std::size_t k = 0; k < tiles.size(); ++k)
          if (row_counts[k] != 0) counts[k].fetch_add(row_counts[k], std::memory_order_relaxed);
      },
      nullptr);
  std::vector<std::int64_t> totals(tiles.size());
  for (std::size_t k = 0; k < tiles.size(); ++k) totals[k] = counts[k].load(std::memory_order_relaxed);
  return totals;
}

}  // namespace

std::optional<TileReduction> ReduceToTiles(const Bitmap& picture, const std::vector<TColor>& tiles,
                                           const TileReductionOptions& options, const ProgressCallback& progress) {
  CheckTilesAndStock(tiles, options.stock);
  const TileColourMatcher matcher(tiles, options.metric);
  std::vector<TColor> tile_colours(tiles.size());
  for (std::size_t k = 0; k < tiles.size(); ++k) tile_colours[k] = matcher.Tile(static_cast<int>(k));

  // Rows are read as 24-bit blue, green, red bytes.
  const Bitmap* source = &picture;
  Bitmap converted;
  if (picture.BitsPerPixel() != 24) {
    converted = picture;
    converted.ConvertTo24();
    source = &converted;
  }
  const int width = source->Width();
  const int height = source->Height();
  const std::size_t pixel_count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  int threads = options.threads > 0 ? options.threads : UsableProcessors();
  threads = std::clamp(threads, 1, 64);

  TileReduction result;
  if (pixel_count == 0) {
    result.picture = Bitmap(width, height);
    result.needed.assign(tiles.size(), 0);
    result.used = result.needed;
    return result;
  }
  // The result's memory is had and cleared beside the passes, which keep the other processors busy.
  std::future<Bitmap> blank = std::async(std::launch::async, [width, height] { return Bitmap(width, height); });

  const NearestTileTable cache(matcher);
  // Every pass sets every pixel's tile, so the memory is not cleared first: it is first touched by the
  // passes, on all threads.
  const std::unique_ptr<std::uint16_t[]> assigned = std::make_unique_for_overwrite<std::uint16_t[]>(pixel_count);
  const std::span<std::uint16_t> assignment(assigned.get(), pixel_count);
  ReductionPass pass{*source, width, height, tile_colours, cache, threads, progress, assignment};
  bool finished = false;
  switch (options.dithering) {
    case Dithering::kNone:
      finished = AssignNearest(pass);
      break;
    case Dithering::kOrdered4x4:
      finished = AssignOrdered(pass);
      break;
    case Dithering::kFloydSteinberg:
      finished = AssignByDiffusion(pass, SrgbValues{}, false);
      break;
    case Dithering::kFloydSteinbergLinear:
      finished = AssignByDiffusion(pass, Linear(), true);
      break;
  }
  if (!finished) return std::nullopt;

  if (!options.stock.empty()) {
    result.needed = CountTiles(assignment, matcher.TileCount());
    result.moved = ApplyStockLimits(assignment, PixelColours(*source, threads), matcher, options.stock);
  }
  result.picture = blank.get();
  result.used = PaintAndCount(assignment, tile_colours, threads, result.picture);
  if (options.stock.empty()) result.needed = result.used;
  return result;
}

}  // namespace rzk

#include "imaging/TileReduction.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>

#include "base/Error.h"
#include "base/NumberText.h"

namespace rzk {
namespace {

// The nearest tile of every 24-bit colour looked up so far: tile index + 1, 0 while unknown. The table has a
// slot for every colour (32 MB of address space); the system hands out zero pages, so only the parts that
// colours of the picture touch cost memory. Slots are read and written atomically: two threads that miss
// the same colour both work it out and store the same answer.
class NearestTileCache {
 public:
  explicit NearestTileCache(const TileColourMatcher& matcher)
      : matcher_(matcher),
        table_(static_cast<std::uint16_t*>(std::calloc(std::size_t{1} << 24, sizeof(std::uint16_t)))) {
    if (!table_) throw Error("Не хватает памяти для таблицы цветов");
  }

  int Nearest(TColor colour) const {
    std::atomic_ref<std::uint16_t> slot(table_.get()[colour & 0xFFFFFFu]);
    const std::uint16_t known = slot.load(std::memory_order_relaxed);
    if (known != 0) return known - 1;
    const int nearest = matcher_.Nearest(colour);
    slot.store(static_cast<std::uint16_t>(nearest + 1), std::memory_order_relaxed);
    return nearest;
  }

 private:
  struct Free {
    void operator()(std::uint16_t* p) const { std::free(p); }
  };
  const TileColourMatcher& matcher_;
  std::unique_ptr<std::uint16_t, Free> table_;
};

// Runs `row` for every row 0..rows-1 on `threads` threads, handing rows out in increasing order. The calling
// thread works too and reports to `meter`; when the meter cancels, `stop` is set and every thread ends after
// its current row (a row function that waits must watch `stop`). The first exception of any thread is
// rethrown here once all have ended. Returns false when cancelled.
class RowRunner {
 public:
  RowRunner(int rows, int threads) : rows_(rows), threads_(std::max(1, std::min(threads, rows))) {}

  const std::atomic<bool>& Stop() const { return stop_; }

  bool Run(const std::function<void(int)>& row, ProgressMeter* meter) {
    std::vector<std::thread> pool;
    pool.reserve(static_cast<std::size_t>(threads_ - 1));
    for (int t = 1; t < threads_; ++t) pool.emplace_back([&] { Work(row, nullptr); });
    Work(row, meter);
    for (std::thread& thread : pool) thread.join();
    if (failure_) std::rethrow_exception(failure_);
    if (meter != nullptr && !cancelled_) cancelled_ = !meter->Advance(rows_ - reported_);
    return !cancelled_;
  }

 private:
  void Work(const std::function<void(int)>& row, ProgressMeter* meter) {
    try {
      for (;;) {
        if (stop_.load(std::memory_order_relaxed)) return;
        const int y = next_.fetch_add(1, std::memory_order_relaxed);
        if (y >= rows_) return;
        row(y);
        const int done = done_.fetch_add(1, std::memory_order_relaxed) + 1;
        if (meter != nullptr) {
          if (!meter->Advance(done - reported_)) {
            cancelled_ = true;
            stop_.store(true);
          }
          reported_ = done;
        }
      }
    } catch (...) {
      std::lock_guard lock(failure_mutex_);
      if (!failure_) failure_ = std::current_exception();
      stop_.store(true);
    }
  }

  const int rows_;
  const int threads_;
  std::atomic<int> next_{0};
  std::atomic<int> done_{0};
  std::atomic<bool> stop_{false};
  // Only the calling thread touches these two.
  int reported_ = 0;
  bool cancelled_ = false;
  std::mutex failure_mutex_;
  std::exception_ptr failure_;
};

float Clamp255(float v) { return v < 0.0f ? 0.0f : (v > 255.0f ? 255.0f : v); }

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
// the second in bits 6-17, the share in bits 0-4. As NearestTileCache, a zero-page table read and written
// atomically.
class OrderedMixCache {
 public:
  OrderedMixCache(const NearestTileCache& nearest, const std::vector<TColor>& tiles)
      : nearest_(nearest),
        tiles_(tiles),
        table_(static_cast<std::uint32_t*>(std::calloc(std::size_t{1} << 24, sizeof(std::uint32_t)))) {
    if (!table_) throw Error("Не хватает памяти для таблицы цветов");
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
  const NearestTileCache& nearest_;
  const std::vector<TColor>& tiles_;
  std::unique_ptr<std::uint32_t, Free> table_;
};

void WaitUntil(const std::atomic<int>& progress, int at_least, const std::atomic<bool>& stop) {
  while (progress.load(std::memory_order_acquire) < at_least) {
    if (stop.load(std::memory_order_relaxed)) return;
    std::this_thread::yield();
  }
}

}  // namespace

const std::vector<Dithering>& AllDitherings() {
  static const std::vector<Dithering> all = {Dithering::kNone, Dithering::kFloydSteinberg, Dithering::kOrdered4x4};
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
  }
  return "";
}

std::string_view DitheringCaption(Dithering dithering) {
  switch (dithering) {
    case Dithering::kNone:
      return "Нет";
    case Dithering::kFloydSteinberg:
      return "Флойд — Стейнберг";
    case Dithering::kOrdered4x4:
      return "Упорядоченное 4 × 4";
  }
  return "";
}

Dithering ParseDithering(std::string_view name) {
  for (Dithering dithering : AllDitherings())
    if (DitheringName(dithering) == name) return dithering;
  throw Error("Неизвестный способ смешения '" + std::string(name) + "': возможны none, fs, ordered");
}

namespace {

// What every pass shares: the picture as 24-bit rows, the tile colours and their nearest-tile table, the rows
// handed out to the threads, and per pixel the tile chosen and the pixel's own colour (for the stock limits).
struct ReductionPass {
  const Bitmap& source;
  int width;
  int height;
  const std::vector<TColor>& tiles;
  const NearestTileCache& cache;
  RowRunner& runner;
  ProgressMeter& meter;
  std::vector<std::uint16_t>& assignment;
  std::vector<TColor>& colours;

  std::size_t RowStart(int y) const { return static_cast<std::size_t>(y) * static_cast<std::size_t>(width); }
};

bool AssignNearest(ReductionPass& pass) {
  return pass.runner.Run(
      [&](int y) {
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
          pass.colours[base + static_cast<std::size_t>(x)] = colour;
          pass.assignment[base + static_cast<std::size_t>(x)] = static_cast<std::uint16_t>(last_tile);
        }
      },
      &pass.meter);
}

bool AssignOrdered(ReductionPass& pass) {
  const OrderedMixCache mixes(pass.cache, pass.tiles);
  return pass.runner.Run(
      [&](int y) {
        const std::uint8_t* p = pass.source.ScanLine24(y);
        const std::size_t base = pass.RowStart(y);
        for (int x = 0; x < pass.width; ++x, p += 3) {
          const TColor colour = PixelOf(p);
          const OrderedMix mix = mixes.Mix(colour);
          pass.colours[base + static_cast<std::size_t>(x)] = colour;
          pass.assignment[base + static_cast<std::size_t>(x)] =
              static_cast<std::uint16_t>(kBayer4[y & 3][x & 3] < mix.share ? mix.second : mix.first);
        }
      },
      &pass.meter);
}

// What the row above passes on waits in a ring of error rows: row y reads slot y % ring, which row y - 1
// fills; a row clears the slot it fills once the row that last read it is done. Row y takes pixel x only
// after row y - 1 has finished pixel x + 1, the last one that passes something to (x, y).
bool AssignFloydSteinberg(ReductionPass& pass, int threads) {
  const int width = pass.width;
  const int height = pass.height;
  const int ring = std::min(height, 2 * threads + 2);
  const std::size_t slot_size = (static_cast<std::size_t>(width) + 2) * 3;
  std::vector<float> errors(static_cast<std::size_t>(ring) * slot_size, 0.0f);
  std::unique_ptr<std::atomic<int>[]> row_done(new std::atomic<int>[static_cast<std::size_t>(height)]);
  for (int y = 0; y < height; ++y) row_done[static_cast<std::size_t>(y)].store(0, std::memory_order_relaxed);
  const std::atomic<bool>& stop = pass.runner.Stop();
  return pass.runner.Run(
      [&](int y) {
        float* here = errors.data() + static_cast<std::size_t>(y % ring) * slot_size;
        float* below = nullptr;
        if (y + 1 < height) {
          if (y + 1 - ring >= 0) WaitUntil(row_done[static_cast<std::size_t>(y + 1 - ring)], width, stop);
          if (stop.load(std::memory_order_relaxed)) return;
          below = errors.data() + static_cast<std::size_t>((y + 1) % ring) * slot_size;
          std::fill(below, below + slot_size, 0.0f);
        }
        const std::uint8_t* p = pass.source.ScanLine24(y);
        const std::size_t base = pass.RowStart(y);
        std::atomic<int>& done = row_done[static_cast<std::size_t>(y)];
        float carry[3] = {0, 0, 0};  // red, green, blue from the pixel to the left
        for (int x = 0; x < width; ++x, p += 3) {
          if (y > 0) {
            WaitUntil(row_done[static_cast<std::size_t>(y - 1)], std::min(x + 2, width), stop);
            if (stop.load(std::memory_order_relaxed)) return;
          }
          const std::size_t at = (static_cast<std::size_t>(x) + 1) * 3;
          float target[3];
          const std::uint8_t own[3] = {p[2], p[1], p[0]};
          for (int c = 0; c < 3; ++c) target[c] = Clamp255(static_cast<float>(own[c]) + here[at + c] + carry[c]);
          const TColor key =
              RGBToColor(static_cast<int>(std::lround(target[0])), static_cast<int>(std::lround(target[1])),
                         static_cast<int>(std::lround(target[2])));
          const int tile = pass.cache.Nearest(key);
          const TColor chosen = pass.tiles[static_cast<std::size_t>(tile)];
          const float chosen_rgb[3] = {static_cast<float>(GetRValue(chosen)), static_cast<float>(GetGValue(chosen)),
                                       static_cast<float>(GetBValue(chosen))};
          for (int c = 0; c < 3; ++c) {
            const float e = target[c] - chosen_rgb[c];
            carry[c] = e * (7.0f / 16.0f);
            if (below != nullptr) {
              below[at - 3 + c] += e * (3.0f / 16.0f);
              below[at + c] += e * (5.0f / 16.0f);
              below[at + 3 + c] += e * (1.0f / 16.0f);
            }
          }
          pass.colours[base + static_cast<std::size_t>(x)] = PixelOf(p);
          pass.assignment[base + static_cast<std::size_t>(x)] = static_cast<std::uint16_t>(tile);
          done.store(x + 1, std::memory_order_release);
        }
      },
      &pass.meter);
}

void CheckTilesAndStock(const std::vector<TColor>& tiles, const TileStock& stock) {
  if (tiles.size() > static_cast<std::size_t>(kMaxTileColours))
    throw Error("Слишком много цветов плиток: " + IntToStr(static_cast<long long>(tiles.size())));
  if (stock.empty()) return;
  if (stock.size() != tiles.size())
    throw Error("Запасы плиток даны не для всех порталов: " + IntToStr(static_cast<long long>(stock.size())) + " из " +
                IntToStr(static_cast<long long>(tiles.size())));
  for (const auto& held : stock)
    if (held && *held < 0) throw Error("Запас плиток не может быть отрицательным: " + IntToStr(*held));
}

void WritePicture(const std::vector<std::uint16_t>& assignment, const std::vector<TColor>& tiles, int threads,
                  Bitmap& picture) {
  const int width = picture.Width();
  RowRunner writer(picture.Height(), threads);
  writer.Run(
      [&](int y) {
        std::uint8_t* out = picture.ScanLine24(y);
        const std::size_t base = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int x = 0; x < width; ++x, out += 3) {
          const TColor colour = tiles[assignment[base + static_cast<std::size_t>(x)]];
          out[0] = static_cast<std::uint8_t>(GetBValue(colour));
          out[1] = static_cast<std::uint8_t>(GetGValue(colour));
          out[2] = static_cast<std::uint8_t>(GetRValue(colour));
        }
      },
      nullptr);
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
  int threads = options.threads > 0 ? options.threads : static_cast<int>(std::thread::hardware_concurrency());
  threads = std::clamp(threads, 1, 64);

  TileReduction result;
  result.picture = Bitmap(width, height);
  if (pixel_count == 0) {
    result.needed.assign(tiles.size(), 0);
    result.used = result.needed;
    return result;
  }

  const NearestTileCache cache(matcher);
  std::vector<std::uint16_t> assignment(pixel_count);
  std::vector<TColor> colours(pixel_count);
  ProgressMeter meter(progress, height);
  RowRunner runner(height, threads);
  ReductionPass pass{*source, width, height, tile_colours, cache, runner, meter, assignment, colours};
  bool finished = false;
  switch (options.dithering) {
    case Dithering::kNone:
      finished = AssignNearest(pass);
      break;
    case Dithering::kOrdered4x4:
      finished = AssignOrdered(pass);
      break;
    case Dithering::kFloydSteinberg:
      finished = AssignFloydSteinberg(pass, threads);
      break;
  }
  if (!finished) return std::nullopt;

  result.needed = CountTiles(assignment, matcher.TileCount());
  if (!options.stock.empty()) result.moved = ApplyStockLimits(assignment, colours, matcher, options.stock);
  result.used = result.moved == 0 ? result.needed : CountTiles(assignment, matcher.TileCount());
  WritePicture(assignment, tile_colours, threads, result.picture);
  return result;
}

}  // namespace rzk

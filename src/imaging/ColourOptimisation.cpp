#include "imaging/ColourOptimisation.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#include "base/Messages.h"
#include "base/NumberText.h"
#include "imaging/ColourDistance.h"
#include "imaging/ColourIndexMap.h"

namespace rzk {
namespace {

// The passes compare one colour against runs of palette entries. The entries are kept as three arrays of
// channels and the distances of a block of fixed length are computed in one loop the compiler vectorises;
// the block is searched one by one only when its smallest distance shows that it holds a hit. The arrays run
// one block past the last entry with a channel value no colour has, so every block can be read whole and its
// padding never lies within any spread.
constexpr int kBlock = 64;
constexpr float kPadding = 2000.0f;  // distance to any colour above 100 * 1745^2, far beyond every spread

struct PaletteChannels {
  explicit PaletteChannels(const std::vector<TColor>& palette) {
    const std::size_t padded = palette.size() + kBlock;
    r.assign(padded, kPadding);
    g.assign(padded, kPadding);
    b.assign(padded, kPadding);
    for (std::size_t i = 0; i < palette.size(); ++i) {
      r[i] = static_cast<float>(GetRValue(palette[i]));
      g[i] = static_cast<float>(GetGValue(palette[i]));
      b[i] = static_cast<float>(GetBValue(palette[i]));
    }
  }
  void Copy(std::size_t from, std::size_t into) {
    r[into] = r[from];
    g[into] = g[from];
    b[into] = b[from];
  }
  std::vector<float> r, g, b;
};

// Four floats that the compiler keeps in one vector register (the GCC and Clang vector extension), so the
// block loops below use the vector units on every target without depending on the auto-vectoriser.
using Lanes = float __attribute__((vector_size(16)));
constexpr int kLanes = 4;
static_assert(kBlock % kLanes == 0);

Lanes Load(const float* p) {
  Lanes v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

float LaneMinimum(Lanes v) { return std::min(std::min(v[0], v[1]), std::min(v[2], v[3])); }
float LaneMaximum(Lanes v) { return std::max(std::max(v[0], v[1]), std::max(v[2], v[3])); }

// d[k] = distance of (cr, cg, cb) to entry begin + k, for every k of the block; returns the smallest.
// REQUIRES begin <= palette size. Done in float and exact: for colours every intermediate value is a whole
// number below 2^24 (the padding only needs to come out large).
float BlockDistances(const PaletteChannels& ch, std::size_t begin, float cr, float cg, float cb, float* d) {
  const float* r = ch.r.data() + begin;
  const float* g = ch.g.data() + begin;
  const float* b = ch.b.data() + begin;
  Lanes smallest = Lanes{} + std::numeric_limits<float>::infinity();
  for (int k = 0; k < kBlock; k += kLanes) {
    const Lanes dr = Load(r + k) - cr;
    const Lanes dg = Load(g + k) - cg;
    const Lanes db = Load(b + k) - cb;
    const Lanes v = 30.0f * dr * dr + 59.0f * dg * dg + 11.0f * db * db;
    std::memcpy(d + k, &v, sizeof v);
    smallest = v < smallest ? v : smallest;
  }
  return LaneMinimum(smallest);
}

class DistanceRecorder {
 public:
  DistanceRecorder(DistanceLog& log, std::int64_t expected) : log_(log) {
    log_ = DistanceLog{};
    keep_all_ = expected <= kMaxLoggedDistances;
    if (keep_all_) log_.distances.reserve(static_cast<std::size_t>(expected));
  }
  // Writes the smallest and largest distance into the log.
  void Finish() {
    log_.largest = largest_ < 0 ? -1 : static_cast<int>(largest_);
    log_.smallest_nonzero = smallest_nonzero_ == kNone ? -1 : static_cast<int>(smallest_nonzero_);
  }
  // Takes d[0] to d[count - 1].
  void Record(const float* d, int count) {
    log_.count += count;
    if (keep_all_) {
      for (int k = 0; k < count; ++k) log_.distances.push_back(static_cast<int>(d[k]));
    }
    float largest = largest_;
    float smallest = smallest_nonzero_;
    if (count == kBlock) {
      // The usual case: a whole block, four distances at a time.
      Lanes high = Lanes{} + largest;
      Lanes low = Lanes{} + smallest;
      for (int k = 0; k < kBlock; k += kLanes) {
        const Lanes v = Load(d + k);
        high = v > high ? v : high;
        const Lanes nonzero = v == 0.0f ? kNone : v;
        low = nonzero < low ? nonzero : low;
      }
      largest = LaneMaximum(high);
      smallest = LaneMinimum(low);
    } else {
      for (int k = 0; k < count; ++k) {
        largest = std::max(largest, d[k]);
        if (d[k] != 0.0f) smallest = std::min(smallest, d[k]);
      }
    }
    largest_ = largest;
    smallest_nonzero_ = smallest;
  }

 private:
  static constexpr float kNone = std::numeric_limits<float>::infinity();
  DistanceLog& log_;
  bool keep_all_ = false;
  float largest_ = -1.0f;
  float smallest_nonzero_ = kNone;
};

}  // namespace

std::vector<std::string> DistanceLogLines(const DistanceLog& log) {
  std::vector<std::string> lines;
  if (log.count == 0) return lines;
  if (static_cast<std::int64_t>(log.distances.size()) == log.count) {
    lines.reserve(log.distances.size());
    for (int d : log.distances) lines.push_back(IntToStr(d));
    return lines;
  }
  lines.push_back(Tr("Расстояний: %1 (не выведены по одному), наименьшее ненулевое: %2, наибольшее: %3",
                     {IntToStr(log.count), log.smallest_nonzero < 0 ? Tr("нет") : IntToStr(log.smallest_nonzero),
                      IntToStr(log.largest)}));
  if (log.merging_spreads.size() == std::size(kMergedShares)) {
    std::string shares;
    for (std::size_t k = 0; k < std::size(kMergedShares); ++k)
      shares += std::string(k ? "," : "") + " " +
                Tr("%1 % цветов: %2", {IntToStr(kMergedShares[k]), IntToStr(log.merging_spreads[k])});
    lines.push_back(Tr("Разброс, при котором сливаются%1", {shares}));
  }
  return lines;
}

std::vector<int> MergingSpreads(const std::vector<TColor>& palette) {
  const std::size_t n = palette.size();
  if (n < 2) return {};
  const PaletteChannels ch(palette);
  std::vector<float> nearest(n, std::numeric_limits<float>::infinity());
  float d[kBlock];
  for (std::size_t i = 0; i < n; ++i) {
    float best = std::numeric_limits<float>::infinity();
    for (std::size_t j = 0; j < n; j += kBlock) {
      BlockDistances(ch, j, ch.r[i], ch.g[i], ch.b[i], d);
      if (i >= j && i < j + kBlock) d[i - j] = std::numeric_limits<float>::infinity();  // not itself
      for (int k = 0; k < kBlock; ++k) best = std::min(best, d[k]);
    }
    nearest[i] = best;
  }
  std::sort(nearest.begin(), nearest.end());
  std::vector<int> spreads;
  for (const int share : kMergedShares) {
    const std::size_t count = std::max<std::size_t>(1, (n * static_cast<std::size_t>(share) + 99) / 100);
    spreads.push_back(static_cast<int>(nearest[count - 1]) + 1);
  }
  return spreads;
}

std::optional<std::vector<TColor>> OptimisePalette(std::vector<TColor> palette, int limit, DistanceLog& log,
                                                   ProgressMeter& meter) {
  const std::size_t n = palette.size();
  PaletteChannels ch(palette);
  DistanceRecorder recorder(log, static_cast<std::int64_t>(n) * static_cast<std::int64_t>(n));
  const float limit_f = static_cast<float>(limit);  // exact: at most kMaxColourDistance + 1
  float d[kBlock];
  for (std::size_t i = 0; i < n; ++i) {
    std::size_t j = 0;
    while (j < n) {
      const int count = static_cast<int>(std::min<std::size_t>(kBlock, n - j));
      int consumed = count;
      if (BlockDistances(ch, j, ch.r[i], ch.g[i], ch.b[i], d) < limit_f) {
        // The first hit changes entry i, and every later distance of the row is taken from its new colour.
        const int hit = static_cast<int>(std::find_if(d, d + count, [limit_f](float v) { return v < limit_f; }) - d);
        consumed = hit + 1;
        const std::size_t source = j + static_cast<std::size_t>(hit);
        ch.Copy(source, i);
        palette[i] = palette[source];
      }
      recorder.Record(d, consumed);
      j += static_cast<std::size_t>(consumed);
    }
    if (!meter.Advance(static_cast<std::int64_t>(n))) return std::nullopt;
  }
  recorder.Finish();
  return palette;
}

std::optional<std::int64_t> ApplyOptimisedPalette(Bitmap& picture, const std::vector<TColor>& palette, int limit,
                                                  ProgressMeter& meter) {
  const int width = picture.Width();
  const int height = picture.Height();
  const bool raw24 = picture.BitsPerPixel() == 24;
  auto colour_at = [&](int x, int y) {
    if (!raw24) return picture.Pixel(x, y);
    const std::uint8_t* pixel = picture.ScanLine24(y) + 3 * static_cast<std::ptrdiff_t>(x);
    return RGBToColor(pixel[2], pixel[1], pixel[0]);
  };

  // 1. The distinct colours of the picture as it is before the pass.
  constexpr int kUnresolved = -2;
  ColourIndexMap outcome(std::max<std::size_t>(palette.size(), 256));
  for (int y = 0; y < height; ++y) {
    TColor last = kInvalidColor;
    for (int x = 0; x < width; ++x) {
      const TColor colour = colour_at(x, y);
      if (colour == last) continue;
      last = colour;
      outcome.Insert(colour, kUnresolved);
    }
    if (!meter.Advance(width)) return std::nullopt;
  }

  // 2. For each of them the last palette entry within the spread, or -1; searched from the end, so the first
  // hit met is the one that wins.
  const PaletteChannels ch(palette);
  const std::size_t n = palette.size();
  bool cancelled = false;
  const float limit_f = static_cast<float>(limit);
  float d[kBlock];
  outcome.ForEach([&](TColor colour, int& result) {
    if (cancelled) return;
    const float pr = static_cast<float>(GetRValue(colour));
    const float pg = static_cast<float>(GetGValue(colour));
    const float pb = static_cast<float>(GetBValue(colour));
    result = -1;
    // Blocks from the end, aligned so that the last one starts at a multiple of the block length; the
    // padding beyond the palette never lies within the spread.
    for (std::size_t begin = n == 0 ? 0 : (n - 1) / kBlock * kBlock + kBlock; begin > 0 && result < 0;) {
      begin -= kBlock;
      if (BlockDistances(ch, begin, pr, pg, pb, d) < limit_f) {
        int k = kBlock - 1;
        while (d[k] >= limit_f) --k;
        result = static_cast<int>(begin) + k;
      }
    }
    if (!meter.Advance(static_cast<std::int64_t>(n))) cancelled = true;
  });
  if (cancelled) return std::nullopt;

  // 3. Write. Nothing cancels from here on: the picture is never left half recoloured.
  std::int64_t changed = 0;
  for (int y = 0; y < height; ++y) {
    TColor last = kInvalidColor;
    TColor last_into = kInvalidColor;
    for (int x = 0; x < width; ++x) {
      const TColor colour = colour_at(x, y);
      if (colour != last) {
        last = colour;
        const int result = *outcome.Find(colour);
        last_into = result < 0 ? colour : palette[static_cast<std::size_t>(result)];
      }
      if (last_into == colour) continue;
      if (raw24) {
        std::uint8_t* pixel = picture.ScanLine24(y) + 3 * static_cast<std::ptrdiff_t>(x);
        pixel[0] = static_cast<std::uint8_t>(GetBValue(last_into));
        pixel[1] = static_cast<std::uint8_t>(GetGValue(last_into));
        pixel[2] = static_cast<std::uint8_t>(GetRValue(last_into));
      } else {
        picture.SetPixel(x, y, last_into);
      }
      ++changed;
    }
    meter.Advance(width);
  }
  return changed;
}

std::optional<OptimisationResult> OptimiseColours(Bitmap& picture, const std::vector<TColor>& palette, double spread,
                                                  const ProgressCallback& progress) {
  OptimisationResult result;
  if (palette.empty()) return result;
  const int limit = SpreadLimit(spread);
  const std::int64_t n = static_cast<std::int64_t>(palette.size());
  const std::int64_t pixels = static_cast<std::int64_t>(picture.Width()) * picture.Height();
  // Work units: both pixel scans, the palette pass and, at most, every pixel colour against every entry.
  // The distinct colours are not known yet, so their share is estimated from the palette's length.
  ProgressMeter meter(progress, 2 * pixels + n * n + n * n);
  auto changed_palette = OptimisePalette(palette, limit, result.log, meter);
  if (!changed_palette) return std::nullopt;
  // The palette as it was, before the pass pulled colours together.
  if (result.log.count > kMaxLoggedDistances) result.log.merging_spreads = MergingSpreads(palette);
  result.palette = std::move(*changed_palette);
  auto changed = ApplyOptimisedPalette(picture, result.palette, limit, meter);
  if (!changed) return std::nullopt;
  result.pixels_changed = *changed;
  return result;
}

}  // namespace rzk

#include "imaging/ColourOptimisation.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "base/NumberText.h"
#include "imaging/ColourDistance.h"
#include "imaging/ColourIndexMap.h"

namespace rzk {
namespace {

// The passes compare one colour against runs of palette entries. The entries are kept as three arrays of
// channels and the distances of a block are computed in one loop the compiler can vectorise; the block is
// then searched only when its smallest distance shows that it holds a hit.
constexpr int kBlock = 64;

struct PaletteChannels {
  explicit PaletteChannels(const std::vector<TColor>& palette) {
    r.reserve(palette.size());
    g.reserve(palette.size());
    b.reserve(palette.size());
    for (TColor colour : palette) {
      r.push_back(GetRValue(colour));
      g.push_back(GetGValue(colour));
      b.push_back(GetBValue(colour));
    }
  }
  void Copy(std::size_t from, std::size_t into) {
    r[into] = r[from];
    g[into] = g[from];
    b[into] = b[from];
  }
  std::vector<int> r, g, b;
};

// d[k] = distance of (cr, cg, cb) to entry begin + k, for k < count.
void BlockDistances(const PaletteChannels& ch, std::size_t begin, int count, int cr, int cg, int cb, int* d) {
  const int* r = ch.r.data() + begin;
  const int* g = ch.g.data() + begin;
  const int* b = ch.b.data() + begin;
  for (int k = 0; k < count; ++k) {
    const int dr = r[k] - cr;
    const int dg = g[k] - cg;
    const int db = b[k] - cb;
    d[k] = 30 * dr * dr + 59 * dg * dg + 11 * db * db;
  }
}

int BlockMinimum(const int* d, int count) {
  int smallest = std::numeric_limits<int>::max();
  for (int k = 0; k < count; ++k) smallest = std::min(smallest, d[k]);
  return smallest;
}

class DistanceRecorder {
 public:
  DistanceRecorder(DistanceLog& log, std::int64_t expected) : log_(log) {
    log_ = DistanceLog{};
    keep_all_ = expected <= kMaxLoggedDistances;
    if (keep_all_) log_.distances.reserve(static_cast<std::size_t>(expected));
  }
  void Record(const int* d, int count) {
    log_.count += count;
    if (keep_all_) log_.distances.insert(log_.distances.end(), d, d + count);
    int largest = log_.largest;
    int smallest = std::numeric_limits<int>::max();
    for (int k = 0; k < count; ++k) {
      largest = std::max(largest, d[k]);
      smallest = std::min(smallest, d[k] == 0 ? std::numeric_limits<int>::max() : d[k]);
    }
    log_.largest = largest;
    if (smallest != std::numeric_limits<int>::max() &&
        (log_.smallest_nonzero < 0 || smallest < log_.smallest_nonzero)) {
      log_.smallest_nonzero = smallest;
    }
  }

 private:
  DistanceLog& log_;
  bool keep_all_ = false;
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
  lines.push_back("Расстояний: " + IntToStr(log.count) + " (не выведены по одному), наименьшее ненулевое: " +
                  (log.smallest_nonzero < 0 ? std::string("нет") : IntToStr(log.smallest_nonzero)) +
                  ", наибольшее: " + IntToStr(log.largest));
  return lines;
}

std::optional<std::vector<TColor>> OptimisePalette(std::vector<TColor> palette, int limit, DistanceLog& log,
                                                   ProgressMeter& meter) {
  const std::size_t n = palette.size();
  PaletteChannels ch(palette);
  DistanceRecorder recorder(log, static_cast<std::int64_t>(n) * static_cast<std::int64_t>(n));
  int d[kBlock];
  for (std::size_t i = 0; i < n; ++i) {
    int cr = ch.r[i], cg = ch.g[i], cb = ch.b[i];
    std::size_t j = 0;
    while (j < n) {
      const int count = static_cast<int>(std::min<std::size_t>(kBlock, n - j));
      BlockDistances(ch, j, count, cr, cg, cb, d);
      int consumed = count;
      if (BlockMinimum(d, count) < limit) {
        // The first hit changes entry i, and every later distance of the row is taken from its new colour.
        const int hit = static_cast<int>(std::find_if(d, d + count, [limit](int v) { return v < limit; }) - d);
        consumed = hit + 1;
        const std::size_t source = j + static_cast<std::size_t>(hit);
        ch.Copy(source, i);
        palette[i] = palette[source];
        cr = ch.r[i];
        cg = ch.g[i];
        cb = ch.b[i];
      }
      recorder.Record(d, consumed);
      j += static_cast<std::size_t>(consumed);
    }
    if (!meter.Advance(static_cast<std::int64_t>(n))) return std::nullopt;
  }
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
  int d[kBlock];
  outcome.ForEach([&](TColor colour, int& result) {
    if (cancelled) return;
    const int pr = GetRValue(colour), pg = GetGValue(colour), pb = GetBValue(colour);
    result = -1;
    std::size_t end = n;
    while (end > 0 && result < 0) {
      const int count = static_cast<int>(std::min<std::size_t>(kBlock, end));
      const std::size_t begin = end - static_cast<std::size_t>(count);
      BlockDistances(ch, begin, count, pr, pg, pb, d);
      if (BlockMinimum(d, count) < limit) {
        int k = count - 1;
        while (d[k] >= limit) --k;
        result = static_cast<int>(begin) + k;
      }
      end = begin;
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
  result.palette = std::move(*changed_palette);
  auto changed = ApplyOptimisedPalette(picture, result.palette, limit, meter);
  if (!changed) return std::nullopt;
  result.pixels_changed = *changed;
  return result;
}

}  // namespace rzk

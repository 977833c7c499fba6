#pragma once
// How alike two colours look. Colours are taken as sRGB (what a screen shows and what a photo holds) and
// turned into CIELAB by lcms2 with the D50 white of the ICC connection space; in Lab the CIEDE2000 and the
// CIE76 differences say how far apart two colours look, about 1 being the smallest difference an eye sees.
// The weighted RGB distance of the colours tab (ColourDistance.h) is offered beside them, as the operator
// knows it from "Оптимизировать цвета".
//
// Thread-safe: every function here may be called from any thread at once; the conversion tables of the
// process are made on first use and never change afterwards.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/Color.h"

namespace rzk {

struct Lab {
  double L = 0;  // lightness, 0 (black) to 100 (white)
  double a = 0;  // green (-) to red (+)
  double b = 0;  // blue (-) to yellow (+)
};

// The cube root of a positive normal number (what the conversion to Lab takes), the same to the last bit as
// the C library's cbrt, only faster.
double CubeRootOfPositive(double x);

// The CIELAB (D50) of an sRGB colour; only the low 24 bits of `colour` count.
Lab SrgbToLab(TColor colour);
// The same for `count` colours at once. REQUIRES: `out` holds `count`.
void SrgbToLab(const TColor* colours, Lab* out, std::size_t count);

// CIEDE2000 colour difference (kL = kC = kH = 1).
double CIEDE2000(const Lab& x, const Lab& y);
// CIEDE2000 of two sRGB colours: 0 exactly when their low 24 bits are equal.
double CIEDE2000(TColor x, TColor y);
// CIE76: the Euclidean distance in Lab.
double CIE76(const Lab& x, const Lab& y);

// How a pixel's colour is compared with the tile colours.
enum class ColourMetric {
  kCIEDE2000,    // "de2000": the perceptual difference, the default
  kCIE76,        // "de76": plain distance in Lab
  kWeightedRgb,  // "rgb": 30·dR² + 59·dG² + 11·dB², the distance of the colour optimisation
};

// The metrics in the order the panel lists them.
const std::vector<ColourMetric>& AllColourMetrics();
// "de2000", "de76", "rgb": the names the command line takes.
std::string_view ColourMetricName(ColourMetric metric);
// The caption the panel shows: "CIEDE2000", "CIE76", "RGB (взвешенное)".
std::string_view ColourMetricCaption(ColourMetric metric);
// The metric of a command-line name; throws Error naming the known ones for any other text.
ColourMetric ParseColourMetric(std::string_view name);

// How the nearest tile by CIEDE2000 is searched for: one tile after another, each passed over when a bound
// rules it out, or the bounds of several tiles at once in the processor's vector lanes. Every way gives the
// same answers; kFastest takes the quickest that this processor has for the number of tiles.
enum class TileSearch { kFastest, kOneByOne, kFourLanes, kFourLanesAvx2, kEightLanesAvx512 };

// The ways this processor can run: kOneByOne and kFourLanes always, the others where it has the instructions.
std::vector<TileSearch> TileSearchesOfThisProcessor();

// Picks the nearest of a fixed list of tile colours by one metric. The Lab of every tile is worked out once
// here, so a lookup costs one conversion of the pixel and one difference per tile.
//
// Thread-safe after construction: every method is const and may run on many threads at once.
class TileColourMatcher {
 public:
  // REQUIRES: `tiles` is not empty (Error otherwise). Only the low 24 bits of each tile colour count.
  // `search` matters only for CIEDE2000; a way of vector lanes takes at most 16 tiles (for more, and for a
  // way this processor lacks, Error).
  TileColourMatcher(std::vector<TColor> tiles, ColourMetric metric, TileSearch search = TileSearch::kFastest);

  int TileCount() const { return static_cast<int>(tiles_.size()); }
  TColor Tile(int k) const { return tiles_[static_cast<std::size_t>(k)]; }

  // The difference of `colour` from every tile, in tile order. `out` is resized to TileCount().
  void Differences(TColor colour, std::vector<double>& out) const;
  // The difference of `colour` from tile `k`. REQUIRES: 0 <= k < TileCount().
  double Difference(TColor colour, int k) const;
  // The index of the tile nearest to `colour`; the first of equally near ones. A colour equal to a tile
  // always gets that tile (or an earlier one of the same colour), by every metric.
  int Nearest(TColor colour) const;

 private:
  std::vector<TColor> tiles_;
  std::vector<Lab> tile_labs_;
  std::vector<double> tile_chromas_;  // sqrt(a² + b²) of each tile's Lab
  // The L of every tile, then every a, b and chroma, each run padded to a multiple of eight: what
  // NearestFew reads several tiles at a time.
  std::vector<double> tile_lanes_;
  ColourMetric metric_;

  // The bounds of several tiles at once (the way of vector lanes chosen), or nullptr for one by one.
  void (*all_ranges_)(const Lab&, double, const double*, std::size_t, std::size_t, double*, double*,
                      long long*) = nullptr;

  int NearestFew(TColor colour) const;
};

}  // namespace rzk

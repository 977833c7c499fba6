#pragma once
// Reducing a picture to the tiles on the table: every pixel becomes the tile colour (portal colour) nearest to
// it, as mosaic and bead makers do it, instead of merging colours by hand until as few remain as there are
// portals. The result holds only tile colours, so it goes on through "Получить палитру" like any picture.
//
// Nearest is by a chosen metric (ColourScience.h), CIEDE2000 by default. The answer depends only on the
// colour looked up (its 24 bits, so the table's answer is exactly the full search's), so it is worked out
// once per distinct colour and kept in a table shared by all threads; a photo of a million pixels, dithered,
// looks up half a million colours at most.
//
// Dithering spreads what a tile colour misses over the neighbours, so that from the viewing distance an area
// shows the colour between the tiles:
//   - none: each pixel alone;
//   - Floyd–Steinberg: the difference between a pixel (plus what its neighbours passed on) and its tile
//     goes on to the pixels not yet done, 7/16 right, 3/16 down left, 5/16 down, 1/16 down right, in sRGB
//     values;
//   - ordered 4 × 4: each colour is drawn as a mix of its nearest tile and the tile that, mixed with it in
//     some share of sixteenths, comes closest to it (in sRGB values); a Bayer threshold pattern decides
//     which pixels take the second tile. A tile colour mixes with nothing and stays itself;
//   - Floyd–Steinberg in linear light: as Floyd–Steinberg, but the difference is one of light (sRGB values
//     decoded to the light they stand for), since light is what the eye adds up over neighbouring tiles, and
//     odd rows run right to left. An area then keeps its brightness, where sRGB values undershoot the light
//     of mid tones by up to a fifth. The best of these at the viewing distance, and the one the panel and the
//     command line start with.
// A target is clipped to the range of the scale (a little beyond it in linear light): a colour no tile mix
// reaches would otherwise pile up a miss without end. The picture is diffused in bands of rows (32 to 128,
// by the picture's height alone), each on a thread of its own; a band begins four rows early to take up what
// the band above would pass on. So any number of threads gives the same picture.
// Stock limits (StockLimits.h) apply after the choice, to the pixels' own colours.
//
// Thread-safe: a pure function of its arguments; it runs its own threads and returns when they are done.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/Color.h"
#include "imaging/Bitmap.h"
#include "imaging/ColourScience.h"
#include "imaging/PassProgress.h"
#include "imaging/StockLimits.h"

namespace rzk {

enum class Dithering {
  kNone,                  // "none"
  kFloydSteinberg,        // "fs"
  kOrdered4x4,            // "ordered"
  kFloydSteinbergLinear,  // "fs-linear"
};

// The dithering that looks best from the viewing distance, which the panel and the command line start with.
constexpr Dithering kBestDithering = Dithering::kFloydSteinbergLinear;

// The choices in the order the panel lists them.
const std::vector<Dithering>& AllDitherings();
// "none", "fs", "ordered", "fs-linear": the names the command line takes.
std::string_view DitheringName(Dithering dithering);
// The caption the panel shows: "Нет", "Флойд — Стейнберг", "Упорядоченное 4 × 4", "Флойд — Стейнберг в
// линейном свете".
std::string_view DitheringCaption(Dithering dithering);
// Throws Error naming the known names for any other text.
Dithering ParseDithering(std::string_view name);

struct TileReductionOptions {
  ColourMetric metric = ColourMetric::kCIEDE2000;
  Dithering dithering = Dithering::kNone;
  // Empty: no limits. Otherwise one entry per tile colour (nullopt: that portal has no limit).
  TileStock stock;
  // Threads to use; 0 for one per core.
  int threads = 0;
};

struct TileReduction {
  Bitmap picture;                    // 24 bits per pixel, the size of the original, only tile colours
  std::vector<std::int64_t> needed;  // pixels per tile colour before the stock limits
  std::vector<std::int64_t> used;    // pixels per tile colour in `picture`
  std::int64_t moved = 0;            // pixels the stock limits moved to another tile colour
};

// The most tile colours a reduction takes (a profile holds at most 1000 portals).
constexpr int kMaxTileColours = 4095;

// Reduces `picture` (any layout) to `tiles`. Returns nullopt when `progress` cancels. Throws Error when
// `tiles` is empty or longer than kMaxTileColours, when `options.stock` has the wrong length or a negative
// entry, and when the stock does not cover the picture (see ApplyStockLimits).
std::optional<TileReduction> ReduceToTiles(const Bitmap& picture, const std::vector<TColor>& tiles,
                                           const TileReductionOptions& options, const ProgressCallback& progress = {});

}  // namespace rzk

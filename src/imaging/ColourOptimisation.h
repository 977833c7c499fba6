#pragma once
// The colour optimisation of the colours tab: colours closer together than a spread are pulled onto one
// another, first in the palette, then in the picture.
//
// Palette pass: for i from 0 to N-1 and, within each i, j from 0 to N-1 (j = i included), the distance of the
// current entries i and j is computed and logged; when it lies within the spread, entry j is copied into
// entry i. Entries change in place, so later comparisons see the colours as already changed: for each i the
// last j in the scan that lies within the spread of i's colour at that moment gives i its final colour, and
// chains of near colours can pull a colour far from where it started.
//
// Pixel pass: every pixel p (its colour before the pass) takes palette entry k for the last k whose distance
// to p lies within the spread; a pixel with no such entry keeps its colour. The result depends only on p, so
// it is worked out once per distinct colour of the picture and then written to every pixel of that colour.
//
// Both are pure functions of their arguments; not thread-safe with respect to a `picture` written elsewhere.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/Color.h"
#include "imaging/Bitmap.h"
#include "imaging/PassProgress.h"

namespace rzk {

// Up to this many distances (a palette of 1000 colours) an optimisation logs each one: the operator chooses a
// spread from them. Beyond it the log gets a summary line and the spreads that would merge 1, 10 and 50 % of
// the colours, since a picture with thousands of colours would add many millions of lines.
constexpr std::int64_t kMaxLoggedDistances = 1000000;

// The distances the palette pass computed, in the order computed.
struct DistanceLog {
  std::int64_t count = 0;
  // Every distance, when count <= kMaxLoggedDistances; empty otherwise.
  std::vector<int> distances;
  // -1 when there was none.
  int smallest_nonzero = -1;
  int largest = -1;
  // With the summary only: the smallest spreads that merge at least 1, 10 and 50 % of the palette's colours,
  // each with another entry (see MergingSpreads); empty when every distance is listed.
  std::vector<int> merging_spreads;
};

// The shares of colours, in percent, for which DistanceLog::merging_spreads are given.
inline constexpr int kMergedShares[] = {1, 10, 50};

// For each share of kMergedShares: the smallest spread s at which at least that share of the entries of
// `palette` (rounded up, at least one) has another entry closer than s, that is the nearest-other-entry
// distance of that entry plus one. A palette of fewer than two entries gives none.
std::vector<int> MergingSpreads(const std::vector<TColor>& palette);

// The lines of the optimisation's distance log: one per distance, or a summary line when there are too many,
// followed by the merging spreads when the log has them.
std::vector<std::string> DistanceLogLines(const DistanceLog& log);

struct OptimisationResult {
  std::vector<TColor> palette;  // same length as the palette given; may hold a colour several times
  DistanceLog log;
  std::int64_t pixels_changed = 0;
};

// The palette pass on `palette` with `limit` = SpreadLimit(spread) (d lies within the spread when d < limit).
// Returns the changed palette; fills `log`. nullopt when `meter` cancels.
std::optional<std::vector<TColor>> OptimisePalette(std::vector<TColor> palette, int limit, DistanceLog& log,
                                                   ProgressMeter& meter);

// The pixel pass: recolours `picture` (any layout) through `palette` as changed by the palette pass. Returns the
// number of pixels whose colour changed, or nullopt when `meter` cancels (the picture is then partly
// written; callers that must not show that work on a copy).
std::optional<std::int64_t> ApplyOptimisedPalette(Bitmap& picture, const std::vector<TColor>& palette, int limit,
                                                  ProgressMeter& meter);

// Both passes on `picture` with `spread`, reporting through `progress`. `picture` is changed only when the whole
// optimisation completes; nullopt when cancelled. An empty palette changes nothing and logs nothing.
std::optional<OptimisationResult> OptimiseColours(Bitmap& picture, const std::vector<TColor>& palette, double spread,
                                                  const ProgressCallback& progress = {});

}  // namespace rzk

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

// Up to this many distances an optimisation logs each one; beyond it the log gets one summary line, since a
// picture with thousands of colours would add millions of lines and bury the log.
constexpr std::int64_t kMaxLoggedDistances = 4096;

// The distances the palette pass computed, in the order computed.
struct DistanceLog {
  std::int64_t count = 0;
  // Every distance, when count <= kMaxLoggedDistances; empty otherwise.
  std::vector<int> distances;
  // -1 when there was none.
  int smallest_nonzero = -1;
  int largest = -1;
};

// The lines Memo4 receives: one per distance, or a summary line when there are too many.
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

#pragma once
// The colour distance of the colours tab: a weighted squared difference of the channels, with the weights of
// the usual luminance formula (30 % red, 59 % green, 11 % blue). Two colours lie within a spread when their
// distance is strictly less than it, so the default spread 1 joins only equal colours (the smallest non-zero
// distance is 11).
#include <cmath>
#include <cstdint>

#include "base/Color.h"

namespace rzk {

// The largest distance: black against white.
constexpr int kMaxColourDistance = 100 * 255 * 255;

// 30·dR² + 59·dG² + 11·dB², from 0 to kMaxColourDistance. Only the low 24 bits of each colour count.
constexpr int ColourDistance(TColor a, TColor b) {
  const int dr = GetRValue(a) - GetRValue(b);
  const int dg = GetGValue(a) - GetGValue(b);
  const int db = GetBValue(a) - GetBValue(b);
  return 30 * dr * dr + 59 * dg * dg + 11 * db * db;
}

// The smallest whole distance that is not within `spread`: d < spread exactly when d < SpreadLimit(spread),
// for every whole d. A spread of zero or below (or not a number) joins nothing, a spread beyond the largest
// distance joins everything.
inline int SpreadLimit(double spread) {
  if (!(spread > 0)) return 0;
  if (spread > kMaxColourDistance) return kMaxColourDistance + 1;
  return static_cast<int>(std::ceil(spread));
}

}  // namespace rzk

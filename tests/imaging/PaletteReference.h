#pragma once
// Word-for-word versions of the colour passes, one pixel and one palette entry at a time, exactly in the scan
// orders the colours tab is defined by. The fast passes must give the same results on every input.
#include <cstdint>
#include <string>
#include <vector>

#include "base/Color.h"
#include "imaging/Bitmap.h"
#include "support/Pictures.h"

namespace rzk::testing {

inline int ReferenceDistance(int r1, int g1, int b1, int r2, int g2, int b2) {
  return 30 * (r1 - r2) * (r1 - r2) + 59 * (g1 - g2) * (g1 - g2) + 11 * (b1 - b2) * (b1 - b2);
}

// Column by column, each column from the top; a linear search from the last entry towards the first.
inline std::vector<TColor> ReferencePalette(const Bitmap& picture) {
  std::vector<TColor> palette;
  for (int x = 0; x < picture.Width(); ++x) {
    for (int y = 0; y < picture.Height(); ++y) {
      const TColor colour = picture.Pixel(x, y);
      bool found = false;
      for (int k = static_cast<int>(palette.size()) - 1; k >= 0; --k) {
        if (palette[k] == colour) {
          found = true;
          break;
        }
      }
      if (!found) palette.push_back(colour);
    }
  }
  return palette;
}

struct ReferenceOptimisation {
  std::vector<TColor> palette;
  std::vector<int> distances;
};

// The palette pass and the pixel pass on `picture` (changed in place) with a decimal spread.
inline ReferenceOptimisation ReferenceOptimise(Bitmap& picture, std::vector<TColor> palette, double spread) {
  ReferenceOptimisation out;
  const int n = static_cast<int>(palette.size());
  std::vector<int> r(n), g(n), b(n);
  for (int i = 0; i < n; ++i) {
    r[i] = GetRValue(palette[i]);
    g[i] = GetGValue(palette[i]);
    b[i] = GetBValue(palette[i]);
  }
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      const int d = ReferenceDistance(r[i], g[i], b[i], r[j], g[j], b[j]);
      out.distances.push_back(d);
      if (d < spread) {
        r[i] = r[j];
        g[i] = g[j];
        b[i] = b[j];
        palette[i] = palette[j];
      }
    }
  }
  for (int x = 0; x < picture.Width(); ++x) {
    for (int y = 0; y < picture.Height(); ++y) {
      const TColor p = picture.Pixel(x, y);
      for (int k = 0; k < n; ++k) {
        if (ReferenceDistance(r[k], g[k], b[k], GetRValue(p), GetGValue(p), GetBValue(p)) < spread) {
          picture.SetPixel(x, y, palette[k]);
        }
      }
    }
  }
  out.palette = palette;
  return out;
}

}  // namespace rzk::testing

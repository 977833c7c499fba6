#include "imaging/ColourMerge.h"

#include <algorithm>

namespace rzk {

std::int64_t RecolourWithin(Bitmap& picture, TColor from, TColor into, int width, int height) {
  // Only positions inside both the extent and the picture can match: outside the picture a read gives
  // kInvalidColor, which no palette colour equals.
  const int columns = std::clamp(width, 0, picture.Width());
  const int rows = std::clamp(height, 0, picture.Height());
  if (from == kInvalidColor || columns == 0 || rows == 0) return 0;

  std::int64_t matched = 0;
  if (picture.BitsPerPixel() == 24) {
    if (IsSystemColor(from)) return 0;  // a 24-bit pixel never reads with the top byte set
    const std::uint8_t fb = static_cast<std::uint8_t>(GetBValue(from));
    const std::uint8_t fg = static_cast<std::uint8_t>(GetGValue(from));
    const std::uint8_t fr = static_cast<std::uint8_t>(GetRValue(from));
    const std::uint8_t ib = static_cast<std::uint8_t>(GetBValue(into));
    const std::uint8_t ig = static_cast<std::uint8_t>(GetGValue(into));
    const std::uint8_t ir = static_cast<std::uint8_t>(GetRValue(into));
    for (int y = 0; y < rows; ++y) {
      std::uint8_t* pixel = picture.ScanLine24(y);
      for (int x = 0; x < columns; ++x, pixel += 3) {
        if (pixel[0] == fb && pixel[1] == fg && pixel[2] == fr) {
          pixel[0] = ib;
          pixel[1] = ig;
          pixel[2] = ir;
          ++matched;
        }
      }
    }
    return matched;
  }
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < columns; ++x) {
      if (picture.Pixel(x, y) == from) {
        picture.SetPixel(x, y, into);
        ++matched;
      }
    }
  }
  return matched;
}

}  // namespace rzk

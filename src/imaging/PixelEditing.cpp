#include "imaging/PixelEditing.h"

#include <algorithm>
#include <cstdint>

namespace rzk {

PixelRect PixelRect::United(const PixelRect& other) const {
  if (other.Empty()) return *this;
  if (Empty()) return other;
  return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
          std::max(bottom, other.bottom)};
}

PixelRect PaintBrushSquare(Bitmap& picture, int x, int y, int size, TColor color) {
  if (size <= 0) return {};
  // Only the part inside the picture is visited, so a brush of a million pixels costs no more than the picture.
  const std::int64_t x0 = std::max<std::int64_t>(x, 0);
  const std::int64_t y0 = std::max<std::int64_t>(y, 0);
  const std::int64_t x1 = std::min<std::int64_t>(std::int64_t{x} + size, picture.Width());
  const std::int64_t y1 = std::min<std::int64_t>(std::int64_t{y} + size, picture.Height());
  for (std::int64_t px = x0; px < x1; ++px) {
    for (std::int64_t py = y0; py < y1; ++py) picture.SetPixel(static_cast<int>(px), static_cast<int>(py), color);
  }
  if (x1 <= x0 || y1 <= y0) return {};
  return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1)};
}

}  // namespace rzk

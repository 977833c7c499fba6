#include "imaging/PixelEditing.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace rzk {

PixelRect PixelRect::United(const PixelRect& other) const {
  if (other.Empty()) return *this;
  if (Empty()) return other;
  return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
          std::max(bottom, other.bottom)};
}

namespace {

// Copies `width` pixels of row `from_y` starting at `from_x` to row `to_y` at `to_x`, in the raw layout both share.
void CopyPixels(const Bitmap& from, int from_x, int from_y, Bitmap& to, int to_x, int to_y, int width) {
  const int bits = from.BitsPerPixel();
  if (bits >= 8) {
    const std::size_t bytes = static_cast<std::size_t>(bits / 8);
    std::memcpy(to.Row(to_y) + bytes * static_cast<std::size_t>(to_x),
                from.Row(from_y) + bytes * static_cast<std::size_t>(from_x), bytes * static_cast<std::size_t>(width));
    return;
  }
  for (int i = 0; i < width; ++i) to.SetPixelIndex(to_x + i, to_y, from.PixelIndex(from_x + i, from_y));
}

}  // namespace

Bitmap CopyArea(const Bitmap& picture, const PixelRect& area) {
  Bitmap patch(area.right - area.left, area.bottom - area.top, picture.BitsPerPixel(), picture.ColorTable(),
               picture.Masks());
  for (int y = area.top; y < area.bottom; ++y) CopyPixels(picture, area.left, y, patch, 0, y - area.top, patch.Width());
  return patch;
}

void PasteArea(Bitmap& picture, const Bitmap& patch, int left, int top) {
  for (int y = 0; y < patch.Height(); ++y) CopyPixels(patch, 0, y, picture, left, top + y, patch.Width());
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

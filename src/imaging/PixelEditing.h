#pragma once
// The square brush of the editor. Not thread-safe on the same picture; the caller owns it.
#include "base/Color.h"
#include "imaging/Bitmap.h"

namespace rzk {

// Pixels [left, right) x [top, bottom) of a picture.
struct PixelRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool Empty() const { return right <= left || bottom <= top; }
  // The smallest rectangle holding both; an empty one adds nothing.
  PixelRect United(const PixelRect& other) const;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The pixels of `area` (within the picture) as a picture of their own, in the same layout, bytes and all.
Bitmap CopyArea(const Bitmap& picture, const PixelRect& area);
// Puts `patch` back at (left, top), bytes and all. REQUIRES: `patch` has `picture`'s layout and fits in it there.
void PasteArea(Bitmap& picture, const Bitmap& patch, int left, int top);

// Writes `color` to the `size` x `size` square whose top-left pixel is (x, y), extending right and down. Pixels
// of the square outside the picture are left alone; nothing is painted for a size of 0 or less. The layout is
// kept (a picture with a colour table takes the nearest colour of its table). Returns the pixels painted.
PixelRect PaintBrushSquare(Bitmap& picture, int x, int y, int size, TColor color);

}  // namespace rzk

#pragma once
// Geometry of the editor's view `ImagePole`: the size the picture is drawn at, the zoom steps, and the mapping
// from view positions to picture pixels. The view's size is its own: zooming changes it, resizing the picture
// does not. Pure functions, thread-safe.
#include "base/Color.h"

namespace rzk {

struct Size {
  int width = 0;
  int height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

// The size at which a picture is drawn in a view, from the view's top-left corner. With `stretch` on, or when
// the picture is wider or taller than the view, it is the largest size that fits the view with the aspect ratio
// kept (the longer side of the picture fills the view first, the other side truncated); otherwise the picture's
// own size. An empty picture draws at 0 x 0.
Size DrawnSize(Size picture, Size view, bool stretch);

// "+Zoom" and "-Zoom": each side multiplied or divided by 1.1 and rounded, halves to even. A side of 4 or less
// no longer grows, one of 5 or less no longer shrinks. A side stops growing at 16777215, the largest a window
// system can show.
Size ZoomIn(Size view);
Size ZoomOut(Size view);

// The scale between view and picture: view width / picture width. REQUIRES: picture_width > 0.
double ViewScale(int view_width, int picture_width);

struct PixelPosition {
  int x = 0;
  int y = 0;
  friend bool operator==(const PixelPosition&, const PixelPosition&) = default;
};

// The picture pixel under view position (x, y): (round(x / r), round(y / r)) with r = ViewScale, the horizontal
// ratio serving both axes. REQUIRES: picture_width > 0 and view_width > 0.
PixelPosition ViewToPicture(int x, int y, int view_width, int picture_width);

}  // namespace rzk

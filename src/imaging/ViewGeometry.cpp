#include "imaging/ViewGeometry.h"

#include <algorithm>

#include "base/NumberText.h"

namespace rzk {

Size DrawnSize(Size picture, Size view, bool stretch) {
  if (picture.width <= 0 || picture.height <= 0) return {};
  if (!stretch && picture.width <= view.width && picture.height <= view.height) return picture;
  const long long pw = picture.width, ph = picture.height, vw = view.width, vh = view.height;
  Size drawn;
  if (pw > ph) {
    drawn = {view.width, static_cast<int>(vw * ph / pw)};
    if (drawn.height > view.height) drawn = {static_cast<int>(vh * pw / ph), view.height};
  } else {
    drawn = {static_cast<int>(vh * pw / ph), view.height};
    if (drawn.width > view.width) drawn = {view.width, static_cast<int>(vw * ph / pw)};
  }
  return drawn;
}

namespace {
// Past this a side no longer fits a window system's coordinates (and soon not an int).
constexpr long long kMaxViewSide = 16777215;

// side x 1.1 rounded, worked out in whole numbers as 11 side / 10. The product is an exact half for every odd
// multiple of 5 (55 x 1.1 = 60.5), and those go to the even neighbour; a double of 1.1 lies a little above
// 1.1 and would push some of them up instead (55 to 61).
int Grown(int side) {
  const long long tenths = 11LL * side;
  long long whole = tenths / 10;
  const long long rest = tenths % 10;
  if (rest > 5 || (rest == 5 && whole % 2 != 0)) ++whole;
  return static_cast<int>(std::min(whole, kMaxViewSide));
}

// side / 1.1 rounded: 10 side / 11, which never lies halfway between two integers.
int Shrunk(int side) { return static_cast<int>((20LL * side + 11) / 22); }
}  // namespace

Size ZoomIn(Size view) { return {Grown(view.width), Grown(view.height)}; }

Size ZoomOut(Size view) { return {Shrunk(view.width), Shrunk(view.height)}; }

double ViewScale(int view_width, int picture_width) {
  return static_cast<double>(view_width) / static_cast<double>(picture_width);
}

PixelPosition ViewToPicture(int x, int y, int view_width, int picture_width) {
  const double r = ViewScale(view_width, picture_width);
  return {static_cast<int>(Round(x / r)), static_cast<int>(Round(y / r))};
}

}  // namespace rzk

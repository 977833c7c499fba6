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
constexpr double kMaxViewSide = 16777215;

int Side(double value) { return static_cast<int>(Round(std::min(value, kMaxViewSide))); }
}  // namespace

Size ZoomIn(Size view) { return {Side(view.width * 1.1), Side(view.height * 1.1)}; }

Size ZoomOut(Size view) { return {Side(view.width / 1.1), Side(view.height / 1.1)}; }

double ViewScale(int view_width, int picture_width) {
  return static_cast<double>(view_width) / static_cast<double>(picture_width);
}

PixelPosition ViewToPicture(int x, int y, int view_width, int picture_width) {
  const double r = ViewScale(view_width, picture_width);
  return {static_cast<int>(Round(x / r)), static_cast<int>(Round(y / r))};
}

}  // namespace rzk

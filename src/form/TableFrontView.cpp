/*
 * Ties the origin corner setting to what the operator sees. The table of choices serves both
 * parsing the profile's text and the settings' list, and the corner it yields decides which axes
 * are mirrored. TableFrontView applies that to millimetres, FrontViewOfLaidPicture to the pixels
 * of a picture, and UprightOrientation gives the mirroring that cancels it.
 */
#include "form/TableFrontView.h"

#include <algorithm>

#include "base/Messages.h"

namespace rzk {

const std::vector<OriginCornerChoice>& OriginCornerChoices() {
  static const std::vector<OriginCornerChoice> choices = {
      {OriginCorner::FrontLeft, "FrontLeft", TrMark("спереди слева")},
      {OriginCorner::FrontRight, "FrontRight", TrMark("спереди справа")},
      {OriginCorner::BackLeft, "BackLeft", TrMark("сзади слева")},
      {OriginCorner::BackRight, "BackRight", TrMark("сзади справа")},
  };
  return choices;
}

std::optional<OriginCorner> ParseOriginCorner(std::string_view text) {
  if (text.empty()) return OriginCorner::FrontLeft;
  for (const OriginCornerChoice& choice : OriginCornerChoices())
    if (choice.token == text) return choice.corner;
  return std::nullopt;
}

std::string UnknownOriginCornerText(std::string_view text) {
  return Tr("Начало координат '%1' не известно; показано спереди слева", {text});
}

int OriginCornerList::ItemIndex() const {
  const std::optional<OriginCorner> corner = ParseOriginCorner(setting_.Get());
  // An unknown text selects no row, although the view falls back to the front left, so the list
  // does not pass the fallback off as the setting.
  if (!corner) return -1;
  const auto& choices = OriginCornerChoices();
  for (std::size_t i = 0; i < choices.size(); ++i)
    if (choices[i].corner == *corner) return static_cast<int>(i);
  return -1;
}

void OriginCornerList::ChooseOriginCorner(int index) {
  const auto& choices = OriginCornerChoices();
  if (index < 0 || static_cast<std::size_t>(index) >= choices.size()) return;
  const OriginCornerChoice& choice = choices[static_cast<std::size_t>(index)];
  setting_.Set(choice.corner == OriginCorner::FrontLeft ? std::string() : std::string(choice.token));
}

TableFrontView::TableFrontView(OriginCorner corner, TableArea area, double width, double height)
    : corner_(corner), area_(area), width_(width), height_(height) {
  const double dx = area.max_x - area.min_x, dy = area.max_y - area.min_y;
  // The smaller ratio lets the whole area fit: 400 x 200 mm in 800 x 600 pixels gives min(2, 3) =
  // 2. An area without extent gets 1, which avoids dividing by zero.
  scale_ = dx > 0 && dy > 0 ? std::min(width / dx, height / dy) : 1;
}

TableFrontView::Point TableFrontView::At(double x_mm, double y_mm) const {
  const double u = (x_mm - area_.min_x) * scale_, v = (y_mm - area_.min_y) * scale_;
  // View y runs downward, so it is the zero at the front that needs the flip. With the area 0..400
  // x 0..200 mm at scale 2 in 800 x 600, the point (100, 50) has u = 200, v = 100 and lands at
  // (600, 500) for the front right. Spare room ends up on the sides away from the origin corner.
  return {OriginAtLeft(corner_) ? u : width_ - u, OriginAtFront(corner_) ? height_ - v : v};
}

Bitmap FrontViewOfLaidPicture(const Bitmap& laid, OriginCorner corner) {
  if (laid.Empty()) return Bitmap();
  const int w = laid.Width(), h = laid.Height();
  Bitmap view(w, h);
  // The last index is w - 1, so with w = 4 and the zero at the right, column 0 goes to 3 and
  // column 3 to 0.
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i)
      view.SetPixel(OriginAtLeft(corner) ? i : w - 1 - i, OriginAtFront(corner) ? h - 1 - j : j, laid.Pixel(i, j));
  return view;
}

PictureOrientation UprightOrientation(OriginCorner corner) {
  // The front view mirrors the laid picture top to bottom when Y grows away from the operator and left to right
  // when X grows to the left; laying it mirrored the same way first undoes that.
  PictureOrientation orientation;
  // At the back left neither mirror applies, as row 0 already shows at the top and column 0 at the
  // left.
  if (OriginAtFront(corner)) orientation = orientation.MirroredTopBottom();
  if (!OriginAtLeft(corner)) orientation = orientation.MirroredLeftRight();
  return orientation;
}

}  // namespace rzk

/*
 * Keeps a view either fitted, with scale and place worked out afresh from the sizes, or free, with
 * a stored scale and corner. While fitted_ is set the stored values are not used and may be stale,
 * so zooming and panning first take over what is shown and then clear the flag. Changes of the
 * free state end in KeepInView.
 */
#include "form/ViewZoom.h"

#include <algorithm>
#include <cmath>

namespace rzk {

void ViewZoom::SetContent(double width, double height) {
  const bool same = width == content_w_ && height == content_h_;
  content_w_ = std::max(width, 0.0);
  content_h_ = std::max(height, 0.0);
  if (!same && !fitted_) KeepInView();
}

void ViewZoom::SetView(double width, double height) {
  view_w_ = std::max(width, 0.0);
  view_h_ = std::max(height, 0.0);
  if (!fitted_) KeepInView();
}

double ViewZoom::FitScale() const {
  // The negated comparisons also turn away NaN. The 1 returned here keeps ToContent from dividing
  // by zero.
  if (!(content_w_ > 0) || !(content_h_ > 0) || !(view_w_ > 0) || !(view_h_ > 0)) return 1;
  return std::min(view_w_ / content_w_, view_h_ / content_h_);
}

double ViewZoom::Scale() const { return fitted_ ? FitScale() : scale_; }

void ViewZoom::Fit() { fitted_ = true; }

void ViewZoom::OneToOne() { SetScaleAbout(1, {view_w_ / 2, view_h_ / 2}); }

void ViewZoom::ZoomAt(double notches, ViewPoint at) {
  if (!(content_w_ > 0) || !(content_h_ > 0)) return;
  SetScaleAbout(Scale() * std::pow(kWheelStep, notches), at);
}

void ViewZoom::SetScaleAbout(double scale, ViewPoint at) {
  // Taken before scale_ and fitted_ change, because ToContent reads both; afterwards it would give
  // another point and the content would jump under the cursor.
  const ViewPoint c = ToContent(at);
  // A fitted scale of 0.8 allows down to 0.2; one of 8 would give 2, so the cap of 1 keeps 1:1
  // within reach.
  const double least = std::min(FitScale() / 4, 1.0);
  scale_ = std::clamp(scale, least, std::max(kMaxScale, least));
  fitted_ = false;
  left_ = at.x - c.x * scale_;
  top_ = at.y - c.y * scale_;
  KeepInView();
}

void ViewZoom::PanBy(double dx, double dy) {
  if (fitted_) {
    scale_ = FitScale();
    // ToView must still see fitted_ set here to give the centred corner; the drag then goes on
    // from there without a jump.
    const ViewPoint corner = ToView({0, 0});
    left_ = corner.x;
    top_ = corner.y;
    fitted_ = false;
  }
  left_ += dx;
  top_ += dy;
  KeepInView();
}

void ViewZoom::KeepInView() {
  const auto keep = [](double start, double length, double view) {
    // Content 1000 long in a view of 400 keeps 32, so its start may run from -968 to 368. Content
    // 20 long keeps all 20 and runs from 0 to 380. As kept exceeds neither length nor view, the
    // lower bound is never above the upper one, which clamp requires.
    const double kept = std::min({kKeptInView, length, view});
    return std::clamp(start, kept - length, view - kept);
  };
  left_ = keep(left_, content_w_ * scale_, view_w_);
  top_ = keep(top_, content_h_ * scale_, view_h_);
}

ViewPoint ViewZoom::ToView(ViewPoint c) const {
  if (fitted_) {
    const double s = FitScale();
    return {(view_w_ - content_w_ * s) / 2 + c.x * s, (view_h_ - content_h_ * s) / 2 + c.y * s};
  }
  return {left_ + c.x * scale_, top_ + c.y * scale_};
}

ViewPoint ViewZoom::ToContent(ViewPoint v) const {
  const double s = Scale();
  const ViewPoint corner = ToView({0, 0});
  return {(v.x - corner.x) / s, (v.y - corner.y) / s};
}

}  // namespace rzk

#pragma once
// The zoom and pan of a view that shows a picture or a drawing larger or smaller than itself: the live view of
// the table and the mosaic preview. The content has its own units (pixels of an image, or pixels of the drawing
// at its fitted scale); the view shows it at Scale() view pixels per unit, shifted by the pan.
//
// At first, and after Fit(), the content is fitted: whole in the view, centred, and it stays fitted as the view
// is resized. Zooming or panning ends the fit; the wheel zooms about the point under the cursor, which stays
// where it is. The scale stays between a quarter of the fitted scale (and 1:1, should that be smaller) and
// kMaxScale; a pan never moves the content wholly out of the view.
//
// Not thread-safe: one ViewZoom belongs to one view (the UI thread).

namespace rzk {

struct ViewPoint {
  double x = 0, y = 0;
};

class ViewZoom {
 public:
  static constexpr double kMaxScale = 32;
  static constexpr double kWheelStep = 1.25;  // one notch of the wheel
  // Of the content, at least this much of the view's size (or the whole content) stays in view.
  static constexpr double kKeptInView = 32;

  // Sizes in content units and view pixels; an empty content or view shows nothing and zooms nothing.
  void SetContent(double width, double height);
  void SetView(double width, double height);

  void Fit();
  void OneToOne();  // one view pixel per content unit, the view's centre kept
  // `notches` of the wheel (positive: nearer) about view point `at`.
  void ZoomAt(double notches, ViewPoint at);
  // Moves the content by `dx`, `dy` view pixels (a drag).
  void PanBy(double dx, double dy);

  bool Fitted() const { return fitted_; }
  double Scale() const;
  // Where content point `c` stands in the view, and the content point at view point `v`.
  ViewPoint ToView(ViewPoint c) const;
  ViewPoint ToContent(ViewPoint v) const;

 private:
  double FitScale() const;
  void SetScaleAbout(double scale, ViewPoint at);
  void KeepInView();

  double content_w_ = 0, content_h_ = 0, view_w_ = 0, view_h_ = 0;
  bool fitted_ = true;
  double scale_ = 1;
  double left_ = 0, top_ = 0;  // the view point of the content's top left corner while not fitted
};

}  // namespace rzk

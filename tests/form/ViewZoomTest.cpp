// Zooming and panning a view: the fit follows the view, the wheel keeps the point under the cursor, the scale
// and the pan stay within bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "form/ViewZoom.h"

namespace rzk {
namespace {

ViewZoom Zoom(double content_w, double content_h, double view_w, double view_h) {
  ViewZoom zoom;
  zoom.SetContent(content_w, content_h);
  zoom.SetView(view_w, view_h);
  return zoom;
}

// How much of the content, in view pixels, lies inside the view along each axis.
std::pair<double, double> Seen(const ViewZoom& zoom, double content_w, double content_h, double view_w, double view_h) {
  const ViewPoint a = zoom.ToView({0, 0}), b = zoom.ToView({content_w, content_h});
  return {std::min(b.x, view_w) - std::max(a.x, 0.0), std::min(b.y, view_h) - std::max(a.y, 0.0)};
}

TEST(ViewZoom, AFittedContentIsWholeAndCentredAndFollowsTheView) {
  struct Case {
    double content_w, content_h, view_w, view_h;
    double scale, left, top;
  };
  for (const Case& c : {Case{200, 100, 400, 400, 2, 0, 100}, Case{200, 100, 800, 300, 3, 100, 0},
                        Case{1000, 500, 250, 500, 0.25, 0, 187.5}, Case{50, 50, 50, 50, 1, 0, 0}}) {
    ViewZoom zoom = Zoom(c.content_w, c.content_h, 100, 100);
    zoom.SetView(c.view_w, c.view_h);  // resized after the fit: still fitted
    EXPECT_TRUE(zoom.Fitted());
    EXPECT_DOUBLE_EQ(zoom.Scale(), c.scale) << c.content_w << " in " << c.view_w;
    EXPECT_DOUBLE_EQ(zoom.ToView({0, 0}).x, c.left);
    EXPECT_DOUBLE_EQ(zoom.ToView({0, 0}).y, c.top);
  }
}

TEST(ViewZoom, TheWheelKeepsThePointUnderTheCursorWhereItIs) {
  struct Case {
    double notches;
    ViewPoint at;
  };
  ViewZoom zoom = Zoom(300, 200, 600, 300);
  for (const Case& c :
       {Case{1, {300, 150}}, Case{3, {10, 20}}, Case{-1, {590, 290}}, Case{2, {450, 40}}, Case{-2, {200, 200}}}) {
    const ViewPoint under = zoom.ToContent(c.at);
    const double before = zoom.Scale();
    zoom.ZoomAt(c.notches, c.at);
    EXPECT_FALSE(zoom.Fitted());
    EXPECT_NEAR(zoom.Scale(), before * std::pow(ViewZoom::kWheelStep, c.notches), 1e-9);
    const ViewPoint now = zoom.ToView(under);
    EXPECT_NEAR(now.x, c.at.x, 1e-9) << c.notches << " at " << c.at.x;
    EXPECT_NEAR(now.y, c.at.y, 1e-9) << c.notches << " at " << c.at.y;
  }
  zoom.Fit();
  EXPECT_DOUBLE_EQ(zoom.Scale(), 1.5);
  zoom.OneToOne();
  EXPECT_DOUBLE_EQ(zoom.Scale(), 1);
  EXPECT_NEAR(zoom.ToContent({300, 150}).x, 150, 1e-9);  // the centre stays the content's centre
}

TEST(ViewZoom, TheScaleAndThePanStayWithinBounds) {
  ViewZoom zoom = Zoom(1000, 800, 500, 400);  // fitted at 0.5
  zoom.ZoomAt(100, {250, 200});
  EXPECT_DOUBLE_EQ(zoom.Scale(), ViewZoom::kMaxScale);
  zoom.ZoomAt(-200, {250, 200});
  EXPECT_DOUBLE_EQ(zoom.Scale(), 0.125);  // a quarter of the fit
  for (const ViewPoint drag : {ViewPoint{1e6, 0}, ViewPoint{-1e6, -1e6}, ViewPoint{0, 1e6}}) {
    for (const double notches : {0.0, 12.0}) {
      zoom.ZoomAt(notches, {250, 200});
      zoom.PanBy(drag.x, drag.y);
      const auto [seen_x, seen_y] = Seen(zoom, 1000, 800, 500, 400);
      EXPECT_GE(seen_x, std::min(ViewZoom::kKeptInView, 1000 * zoom.Scale()) - 1e-9) << drag.x;
      EXPECT_GE(seen_y, std::min(ViewZoom::kKeptInView, 800 * zoom.Scale()) - 1e-9) << drag.y;
    }
  }
  // A pan of a fitted view starts from where the fit showed the content.
  ViewZoom fitted = Zoom(100, 100, 300, 100);
  fitted.PanBy(-10, 0);
  EXPECT_DOUBLE_EQ(fitted.ToView({0, 0}).x, 90);
  EXPECT_DOUBLE_EQ(fitted.Scale(), 1);
}

}  // namespace
}  // namespace rzk

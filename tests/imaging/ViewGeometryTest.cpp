#include <gtest/gtest.h>

#include "imaging/ViewGeometry.h"

namespace rzk {
namespace {

TEST(ViewGeometryTest, ZoomStepsRoundEachSide) {
  struct Case {
    Size view, in, out;
  };
  const Case cases[] = {
      {{249, 201}, {274, 221}, {226, 183}},  // 249 / 1.1 = 226.36, 201 / 1.1 = 182.73
      {{250, 200}, {275, 220}, {227, 182}},
      {{4, 5}, {4, 6}, {4, 5}},  // 4 no longer grows, 5 grows to 5.5 -> 6 but no longer shrinks
      {{6, 1}, {7, 1}, {5, 1}},
      // Odd multiples of 5 grow by an exact half, which goes to the even side: 16.5 -> 16, 60.5 -> 60, 104.5 -> 104.
      {{15, 55}, {16, 60}, {14, 50}},
      {{95, 35}, {104, 38}, {86, 32}},
      {{0, 0}, {0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ZoomIn(c.view), c.in) << c.view.width << "x" << c.view.height;
    EXPECT_EQ(ZoomOut(c.view), c.out) << c.view.width << "x" << c.view.height;
  }
  Size huge{16000000, 1};
  for (int i = 0; i < 5; ++i) huge = ZoomIn(huge);
  EXPECT_EQ(huge.width, 16777215);
}

TEST(ViewGeometryTest, DrawnSizeFitsWithTheAspectKept) {
  struct Case {
    Size picture, view;
    bool stretch;
    Size drawn;
  };
  const Case cases[] = {
      {{100, 50}, {249, 201}, false, {100, 50}},   // smaller: natural size
      {{100, 50}, {249, 201}, true, {249, 124}},   // stretched: width fills, 249 x 50 / 100 = 124.5
      {{300, 100}, {249, 201}, false, {249, 83}},  // wider than the view
      {{100, 400}, {249, 201}, false, {50, 201}},  // taller: height fills, 201 x 100 / 400 = 50.25
      {{400, 300}, {100, 50}, false, {66, 50}},    // wide, but the height limits: 50 x 400 / 300 = 66.7
      {{300, 400}, {50, 100}, true, {50, 66}},     // tall, but the width limits
      {{0, 0}, {249, 201}, true, {0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DrawnSize(c.picture, c.view, c.stretch), c.drawn)
        << c.picture.width << "x" << c.picture.height << " in " << c.view.width << "x" << c.view.height;
  }
}

TEST(ViewGeometryTest, ViewPositionsMapByTheHorizontalRatio) {
  struct Case {
    int x, y, view_width, picture_width;
    PixelPosition pixel;
  };
  const Case cases[] = {
      {10, 20, 250, 250, {10, 20}}, {110, 55, 275, 250, {100, 50}}, {1, 1, 200, 100, {0, 0}},  // 0.5 goes to the even 0
      {3, 5, 200, 100, {2, 2}},                                                                // 1.5 -> 2, 2.5 -> 2
      {10, 10, 50, 100, {20, 20}},
  };
  for (const Case& c : cases) EXPECT_EQ(ViewToPicture(c.x, c.y, c.view_width, c.picture_width), c.pixel) << c.x;
  EXPECT_DOUBLE_EQ(ViewScale(275, 250), 1.1);
}

}  // namespace
}  // namespace rzk

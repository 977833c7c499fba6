/*
 * Checks the replacement of one colour by another inside a top-left extent of a picture. Each case
 * starts from a fresh picture, runs RecolourWithin and compares both the returned match count and
 * the pixels left behind. An extent may exceed the picture or be empty or negative, and the colour
 * sought may be absent.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PaletteReference.h"
#include "imaging/ColourMerge.h"

namespace rzk {
namespace {

using ::rzk::testing::PictureOf;
using ::rzk::testing::PixelsOf;
using ::testing::ElementsAreArray;

constexpr TColor R = RGBToColor(255, 0, 0);
constexpr TColor G = RGBToColor(0, 255, 0);
constexpr TColor B = RGBToColor(0, 0, 255);

TEST(RecolourWithinTest, RecoloursOnlyMatchingPixelsInsideTheExtent) {
  struct Case {
    const char* name;
    int width;
    int height;
    std::vector<TColor> expected;
    std::int64_t matched;
  };
  // 3 x 2:  R G R
  //         R R B
  const std::vector<TColor> pixels = {R, G, R, R, R, B};
  // The extent is cut to the picture: one column of height 5 covers just the two red pixels at x =
  // 0, so 2 match.
  const Case cases[] = {
      {"extent of the picture", 3, 2, {B, G, B, B, B, B}, 4},
      {"larger extent reads nothing outside", 10, 9, {B, G, B, B, B, B}, 4},
      {"top-left 2 x 1 only", 2, 1, {B, G, R, R, R, B}, 1},
      {"one column", 1, 5, {B, G, R, B, R, B}, 2},
      {"empty extent", 0, 2, pixels, 0},
      {"negative extent", -4, -4, pixels, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap picture = PictureOf(3, 2, pixels);
    EXPECT_EQ(RecolourWithin(picture, R, B, c.width, c.height), c.matched);
    EXPECT_THAT(PixelsOf(picture), ElementsAreArray(c.expected));
  }
}

TEST(RecolourWithinTest, AColourThatNoPixelHasChangesNothing) {
  // kInvalidColor is what a read outside the picture returns; here it must not match a pixel.
  for (TColor from : {RGBToColor(1, 2, 3), kInvalidColor, clBtnFace}) {
    Bitmap picture = PictureOf(2, 1, {R, G});
    EXPECT_EQ(RecolourWithin(picture, from, B, 2, 1), 0);
    EXPECT_THAT(PixelsOf(picture), ElementsAreArray({R, G}));
  }
}

TEST(RecolourWithinTest, APictureWithAColourTableStoresTheNearestTableColour) {
  Bitmap picture(2, 1, 8, {R, G, RGBToColor(0, 0, 200)});
  picture.SetPixel(0, 0, R);
  picture.SetPixel(1, 0, G);
  // The pixel counts as matched although the blue asked for is not in the table and a darker blue
  // is stored.
  EXPECT_EQ(RecolourWithin(picture, R, B, 2, 1), 1);
  EXPECT_EQ(picture.BitsPerPixel(), 8);
  EXPECT_EQ(picture.Pixel(0, 0), RGBToColor(0, 0, 200));
  EXPECT_EQ(picture.Pixel(1, 0), G);
}

}  // namespace
}  // namespace rzk

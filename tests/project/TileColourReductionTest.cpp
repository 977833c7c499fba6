// Reducing a picture to the tile colours on the table.
#include <gtest/gtest.h>

#include <vector>

#include "base/Error.h"
#include "project/TileColourReduction.h"

namespace rzk {
namespace {

constexpr TColor kRed = RGBToColor(200, 30, 30);
constexpr TColor kGreen = RGBToColor(40, 150, 60);
constexpr TColor kNavy = RGBToColor(30, 40, 120);
constexpr TColor kBlack = RGBToColor(20, 20, 20);
constexpr TColor kWhite = RGBToColor(245, 245, 245);

TEST(TileColourReductionTest, EveryPixelBecomesItsNearestTileColour) {
  const std::vector<TColor> tiles = {kRed, kGreen, kNavy, kBlack, kWhite};
  struct Case {
    TColor pixel, tile;
  };
  const std::vector<Case> cases = {
      {kRed, kRed},
      {kNavy, kNavy},
      {kWhite, kWhite},  // tile colours stay as they are
      {RGBToColor(255, 0, 0), kRed},
      {RGBToColor(90, 200, 90), kGreen},
      {RGBToColor(35, 50, 150), kNavy},
      {RGBToColor(5, 5, 5), kBlack},
      {RGBToColor(255, 255, 255), kWhite},
      {RGBToColor(230, 230, 220), kWhite},
  };
  // One row holding every case twice over, so that the cache of matched colours is used.
  const int n = static_cast<int>(cases.size());
  Bitmap picture(2 * n, 1, 32);
  for (int x = 0; x < 2 * n; ++x) picture.SetPixel(x, 0, cases[static_cast<std::size_t>(x % n)].pixel);
  const Bitmap reduced = ReduceToTileColours(picture, tiles);
  ASSERT_EQ(reduced.Width(), 2 * n);
  ASSERT_EQ(reduced.Height(), 1);
  EXPECT_EQ(reduced.BitsPerPixel(), 24);
  for (int x = 0; x < 2 * n; ++x) EXPECT_EQ(reduced.Pixel(x, 0), cases[static_cast<std::size_t>(x % n)].tile) << x;
}

TEST(TileColourReductionTest, NeedsATileColour) {
  EXPECT_THROW(ReduceToTileColours(Bitmap(2, 2), {}), Error);
  EXPECT_TRUE(ReduceToTileColours(Bitmap(), {kRed}).Empty());
}

}  // namespace
}  // namespace rzk

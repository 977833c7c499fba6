/*
 * Checks the picture reductions and stretches of imaging/Resampling.h against pixel values worked
 * out by hand. Each test paints a small source whose colours show where a result pixel came from,
 * runs one function and compares size, layout and pixels. ReduceByFour and StretchPicture fill an
 * output bitmap and return a success flag, so the flag and the sides are asserted before pixels
 * are read. Cancelled and refused calls are checked for leaving that bitmap as it was.
 */
#include <gtest/gtest.h>

#include <functional>

#include "base/Error.h"
#include "imaging/Resampling.h"
#include "support/Pictures.h"

namespace rzk {
namespace {

using ::rzk::testing::Picture;

TColor Grey(int v) { return RGBToColor(v, v, v); }

// 10 / 4 = 2.5 and 6 / 4 = 1.5 both go to 2, 14 / 4 = 3.5 goes to 4, and 2 / 4 = 0.5 goes to 0, so
// a very small side can vanish.
TEST(QuarterSideTest, RoundsHalvesToEven) {
  const std::pair<int, int> cases[] = {{10, 2}, {6, 2}, {14, 4}, {7, 2}, {3, 1}, {2, 0}, {1, 0}, {4, 1}, {4000, 1000}};
  for (const auto& [side, quarter] : cases) EXPECT_EQ(QuarterSide(side), quarter) << side;
}

TEST(ReduceByFourTest, TenBySevenAveragesBlocksWithWhiteOutside) {
  // Black with white columns 3, 8 and 9: the right-hand output column must average columns 4 to 7 only.
  const Bitmap source = Picture(10, 7, [](int x, int) { return x == 3 || x >= 8 ? clWhite : clBlack; });
  Bitmap result;
  ASSERT_TRUE(ReduceByFour(source, result));
  // 10 / 4 = 2.5 goes down to 2, which leaves columns 8 and 9 in no block; 7 / 4 = 1.75 goes up to
  // 2, so the lower blocks reach one row past the picture.
  ASSERT_EQ(result.Width(), 2);
  ASSERT_EQ(result.Height(), 2);
  EXPECT_EQ(result.Pixel(0, 0), Grey(64));   // column 3: 4 of 16 white, 63.75
  EXPECT_EQ(result.Pixel(1, 0), Grey(0));    // columns 4-7
  EXPECT_EQ(result.Pixel(0, 1), Grey(112));  // column 3 in rows 4-6 and the row 7 outside: 7 white, 111.56
  EXPECT_EQ(result.Pixel(1, 1), Grey(64));   // only the row outside
}

TEST(ReduceByFourTest, ThreeByThreeTakesSevenWhitePixels) {
  // Three different channel values, so that swapped channels would show; green 0 leaves only the
  // share of the white outside.
  const Bitmap source = Picture(3, 3, [](int, int) { return RGBToColor(16, 0, 160); });
  Bitmap result;
  ASSERT_TRUE(ReduceByFour(source, result));
  ASSERT_EQ(result.Width(), 1);
  ASSERT_EQ(result.Height(), 1);
  // (9 x 16 + 7 x 255) / 16 = 120.56, 7 x 255 / 16 = 111.56, (9 x 160 + 7 x 255) / 16 = 201.56
  EXPECT_EQ(result.Pixel(0, 0), RGBToColor(121, 112, 202));
}

TEST(ReduceByFourTest, MeansRoundHalvesToEven) {
  // Sums of 8 x 1 + 8 x 0 = 8 give 0.5 (to 0); 8 x 3 + 8 x 2 = 40 give 2.5 (to 2); 8 x 4 + 8 x 3 give 3.5 (to 4).
  const Bitmap source = Picture(12, 4, [](int x, int y) {
    // The upper two rows are one above low, so each mean is low + 0.5. Even and odd lows are both
    // needed: rounding halves up would pass the last block but turn the first two into 1 and 3.
    const int block = x / 4, low = block == 0 ? 0 : block == 1 ? 2 : 3;
    return Grey(y < 2 ? low + 1 : low);
  });
  Bitmap result;
  ASSERT_TRUE(ReduceByFour(source, result));
  EXPECT_EQ(result.Pixel(0, 0), Grey(0));
  EXPECT_EQ(result.Pixel(1, 0), Grey(2));
  EXPECT_EQ(result.Pixel(2, 0), Grey(4));
}

TEST(ReduceByFourTest, KeepsTheLayoutAndStopsWhenCancelled) {
  Bitmap source(8, 8, 4, {clBlack, clWhite, Grey(128)});
  // The top-left block half white: a mean of 127.5, rounded to 128, which the table holds.
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) source.SetPixel(x, y, clWhite);
  }
  Bitmap result;
  ASSERT_TRUE(ReduceByFour(source, result));
  EXPECT_EQ(result.BitsPerPixel(), 4);
  EXPECT_EQ(result.ColorTable(), source.ColorTable());
  EXPECT_EQ(result.Pixel(0, 0), Grey(128));
  EXPECT_EQ(result.Pixel(1, 0), clBlack);

  // A 1 x 1 marker: a finished reduction of 400 x 400 would make it 100 wide.
  Bitmap untouched(1, 1);
  int calls = 0;
  EXPECT_FALSE(ReduceByFour(Picture(400, 400, [](int, int) { return clWhite; }), untouched, [&](int) {
    ++calls;
    return false;
  }));
  // The first false must end the work, with no further progress call.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(untouched.Width(), 1);
}

TEST(StretchPictureTest, StretchesTheWholePicture) {
  // Red holds the column and green the row, so each result pixel names its source.
  const Bitmap source = Picture(100, 100, [](int x, int y) { return RGBToColor(x, y, 0); });
  Bitmap result;
  ASSERT_TRUE(StretchPicture(source, 200, 50, result));
  ASSERT_EQ(result.Width(), 200);
  ASSERT_EQ(result.Height(), 50);
  for (int y = 0; y < 50; ++y) {
    // Doubling the width shows each column twice, while halving the height keeps the even rows:
    // row 49 comes from row 98.
    for (int x = 0; x < 200; ++x) ASSERT_EQ(result.Pixel(x, y), RGBToColor(x / 2, 2 * y, 0)) << x << "," << y;
  }
}

TEST(StretchPictureTest, TakesTheNearestPixelAboveAndLeftInEveryLayout) {
  struct Layout {
    int bits;
    std::vector<TColor> table;
  };
  const Layout layouts[] = {{1, {clBlack, clWhite}},
                            {4, {clBlack, clWhite, RGBToColor(200, 10, 10), RGBToColor(10, 200, 10)}},
                            {8, {clBlack, RGBToColor(1, 2, 3), RGBToColor(90, 80, 70), clWhite}},
                            {16, {}},
                            {24, {}},
                            {32, {}}};
  // Larger, smaller, and one side each way: rows repeated, rows dropped, columns both.
  const std::pair<int, int> sizes[] = {{23, 19}, {4, 3}, {5, 17}, {29, 2}, {7, 7}};
  for (const Layout& layout : layouts) {
    Bitmap source(7, 7, layout.bits, layout.table);
    for (int y = 0; y < 7; ++y) {
      for (int x = 0; x < 7; ++x) {
        if (layout.bits <= 8) {
          // The remainder keeps the index inside the table, whatever its length.
          source.SetPixelIndex(x, y, (x * 3 + y * 5) % static_cast<int>(layout.table.size()));
        } else {
          // The largest values are 36 x 6 = 216 and 8 x 12 = 96, so no channel leaves the byte
          // range.
          source.SetPixel(x, y, RGBToColor(36 * x, 36 * y, 8 * (x + y)));
        }
      }
    }
    for (const auto& [width, height] : sizes) {
      SCOPED_TRACE(::testing::Message() << layout.bits << " bits to " << width << "x" << height);
      Bitmap result;
      ASSERT_TRUE(StretchPicture(source, width, height, result));
      ASSERT_EQ(result.BitsPerPixel(), layout.bits);
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          // Integer division rounds down: at width 4, columns 0 to 3 take source columns 0, 1, 3
          // and 5. The expected colour is read back from the source because 16 bits cannot hold
          // every 24-bit colour exactly.
          ASSERT_EQ(result.Pixel(x, y), source.Pixel(x * 7 / width, y * 7 / height)) << x << "," << y;
        }
      }
    }
  }
}

TEST(StretchPictureTest, KeepsTheLayoutAndRefusesBadSizes) {
  Bitmap source(3, 1, 1, {clBlack, clWhite});
  source.SetPixel(1, 0, clWhite);
  Bitmap result;
  ASSERT_TRUE(StretchPicture(source, 9, 2, result));
  EXPECT_EQ(result.BitsPerPixel(), 1);
  // Only columns 3 to 5 come from the white middle pixel; row 1 repeats the single source row.
  for (int x = 0; x < 9; ++x) EXPECT_EQ(result.Pixel(x, 1), x / 3 == 1 ? clWhite : clBlack) << x;
  for (auto [w, h] : {std::pair{0, 5}, {5, 0}, {-1, 5}, {Bitmap::kMaxSide + 1, 1}}) {
    EXPECT_THROW(StretchPicture(source, w, h, result), Error) << w << "x" << h;
  }
  // Still the width of the earlier stretch: the refused sizes threw without touching the result.
  EXPECT_EQ(result.Width(), 9);
}

}  // namespace
}  // namespace rzk

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <utility>
#include <vector>

#include "base/Error.h"
#include "imaging/Filters.h"
#include "support/Pictures.h"

namespace rzk {
namespace {

TColor Grey(int v) { return RGBToColor(v, v, v); }

using ::rzk::testing::Picture;

// Every pixel its own colour, so a moved pixel is recognised.
TColor Unique(int x, int y) { return RGBToColor(x * 10 + 5, y * 10 + 5, 7 * x + 3 * y); }

TEST(MirrorImageTest, ReversesRowsOrColumns) {
  // Odd sides keep a middle pixel or row in place; even ones swap every one.
  for (const auto& [width, height] : {std::pair{5, 3}, std::pair{4, 2}, std::pair{2, 5}}) {
    for (bool each_row : {true, false}) {
      SCOPED_TRACE(::testing::Message() << width << "x" << height << (each_row ? " each row" : " rows"));
      const Bitmap original = Picture(width, height, Unique);
      Bitmap b = original;
      MirrorImage(b, each_row);
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          EXPECT_EQ(b.Pixel(x, y), each_row ? original.Pixel(width - 1 - x, y) : original.Pixel(x, height - 1 - y));
        }
      }
      MirrorImage(b, each_row);
      EXPECT_TRUE(b == original);  // twice restores
    }
  }
}

TEST(MirrorImageTest, SinglePixelLinesStayAndLayoutBecomes24Bits) {
  const Bitmap column = Picture(1, 4, Unique, 8, {Unique(0, 0), Unique(0, 1), Unique(0, 2), Unique(0, 3)});
  Bitmap b = column;
  MirrorImage(b, true);
  EXPECT_EQ(b.BitsPerPixel(), 24);
  for (int y = 0; y < 4; ++y) EXPECT_EQ(b.Pixel(0, y), column.Pixel(0, y));
  const Bitmap row = Picture(4, 1, Unique);
  b = row;
  MirrorImage(b, false);
  EXPECT_TRUE(b == row);
  Bitmap empty;
  MirrorImage(empty, true);
  EXPECT_TRUE(empty.Empty());
}

TEST(GrayOfTest, WeighsTheChannels) {
  const std::pair<TColor, int> cases[] = {
      {RGBToColor(100, 100, 100), 100},
      {RGBToColor(255, 255, 255), 255},
      {RGBToColor(10, 20, 30), 18},
      {RGBToColor(0, 255, 0), 150},
      {RGBToColor(0, 0, 255), 28},
      {RGBToColor(255, 0, 0), 76},
      {RGBToColor(0, 0, 0), 0},
      // Exact halves of the weighted sum, decided by the extended sum's own error: 3.4999..., 15.4999...,
      // 28.5000...02, 18.5000...02.
      {RGBToColor(0, 5, 5), 3},
      {RGBToColor(0, 19, 39), 15},
      {RGBToColor(16, 37, 17), 29},
      {RGBToColor(22, 17, 17), 19},
  };
  for (const auto& [color, grey] : cases) EXPECT_EQ(GrayOf(color), Grey(grey)) << std::hex << color;
}

TEST(GrayOfTest, AgreesWithTheExtendedPrecisionSumEverywhere) {
  // The weights summed in extended precision and rounded, literally; halves go where that sum's own error
  // puts them.
  auto literal = [](int r, int g, int b) {
    const long double sum = 0.3L * r + 0.59L * g + 0.11L * b;
    const int v = static_cast<int>(std::nearbyintl(sum));
    return RGBToColor(v, v, v);
  };
  int halves = 0;
  for (int r = 0; r < 256; r += 3) {
    for (int g = 0; g < 256; g += 5) {
      for (int b = 0; b < 256; b += 2) {
        halves += (30 * r + 59 * g + 11 * b) % 100 == 50;
        ASSERT_EQ(GrayOf(RGBToColor(r, g, b)), literal(r, g, b)) << r << " " << g << " " << b;
      }
    }
  }
  EXPECT_GT(halves, 100);
}

TEST(GrayScaleRectTest, ConvertsOnlyTheRectangleAndKeepsTheLayout) {
  const TColor red = RGBToColor(255, 0, 0);
  Bitmap b = Picture(4, 3, [&](int, int) { return red; });
  GrayScaleRect(b, 2, 5);  // taller than the picture: clipped
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(b.Pixel(x, y), x < 2 ? Grey(76) : red) << x << "," << y;
  }
  // A picture with a colour table keeps it; the grey becomes the nearest table colour.
  Bitmap table = Picture(2, 1, [&](int x, int) { return x ? red : clWhite; }, 4, {clWhite, red, Grey(70)});
  GrayScaleRect(table, 2, 1);
  EXPECT_EQ(table.BitsPerPixel(), 4);
  EXPECT_EQ(table.Pixel(0, 0), clWhite);
  EXPECT_EQ(table.Pixel(1, 0), Grey(70));
}

TEST(TintTest, FactorsRoundInExtendedPrecisionAndSaturate) {
  // 2.55 x 50 is 127.5 in extended precision (127.4999... in double), which rounds to the even 128.
  const std::pair<int, int> cases[] = {{0, 0},    {10, 26},   {30, 76},   {50, 128}, {70, 178},
                                       {90, 230}, {100, 255}, {101, 255}, {255, 255}};
  for (const auto& [channel, factor] : cases) EXPECT_EQ(TintFactor(channel), factor) << channel;
}

TEST(TintTest, BrightnessScalesTheTintColour) {
  const TColor input[] = {Grey(100), Grey(150), clBlack, RGBToColor(30, 60, 60), Grey(50)};
  const TColor expected[] = {RGBToColor(255, 0, 0), RGBToColor(255, 0, 0), clBlack, RGBToColor(128, 0, 0),
                             RGBToColor(128, 0, 0)};
  Bitmap b = Picture(5, 1, [&](int x, int) { return input[x]; }, 8,
                     {Grey(100), Grey(150), clBlack, RGBToColor(30, 60, 60), Grey(50)});
  TintImage(b, RGBToColor(100, 0, 0));
  EXPECT_EQ(b.BitsPerPixel(), 24);
  for (int x = 0; x < 5; ++x) EXPECT_EQ(b.Pixel(x, 0), expected[x]) << x;
  // With no colour chosen the dialog's colour is black: everything turns black.
  TintImage(b, clBlack);
  for (int x = 0; x < 5; ++x) EXPECT_EQ(b.Pixel(x, 0), clBlack);
}

TEST(TintTest, RoundsTheExactProductOfFactorAndBrightness) {
  // K x S is exact in extended precision; near a half it lies just off it, and that side decides. Going through
  // a double would make it a half and send it to the even neighbour instead.
  struct Case {
    TColor tint;
    TColor pixel;
    TColor expected;
  };
  const Case cases[] = {
      {RGBToColor(2, 0, 0), Grey(10), RGBToColor(1, 0, 0)},                   // 5 x 0.1 = 0.50000000000000003
      {RGBToColor(1, 0, 0), RGBToColor(100, 100, 50), RGBToColor(3, 0, 0)},   // 3 x 250/300 = 2.5000000000000001
      {RGBToColor(1, 0, 0), RGBToColor(200, 200, 150), RGBToColor(5, 0, 0)},  // 3 x 550/300 = 5.4999999999999998
      {RGBToColor(0, 2, 1), RGBToColor(200, 200, 150), RGBToColor(0, 9, 5)},  // 5 x 1.8333... = 9.17, then 5.49...
  };
  for (const Case& c : cases) {
    Bitmap b = Picture(1, 1, [&](int, int) { return c.pixel; });
    TintImage(b, c.tint);
    EXPECT_EQ(b.Pixel(0, 0), c.expected) << std::hex << c.tint << " " << c.pixel;
  }
}

TEST(PixelateTest, BlocksAreCutAtTheEdgesAndAveragedDown) {
  // 10 x 2 with blocks 4 wide and 1 high: x 0-3, 4-7, 8-9 in each row.
  Bitmap b = Picture(10, 2, [](int x, int y) { return RGBToColor(x * 10 + y, 3 * x, 0); });
  PixelateImage(b, 4, 1);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 10; ++x) {
      const int first = x / 4 * 4, last = std::min(first + 3, 9), n = last - first + 1;
      int red = 0, green = 0;
      for (int i = first; i <= last; ++i) red += i * 10 + y, green += 3 * i;
      EXPECT_EQ(b.Pixel(x, y), RGBToColor(red / n, green / n, 0)) << x << "," << y;
    }
  }
  // Integer mean, remainder dropped: (0 + 1) / 2 = 0.
  Bitmap pair = Picture(2, 1, [](int x, int) { return Grey(x); });
  PixelateImage(pair, 2, 1);
  EXPECT_EQ(pair.Pixel(1, 0), Grey(0));
}

TEST(PixelateTest, OneByOneChangesOnlyTheLayout) {
  const std::vector<TColor> table = {clBlack, clWhite, RGBToColor(1, 2, 3)};
  const Bitmap original = Picture(
      5, 3, [&](int x, int y) { return table[(x + y) % 3]; }, 4, table);
  Bitmap b = original;
  PixelateImage(b, 1, 1);
  EXPECT_EQ(b.BitsPerPixel(), 24);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) EXPECT_EQ(b.Pixel(x, y), original.Pixel(x, y));
  }
}

TEST(SharpenTest, RefusesBeforeChangingAnything) {
  struct Case {
    int width, height;
    float alpha;
    const char* message;
  };
  const Case cases[] = {
      {2, 100, 1.1f, "Bitmap must be at least 3x3"}, {100, 2, 1.1f, "Bitmap must be at least 3x3"},
      {2, 2, 1.0f, "Bitmap must be at least 3x3"},   {3, 3, 1.0f, "Alpha must be >1 and <6"},
      {3, 3, 6.0f, "Alpha must be >1 and <6"},       {3, 3, -2.0f, "Alpha must be >1 and <6"},
  };
  for (const Case& c : cases) {
    const Bitmap original = Picture(c.width, c.height, Unique, 8, {clBlack});
    Bitmap b = original;
    try {
      SharpenImage(b, c.alpha);
      ADD_FAILURE() << "accepted " << c.width << "x" << c.height << " " << c.alpha;
    } catch (const Error& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    EXPECT_TRUE(b == original);  // not even converted to 24 bits
  }
}

TEST(SharpenTest, FlatPictureStaysWithTheDefaultAlpha) {
  for (int v : {0, 1, 77, 128, 200, 254, 255}) {
    Bitmap b = Picture(5, 4, [&](int, int) { return RGBToColor(v, 255 - v, v / 2); });
    SharpenImage(b, 1.1f);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 5; ++x) ASSERT_EQ(b.Pixel(x, y), RGBToColor(v, 255 - v, v / 2)) << v;
    }
  }
}

TEST(SharpenTest, WorksInPlaceFromTheTopLeft) {
  // Alpha 1.5: A = 98304, B = round(0.1f x 65536) = 6554.
  //   (1, 1): centre 150, s = 20 + 50 + 150 + 70 + 100 = 390 -> (98304*150 + 32767) >> 16 = 225,
  //           (6554*390 + 32767) >> 16 = 39, so 186.
  //   (2, 1): its left neighbour is already 186: s = 30 + 186 + 70 + 80 + 110 = 476 -> 105 - 48 = 57
  //           (a pass from a copy would read 150 and give 61).
  const int grey[3][4] = {{10, 20, 30, 40}, {50, 150, 70, 80}, {90, 100, 110, 120}};
  Bitmap b = Picture(4, 3, [&](int x, int y) { return Grey(grey[y][x]); });
  SharpenImage(b, 1.5f);
  const int expected[3][4] = {{10, 20, 30, 40}, {50, 186, 57, 80}, {90, 100, 110, 120}};
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(b.Pixel(x, y), Grey(expected[y][x])) << x << "," << y;
  }
}

TEST(ReplaceColorTest, ExactMatchesWithinTheRectangle) {
  const TColor from = RGBToColor(10, 20, 30), to = RGBToColor(200, 0, 0), near = RGBToColor(10, 20, 31);
  Bitmap b = Picture(4, 2, [&](int x, int) { return x == 1 ? near : from; });
  ReplaceColorRect(b, 3, 10, from, to);
  const TColor expected[] = {to, near, to, from};  // column 3 lies outside the rectangle
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(b.Pixel(x, y), expected[x]) << x;
  }
  const Bitmap before = b;
  ReplaceColorRect(b, 4, 2, near, near);
  EXPECT_TRUE(b == before);
}

TEST(CleanUpTest, ThresholdsDecideWhoIsReplaced) {
  const TColor field = RGBToColor(0, 100, 0), spot = RGBToColor(255, 0, 0);
  struct Case {
    const char* name;
    int spot_x, spot_y;
    int threshold;
    bool replaced;
  };
  const Case cases[] = {
      {"inside, 7", 2, 2, 7, true},  {"inside, 8", 2, 2, 8, false}, {"border, 7", 0, 2, 7, false},
      {"corner, 6", 0, 0, 6, false}, {"border, 6", 0, 2, 6, true},  {"inside, 100", 2, 2, 100, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap b = Picture(5, 5, [&](int x, int y) { return x == c.spot_x && y == c.spot_y ? spot : field; });
    CleanUpImage(b, c.threshold);
    EXPECT_EQ(b.Pixel(c.spot_x, c.spot_y), c.replaced ? field : spot);
  }
}

TEST(CleanUpTest, ReadsNeighboursAsTheyAreAtThatMoment) {
  // Two spots side by side: when (1, 1) is examined its right neighbour (2, 1) also differs, so only 7
  // positions differ and it stays at 7. Then (2, 1) sees (1, 1) still white: 7 again, it stays too.
  const TColor field = clBlack, spot = clWhite;
  Bitmap b = Picture(4, 3, [&](int x, int y) { return y == 1 && (x == 1 || x == 2) ? spot : field; });
  CleanUpImage(b, 6);
  // At 6 both qualify: (1, 1) takes (2, 2), black; (2, 1) then sees eight black positions and takes (3, 2).
  EXPECT_EQ(b.Pixel(1, 1), field);
  EXPECT_EQ(b.Pixel(2, 1), field);
  Bitmap seven = Picture(4, 3, [&](int x, int y) { return y == 1 && (x == 1 || x == 2) ? spot : field; });
  CleanUpImage(seven, 7);
  EXPECT_EQ(seven.Pixel(1, 1), spot);
  EXPECT_EQ(seven.Pixel(2, 1), spot);
}

TEST(CleanUpTest, NegativeThresholdMovesThePictureUpAndLeft) {
  const Bitmap original = Picture(4, 3, Unique);
  Bitmap b = original;
  CleanUpImage(b, -1);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) {
      // The last column and row take their clamped lower-right neighbour: the pixel below or to the right.
      EXPECT_EQ(b.Pixel(x, y), original.Pixel(std::min(x + 1, 3), std::min(y + 1, 2))) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace rzk

namespace rzk {
namespace {

// Clean-up written the plain way, pixel by pixel in its column-by-column order through the bitmap's own
// access: the fast pass must give the same picture for every threshold.
Bitmap PlainCleanUp(Bitmap picture, int threshold) {
  picture.ConvertTo24();
  const int w = picture.Width(), h = picture.Height();
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y) {
      const TColor c = picture.Pixel(x, y);
      int k = 0;
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
          if (dx == 0 && dy == 0) continue;
          k += picture.Pixel(std::clamp(x + dx, 0, w - 1), std::clamp(y + dy, 0, h - 1)) != c;
        }
      if (k > threshold) picture.SetPixel(x, y, picture.Pixel(std::min(x + 1, w - 1), std::min(y + 1, h - 1)));
    }
  return picture;
}

TEST(CleanUpTest, EqualsThePlainPassOnRandomPictures) {
  std::mt19937 random(7);
  const TColor colours[] = {RGBToColor(255, 0, 0), RGBToColor(0, 255, 0), RGBToColor(0, 0, 255)};
  for (const auto& [w, h] : {std::pair{1, 1}, {1, 9}, {9, 1}, {2, 2}, {3, 5}, {17, 13}, {40, 31}}) {
    Bitmap picture(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) picture.SetPixel(x, y, colours[random() % 3]);
    for (int threshold = -1; threshold <= 8; ++threshold) {
      Bitmap fast = picture;
      CleanUpImage(fast, threshold);
      const Bitmap plain = PlainCleanUp(picture, threshold);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          ASSERT_EQ(fast.Pixel(x, y), plain.Pixel(x, y))
              << w << " x " << h << ", threshold " << threshold << ", pixel " << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace rzk

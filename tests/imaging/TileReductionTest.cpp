#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "base/Error.h"
#include "imaging/TileReduction.h"
#include "support/Pictures.h"

namespace rzk {
namespace {

const TColor kRed = RGBToColor(220, 30, 40);
const TColor kGreen = RGBToColor(40, 160, 60);
const TColor kBlue = RGBToColor(30, 50, 200);
const TColor kWhite = RGBToColor(250, 250, 245);
const TColor kBlack = RGBToColor(15, 15, 20);
const std::vector<TColor> kTiles = {kRed, kGreen, kBlue, kWhite, kBlack};

using ::rzk::testing::Picture;

// A photo-like picture: smooth gradients over every hue, with a little noise.
Bitmap Gradients(int width, int height) {
  unsigned noise = 99;
  return Picture(width, height, [&](int x, int y) {
    noise = noise * 1103515245u + 12345u;
    const int n = static_cast<int>((noise >> 16) % 9) - 4;
    return RGBToColor(std::clamp(x * 255 / width + n, 0, 255), std::clamp(y * 255 / height + n, 0, 255),
                      std::clamp((x + y) * 128 / (width + height) + 60 + n, 0, 255));
  });
}

std::vector<std::int64_t> CountColours(const Bitmap& picture, const std::vector<TColor>& tiles) {
  std::vector<std::int64_t> counts(tiles.size(), 0);
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      const auto it = std::find(tiles.begin(), tiles.end(), picture.Pixel(x, y));
      EXPECT_NE(it, tiles.end()) << "pixel " << x << "," << y << " is no tile colour";
      if (it != tiles.end()) ++counts[static_cast<std::size_t>(it - tiles.begin())];
    }
  return counts;
}

struct Setting {
  ColourMetric metric;
  Dithering dithering;
  std::string Name() const {
    return std::string(ColourMetricName(metric)) + "/" + std::string(DitheringName(dithering));
  }
};

std::vector<Setting> AllSettings() {
  std::vector<Setting> settings;
  for (ColourMetric metric : AllColourMetrics())
    for (Dithering dithering : AllDitherings()) settings.push_back({metric, dithering});
  return settings;
}

TEST(TileReductionTest, APictureOfTileColoursIsUnchangedByEverySetting) {
  const Bitmap tiles_only = Picture(23, 17, [](int x, int y) { return kTiles[(x * 3 + y * 7 + x * y) % 5]; });
  for (const Setting& setting : AllSettings()) {
    for (bool with_stock : {false, true}) {
      TileReductionOptions options{setting.metric, setting.dithering, {}, 3};
      if (with_stock) options.stock = {1000, 1000, std::nullopt, 1000, 1000};
      const std::optional<TileReduction> reduced = ReduceToTiles(tiles_only, kTiles, options);
      ASSERT_TRUE(reduced) << setting.Name();
      EXPECT_EQ(reduced->picture, tiles_only) << setting.Name() << (with_stock ? " with stock" : "");
      EXPECT_EQ(reduced->moved, 0) << setting.Name();
      EXPECT_EQ(reduced->needed, reduced->used) << setting.Name();
    }
  }
}

TEST(TileReductionTest, EveryPixelBecomesATileColourAndTheCountsAddUp) {
  const Bitmap photo = Gradients(61, 37);
  for (const Setting& setting : AllSettings()) {
    const std::optional<TileReduction> reduced =
        ReduceToTiles(photo, kTiles, TileReductionOptions{setting.metric, setting.dithering, {}, 4});
    ASSERT_TRUE(reduced) << setting.Name();
    ASSERT_EQ(reduced->picture.Width(), 61);
    ASSERT_EQ(reduced->picture.Height(), 37);
    EXPECT_EQ(reduced->picture.BitsPerPixel(), 24);
    EXPECT_EQ(CountColours(reduced->picture, kTiles), reduced->used) << setting.Name();
    EXPECT_EQ(std::accumulate(reduced->used.begin(), reduced->used.end(), std::int64_t{0}), 61 * 37);
  }
}

TEST(TileReductionTest, WithoutDitheringEachPixelTakesItsNearestTile) {
  const Bitmap photo = Gradients(40, 30);
  for (ColourMetric metric : AllColourMetrics()) {
    const TileColourMatcher matcher(kTiles, metric);
    const std::optional<TileReduction> reduced = ReduceToTiles(photo, kTiles, {metric, Dithering::kNone, {}, 2});
    ASSERT_TRUE(reduced);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x)
        ASSERT_EQ(reduced->picture.Pixel(x, y), kTiles[static_cast<std::size_t>(matcher.Nearest(photo.Pixel(x, y)))])
            << ColourMetricName(metric) << " at " << x << "," << y;
  }
}

// The threads split the rows, or for error diffusion bands of rows that depend on the picture alone, so any
// number of threads gives the one-thread result. The picture is tall enough for many bands.
TEST(TileReductionTest, TheResultDoesNotDependOnTheNumberOfThreads) {
  const Bitmap photo = Gradients(97, 700);
  for (Dithering dithering : AllDitherings()) {
    const auto one = ReduceToTiles(photo, kTiles, {ColourMetric::kCIEDE2000, dithering, {}, 1});
    ASSERT_TRUE(one);
    for (int threads : {2, 15, 16}) {
      const auto many = ReduceToTiles(photo, kTiles, {ColourMetric::kCIEDE2000, dithering, {}, threads});
      ASSERT_TRUE(many);
      EXPECT_EQ(many->picture, one->picture) << DitheringName(dithering) << " on " << threads << " threads";
    }
  }
}

// A flat grey between a black and a white tile: without dithering it turns all white; dithering mixes both
// so that the mean value comes back, Floyd–Steinberg closely.
TEST(TileReductionTest, DitheringMixesTilesToTheColourBetweenThem) {
  const std::vector<TColor> tiles = {RGBToColor(0, 0, 0), RGBToColor(255, 255, 255)};
  const Bitmap grey = Picture(64, 64, [](int, int) { return RGBToColor(160, 160, 160); });
  struct Case {
    Dithering dithering;
    double white_low, white_high;  // share of white pixels
  };
  for (const Case& c : {Case{Dithering::kNone, 1.0, 1.0}, Case{Dithering::kFloydSteinberg, 0.60, 0.65},
                        Case{Dithering::kOrdered4x4, 0.5, 0.75}}) {
    const auto reduced = ReduceToTiles(grey, tiles, {ColourMetric::kWeightedRgb, c.dithering, {}, 3});
    ASSERT_TRUE(reduced);
    const double white = static_cast<double>(reduced->used[1]) / (64.0 * 64.0);
    EXPECT_GE(white, c.white_low) << DitheringName(c.dithering);
    EXPECT_LE(white, c.white_high) << DitheringName(c.dithering);
  }
}

// A flat grey at s sixteenths of the way from black to white is drawn by the 4 x 4 pattern as exactly s white
// pixels in every 4 x 4 block, whichever of the two tiles is the nearer: one threshold more or less moves the
// count by one.
TEST(TileReductionTest, OrderedDitherLaysTheShareInSixteenthsExactly) {
  const std::vector<TColor> tiles = {RGBToColor(0, 0, 0), RGBToColor(255, 255, 255)};
  for (int share = 0; share <= 16; ++share) {
    const int value = static_cast<int>(std::lround(255.0 * share / 16.0));
    const Bitmap grey = Picture(8, 8, [&](int, int) { return RGBToColor(value, value, value); });
    const auto reduced = ReduceToTiles(grey, tiles, {ColourMetric::kCIEDE2000, Dithering::kOrdered4x4, {}, 1});
    ASSERT_TRUE(reduced);
    for (int block_y = 0; block_y < 8; block_y += 4)
      for (int block_x = 0; block_x < 8; block_x += 4) {
        int white = 0;
        for (int y = block_y; y < block_y + 4; ++y)
          for (int x = block_x; x < block_x + 4; ++x) white += reduced->picture.Pixel(x, y) == tiles[1];
        EXPECT_EQ(white, share) << "grey " << value << ", block at " << block_x << "," << block_y;
      }
  }
}

// In linear light odd rows run right to left. Grey 140 has a quarter of white's light and looks nearer to
// white: the pixel a row starts with, with nothing passed to it, takes white, and the miss it passes on makes
// the next one black. A row below an exact tile row receives nothing from above, so it starts afresh.
TEST(TileReductionTest, LinearLightRunsOddRowsRightToLeft) {
  const std::vector<TColor> tiles = {RGBToColor(0, 0, 0), RGBToColor(255, 255, 255)};
  const TColor grey = RGBToColor(140, 140, 140);
  struct Case {
    std::vector<std::vector<TColor>> rows;
    std::vector<std::string> laid;  // W white, B black
  };
  const Case cases[] = {
      {{{grey, grey}}, {"WB"}},
      {{{tiles[0], tiles[0]}, {grey, grey}}, {"BB", "BW"}},
      {{{tiles[1], tiles[1]}, {tiles[1], tiles[1]}, {grey, grey}}, {"WW", "WW", "WB"}},
  };
  for (const Case& c : cases) {
    const int height = static_cast<int>(c.rows.size());
    const Bitmap picture = Picture(2, height, [&](int x, int y) { return c.rows[y][x]; });
    const auto reduced =
        ReduceToTiles(picture, tiles, {ColourMetric::kCIEDE2000, Dithering::kFloydSteinbergLinear, {}, 1});
    ASSERT_TRUE(reduced);
    std::vector<std::string> laid(c.rows.size());
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < 2; ++x) laid[y] += reduced->picture.Pixel(x, y) == tiles[1] ? 'W' : 'B';
    EXPECT_EQ(laid, c.laid) << height << " rows";
  }
}

double SrgbLight(int byte) {
  const double c = byte / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// In linear light a flat colour between two tiles is laid as the share of the brighter tile that gives the
// same light: sRGB grey 128 is 21.6 % of white's light, not half of it. Each portal's count right after
// dithering (`needed`) says so, and stock limits then take it from there.
TEST(TileReductionTest, LinearLightGivesEachPortalItsShareOfTheLight) {
  const TColor black = RGBToColor(0, 0, 0);
  struct Case {
    const char* name;
    TColor light;  // the brighter tile
    TColor flat;   // the picture's one colour
    double share;  // of the brighter tile
  };
  const Case cases[] = {
      {"grey 160 on white", RGBToColor(255, 255, 255), RGBToColor(160, 160, 160), SrgbLight(160)},
      {"grey 128 on white", RGBToColor(255, 255, 255), RGBToColor(128, 128, 128), SrgbLight(128)},
      {"grey 64 on white", RGBToColor(255, 255, 255), RGBToColor(64, 64, 64), SrgbLight(64)},
      {"dark red on red", RGBToColor(255, 0, 0), RGBToColor(188, 0, 0), SrgbLight(188)},
  };
  constexpr int kSide = 96;
  constexpr double kPixels = kSide * kSide;
  for (Dithering dithering : {Dithering::kFloydSteinbergLinear}) {
    for (const Case& c : cases) {
      const std::string name = std::string(DitheringName(dithering)) + " " + c.name;
      const std::vector<TColor> tiles = {black, c.light};
      const Bitmap flat = Picture(kSide, kSide, [&](int, int) { return c.flat; });
      const auto free = ReduceToTiles(flat, tiles, {ColourMetric::kCIEDE2000, dithering, {}, 4});
      ASSERT_TRUE(free) << name;
      EXPECT_NEAR(static_cast<double>(free->needed[1]) / kPixels, c.share, 0.01) << name;
      EXPECT_EQ(free->used, free->needed) << name;

      // The brighter portal holds only half of what the picture needs: it lays all it has, the rest goes dark.
      const std::int64_t held = free->needed[1] / 2;
      const auto limited = ReduceToTiles(flat, tiles, {ColourMetric::kCIEDE2000, dithering, {std::nullopt, held}, 4});
      ASSERT_TRUE(limited) << name;
      EXPECT_EQ(limited->needed, free->needed) << name;
      EXPECT_EQ(limited->used[1], held) << name;
      EXPECT_EQ(limited->used[0], kSide * kSide - held) << name;
      EXPECT_EQ(limited->moved, free->needed[1] - held) << name;
      EXPECT_EQ(CountColours(limited->picture, tiles), limited->used) << name;
    }
  }
}

TEST(TileReductionTest, APictureWithAColourTableIsReadByItsColours) {
  Bitmap indexed(4, 2, 8, {kRed, kBlue, RGBToColor(200, 40, 40)});
  indexed.SetPixelIndex(1, 0, 1);
  indexed.SetPixelIndex(2, 1, 2);
  const auto reduced = ReduceToTiles(indexed, kTiles, {});
  ASSERT_TRUE(reduced);
  EXPECT_EQ(reduced->picture.Pixel(0, 0), kRed);
  EXPECT_EQ(reduced->picture.Pixel(1, 0), kBlue);
  EXPECT_EQ(reduced->picture.Pixel(2, 1), kRed);
}

TEST(TileReductionTest, CancelledReductionGivesNothing) {
  const Bitmap photo = Gradients(50, 200);
  for (Dithering dithering : AllDitherings()) {
    int calls = 0;
    const auto reduced = ReduceToTiles(photo, kTiles, {ColourMetric::kCIEDE2000, dithering, {}, 4}, [&](int percent) {
      ++calls;
      return percent < 20;
    });
    EXPECT_FALSE(reduced) << DitheringName(dithering);
    EXPECT_GT(calls, 0);
  }
  std::vector<int> seen;
  ASSERT_TRUE(ReduceToTiles(photo, kTiles, {ColourMetric::kCIE76, Dithering::kNone, {}, 2}, [&](int percent) {
    seen.push_back(percent);
    return true;
  }));
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), 100);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

TEST(TileReductionTest, RefusesWhatItCannotReduceTo) {
  const Bitmap photo = Gradients(8, 8);
  EXPECT_THROW(ReduceToTiles(photo, {}, {}), Error);
  EXPECT_THROW(ReduceToTiles(photo, kTiles, {ColourMetric::kCIEDE2000, Dithering::kNone, {10, 10}, 1}), Error);
  EXPECT_THROW(ReduceToTiles(photo, kTiles, {ColourMetric::kCIEDE2000, Dithering::kNone, {10, -1, 10, 10, 10}, 1}),
               Error);
  EXPECT_THROW(ReduceToTiles(photo, kTiles, {ColourMetric::kCIEDE2000, Dithering::kNone, {10, 10, 10, 10, 10}, 1}),
               Error);  // 50 tiles for 64 pixels
  const auto empty = ReduceToTiles(Bitmap(), kTiles, {});
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->picture.Empty());
  EXPECT_EQ(empty->used, std::vector<std::int64_t>(kTiles.size(), 0));
}

TEST(DitheringTest, NamesRoundTripAndUnknownOnesAreRefused) {
  for (Dithering dithering : AllDitherings()) {
    EXPECT_EQ(ParseDithering(DitheringName(dithering)), dithering);
    EXPECT_FALSE(DitheringCaption(dithering).empty());
  }
  for (const char* bad : {"", "FS", "floyd", "none "}) EXPECT_THROW(ParseDithering(bad), Error) << bad;
}

// Stock limits on whole reductions: no portal gives more than it holds, the total stays, and pixels whose
// portal had enough keep their tile.
TEST(TileReductionStockTest, NoPortalExceedsItsStockAndTheTotalStays) {
  const Bitmap photo = Gradients(50, 40);  // 2000 pixels
  struct Case {
    const char* name;
    TileStock stock;
  };
  const Case cases[] = {
      {"generous", {2000, 2000, 2000, 2000, 2000}},
      {"just enough", {400, 400, 400, 400, 400}},
      {"one portal uncounted", {100, 0, 50, 10, std::nullopt}},
      {"tight on two", {900, 900, 100, 50, 50}},
      {"empty portal", {0, 1000, 1000, 1000, 1000}},
  };
  for (const Setting& setting : AllSettings()) {
    const auto free = ReduceToTiles(photo, kTiles, {setting.metric, setting.dithering, {}, 3});
    ASSERT_TRUE(free);
    for (const Case& c : cases) {
      const std::string name = setting.Name() + " " + c.name;
      const auto limited = ReduceToTiles(photo, kTiles, {setting.metric, setting.dithering, c.stock, 3});
      ASSERT_TRUE(limited) << name;
      EXPECT_EQ(limited->needed, free->used) << name;
      EXPECT_EQ(CountColours(limited->picture, kTiles), limited->used) << name;
      EXPECT_EQ(std::accumulate(limited->used.begin(), limited->used.end(), std::int64_t{0}), 2000) << name;
      std::int64_t moved = 0;
      for (std::size_t k = 0; k < kTiles.size(); ++k) {
        if (c.stock[k]) {
          EXPECT_LE(limited->used[k], *c.stock[k]) << name << " portal " << k;
        }
        moved += std::max<std::int64_t>(0, limited->needed[k] - (c.stock[k] ? *c.stock[k] : limited->needed[k]));
      }
      EXPECT_EQ(limited->moved, moved) << name;  // only the excess moves
      // A pixel whose tile had room keeps it.
      for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 50; ++x) {
          const TColor before = free->picture.Pixel(x, y);
          const std::size_t k =
              static_cast<std::size_t>(std::find(kTiles.begin(), kTiles.end(), before) - kTiles.begin());
          if (!c.stock[k] || free->used[k] <= *c.stock[k]) {
            ASSERT_EQ(limited->picture.Pixel(x, y), before) << name << " at " << x << "," << y;
          }
        }
    }
  }
}

// Floyd–Steinberg written plainly, one pixel after the other: what a pixel (plus what reached it) misses of its
// tile goes 7/16 right, 3/16 down left, 5/16 down, 1/16 down right, in sRGB values kept as floats; what would
// fall off the picture is dropped. The nearest tile is the matcher's.
Bitmap PlainFloydSteinberg(const Bitmap& picture, const std::vector<TColor>& tiles, ColourMetric metric) {
  const TileColourMatcher matcher(tiles, metric);
  const int width = picture.Width(), height = picture.Height();
  std::vector<float> error(static_cast<std::size_t>(width * height) * 3, 0.0f);
  const auto spread = [&](int x, int y, int c, float amount) {
    if (x < 0 || x >= width || y >= height) return;
    error[static_cast<std::size_t>(y * width + x) * 3 + static_cast<std::size_t>(c)] += amount;
  };
  Bitmap out(width, height);
  for (int y = 0; y < height; ++y) {
    float carry[3] = {0, 0, 0};
    for (int x = 0; x < width; ++x) {
      const TColor own = picture.Pixel(x, y);
      const float own_rgb[3] = {static_cast<float>(GetRValue(own)), static_cast<float>(GetGValue(own)),
                                static_cast<float>(GetBValue(own))};
      float target[3];
      for (int c = 0; c < 3; ++c) {
        const float sum =
            own_rgb[c] + error[static_cast<std::size_t>(y * width + x) * 3 + static_cast<std::size_t>(c)] + carry[c];
        target[c] = std::min(255.0f, std::max(0.0f, sum));
      }
      const int tile =
          matcher.Nearest(RGBToColor(static_cast<int>(std::lround(target[0])), static_cast<int>(std::lround(target[1])),
                                     static_cast<int>(std::lround(target[2]))));
      const TColor chosen = matcher.Tile(tile);
      const float chosen_rgb[3] = {static_cast<float>(GetRValue(chosen)), static_cast<float>(GetGValue(chosen)),
                                   static_cast<float>(GetBValue(chosen))};
      for (int c = 0; c < 3; ++c) {
        const float e = target[c] - chosen_rgb[c];
        carry[c] = e * (7.0f / 16.0f);
        spread(x - 1, y + 1, c, e * (3.0f / 16.0f));
        spread(x, y + 1, c, e * (5.0f / 16.0f));
        spread(x + 1, y + 1, c, e * (1.0f / 16.0f));
      }
      out.SetPixel(x, y, chosen);
    }
  }
  return out;
}

// Random pixels make every pixel pass a different error on, so a wrong weight, direction or order shows at
// once, whatever the number of threads.
TEST(TileReductionTest, FloydSteinbergMatchesThePlainPassPixelForPixel) {
  std::mt19937 random(20261224);
  std::uniform_int_distribution<int> channel(0, 255);
  const Bitmap photo =
      Picture(29, 19, [&](int, int) { return RGBToColor(channel(random), channel(random), channel(random)); });
  for (ColourMetric metric : AllColourMetrics()) {
    const Bitmap expected = PlainFloydSteinberg(photo, kTiles, metric);
    for (int threads : {1, 3}) {
      SCOPED_TRACE(std::string(ColourMetricName(metric)) + " on " + std::to_string(threads) + " threads");
      const auto reduced = ReduceToTiles(photo, kTiles, {metric, Dithering::kFloydSteinberg, {}, threads});
      ASSERT_TRUE(reduced);
      int differing = 0;
      for (int y = 0; y < photo.Height(); ++y)
        for (int x = 0; x < photo.Width(); ++x) differing += reduced->picture.Pixel(x, y) != expected.Pixel(x, y);
      EXPECT_EQ(differing, 0) << "of " << photo.Width() * photo.Height() << " pixels";
    }
  }
}

}  // namespace
}  // namespace rzk

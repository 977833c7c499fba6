#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "base/Error.h"
#include "imaging/ColourScience.h"

namespace rzk {
namespace {

// Published CIEDE2000 test pairs (Sharma, Wu and Dalal, 2005).
TEST(ColourScienceTest, CIEDE2000MatchesThePublishedPairs) {
  struct Case {
    Lab x, y;
    double expected;
  };
  const Case cases[] = {
      {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
      {{50, 3.1571, -77.2803}, {50, 0, -82.7485}, 2.8615},
      {{50, -1.3802, -84.2814}, {50, 0, -82.7485}, 1.0000},
      {{50, 0, 0}, {50, -1, 2}, 2.3669},
      // Hues nearly or exactly opposite, on either side of 0 and of 90 degrees.
      {{50, 2.4900, -0.0010}, {50, -2.4900, 0.0009}, 7.1792},
      {{50, 2.4900, -0.0010}, {50, -2.4900, 0.0010}, 7.1792},
      {{50, 2.4900, -0.0010}, {50, -2.4900, 0.0011}, 7.2195},
      {{50, 2.4900, -0.0010}, {50, -2.4900, 0.0012}, 7.2195},
      {{50, -0.0010, 2.4900}, {50, 0.0009, -2.4900}, 4.8045},
      {{50, -0.0010, 2.4900}, {50, 0.0010, -2.4900}, 4.8045},
      {{50, -0.0010, 2.4900}, {50, 0.0011, -2.4900}, 4.7461},
      {{50, 2.5, 0}, {50, 0, -2.5}, 4.3065},
      {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
      {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
      {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(CIEDE2000(c.x, c.y), c.expected, 1e-4) << c.expected;
    EXPECT_NEAR(CIEDE2000(c.y, c.x), c.expected, 1e-4) << c.expected;
  }
  EXPECT_NEAR(CIE76(Lab{50, 0, 0}, Lab{53, 4, 0}), 5.0, 1e-12);
}

TEST(ColourScienceTest, SrgbGoesToD50LabOnePixelOrMany) {
  const Lab white = SrgbToLab(clWhite);
  EXPECT_NEAR(white.L, 100, 0.01);
  EXPECT_NEAR(white.a, 0, 0.01);
  EXPECT_NEAR(white.b, 0, 0.01);
  EXPECT_NEAR(SrgbToLab(clBlack).L, 0, 0.01);
  // sRGB 128 is 21.6 % luminance, L* 53.6; a grey stays neutral.
  const Lab grey = SrgbToLab(RGBToColor(128, 128, 128));
  EXPECT_NEAR(grey.L, 53.59, 0.02);
  EXPECT_NEAR(grey.a, 0, 0.01);
  // A red is red and yellowish, measured against the D50 white.
  const Lab red = SrgbToLab(RGBToColor(255, 0, 0));
  EXPECT_NEAR(red.L, 54.29, 0.05);
  EXPECT_GT(red.a, 75);
  EXPECT_GT(red.b, 60);

  // More colours than one chunk of the batch, each as the single conversion gives it.
  std::vector<TColor> colours;
  for (int i = 0; i < 700; ++i) colours.push_back(RGBToColor(i % 256, (i * 7) % 256, (i * 13) % 256));
  std::vector<Lab> labs(colours.size());
  SrgbToLab(colours.data(), labs.data(), colours.size());
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const Lab one = SrgbToLab(colours[i]);
    ASSERT_EQ(labs[i].L, one.L) << i;
    ASSERT_EQ(labs[i].a, one.a) << i;
    ASSERT_EQ(labs[i].b, one.b) << i;
  }
}

// Lab, and so every nearest tile, must not move by a bit against the library's cube root.
TEST(ColourScienceTest, TheCubeRootIsTheLibrarysToTheLastBit) {
  std::mt19937_64 random(20);
  std::uniform_real_distribution<double> lab_range(216.0 / 24389.0, 1.1), mantissa(1, 2);
  std::uniform_int_distribution<int> exponent(-1020, 1020);
  std::vector<double> values = {216.0 / 24389.0,
                                1.0,
                                std::nextafter(1.0, 0.0),
                                std::nextafter(1.0, 2.0),
                                std::numeric_limits<double>::min(),
                                std::numeric_limits<double>::max()};
  // Either side of every power of two, where the exponent's third changes.
  for (int e = -1021; e <= 1023; ++e) {
    const double power = std::ldexp(1.0, e);
    values.insert(values.end(), {power, std::nextafter(power, 0.0), std::nextafter(power, 2 * power)});
  }
  for (int i = 0; i < 100000; ++i)
    values.insert(values.end(), {lab_range(random), std::ldexp(mantissa(random), exponent(random))});
  int wrong = 0;
  for (const double x : values)
    if (CubeRootOfPositive(x) != std::cbrt(x) && ++wrong <= 5) ADD_FAILURE() << "cube root of " << x;
  EXPECT_EQ(wrong, 0);
}

TEST(ColourScienceTest, EqualColoursDifferByNothingWhateverTheirTopByte) {
  const TColor red = RGBToColor(255, 0, 0);
  EXPECT_EQ(CIEDE2000(red, red), 0);
  EXPECT_EQ(CIEDE2000(red, red | 0xFF000000u), 0);
  EXPECT_GT(CIEDE2000(red, RGBToColor(254, 0, 0)), 0);
  EXPECT_LT(CIEDE2000(red, RGBToColor(254, 0, 0)), 1);
  EXPECT_NEAR(CIEDE2000(clBlack, clWhite), 100, 0.5);
}

TEST(ColourScienceTest, MetricNamesRoundTripAndUnknownOnesAreRefused) {
  for (ColourMetric metric : AllColourMetrics()) {
    EXPECT_EQ(ParseColourMetric(ColourMetricName(metric)), metric);
    EXPECT_FALSE(ColourMetricCaption(metric).empty());
  }
  for (const char* bad : {"", "DE2000", "cie2000", "rgb "}) EXPECT_THROW(ParseColourMetric(bad), Error) << bad;
}

// Pairs of tile colours with a pixel exactly halfway between them in RGB: the weighted RGB distance ties
// (and so takes the first tile), while both Lab metrics see the pixel nearer the second.
TEST(TileColourMatcherTest, HalfwayInRgbGoesToThePerceptuallyNearerTile) {
  struct Case {
    const char* name;
    TColor first, second, halfway;
  };
  const Case cases[] = {
      {"dark blue: navy, not black", RGBToColor(0, 0, 0), RGBToColor(0, 0, 128), RGBToColor(0, 0, 64)},
      {"mid grey: white, not black", RGBToColor(0, 0, 0), RGBToColor(254, 254, 254), RGBToColor(127, 127, 127)},
      {"muted blue: blue, not grey", RGBToColor(100, 100, 100), RGBToColor(0, 0, 200), RGBToColor(50, 50, 150)},
  };
  for (const Case& c : cases) {
    const std::vector<TColor> tiles = {c.first, c.second};
    EXPECT_EQ(TileColourMatcher(tiles, ColourMetric::kWeightedRgb).Difference(c.halfway, 0),
              TileColourMatcher(tiles, ColourMetric::kWeightedRgb).Difference(c.halfway, 1))
        << c.name;
    EXPECT_EQ(TileColourMatcher(tiles, ColourMetric::kWeightedRgb).Nearest(c.halfway), 0) << c.name;
    EXPECT_EQ(TileColourMatcher(tiles, ColourMetric::kCIEDE2000).Nearest(c.halfway), 1) << c.name;
    EXPECT_EQ(TileColourMatcher(tiles, ColourMetric::kCIE76).Nearest(c.halfway), 1) << c.name;
  }
}

TEST(TileColourMatcherTest, ByCIEDE2000ThePortalTilesThatLookNearestWin) {
  const TColor R = RGBToColor(255, 0, 0), G = RGBToColor(0, 255, 0), B = RGBToColor(0, 0, 255);
  const TColor navy = RGBToColor(0, 0, 128);
  struct Case {
    const char* name;
    std::vector<TColor> tiles;
    TColor colour;
    int expected;
  };
  for (const Case& c :
       {Case{"exact tile", {R, G, B}, G, 1}, Case{"dark blue to navy", {clBlack, navy, B}, RGBToColor(0, 0, 100), 1},
        Case{"pink to red", {clWhite, R, G}, RGBToColor(230, 40, 60), 1},
        Case{"first of two equal tiles", {G, R, R}, R, 1}, Case{"one tile takes all", {B}, clWhite, 0}}) {
    EXPECT_EQ(TileColourMatcher(c.tiles, ColourMetric::kCIEDE2000).Nearest(c.colour), c.expected) << c.name;
  }
}

TEST(TileColourMatcherTest, ATileColourGetsItsOwnTileOrTheFirstOfItsColour) {
  const std::vector<TColor> tiles = {RGBToColor(200, 30, 30), RGBToColor(30, 200, 30), RGBToColor(200, 30, 30),
                                     RGBToColor(201, 30, 30) | 0xFF000000u};
  for (ColourMetric metric : AllColourMetrics()) {
    const TileColourMatcher matcher(tiles, metric);
    const std::string name(ColourMetricName(metric));
    EXPECT_EQ(matcher.Nearest(RGBToColor(200, 30, 30)), 0) << name;
    EXPECT_EQ(matcher.Nearest(RGBToColor(30, 200, 30)), 1) << name;
    EXPECT_EQ(matcher.Nearest(RGBToColor(201, 30, 30)), 3) << name;  // only the low 24 bits of a tile count
    std::vector<double> differences;
    matcher.Differences(RGBToColor(30, 200, 30), differences);
    ASSERT_EQ(differences.size(), tiles.size()) << name;
    EXPECT_EQ(differences[1], 0) << name;
    EXPECT_EQ(differences[0], differences[2]) << name;
    EXPECT_EQ(differences[3], matcher.Difference(RGBToColor(30, 200, 30), 3)) << name;
  }
  EXPECT_THROW(TileColourMatcher({}, ColourMetric::kCIEDE2000), Error);
}

// Nearest skips tiles it can rule out early; it must still pick what a full comparison picks.
TEST(TileColourMatcherTest, NearestIsTheFirstSmallestOfAllDifferences) {
  unsigned seed = 7;
  const auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) & 0xFF);
  };
  std::vector<TColor> tiles;
  for (int k = 0; k < 24; ++k) tiles.push_back(RGBToColor(next(), next(), next()));
  tiles.push_back(tiles[3]);  // a repeated colour never wins over its first
  for (ColourMetric metric : AllColourMetrics()) {
    const TileColourMatcher matcher(tiles, metric);
    std::vector<double> differences;
    for (int i = 0; i < 3000; ++i) {
      const TColor colour =
          i % 10 == 0 ? tiles[static_cast<std::size_t>(i / 10 % 25)] : RGBToColor(next(), next(), next());
      matcher.Differences(colour, differences);
      const int expected =
          static_cast<int>(std::min_element(differences.begin(), differences.end()) - differences.begin());
      ASSERT_EQ(matcher.Nearest(colour), expected) << ColourMetricName(metric) << " colour " << colour;
    }
  }
}

// Nearest by CIEDE2000 passes over tiles by bounds on the difference and works out exact differences only
// where the bounds leave a choice; whatever the bounds, it must pick what the full comparison picks. The
// blues and purples lie close together around the hue where the rotation term of CIEDE2000 turns most,
// and the greys and near-neutrals where hue directions are least certain. Every way of searching that this
// processor can run is checked.
TEST(TileColourMatcherTest, NearestByCIEDE2000IsTheFullComparisonsPickAcrossTheColourCube) {
  struct Case {
    const char* name;
    std::vector<TColor> tiles;
    int low, high, step;  // the colours: every step-th value of each channel from low to high
  };
  const Case cases[] = {
      {"demo tiles",
       {RGBToColor(200, 30, 30), RGBToColor(240, 200, 40), RGBToColor(40, 150, 60), RGBToColor(30, 80, 200),
        RGBToColor(245, 245, 245), RGBToColor(20, 20, 20)},
       1,
       255,
       6},
      {"sixteen tiles",
       {RGBToColor(245, 245, 240), RGBToColor(20, 20, 22), RGBToColor(128, 128, 130), RGBToColor(190, 190, 188),
        RGBToColor(200, 30, 35), RGBToColor(235, 120, 30), RGBToColor(245, 210, 50), RGBToColor(120, 170, 60),
        RGBToColor(30, 110, 50), RGBToColor(60, 160, 200), RGBToColor(30, 60, 150), RGBToColor(110, 60, 140),
        RGBToColor(230, 150, 170), RGBToColor(120, 75, 40), RGBToColor(215, 185, 140), RGBToColor(70, 90, 60)},
       0,
       255,
       7},
      {"close blues and purples",
       {RGBToColor(40, 40, 200), RGBToColor(50, 40, 200), RGBToColor(40, 50, 210), RGBToColor(70, 40, 190),
        RGBToColor(30, 30, 160), RGBToColor(60, 60, 220), RGBToColor(90, 50, 200), RGBToColor(45, 45, 180)},
       10,
       130,
       3},
      {"demo tiles with the blue twice: the first blue wins",
       {RGBToColor(30, 80, 200), RGBToColor(200, 30, 30), RGBToColor(240, 200, 40), RGBToColor(40, 150, 60),
        RGBToColor(245, 245, 245), RGBToColor(20, 20, 20), RGBToColor(30, 80, 200)},
       2,
       255,
       9},
      {"greys and near-neutrals",
       {RGBToColor(128, 128, 128), RGBToColor(128, 128, 131), RGBToColor(131, 128, 128), RGBToColor(128, 131, 128),
        RGBToColor(100, 100, 100), RGBToColor(160, 158, 160)},
       90,
       170,
       2},
  };
  std::vector<double> differences;
  for (TileSearch search : TileSearchesOfThisProcessor())
    for (const Case& c : cases) {
      const TileColourMatcher matcher(c.tiles, ColourMetric::kCIEDE2000, search);
      const std::string name = c.name + (" by way " + std::to_string(static_cast<int>(search)));
      for (int r = c.low; r <= c.high; r += c.step)
        for (int g = c.low; g <= c.high; g += c.step)
          for (int b = c.low; b <= c.high; b += c.step) {
            const TColor colour = RGBToColor(r, g, b);
            matcher.Differences(colour, differences);
            const int expected =
                static_cast<int>(std::min_element(differences.begin(), differences.end()) - differences.begin());
            ASSERT_EQ(matcher.Nearest(colour), expected) << name << ": " << r << ", " << g << ", " << b;
          }
    }
}

// The vector lanes hold at most sixteen tiles; a way the processor lacks is refused, not run.
TEST(TileColourMatcherTest, AWayOfSearchingThatCannotRunIsRefused) {
  const std::vector<TColor> seventeen(17, RGBToColor(10, 20, 30));
  EXPECT_THROW(TileColourMatcher(seventeen, ColourMetric::kCIEDE2000, TileSearch::kFourLanes), Error);
  EXPECT_EQ(TileColourMatcher(seventeen, ColourMetric::kCIEDE2000, TileSearch::kOneByOne).Nearest(clWhite), 0);
  EXPECT_EQ(TileColourMatcher(seventeen, ColourMetric::kCIEDE2000).Nearest(clWhite), 0);
  const std::vector<TileSearch> here = TileSearchesOfThisProcessor();
  for (TileSearch search : {TileSearch::kFourLanesAvx2, TileSearch::kEightLanesAvx512}) {
    if (std::find(here.begin(), here.end(), search) == here.end()) {
      EXPECT_THROW(TileColourMatcher({clWhite}, ColourMetric::kCIEDE2000, search), Error);
    }
  }
}

}  // namespace
}  // namespace rzk

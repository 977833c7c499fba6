/*
 * Checks the weighted colour distance, the merging of near palette colours and the log of
 * distances that it leaves. OptimiseColours first changes the palette in place, pair by pair, then
 * moves pixels onto the changed entries, so the results depend on the order of both passes. The
 * fast passes are held to ReferenceOptimise on random input, and small cases are worked out by
 * hand. A result without a value means that the progress callback cancelled the work.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "PaletteReference.h"
#include "imaging/ColourDistance.h"
#include "imaging/ColourOptimisation.h"

namespace rzk {
namespace {

using ::rzk::testing::PictureOf;
using ::rzk::testing::PixelsOf;
using ::rzk::testing::ReferenceOptimise;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(ColourDistanceTest, WeighsTheChannelsThirtyFiftyNineEleven) {
  struct Case {
    TColor a, b;
    int expected;
  };
  // The distance is 30, 59 and 11 times the squared red, green and blue differences. A green step
  // of 2 gives 59 * 4 = 236; black to white gives 100 * 255 * 255 = 6502500, the maximum.
  const Case cases[] = {
      {RGBToColor(10, 10, 10), RGBToColor(10, 10, 10), 0},
      {RGBToColor(10, 10, 10), RGBToColor(10, 10, 11), 11},
      {RGBToColor(10, 10, 10), RGBToColor(11, 10, 10), 30},
      {RGBToColor(10, 12, 10), RGBToColor(10, 10, 10), 59 * 4},
      {clBlack, clWhite, kMaxColourDistance},
      // Only the colour bits count.
      {0xFF000000u | RGBToColor(1, 2, 3), RGBToColor(1, 2, 3), 0},
  };
  // Both directions are checked, since the distance must not depend on which colour comes first.
  for (const Case& c : cases) {
    EXPECT_EQ(ColourDistance(c.a, c.b), c.expected);
    EXPECT_EQ(ColourDistance(c.b, c.a), c.expected);
  }
}

TEST(ColourDistanceTest, SpreadLimitAgreesWithTheStrictComparison) {
  const double spreads[] = {1,
                            0,
                            -3,
                            0.5,
                            11,
                            11.0000001,
                            12,
                            12.5,
                            1e6,
                            kMaxColourDistance,
                            6502500.5,
                            1e300,
                            -1e300,
                            std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN()};
  const int distances[] = {0, 1, 10, 11, 12, 13, 999999, 1000000, 1000001, kMaxColourDistance - 1, kMaxColourDistance};
  for (double spread : spreads) {
    // The limit lets the passes compare integers and still decide as d < spread would. A spread of
    // 11 keeps limit 11, while 11.0000001 must let distance 11 through and so needs 12. NaN
    // compares false with everything, so its limit must admit no distance; infinity must admit
    // even the maximum.
    const int limit = SpreadLimit(spread);
    for (int d : distances) {
      EXPECT_EQ(d < limit, d < spread) << "spread " << spread << ", distance " << d;
    }
  }
}

// The callback is empty, so nothing can ask for a stop and the palette pass runs to its end.
ProgressMeter NoProgress() { return ProgressMeter({}, 1); }

TEST(OptimisePaletteTest, SpreadOneChangesNothingAndLogsEveryPair) {
  const std::vector<TColor> palette = {RGBToColor(1, 2, 3), RGBToColor(200, 0, 0), RGBToColor(1, 2, 4)};
  DistanceLog log;
  ProgressMeter meter = NoProgress();
  // A spread of 1 admits only distance 0, so different colours stay apart, even entries 0 and 2,
  // which are 11 apart.
  auto result = OptimisePalette(palette, SpreadLimit(1), log, meter);
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(*result, palette);
  ASSERT_EQ(log.count, 9);
  ASSERT_EQ(log.distances.size(), 9u);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      // The log is row by row, entry i against entry j at i * 3 + j, and includes each entry
      // against itself. As no entry changes, the distances are those of the original palette.
      EXPECT_EQ(log.distances[i * 3 + j] == 0, i == j) << i << ", " << j;
      EXPECT_EQ(log.distances[i * 3 + j], ColourDistance(palette[i], palette[j]));
    }
  }
}

TEST(OptimiseColoursTest, SpreadTwelvePullsNeighboursOntoTheLaterColour) {
  const TColor a = RGBToColor(10, 10, 10);
  const TColor b = RGBToColor(10, 10, 11);
  Bitmap picture = PictureOf(2, 2, {a, b, b, a});
  auto result = OptimiseColours(picture, {a, b}, 12);
  ASSERT_TRUE(result.has_value());
  // Entry 0 meets itself at 0, then b at 11, which is below 12, and takes b's colour. Entry 1 then
  // meets the changed entry 0 at distance 0, which is why the third figure is 0 and not 11.
  EXPECT_THAT(result->log.distances, ElementsAre(0, 11, 0, 0));
  EXPECT_THAT(DistanceLogLines(result->log), ElementsAre("0", "11", "0", "0"));
  EXPECT_THAT(result->palette, ElementsAre(b, b));
  EXPECT_THAT(PixelsOf(picture), Each(b));
  // Only the two pixels of colour a count; those already at b are not changes.
  EXPECT_EQ(result->pixels_changed, 2);
}

TEST(OptimiseColoursTest, ChainsOfNearColoursFollowTheInPlaceOrder) {
  // 0 takes 1, which is within reach of 2, so 0 ends at 2's colour although 0 and 2 lie far apart;
  // 1 takes 2; 2 stays. The pixel pass compares with the entries as changed, so a pixel of colour 0 finds
  // none within the spread any more and keeps its colour.
  const TColor c0 = RGBToColor(0, 0, 0), c1 = RGBToColor(0, 0, 3), c2 = RGBToColor(0, 0, 6);
  Bitmap picture = PictureOf(3, 1, {c0, c1, c2});
  auto result = OptimiseColours(picture, {c0, c1, c2}, 100);  // 11 * 9 = 99 < 100, 11 * 36 is not
  ASSERT_TRUE(result.has_value());
  // Entry 0 takes c1 at distance 99 and is then compared as c1 with c2, again 99. The pixel of
  // colour c0 meets only c2, at 11 * 36 = 396, while the pixel of colour c1 is 99 away and moves.
  EXPECT_THAT(result->palette, ElementsAre(c2, c2, c2));
  EXPECT_THAT(PixelsOf(picture), ElementsAre(c0, c2, c2));
}

TEST(OptimiseColoursTest, AnEmptyPaletteDoesNothing) {
  Bitmap picture = PictureOf(1, 1, {clWhite});
  auto result = OptimiseColours(picture, {}, 1e9);
  // The result has a value even with nothing to do, since a missing one would mean cancelled.
  ASSERT_TRUE(result.has_value());
  EXPECT_THAT(result->palette, IsEmpty());
  EXPECT_EQ(result->log.count, 0);
  EXPECT_THAT(DistanceLogLines(result->log), IsEmpty());
  EXPECT_THAT(PixelsOf(picture), ElementsAre(clWhite));
}

TEST(OptimiseColoursTest, AStalePaletteRecoloursOnlyPixelsWithinTheSpread) {
  // The palette comes from another picture: the pixel far from every entry keeps its colour.
  const TColor near = RGBToColor(100, 100, 100), far = RGBToColor(0, 0, 0);
  Bitmap picture = PictureOf(2, 1, {RGBToColor(101, 100, 100), far});
  // One red step is a distance of 30, and the comparison is strict, so 31 is the smallest whole
  // spread that reaches it.
  auto result = OptimiseColours(picture, {near}, 31);
  ASSERT_TRUE(result.has_value());
  EXPECT_THAT(PixelsOf(picture), ElementsAre(near, far));
  EXPECT_EQ(result->pixels_changed, 1);
}

// Random palettes of close colours, so that chains and repeated hits in a row are frequent, against the
// pixel-by-pixel version; block edges of the fast passes are crossed by palettes longer than 64.
TEST(OptimiseColoursTest, MatchesTheOneByOnePassesOnRandomInput) {
  // The fixed seed repeats the same input on every run of a build, so a failure can be reproduced.
  std::mt19937 random(11);
  const double spreads[] = {0, 1, 11, 11.5, 60, 200, 1000, 5000, 1e7};
  for (int size : {1, 2, 5, 63, 64, 65, 130}) {
    for (double spread : spreads) {
      SCOPED_TRACE(::testing::Message() << size << " colours, spread " << spread);
      // Channels differ by at most 12, so distances reach at most 100 * 144 = 14400: the spread
      // 1e7 joins everything, the middle ones only some pairs.
      std::uniform_int_distribution<int> channel(100, 112);
      std::vector<TColor> palette;
      for (int i = 0; i < size; ++i) palette.push_back(RGBToColor(channel(random), channel(random), channel(random)));
      Bitmap picture(13, 11);
      // Wider than the palette's range, so that some pixels can lie out of reach of the entries.
      std::uniform_int_distribution<int> any(90, 120);
      for (int y = 0; y < 11; ++y) {
        for (int x = 0; x < 13; ++x) picture.SetPixel(x, y, RGBToColor(any(random), any(random), any(random)));
      }
      // Both versions change their picture in place, so each needs its own copy of the same start.
      Bitmap expected_picture = picture;
      const auto expected = ReferenceOptimise(expected_picture, palette, spread);

      auto result = OptimiseColours(picture, palette, spread);
      ASSERT_TRUE(result.has_value());
      EXPECT_EQ(result->palette, expected.palette);
      EXPECT_EQ(PixelsOf(picture), PixelsOf(expected_picture));
      ASSERT_EQ(result->log.count, static_cast<std::int64_t>(expected.distances.size()));
      if (result->log.count <= kMaxLoggedDistances) {
        EXPECT_EQ(result->log.distances, expected.distances);
      } else {
        EXPECT_THAT(result->log.distances, IsEmpty());
      }
      // -1 stands for no value: a palette of one colour has the single distance 0, so the largest
      // is 0 and the smallest nonzero stays -1.
      int largest = -1, smallest = -1;
      for (int d : expected.distances) {
        largest = std::max(largest, d);
        if (d > 0 && (smallest < 0 || d < smallest)) smallest = d;
      }
      EXPECT_EQ(result->log.largest, largest);
      EXPECT_EQ(result->log.smallest_nonzero, smallest);
    }
  }
}

TEST(OptimiseColoursTest, APictureWithAColourTableStoresTheNearestTableColour) {
  const TColor a = RGBToColor(10, 10, 10), b = RGBToColor(10, 10, 11), c = RGBToColor(200, 0, 0);
  // The table lacks b. The pixel of colour a is moved to b, 11 away, but can be stored only as the
  // nearest table colour, so later reads do not give b.
  Bitmap picture(2, 1, 8, {a, c});
  picture.SetPixel(0, 0, a);
  picture.SetPixel(1, 0, c);
  Bitmap expected_picture = picture;
  ReferenceOptimise(expected_picture, {a, b, c}, 12);
  auto result = OptimiseColours(picture, {a, b, c}, 12);
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(picture.BitsPerPixel(), 8);
  EXPECT_EQ(PixelsOf(picture), PixelsOf(expected_picture));
}

TEST(DistanceLogLinesTest, SummarisesALogTooLongToList) {
  struct Case {
    const char* name;
    DistanceLog log;
    std::vector<std::string> expected;
  };
  // The figures after the list are the smallest nonzero and the largest distance, then the spreads
  // for 1, 10 and 50 %. A count of 5000 is well below the listing limit, so here it is the empty
  // list that brings the summary. A smallest value of -1 is printed as "нет".
  const Case cases[] = {
      {"listed", {3, {0, 11, 0}, 11, 11, {}}, {"0", "11", "0"}},
      {"summary",
       {5000, {}, 11, 650250, {12, 56, 300}},
       {"Расстояний: 5000 (не выведены по одному), наименьшее ненулевое: 11, наибольшее: 650250",
        "Разброс, при котором сливаются 1 % цветов: 12, 10 % цветов: 56, 50 % цветов: 300"}},
      {"summary of equal colours",
       {5000, {}, -1, 0, {}},
       {"Расстояний: 5000 (не выведены по одному), наименьшее ненулевое: нет, наибольшее: 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DistanceLogLines(c.log), c.expected);
  }
}

TEST(OptimiseColoursTest, LogsASummaryBeyondTheLimitAndEveryDistanceUpToIt) {
  // 1000 colours give 1,000,000 distances, the most that are listed; 1001 give 1,002,001. Colour i is red
  // i % 256 and green 5 * (i / 256): each has a neighbour one red step (30) away.
  for (int size : {1000, 1001}) {
    SCOPED_TRACE(size);
    std::vector<TColor> palette;
    for (int i = 0; i < size; ++i) palette.push_back(RGBToColor(i % 256, 5 * (i / 256), 0));
    Bitmap picture = PictureOf(1, 1, {palette[0]});
    // Spread 1 leaves these distinct colours as they are, so the logged distances are those of the
    // palette as built.
    auto result = OptimiseColours(picture, palette, 1);
    ASSERT_TRUE(result.has_value());
    const auto lines = DistanceLogLines(result->log);
    if (static_cast<std::int64_t>(size) * size <= kMaxLoggedDistances) {
      ASSERT_EQ(lines.size(), static_cast<std::size_t>(size * size));
      EXPECT_EQ(lines[0], "0");
      EXPECT_EQ(lines[1], "30");
      EXPECT_EQ(lines[256], std::to_string(59 * 25));  // colour 256 is red 0, green 5
      EXPECT_EQ(lines.back(), "0");
    } else {
      // The largest distance joins red 0 with red 255 and green 0 with green 15, the value for i
      // from 768. With every nearest neighbour at 30, each share needs 31, the first whole spread
      // above it.
      EXPECT_THAT(lines, ElementsAre("Расстояний: 1002001 (не выведены по одному), наименьшее ненулевое: 30, "
                                     "наибольшее: " +
                                         std::to_string(30 * 255 * 255 + 59 * 15 * 15),
                                     "Разброс, при котором сливаются 1 % цветов: 31, 10 % цветов: 31, 50 % "
                                     "цветов: 31"));
    }
  }
}

TEST(MergingSpreadsTest, SpreadsThatMergeAShareOfTheColours) {
  struct Case {
    const char* name;
    std::vector<TColor> palette;
    std::vector<int> spreads;  // for 1, 10 and 50 %
  };
  // 1001 colours: 40 in pairs one blue step (11) apart, 448 in rows four blue steps (176) apart, 512 in
  // rows eight blue steps (704) apart, and white, far from all. Sorted nearest distances: 40 of 11, 448 of
  // 176, 512 of 704, one larger: 1 % is the 11th colour, 10 % the 101st, 50 % the 501st.
  std::vector<TColor> spaced;
  // Pairs start 12 blue steps apart, so the nearest colour to each is its partner, one step away.
  for (int pair = 0; pair < 20; ++pair) {
    spaced.push_back(RGBToColor(255, 0, pair * 12));
    spaced.push_back(RGBToColor(255, 0, pair * 12 + 1));
  }
  // Seven rows of 64 colours give 448, and sixteen rows of 32 give 512. Rows lie four green steps
  // apart, 59 * 16 = 944, more than the 704 between neighbours within the wider rows, so the
  // nearest colour is in the same row.
  for (int row = 0; row < 7; ++row)
    for (int b = 0; b < 256; b += 4) spaced.push_back(RGBToColor(0, row * 4, b));
  for (int row = 7; row < 23; ++row)
    for (int b = 0; b < 256; b += 8) spaced.push_back(RGBToColor(0, row * 4, b));
  spaced.push_back(RGBToColor(255, 255, 255));
  ASSERT_EQ(spaced.size(), 1001u);
  // A colour twice: its nearest other entry is at distance 0, merged by any spread from 1.
  std::vector<TColor> doubled = {RGBToColor(1, 2, 3), RGBToColor(1, 2, 3), RGBToColor(200, 0, 0)};
  // A spread must exceed the distance it merges, so each figure is one more than the distance
  // picked: 11 gives 12, 176 gives 177. Shares round up: half of three colours is the second, here
  // at distance 0. A single colour has no neighbour and gives an empty list.
  const Case cases[] = {
      {"spaced", spaced, {12, 177, 705}},
      {"a colour twice", doubled, {1, 1, 1}},
      {"two colours", {RGBToColor(0, 0, 0), RGBToColor(0, 0, 1)}, {12, 12, 12}},
      {"one colour", {RGBToColor(0, 0, 0)}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MergingSpreads(c.palette), c.spreads);
  }
}

TEST(OptimiseColoursTest, ACancelledOptimisationLeavesThePictureAsItWas) {
  const TColor a = RGBToColor(10, 10, 10), b = RGBToColor(10, 10, 11);
  struct Case {
    int cancel_at;
    bool cancelled;  // the write of the 200 pixels is the second half of the work
  };
  for (const Case c : {Case{0, true}, Case{30, true}, Case{70, false}}) {
    SCOPED_TRACE(c.cancel_at);
    Bitmap picture = PictureOf(200, 1, std::vector<TColor>(200, a));
    const Bitmap before = picture;
    // Returning false asks for a stop. With 0 the first report already does so, with 30 it comes
    // before the write, and with 70 only during it.
    auto result = OptimiseColours(picture, {a, b}, 12, [&c](int percent) { return percent < c.cancel_at; });
    EXPECT_EQ(!result.has_value(), c.cancelled);
    if (c.cancelled) {
      // No pixel may be written before the new colours have all been worked out; otherwise an
      // early stop would leave a half-changed picture.
      EXPECT_EQ(picture, before);
    } else {
      // Cancelling while the picture is written is too late by design: the pass then completes.
      EXPECT_THAT(PixelsOf(picture), Each(b));
    }
  }
}

}  // namespace
}  // namespace rzk

#include <gtest/gtest.h>

#include <vector>

#include "base/Error.h"
#include "imaging/StockLimits.h"

namespace rzk {
namespace {

const TColor kRed = RGBToColor(255, 0, 0);
const TColor kPink = RGBToColor(255, 120, 140);
const TColor kPurple = RGBToColor(150, 0, 200);
const TColor kBlue = RGBToColor(0, 0, 255);
const TColor kOrange = RGBToColor(255, 140, 0);

TEST(StockLimitsTest, ThePixelsThatFitWorstMoveToTheirNextBestPortal) {
  // Red tiles for two pixels: of two reds and a purple, the purple leaves for blue; of the pink and the
  // orange left over, each goes where it fits next.
  const TileColourMatcher matcher({kRed, kBlue, kOrange}, ColourMetric::kCIEDE2000);
  const std::vector<TColor> colours = {kRed, kPurple, kRed};
  std::vector<std::uint16_t> assignment = {0, 0, 0};
  EXPECT_EQ(ApplyStockLimits(assignment, colours, matcher, {2, std::nullopt, std::nullopt}), 1);
  EXPECT_EQ(assignment, (std::vector<std::uint16_t>{0, 1, 0}));
}

TEST(StockLimitsTest, ANextBestPortalWithoutStockIsPassedOver) {
  const TileColourMatcher matcher({kRed, kPink, kBlue}, ColourMetric::kCIEDE2000);
  const std::vector<TColor> colours = {kRed, kRed, kPurple, RGBToColor(250, 60, 70)};
  std::vector<std::uint16_t> assignment = {0, 0, 0, 0};
  // Red holds 2, pink 0: the two worst-fitting (purple, then the light red) go to blue.
  EXPECT_EQ(ApplyStockLimits(assignment, colours, matcher, {2, 0, 5}), 2);
  EXPECT_EQ(assignment, (std::vector<std::uint16_t>{0, 0, 2, 2}));
}

TEST(StockLimitsTest, PixelsOfOneColourLeaveEvenlySpread) {
  struct Case {
    int pixels;
    std::int64_t stock;
    std::vector<int> leaving;  // positions, in row order
  };
  const Case cases[] = {
      {8, 4, {1, 3, 5, 7}},
      {9, 6, {1, 4, 7}},
      {5, 0, {0, 1, 2, 3, 4}},
      {6, 5, {3}},
  };
  const TileColourMatcher matcher({kRed, kBlue}, ColourMetric::kWeightedRgb);
  for (const Case& c : cases) {
    const std::vector<TColor> colours(static_cast<std::size_t>(c.pixels), kPurple);
    std::vector<std::uint16_t> assignment(static_cast<std::size_t>(c.pixels), 0);
    ApplyStockLimits(assignment, colours, matcher, {c.stock, std::nullopt});
    std::vector<int> leaving;
    for (int i = 0; i < c.pixels; ++i)
      if (assignment[static_cast<std::size_t>(i)] == 1) leaving.push_back(i);
    EXPECT_EQ(leaving, c.leaving) << c.pixels << " pixels, stock " << c.stock;
  }
}

// Two portals of the same colour: the second takes what the first cannot hold, and nothing else moves.
TEST(StockLimitsTest, ASecondPortalOfTheSameColourTakesTheOverflow) {
  const TileColourMatcher matcher({kRed, kBlue, kRed}, ColourMetric::kCIEDE2000);
  const std::vector<TColor> colours(10, kRed);
  std::vector<std::uint16_t> assignment(10, 0);
  EXPECT_EQ(ApplyStockLimits(assignment, colours, matcher, {6, 100, 4}), 4);
  EXPECT_EQ(CountTiles(assignment, 3), (std::vector<std::int64_t>{6, 0, 4}));
}

TEST(StockLimitsTest, TooFewTilesAltogetherChangeNothing) {
  const TileColourMatcher matcher({kRed, kBlue}, ColourMetric::kCIEDE2000);
  const std::vector<TColor> colours = {kRed, kRed, kBlue, kBlue, kRed};
  std::vector<std::uint16_t> assignment = {0, 0, 1, 1, 0};
  const std::vector<std::uint16_t> before = assignment;
  EXPECT_THROW(ApplyStockLimits(assignment, colours, matcher, {2, 2}), Error);
  EXPECT_EQ(assignment, before);
  // Exactly enough is enough.
  EXPECT_EQ(ApplyStockLimits(assignment, colours, matcher, {2, 3}), 1);
  EXPECT_EQ(CountTiles(assignment, 2), (std::vector<std::int64_t>{2, 3}));
}

}  // namespace
}  // namespace rzk

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/FileIO.h"
#include "imaging/JpegImport.h"
#include "imaging/NearestTileTable.h"

namespace rzk {
namespace {

namespace fs = std::filesystem;

// The six tile colours of the demo profile, and a tile maker's sixteen.
const std::vector<TColor> kDemoTiles = {RGBToColor(200, 30, 30), RGBToColor(240, 200, 40),  RGBToColor(40, 150, 60),
                                        RGBToColor(30, 80, 200), RGBToColor(245, 245, 245), RGBToColor(20, 20, 20)};
const std::vector<TColor> kSixteenTiles = {
    RGBToColor(245, 245, 240), RGBToColor(20, 20, 22),   RGBToColor(128, 128, 130), RGBToColor(190, 190, 188),
    RGBToColor(200, 30, 35),   RGBToColor(235, 120, 30), RGBToColor(245, 210, 50),  RGBToColor(120, 170, 60),
    RGBToColor(30, 110, 50),   RGBToColor(60, 160, 200), RGBToColor(30, 60, 150),   RGBToColor(110, 60, 140),
    RGBToColor(230, 150, 170), RGBToColor(120, 75, 40),  RGBToColor(215, 185, 140), RGBToColor(70, 90, 60),
};

// More tiles than a byte counts: the table keeps two bytes a slot.
std::vector<TColor> ManyTiles() {
  std::vector<TColor> tiles;
  for (int k = 0; k < 300; ++k) tiles.push_back(RGBToColor((k * 37) % 256, (k * 91) % 256, (k * 53) % 256));
  return tiles;
}

// Every distinct colour of the colour photos among the JPEG conformance files.
std::vector<TColor> PhotoColours() {
  std::vector<bool> seen(std::size_t{1} << 24, false);
  std::vector<TColor> colours;
  const fs::path folder = fs::path(RZK_TESTDATA_DIR) / "jpeg" / "jpeg-decoder" / "reftest";
  for (const char* name : {"rgb.jpg", "mjpeg.jpg", "progressive3.jpg"}) {
    const Bitmap photo = DecodeJpeg(ReadWholeFile((folder / name).string()));
    for (int y = 0; y < photo.Height(); ++y)
      for (int x = 0; x < photo.Width(); ++x) {
        const TColor colour = photo.Pixel(x, y);
        if (!seen[colour]) {
          seen[colour] = true;
          colours.push_back(colour);
        }
      }
  }
  return colours;
}

// The table answers exactly what the full search over the tiles answers, the first time a colour is
// looked up and every time after, by every metric.
TEST(NearestTileTableTest, AnswersAsTheFullSearchOnEveryColourOfThePhotos) {
  const std::vector<TColor> colours = PhotoColours();
  ASSERT_GT(colours.size(), 10000u);
  const std::vector<TColor> many = ManyTiles();
  // The most tiles that half a byte a slot holds: the last tile's slot is all ones.
  const std::vector<TColor> fifteen(kSixteenTiles.begin() + 1, kSixteenTiles.end());
  struct Case {
    const char* name;
    const std::vector<TColor>& tiles;
    ColourMetric metric;
  };
  const Case cases[] = {
      {"demo tiles, CIEDE2000", kDemoTiles, ColourMetric::kCIEDE2000},
      {"fifteen tiles, CIEDE2000", fifteen, ColourMetric::kCIEDE2000},
      {"sixteen tiles, CIEDE2000", kSixteenTiles, ColourMetric::kCIEDE2000},
      {"sixteen tiles, CIE76", kSixteenTiles, ColourMetric::kCIE76},
      {"demo tiles, weighted RGB", kDemoTiles, ColourMetric::kWeightedRgb},
  };
  for (const Case& c : cases) {
    const TileColourMatcher matcher(c.tiles, c.metric);
    const NearestTileTable table(matcher);
    for (int pass = 0; pass < 2; ++pass)
      for (TColor colour : colours) {
        const int expected = matcher.Nearest(colour);
        ASSERT_EQ(table.Nearest(colour), expected) << c.name << " pass " << pass << " colour " << colour;
      }
  }
  // Two bytes a slot: every 32nd colour of the photos, the search over 300 tiles being long.
  const TileColourMatcher matcher(many, ColourMetric::kWeightedRgb);
  const NearestTileTable table(matcher);
  for (int pass = 0; pass < 2; ++pass)
    for (std::size_t i = 0; i < colours.size(); i += 32) {
      const int expected = matcher.Nearest(colours[i]);
      ASSERT_EQ(table.Nearest(colours[i]), expected) << "300 tiles, pass " << pass << " colour " << colours[i];
    }
}

// No two colours share a slot, so no colour can be answered with another's tile.
TEST(NearestTileTableTest, EveryColourHasASlotOfItsOwn) {
  std::vector<bool> taken(std::size_t{1} << 24, false);
  for (TColor colour = 0; colour < (1u << 24); ++colour) {
    const std::size_t slot = NearestTileTable::Slot(colour);
    ASSERT_LT(slot, taken.size()) << colour;
    ASSERT_FALSE(taken[slot]) << colour;
    taken[slot] = true;
  }
  EXPECT_EQ(NearestTileTable::Slot(RGBToColor(1, 2, 3) | 0xFF000000u), NearestTileTable::Slot(RGBToColor(1, 2, 3)));
}

}  // namespace
}  // namespace rzk

/*
 * Tests the extraction of a picture's palette and the counting of pixels per palette entry. Small
 * pictures have answers written out by hand; random ones are checked against a slow search or
 * count over the same picture, so no expected colours are stored for them. Both functions return
 * an optional that is empty after a progress callback returns false, which is why results are
 * tested or dereferenced before comparing. Extraction goes by columns and counting reports by
 * rows, and the progress tests rely on that difference.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "PaletteReference.h"
#include "imaging/ImagePalette.h"

namespace rzk {
namespace {

using ::rzk::testing::PictureOf;
using ::rzk::testing::ReferencePalette;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

constexpr TColor kRed = RGBToColor(255, 0, 0);
constexpr TColor kGreen = RGBToColor(0, 255, 0);
constexpr TColor kBlue = RGBToColor(0, 0, 255);
constexpr TColor kGrey = RGBToColor(128, 128, 128);

struct PaletteCase {
  const char* name;
  int width;
  int height;
  // Must hold width * height colours.
  std::vector<TColor> pixels;  // row by row
  std::vector<TColor> expected;
};

TEST(ExtractImagePaletteTest, ListsColoursInOrderOfFirstAppearanceColumnByColumn) {
  const PaletteCase cases[] = {
      {"empty picture", 0, 0, {}, {}},
      {"one pixel", 1, 1, {kGrey}, {kGrey}},
      // Left column red over green, right column blue over red.
      {"2x2 of three colours", 2, 2, {kRed, kBlue, kGreen, kRed}, {kRed, kGreen, kBlue}},
      // Row by row this would give red, blue, green; down the columns green comes first in column 0.
      {"columns before rows", 3, 2, {kRed, kBlue, kBlue, kGreen, kGrey, kGrey}, {kRed, kGreen, kBlue, kGrey}},
      {"one colour everywhere", 3, 3, std::vector<TColor>(9, kBlue), {kBlue}},
      {"black is a colour", 2, 1, {clBlack, clWhite}, {clBlack, clWhite}},
  };
  for (const PaletteCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto palette = ExtractImagePalette(PictureOf(c.width, c.height, c.pixels));
    // An empty picture still gives a value, an empty palette; no value at all is what a cancelled
    // run gives.
    ASSERT_TRUE(palette.has_value());
    EXPECT_THAT(*palette, ElementsAreArray(c.expected));
  }
}

// A picture of `width` x `height` in `bits` per pixel whose pixels are drawn from `colours` colours.
Bitmap RandomPicture(std::mt19937& random, int width, int height, int bits, int colours) {
  std::vector<TColor> table;
  std::uniform_int_distribution<int> channel(0, 255);
  for (int i = 0; i < colours; ++i) table.push_back(RGBToColor(channel(random), channel(random), channel(random)));
  // At 8 bits or fewer the table becomes the picture's own palette, so `colours` must not exceed 2
  // to the power `bits`: at most 16 for 4 bits, 2 for 1 bit.
  Bitmap picture = bits <= 8 ? Bitmap(width, height, bits, table) : Bitmap(width, height, bits);
  // Both ends are inclusive, hence colours - 1; `colours` must be at least 1.
  std::uniform_int_distribution<int> pick(0, colours - 1);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) picture.SetPixel(x, y, table[static_cast<std::size_t>(pick(random))]);
  }
  return picture;
}

TEST(ExtractImagePaletteTest, MatchesTheLinearSearchInEveryLayout) {
  struct Layout {
    int bits;
    int colours;
  };
  // One generator runs through all the cases, so adding or reordering a layout or size changes
  // every picture after it.
  std::mt19937 random(7);
  for (const Layout layout : {Layout{24, 40}, Layout{24, 3000}, Layout{8, 200}, Layout{4, 16}, Layout{1, 2},
                              Layout{16, 100}, Layout{32, 100}}) {
    // Widths 23 and 37 end a row inside a byte at 1 bit per pixel: 23 pixels take two bytes and
    // seven bits of a third.
    for (const auto& [width, height] : {std::pair{1, 37}, std::pair{37, 1}, std::pair{23, 17}, std::pair{64, 48}}) {
      SCOPED_TRACE(::testing::Message() << layout.bits << " bits, " << width << "x" << height);
      const Bitmap picture = RandomPicture(random, width, height, layout.bits, layout.colours);
      auto palette = ExtractImagePalette(picture);
      ASSERT_TRUE(palette.has_value());
      EXPECT_EQ(*palette, ReferencePalette(picture));
    }
  }
}

TEST(ExtractImagePaletteTest, ReportsProgressByColumnAndStopsWhenCancelled) {
  std::mt19937 random(3);
  // With 200 columns two fall on each percent, so a report after every column would repeat values.
  const Bitmap picture = RandomPicture(random, 200, 3, 24, 50);

  std::vector<int> seen;
  auto palette = ExtractImagePalette(picture, [&](int percent) {
    seen.push_back(percent);
    return true;
  });
  ASSERT_TRUE(palette.has_value());
  ASSERT_FALSE(seen.empty());
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  // The values are known to be sorted here, so equal ones are neighbours and this finds any
  // repeat.
  EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end()) << "a percentage was reported twice";
  EXPECT_EQ(seen.back(), 100);

  int calls = 0;
  auto cancelled = ExtractImagePalette(picture, [&](int percent) {
    ++calls;
    return percent < 10;
  });
  EXPECT_FALSE(cancelled.has_value());
  // Reports at 0 to 9 go on and the one at 10 cancels, 11 calls in whole steps; the limit leaves
  // one spare.
  EXPECT_LE(calls, 12);
}

TEST(CountPaletteColoursTest, CountsThePixelsOfEachEntry) {
  const Bitmap picture = PictureOf(3, 2, {kRed, kBlue, kRed, kGreen, kRed, kRed});
  EXPECT_THAT(*CountPaletteColours(picture, {kRed, kGreen, kBlue}), ElementsAre(4, 1, 1));
  // A stale palette: colours not in the picture count 0, repeated ones count fully each time.
  EXPECT_THAT(*CountPaletteColours(picture, {kGrey, kRed, kRed}), ElementsAre(0, 4, 4));
  EXPECT_THAT(*CountPaletteColours(picture, {}), IsEmpty());
  EXPECT_THAT(*CountPaletteColours(Bitmap(), {kRed}), ElementsAre(0));
}

TEST(CountPaletteColoursTest, MatchesAPixelByPixelCountInEveryLayout) {
  std::mt19937 random(11);
  for (const auto& [bits, colours] : {std::pair{24, 3000}, std::pair{24, 7}, std::pair{8, 200}, std::pair{4, 16},
                                      std::pair{1, 2}, std::pair{16, 100}, std::pair{32, 100}}) {
    SCOPED_TRACE(::testing::Message() << bits << " bits, " << colours << " colours");
    const Bitmap picture = RandomPicture(random, 61, 43, bits, colours);
    std::vector<TColor> palette = ReferencePalette(picture);
    // Entries the picture lacks: neighbours of its colours in value, the ends of the colour range, a repeat,
    // and values no 24-bit colour has.
    const TColor first = palette.front();
    // The loop deduces one type for the whole braced list, so each value must have exactly the
    // type TColor.
    for (TColor extra :
         {first + 1, first - 1, TColor{0}, TColor{0xFFFFFF}, first, kInvalidColor, 0x01000000u | first}) {
      // The index runs from 0 to size - 1, so an extra lands before an existing entry and the last
      // entry stays last.
      palette.insert(palette.begin() + static_cast<std::ptrdiff_t>(random() % palette.size()), extra);
    }
    std::vector<std::int64_t> expected;
    for (TColor entry : palette) {
      std::int64_t n = 0;
      for (int y = 0; y < picture.Height(); ++y) {
        // Whole values are compared, so an entry differing from a pixel only above its low 24 bits
        // adds nothing.
        for (int x = 0; x < picture.Width(); ++x) n += picture.Pixel(x, y) == entry;
      }
      expected.push_back(n);
    }
    EXPECT_EQ(*CountPaletteColours(picture, palette), expected);
  }
}

TEST(CountPaletteColoursTest, ReportsProgressByRowAndStopsWhenCancelled) {
  // Four rows make each report worth 25 percent. Red fills 4 pixels and blue 3; the green one has
  // no entry and is left out of the counts.
  const Bitmap picture = PictureOf(2, 4, {kRed, kBlue, kRed, kGreen, kRed, kRed, kBlue, kBlue});
  std::vector<int> percents;
  const auto counts = CountPaletteColours(picture, {kRed, kBlue}, [&](int percent) {
    percents.push_back(percent);
    return true;
  });
  ASSERT_TRUE(counts.has_value());
  EXPECT_THAT(*counts, ElementsAre(4, 3));
  EXPECT_THAT(percents, ElementsAre(25, 50, 75, 100));

  int calls = 0;
  const auto cancelled = CountPaletteColours(picture, {kRed, kBlue}, [&](int percent) {
    ++calls;
    // 25 goes on and 50 cancels, which makes two calls.
    return percent < 50;
  });
  EXPECT_FALSE(cancelled.has_value());
  EXPECT_EQ(calls, 2) << "the count stops at the report that cancels";
}

}  // namespace
}  // namespace rzk

/*
 * Checks how a Bitmap stores, reads back, resizes and refuses pixels in its different layouts.
 * Expected colours are those a layout can hold, so a lossy write is compared with its stored form
 * and not with the colour passed in. Refused writes and sizes must leave the object as it was.
 */
#include <gtest/gtest.h>

#include "base/Error.h"
#include "imaging/Bitmap.h"

namespace rzk {
namespace {

struct LayoutCase {
  int bits;
  std::vector<TColor> table;
  TColor written;
  TColor read_back;
};

// Every layout stores a colour its own way; a read gives what the layout could keep.
TEST(BitmapTest, SetPixelStoresInTheLayout) {
  const std::vector<TColor> bw = {clBlack, clWhite};
  const std::vector<TColor> four = {clBlack, RGBToColor(255, 0, 0), RGBToColor(0, 255, 0), RGBToColor(0, 0, 255)};
  const LayoutCase cases[] = {
      {1, bw, RGBToColor(200, 200, 200), clWhite},
      {1, bw, RGBToColor(20, 20, 90), clBlack},
      {4, four, RGBToColor(10, 200, 30), RGBToColor(0, 255, 0)},
      {8, four, RGBToColor(0, 10, 250), RGBToColor(0, 0, 255)},
      {16, {}, RGBToColor(255, 128, 0), RGBToColor(255, 132, 0)},  // 5 bits: 128 -> 16 -> 132
      {24, {}, RGBToColor(1, 2, 3), RGBToColor(1, 2, 3)},
      {32, {}, RGBToColor(4, 5, 6), RGBToColor(4, 5, 6)},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.bits);
    Bitmap b(5, 3, c.bits, c.table);
    b.SetPixel(3, 1, c.written);
    EXPECT_EQ(b.Pixel(3, 1), c.read_back);
    EXPECT_EQ(b.BitsPerPixel(), c.bits);
    // Neighbours of the written pixel keep their colour (bits packed into one byte stay apart).
    EXPECT_EQ(b.Pixel(2, 1), b.Pixel(0, 0));
    EXPECT_EQ(b.Pixel(4, 1), b.Pixel(0, 0));
    // The conversion is held to the stored colour, not the written one: at 16 bits a green of 128
    // reads as 132 and must still be 132 at 24 bits.
    const TColor before = b.Pixel(3, 1);
    b.ConvertTo24();
    EXPECT_EQ(b.BitsPerPixel(), 24);
    EXPECT_EQ(b.Pixel(3, 1), before);
  }
}

TEST(BitmapTest, OutsideReadsInvalidAndWritesNothing) {
  Bitmap b(2, 2);
  const Bitmap before = b;
  // One step past each edge: -1, and 2, the first index outside a side of 2.
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}}) {
    EXPECT_EQ(b.Pixel(x, y), kInvalidColor);
    EXPECT_EQ(GetRValue(b.Pixel(x, y)), 255);
    b.SetPixel(x, y, clWhite);
  }
  EXPECT_EQ(b, before);
  EXPECT_EQ(Bitmap().Pixel(0, 0), kInvalidColor);
}

TEST(BitmapTest, SetSizeKeepsTopLeft) {
  Bitmap b(9, 3, 4, {clBlack, clWhite});
  for (int x = 0; x < 9; ++x) b.SetPixel(x, 0, clWhite);
  b.SetSize(5, 2);
  EXPECT_EQ(b.Width(), 5);
  // Five 4-bit pixels take 20 bits, so 3 bytes, padded to a multiple of 4.
  EXPECT_EQ(b.Stride(), 4u);
  EXPECT_EQ(b.Pixel(4, 0), clWhite);
  // Eight 4-bit pixels fit the same 4-byte row, so old pixels could show again if they were not
  // cleared.
  b.SetSize(8, 2);
  EXPECT_EQ(b.Pixel(4, 0), clWhite);
  EXPECT_EQ(b.Pixel(5, 0), clBlack);  // uncovered again: not the old pixel
  EXPECT_THROW(b.SetSize(-1, 2), Error);
  EXPECT_THROW(b.SetSize(Bitmap::kMaxSide, Bitmap::kMaxSide), Error);
  EXPECT_EQ(b.Width(), 8);
}

TEST(BitmapTest, RefusesBadLayouts) {
  EXPECT_THROW(Bitmap(1, 1, 7), Error);
  // A 1-bit index can reach only two table entries.
  EXPECT_THROW(Bitmap(1, 1, 1, {clBlack, clWhite, clBlack}), Error);
  EXPECT_THROW(Bitmap(Bitmap::kMaxSide + 1, 1), Error);
}

}  // namespace
}  // namespace rzk

#include <gtest/gtest.h>

#include "PngReference.h"
#include "base/Error.h"
#include "imaging/PngCodec.h"
#include "support/Pictures.h"
#include "support/TempDir.h"

namespace rzk {
namespace {

using ::rzk::testing::Picture;
using ::rzk::testing::PixelsOf;

// What is written reads back pixel for pixel through an independent reader, in every layout and at sizes whose
// rows do not fill whole words.
TEST(PngCodec, WhatIsWrittenReadsBackPixelForPixel) {
  const testing::TempDir dir("png");
  const Bitmap pictures[] = {
      Picture(1, 1, [](int, int) { return RGBToColor(1, 2, 3); }),
      Picture(37, 11, [](int x, int y) { return RGBToColor(x * 7, y * 23, (x * y) & 0xFF); }),
      Picture(5, 300, [](int x, int y) { return (x + y) % 2 ? clWhite : RGBToColor(0, 0, 128); }, 4,
              {clWhite, RGBToColor(0, 0, 128)}),
  };
  for (const Bitmap& picture : pictures) {
    SCOPED_TRACE(std::to_string(picture.Width()) + " x " + std::to_string(picture.Height()));
    WritePngFile(dir.File("a.png"), picture);
    const Bitmap back = testing::ReadPngReference(dir.File("a.png"));
    ASSERT_EQ(back.Width(), picture.Width());
    ASSERT_EQ(back.Height(), picture.Height());
    EXPECT_EQ(PixelsOf(back), PixelsOf(picture));
  }
}

TEST(PngCodec, AnEmptyPictureIsRefused) { EXPECT_THROW(EncodePng(Bitmap()), Error); }

}  // namespace
}  // namespace rzk

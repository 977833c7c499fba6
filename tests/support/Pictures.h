#pragma once
// Small pictures built pixel by pixel for the tests, and their pixels read back.
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "base/Color.h"
#include "imaging/Bitmap.h"

namespace rzk::testing {

// A picture whose pixel (x, y) is colour(x, y), in the given layout (24 bits by default).
// REQUIRES: for 1, 4 and 8 bits every colour is in the table.
inline Bitmap Picture(int width, int height, const std::function<TColor(int, int)>& colour, int bits = 24,
                      std::vector<TColor> table = {}) {
  Bitmap picture(width, height, bits, std::move(table));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picture.SetPixel(x, y, colour(x, y));
  return picture;
}

// A picture from its pixels, row by row from the top. REQUIRES: pixels holds width * height colours.
inline Bitmap PictureOf(int width, int height, const std::vector<TColor>& pixels, int bits = 24,
                        std::vector<TColor> table = {}) {
  return Picture(
      width, height, [&](int x, int y) { return pixels[static_cast<std::size_t>(y * width + x)]; }, bits,
      std::move(table));
}

// A picture from rows of colours: rows[y][x]. REQUIRES: every row as long as the first.
inline Bitmap PictureFromRows(const std::vector<std::vector<TColor>>& rows) {
  const int height = static_cast<int>(rows.size());
  const int width = height == 0 ? 0 : static_cast<int>(rows[0].size());
  return Picture(width, height, [&](int x, int y) {
    return rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
  });
}

// The colours of every pixel, row by row from the top.
inline std::vector<TColor> PixelsOf(const Bitmap& picture) {
  std::vector<TColor> pixels;
  pixels.reserve(static_cast<std::size_t>(picture.Width()) * static_cast<std::size_t>(picture.Height()));
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) pixels.push_back(picture.Pixel(x, y));
  return pixels;
}

}  // namespace rzk::testing

#include "CliFixtures.h"

#include <utility>

namespace rzk::testing {

Bitmap Picture(int width, int height, const std::vector<TColor>& pixels, int bits, std::vector<TColor> table) {
  Bitmap picture(width, height, bits, std::move(table));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) picture.SetPixel(x, y, pixels[static_cast<std::size_t>(y * width + x)]);
  }
  return picture;
}

std::vector<TColor> PixelsOf(const Bitmap& picture) {
  std::vector<TColor> pixels;
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) pixels.push_back(picture.Pixel(x, y));
  }
  return pixels;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

std::string DemoProfile() { return std::string(RZK_SOURCE_DIR) + "/data/profiles/demo.ini"; }

}  // namespace rzk::testing

#include "imaging/Filters.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "base/Error.h"
#include "base/NumberText.h"

namespace rzk {
namespace {

std::uint8_t Clamp(long long v) { return static_cast<std::uint8_t>(std::clamp<long long>(v, 0, 255)); }

// Blue, green and red of a 24-bit pixel packed into one integer for exact comparisons.
std::uint32_t Packed(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16);
}

}  // namespace

void MirrorImage(Bitmap& picture, bool each_row) {
  picture.ConvertTo24();
  const int width = picture.Width();
  const int height = picture.Height();
  if (each_row) {
    for (int y = 0; y < height; ++y) {
      std::uint8_t* row = picture.ScanLine24(y);
      for (int k = 0, m = width - 1; k < m; ++k, --m) std::swap_ranges(row + 3 * k, row + 3 * k + 3, row + 3 * m);
    }
  } else {
    const std::size_t bytes = static_cast<std::size_t>(width) * 3;
    for (int r = 0, m = height - 1; r < m; ++r, --m) {
      std::swap_ranges(picture.ScanLine24(r), picture.ScanLine24(r) + bytes, picture.ScanLine24(m));
    }
  }
}

TColor GrayOf(TColor color) {
  const long double g = 0.3L * GetRValue(color) + 0.59L * GetGValue(color) + 0.11L * GetBValue(color);
  const int v = static_cast<int>(Round(static_cast<double>(g)));
  return RGBToColor(v, v, v);
}

void GrayScaleRect(Bitmap& picture, int width, int height) {
  const int columns = std::min(width, picture.Width());
  const int rows = std::min(height, picture.Height());
  if (picture.BitsPerPixel() == 24) {
    for (int y = 0; y < rows; ++y) {
      std::uint8_t* p = picture.ScanLine24(y);
      for (int x = 0; x < columns; ++x, p += 3) {
        const auto g = static_cast<std::uint8_t>(GrayOf(RGBToColor(p[2], p[1], p[0])) & 0xFF);
        p[0] = p[1] = p[2] = g;
      }
    }
    return;
  }
  if (picture.BitsPerPixel() <= 8 && !picture.ColorTable().empty()) {
    // The grey of a table colour is again a table colour (the nearest): work it out once per entry.
    const std::vector<TColor>& table = picture.ColorTable();
    std::vector<int> grey_index(std::size_t{1} << picture.BitsPerPixel(), 0);
    for (std::size_t i = 0; i < grey_index.size(); ++i) {
      grey_index[i] = NearestColorIndex(table, GrayOf(i < table.size() ? table[i] : clBlack));
    }
    for (int y = 0; y < rows; ++y) {
      for (int x = 0; x < columns; ++x) picture.SetPixelIndex(x, y, grey_index[picture.PixelIndex(x, y)]);
    }
    return;
  }
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < columns; ++x) picture.SetPixel(x, y, GrayOf(picture.Pixel(x, y)));
  }
}

int TintFactor(int channel) { return static_cast<int>(std::min<long long>(255, Round(2.55L * channel))); }

void TintImage(Bitmap& picture, TColor color) {
  picture.ConvertTo24();
  const long double k_red = TintFactor(GetRValue(color));
  const long double k_green = TintFactor(GetGValue(color));
  const long double k_blue = TintFactor(GetBValue(color));
  for (int y = 0; y < picture.Height(); ++y) {
    std::uint8_t* p = picture.ScanLine24(y);
    for (int x = 0; x < picture.Width(); ++x, p += 3) {
      const double s = (p[0] + p[1] + p[2]) / 300.0;
      p[2] = Clamp(Round(static_cast<double>(k_red * s)));
      p[1] = Clamp(Round(static_cast<double>(k_green * s)));
      p[0] = Clamp(Round(static_cast<double>(k_blue * s)));
    }
  }
}

void PixelateImage(Bitmap& picture, std::uint16_t block_width, std::uint16_t block_height) {
  picture.ConvertTo24();
  if (block_width == 1 && block_height == 1) return;
  const int width = picture.Width();
  const int height = picture.Height();
  for (int x0 = 0; x0 < width; x0 += block_width) {
    const int x1 = std::min(x0 + block_width, width);
    for (int y0 = 0; y0 < height; y0 += block_height) {
      const int y1 = std::min(y0 + block_height, height);
      std::uint64_t sum[3] = {0, 0, 0};
      for (int y = y0; y < y1; ++y) {
        const std::uint8_t* p = picture.ScanLine24(y) + 3 * x0;
        for (int x = x0; x < x1; ++x, p += 3) sum[0] += p[0], sum[1] += p[1], sum[2] += p[2];
      }
      const std::uint64_t count = static_cast<std::uint64_t>(x1 - x0) * (y1 - y0);
      const std::uint8_t mean[3] = {static_cast<std::uint8_t>(sum[0] / count),
                                    static_cast<std::uint8_t>(sum[1] / count),
                                    static_cast<std::uint8_t>(sum[2] / count)};
      for (int y = y0; y < y1; ++y) {
        std::uint8_t* p = picture.ScanLine24(y) + 3 * x0;
        for (int x = x0; x < x1; ++x, p += 3) std::memcpy(p, mean, 3);
      }
    }
  }
}

void SharpenImage(Bitmap& picture, float alpha) {
  if (picture.Width() < 3 || picture.Height() < 3) throw Error("Bitmap must be at least 3x3");
  if (!(alpha > 1) || !(alpha < 6)) throw Error("Alpha must be >1 and <6");
  const float beta = (alpha - 1) / 5;
  const long long b = Round(beta * 65536.0);
  const long long a = Round(alpha * 65536.0);
  picture.ConvertTo24();
  const int width = picture.Width();
  const int height = picture.Height();
  // In place: the row above and the pixel to the left are already the sharpened ones.
  for (int y = 1; y < height - 1; ++y) {
    const std::uint8_t* top = picture.ScanLine24(y - 1);
    std::uint8_t* row = picture.ScanLine24(y);
    const std::uint8_t* bottom = picture.ScanLine24(y + 1);
    for (int x = 1; x < width - 1; ++x) {
      for (int c = 0; c < 3; ++c) {
        const int i = 3 * x + c;
        const long long centre = row[i];
        const long long s = top[i] + row[i - 3] + centre + row[i + 3] + bottom[i];
        row[i] = Clamp(((a * centre + 32767) >> 16) - ((b * s + 32767) >> 16));
      }
    }
  }
}

void ReplaceColorRect(Bitmap& picture, int width, int height, TColor from, TColor to) {
  picture.ConvertTo24();
  const int columns = std::min(width, picture.Width());
  const int rows = std::min(height, picture.Height());
  const std::uint8_t target[3] = {static_cast<std::uint8_t>(GetBValue(to)), static_cast<std::uint8_t>(GetGValue(to)),
                                  static_cast<std::uint8_t>(GetRValue(to))};
  const std::uint32_t match = (static_cast<std::uint32_t>(GetBValue(from))) |
                              (static_cast<std::uint32_t>(GetGValue(from)) << 8) |
                              (static_cast<std::uint32_t>(GetRValue(from)) << 16);
  for (int y = 0; y < rows; ++y) {
    std::uint8_t* p = picture.ScanLine24(y);
    for (int x = 0; x < columns; ++x, p += 3) {
      if (Packed(p) == match) std::memcpy(p, target, 3);
    }
  }
}

void CleanUpImage(Bitmap& picture, int threshold) {
  picture.ConvertTo24();
  const int width = picture.Width();
  const int height = picture.Height();
  // The nine positions of a pixel whose clamped coordinates all differ from it can be at most 8; a threshold
  // of 8 or more changes nothing.
  if (threshold >= 8) return;
  auto at = [&](int x, int y) { return picture.ScanLine24(y) + 3 * static_cast<std::size_t>(x); };
  for (int x = 0; x < width; ++x) {
    const int xs[3] = {std::max(x - 1, 0), x, std::min(x + 1, width - 1)};
    for (int y = 0; y < height; ++y) {
      const int ys[3] = {std::max(y - 1, 0), y, std::min(y + 1, height - 1)};
      std::uint8_t* self = at(x, y);
      const std::uint32_t c = Packed(self);
      int k = 0;
      for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) k += Packed(at(xs[i], ys[j])) != c;
      }
      if (k > threshold) std::memmove(self, at(xs[2], ys[2]), 3);
    }
  }
}

}  // namespace rzk

#include "imaging/Filters.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "base/Error.h"
#include "base/NumberText.h"

namespace rzk {
namespace {

std::uint8_t Clamp(long long v) { return static_cast<std::uint8_t>(std::clamp<long long>(v, 0, 255)); }

// The nearest integer to an extended-precision value, halves to even, without a detour through a double.
long long RoundExtended(long double value) { return std::llrintl(value); }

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
    if (width < 2) return;
    for (int y = 0; y < height; ++y) {
      std::uint8_t* row = picture.ScanLine24(y);
      // Pixel by pixel as three bytes each way: swap_ranges over three bytes is a loop of its own.
      for (std::uint8_t *left = row, *right = row + 3 * static_cast<std::ptrdiff_t>(width - 1); left < right;
           left += 3, right -= 3) {
        std::uint8_t a[3], b[3];
        std::memcpy(a, left, 3);
        std::memcpy(b, right, 3);
        std::memcpy(left, b, 3);
        std::memcpy(right, a, 3);
      }
    }
  } else {
    const std::size_t bytes = static_cast<std::size_t>(width) * 3;
    for (int r = 0, m = height - 1; r < m; ++r, --m) {
      std::swap_ranges(picture.ScanLine24(r), picture.ScanLine24(r) + bytes, picture.ScanLine24(m));
    }
  }
}

TColor GrayOf(TColor color) {
  const int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
  // 0.3 r + 0.59 g + 0.11 b is (30 r + 59 g + 11 b) / 100. Away from a half the extended-precision sum rounds
  // like the exact one (it is off by far less than the 0.01 to the nearest half); at a half its own rounding
  // error decides the side, so that case rounds the extended sum itself. Going through a double first would
  // make it an exact half again and send it to the even neighbour: (0, 5, 5) sums to 3.4999... and is 3.
  const int hundredths = 30 * r + 59 * g + 11 * b;
  int v;
  if (hundredths % 100 != 50) {
    v = (hundredths + 50) / 100;
  } else {
    const long double sum = 0.3L * r + 0.59L * g + 0.11L * b;
    v = static_cast<int>(RoundExtended(sum));
  }
  return RGBToColor(v, v, v);
}

void GrayScaleRect(Bitmap& picture, int width, int height) {
  const int columns = std::min(width, picture.Width());
  const int rows = std::min(height, picture.Height());
  if (picture.BitsPerPixel() == 24) {
    for (int y = 0; y < rows; ++y) {
      std::uint8_t* p = picture.ScanLine24(y);
      for (int x = 0; x < columns; ++x, p += 3) {
        // GrayOf inlined: the integer path, and GrayOf itself for the rare exact halves.
        const int hundredths = 30 * p[2] + 59 * p[1] + 11 * p[0];
        const auto g = hundredths % 100 != 50 ? static_cast<std::uint8_t>((hundredths + 50) / 100)
                                              : static_cast<std::uint8_t>(GrayOf(RGBToColor(p[2], p[1], p[0])) & 0xFF);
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
  // The result depends only on the channel's factor and the pixel's sum of channels (0 to 765): one table per
  // channel, filled with the very arithmetic of the tint.
  const int factors[3] = {TintFactor(GetBValue(color)), TintFactor(GetGValue(color)), TintFactor(GetRValue(color))};
  std::vector<std::uint8_t> table[3];
  for (int c = 0; c < 3; ++c) {
    table[c].resize(766);
    for (int sum = 0; sum <= 765; ++sum) {
      const double s = sum / 300.0;
      // The product of the 8-bit factor and the double S is exact in extended precision and rounded as it is.
      table[c][sum] = Clamp(RoundExtended(static_cast<long double>(factors[c]) * s));
    }
  }
  for (int y = 0; y < picture.Height(); ++y) {
    std::uint8_t* p = picture.ScanLine24(y);
    for (int x = 0; x < picture.Width(); ++x, p += 3) {
      const int sum = p[0] + p[1] + p[2];
      p[0] = table[0][sum];
      p[1] = table[1][sum];
      p[2] = table[2][sum];
    }
  }
}

void PixelateImage(Bitmap& picture, std::uint16_t block_width, std::uint16_t block_height) {
  picture.ConvertTo24();
  if (block_width == 1 && block_height == 1) return;
  const int width = picture.Width();
  const int height = picture.Height();
  // The blocks do not overlap, so the order they are taken in does not matter: a band of blocks at a time, its
  // rows read once from left to right.
  const int columns = (width + block_width - 1) / block_width;
  std::vector<std::uint64_t> sums(static_cast<std::size_t>(columns) * 3);
  std::vector<std::uint8_t> means(static_cast<std::size_t>(columns) * 3);
  for (int y0 = 0; y0 < height; y0 += block_height) {
    const int y1 = std::min(y0 + block_height, height);
    std::fill(sums.begin(), sums.end(), 0);
    for (int y = y0; y < y1; ++y) {
      const std::uint8_t* p = picture.ScanLine24(y);
      for (int x = 0, block = 0; x < width; ++block) {
        const int end = std::min(x + block_width, width);
        std::uint64_t b = 0, g = 0, r = 0;
        for (; x < end; ++x, p += 3) b += p[0], g += p[1], r += p[2];
        sums[3 * block] += b, sums[3 * block + 1] += g, sums[3 * block + 2] += r;
      }
    }
    for (int block = 0; block < columns; ++block) {
      const int x0 = block * block_width;
      const std::uint64_t count = static_cast<std::uint64_t>(std::min(x0 + block_width, width) - x0) * (y1 - y0);
      for (int c = 0; c < 3; ++c) means[3 * block + c] = static_cast<std::uint8_t>(sums[3 * block + c] / count);
    }
    for (int y = y0; y < y1; ++y) {
      std::uint8_t* p = picture.ScanLine24(y);
      for (int x = 0, block = 0; x < width; ++block) {
        const int end = std::min(x + block_width, width);
        for (; x < end; ++x, p += 3) std::memcpy(p, &means[3 * block], 3);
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
  // The nine positions of a pixel can differ from it at most 8 times: a threshold of 8 or more changes nothing.
  if (threshold >= 8 || picture.Empty()) return;
  // The pass goes column by column, so it runs over a copy stored by columns, one integer per pixel.
  const std::size_t h = static_cast<std::size_t>(height);
  std::vector<std::uint32_t> columns(static_cast<std::size_t>(width) * h);
  // Copied in tiles, so that both the rows read and the columns written stay in the cache.
  constexpr int kTile = 64;
  for (int y0 = 0; y0 < height; y0 += kTile) {
    for (int x0 = 0; x0 < width; x0 += kTile) {
      const int y1 = std::min(y0 + kTile, height), x1 = std::min(x0 + kTile, width);
      for (int y = y0; y < y1; ++y) {
        const std::uint8_t* p = picture.ScanLine24(y) + 3 * static_cast<std::size_t>(x0);
        for (int x = x0; x < x1; ++x, p += 3) columns[x * h + y] = Packed(p);
      }
    }
  }
  bool changed = false;
  for (int x = 0; x < width; ++x) {
    const std::uint32_t* left = &columns[std::max(x - 1, 0) * h];
    std::uint32_t* self = &columns[x * h];
    const std::uint32_t* right = &columns[std::min(x + 1, width - 1) * h];
    for (int y = 0; y < height; ++y) {
      const int up = std::max(y - 1, 0), down = std::min(y + 1, height - 1);
      const std::uint32_t c = self[y];
      const int k = (left[up] != c) + (left[y] != c) + (left[down] != c) + (self[up] != c) + (self[down] != c) +
                    (right[up] != c) + (right[y] != c) + (right[down] != c);
      if (k > threshold) {
        self[y] = right[down];
        changed = true;
      }
    }
  }
  if (!changed) return;
  for (int y0 = 0; y0 < height; y0 += kTile) {
    for (int x0 = 0; x0 < width; x0 += kTile) {
      const int y1 = std::min(y0 + kTile, height), x1 = std::min(x0 + kTile, width);
      for (int y = y0; y < y1; ++y) {
        std::uint8_t* p = picture.ScanLine24(y) + 3 * static_cast<std::size_t>(x0);
        for (int x = x0; x < x1; ++x, p += 3) {
          const std::uint32_t c = columns[x * h + y];
          p[0] = static_cast<std::uint8_t>(c), p[1] = static_cast<std::uint8_t>(c >> 8),
          p[2] = static_cast<std::uint8_t>(c >> 16);
        }
      }
    }
  }
}

}  // namespace rzk

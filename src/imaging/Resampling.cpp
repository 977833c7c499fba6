/*
 * Resizes pictures in two ways, by picking nearest source pixels and by averaging 4 x 4 blocks.
 * Both build a separate bitmap in the source's layout, row by row from the top, and report to a
 * ProgressMeter after each row. Only a finished pass moves that bitmap into `result`, so a cancel
 * or an exception leaves `result` alone, and `result` may be the same object as `source`.
 */
#include "imaging/Resampling.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/Error.h"
#include "base/NumberText.h"

namespace rzk {
namespace {

// Pixel x of `out` is pixel columns[x] of `in`, each `Bytes` long.
template <std::size_t Bytes>
void CopyColumns(const std::uint8_t* in, std::uint8_t* out, const std::vector<int>& columns) {
  for (const int column : columns) {
    std::memcpy(out, in + static_cast<std::size_t>(column) * Bytes, Bytes);
    out += Bytes;
  }
}

}  // namespace

bool StretchPicture(const Bitmap& source, int width, int height, Bitmap& result, const ProgressCallback& progress) {
  if (width < 1 || height < 1) {
    throw Error("Invalid picture size (" + std::to_string(width) + " x " + std::to_string(height) + ")");
  }
  Bitmap target(width, height, source.BitsPerPixel(), source.ColorTable(), source.Masks());
  const std::int64_t source_width = source.Width();
  const std::int64_t source_height = source.Height();
  const int bits = source.BitsPerPixel();
  const std::size_t pixel_bytes = static_cast<std::size_t>(bits / 8);
  // Source column of every target column, worked out once.
  std::vector<int> columns(width);
  // The product is 64-bit, so wide pictures do not overflow it, and x < width keeps the quotient
  // below source_width. Ten columns stretched to four take columns 0, 2, 5 and 7.
  for (int x = 0; x < width; ++x) columns[x] = static_cast<int>(x * source_width / width);
  ProgressMeter meter(progress, height);
  int last_sy = -1;
  for (int y = 0; y < height; ++y) {
    const int sy = static_cast<int>(y * source_height / height);
    // sy never decreases, so equal rows are neighbours: 2 rows stretched to 5 read 0, 0, 0, 1, 1.
    // The initial -1 keeps row 0 out of this branch, where y - 1 would be invalid.
    if (sy == last_sy) {
      // Enlarged: this row is the one above again.
      std::memcpy(target.Row(y), target.Row(y - 1), target.Stride());
    } else if (bits >= 8) {
      const std::uint8_t* in = source.Row(sy);
      std::uint8_t* out = target.Row(y);
      switch (pixel_bytes) {
        // A copy of a size known here is a move of a register or two; of a size known at run time, a call.
        case 3:
          CopyColumns<3>(in, out, columns);
          break;
        case 4:
          CopyColumns<4>(in, out, columns);
          break;
        case 2:
          CopyColumns<2>(in, out, columns);
          break;
        default:
          CopyColumns<1>(in, out, columns);
          break;
      }
    } else {
      // Below 8 bits several pixels share a byte, so they move by index instead of by memcpy.
      for (int x = 0; x < width; ++x) target.SetPixelIndex(x, y, source.PixelIndex(columns[x], sy));
    }
    last_sy = sy;
    // A cancel at the last row still counts: the complete target is dropped.
    if (!meter.Advance()) return false;
  }
  result = std::move(target);
  return true;
}

int QuarterSide(int n) { return static_cast<int>(Round(n / 4.0)); }

bool ReduceByFour(const Bitmap& source, Bitmap& result, const ProgressCallback& progress) {
  const int width = source.Width();
  const int height = source.Height();
  Bitmap reduced(QuarterSide(width), QuarterSide(height), source.BitsPerPixel(), source.ColorTable(), source.Masks());
  const bool direct = source.BitsPerPixel() == 24;
  ProgressMeter meter(progress, reduced.Height());
  for (int a = 0; a < reduced.Height(); ++a) {
    for (int b = 0; b < reduced.Width(); ++b) {
      int sum[3] = {0, 0, 0};  // red, green, blue
      for (int j = 0; j < 4; ++j) {
        const int y = 4 * a + j;
        for (int i = 0; i < 4; ++i) {
          const int x = 4 * b + i;
          // A side that rounds up reaches past the edge: 11 columns give 3 blocks, and the last
          // reads columns 8 to 11. Column 11 must go through Pixel, since the raw pointer would
          // leave the row.
          if (direct && x < width && y < height) {
            const std::uint8_t* p = source.ScanLine24(y) + 3 * static_cast<std::size_t>(x);
            sum[0] += p[2], sum[1] += p[1], sum[2] += p[0];
          } else {
            const TColor c = source.Pixel(x, y);  // kInvalidColor outside: 255 in every channel
            sum[0] += GetRValue(c), sum[1] += GetGValue(c), sum[2] += GetBValue(c);
          }
        }
      }
      // The largest sum, 16 * 255 = 4080, gives 255, so each mean fits its channel.
      reduced.SetPixel(b, a,
                       RGBToColor(static_cast<int>(Round(sum[0] / 16.0)), static_cast<int>(Round(sum[1] / 16.0)),
                                  static_cast<int>(Round(sum[2] / 16.0))));
    }
    if (!meter.Advance()) return false;
  }
  result = std::move(reduced);
  return true;
}

}  // namespace rzk

/*
 * Keeps the pixels in one zero-filled buffer of padded rows and translates between those bytes and
 * colour values. Pixel and SetPixel choose the path by bits per pixel: 24 bits are plain bytes, 16
 * and 32 bits go through the channel masks, and the smaller layouts go through an index into the
 * colour table. Size, stride, table, masks and buffer depend on one another, so they change
 * together, and only after the new size has been checked. ConvertTo24 and SetSize replace the
 * buffer when they have work to do, which leaves pointers taken earlier from Row dangling.
 */
#include "imaging/Bitmap.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <utility>

#include "base/Error.h"

namespace rzk {
namespace {

// Runs before the pixel buffer is allocated. Zero sides pass, so an empty picture is allowed. A
// picture can meet the side limit and still fail on pixels: 32768 x 4096 is exactly 2^27 and
// passes, 32768 x 4097 does not.
void CheckSize(int width, int height) {
  if (width < 0 || height < 0 || width > Bitmap::kMaxSide || height > Bitmap::kMaxSide ||
      std::int64_t{width} * height > Bitmap::kMaxPixels) {
    throw Error("Picture too large (" + std::to_string(width) + " x " + std::to_string(height) + ")");
  }
}

bool IsTableLayout(int bits_per_pixel) { return bits_per_pixel == 1 || bits_per_pixel == 4 || bits_per_pixel == 8; }

// Widens the channel under `mask` of `raw` to 0..255, rounding to nearest.
int Widen(std::uint32_t raw, std::uint32_t mask) {
  // An empty mask has no lowest bit: countr_zero would give 32, and shifting a 32-bit value by 32
  // is undefined.
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const std::uint64_t max = mask >> shift;
  const std::uint64_t value = (raw & mask) >> shift;
  // Adding half of max before dividing rounds to nearest. With mask 0x7C00 max is 31, so a channel
  // value of 16 gives (16 * 255 + 15) / 31 = 132. The 64-bit type keeps the product from
  // overflowing under wide masks.
  return static_cast<int>((value * 255 + max / 2) / max);
}

// The inverse of Widen: scales 0..255 down to the width of the mask and moves it into place. For
// 132 under a 5-bit mask it gives (132 * 31 + 127) / 255 = 16, the value Widen started from.
// Channels of up to 8 bits survive this round trip unchanged.
std::uint32_t Narrow(int channel, std::uint32_t mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const std::uint64_t max = mask >> shift;
  const std::uint64_t value = (static_cast<std::uint64_t>(channel) * max + 127) / 255;
  return static_cast<std::uint32_t>(value << shift) & mask;
}

}  // namespace

// Other layouts get zero masks, since their pixels are not read through masks.
ChannelMasks DefaultChannelMasks(int bits_per_pixel) {
  if (bits_per_pixel == 16) return {0x7C00, 0x03E0, 0x001F, 0};
  if (bits_per_pixel == 32) return {0x00FF0000, 0x0000FF00, 0x000000FF, 0};
  return {};
}

std::size_t RowStride(int width, int bits_per_pixel) {
  // Rounds the bits up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 =
  // 4 words, so 16 bytes of which the last is padding.
  return static_cast<std::size_t>((static_cast<std::int64_t>(width) * bits_per_pixel + 31) / 32 * 4);
}

int NearestColorIndex(const std::vector<TColor>& table, TColor color) {
  int best = 0;
  // A negative value means no entry has been compared yet, so the first one is taken whatever its
  // distance.
  long best_distance = -1;
  for (int i = 0; i < static_cast<int>(table.size()); ++i) {
    const long dr = GetRValue(table[i]) - GetRValue(color);
    const long dg = GetGValue(table[i]) - GetGValue(color);
    const long db = GetBValue(table[i]) - GetBValue(color);
    const long distance = dr * dr + dg * dg + db * db;
    if (best_distance < 0 || distance < best_distance) {
      best = i;
      best_distance = distance;
      if (distance == 0) break;
    }
  }
  return best;
}

Bitmap::Bitmap(int width, int height) : Bitmap(width, height, 24) {}

Bitmap::Bitmap(int width, int height, int bits_per_pixel, std::vector<TColor> color_table, ChannelMasks masks) {
  CheckSize(width, height);
  switch (bits_per_pixel) {
    case 1:
    case 4:
    case 8:
      // A shorter table is accepted, and Pixel covers the missing entries. A longer one is refused
      // because its extra colours could not be reached by any index of this width.
      if (color_table.size() > (std::size_t{1} << bits_per_pixel)) {
        throw Error("Colour table of " + std::to_string(color_table.size()) + " entries for " +
                    std::to_string(bits_per_pixel) + " bits per pixel");
      }
      // Drops the top byte, so that entries hold plain RGB, like the colours SetPixel compares
      // them with.
      for (TColor& c : color_table) c &= 0xFFFFFF;
      color_table_ = std::move(color_table);
      break;
    case 16:
    case 32:
      // Defaults apply only when all four masks are zero. A single zero colour mask is kept, and
      // that channel then reads as 0.
      masks_ = masks == ChannelMasks{} ? DefaultChannelMasks(bits_per_pixel) : masks;
      break;
    case 24:
      break;
    default:
      throw Error("Unsupported bits per pixel: " + std::to_string(bits_per_pixel));
  }
  width_ = width;
  height_ = height;
  bits_per_pixel_ = bits_per_pixel;
  stride_ = RowStride(width, bits_per_pixel);
  pixels_.assign(stride_ * static_cast<std::size_t>(height), 0);
}

// The alpha bits take no part in the colour.
TColor Bitmap::ColorOfRaw(std::uint32_t raw) const {
  return RGBToColor(Widen(raw, masks_.red), Widen(raw, masks_.green), Widen(raw, masks_.blue));
}

// Bits outside the three colour masks come out as 0, so writing a colour to a pixel also clears
// its alpha bits.
std::uint32_t Bitmap::RawOfColor(TColor color) const {
  return Narrow(GetRValue(color), masks_.red) | Narrow(GetGValue(color), masks_.green) |
         Narrow(GetBValue(color), masks_.blue);
}

int Bitmap::PixelIndex(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || !IsTableLayout(bits_per_pixel_)) return -1;
  const std::uint8_t* row = Row(y);
  switch (bits_per_pixel_) {
    case 1:
      // The leftmost pixel sits in the highest bit: x = 10 is in byte 1, shifted down by 7 - 2 =
      // 5.
      return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4:
      // Even x is the high half of the byte, odd x the low half.
      return (x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4;
    default:
      return row[x];
  }
}

TColor Bitmap::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return kInvalidColor;
  const std::uint8_t* row = Row(y);
  switch (bits_per_pixel_) {
    case 24: {
      const std::uint8_t* p = row + static_cast<std::size_t>(x) * 3;
      return RGBToColor(p[2], p[1], p[0]);
    }
    case 16: {
      const std::uint8_t* p = row + static_cast<std::size_t>(x) * 2;
      return ColorOfRaw(static_cast<std::uint32_t>(p[0] | (p[1] << 8)));
    }
    case 32: {
      const std::uint8_t* p = row + static_cast<std::size_t>(x) * 4;
      return ColorOfRaw(static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                        (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24));
    }
    default: {
      // Cannot be -1 here, because the bounds were checked above and the remaining layouts all
      // have a table. It can still exceed a short table.
      const int index = PixelIndex(x, y);
      return index < static_cast<int>(color_table_.size()) ? color_table_[index] : clBlack;
    }
  }
}

void Bitmap::SetPixel(int x, int y, TColor color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // Without this a system colour's top byte would stay in the value. kInvalidColor becomes plain
  // white.
  color &= 0xFFFFFF;
  std::uint8_t* row = Row(y);
  switch (bits_per_pixel_) {
    case 24: {
      std::uint8_t* p = row + static_cast<std::size_t>(x) * 3;
      p[0] = static_cast<std::uint8_t>(GetBValue(color));
      p[1] = static_cast<std::uint8_t>(GetGValue(color));
      p[2] = static_cast<std::uint8_t>(GetRValue(color));
      return;
    }
    case 16: {
      const std::uint32_t raw = RawOfColor(color);
      std::uint8_t* p = row + static_cast<std::size_t>(x) * 2;
      p[0] = static_cast<std::uint8_t>(raw);
      p[1] = static_cast<std::uint8_t>(raw >> 8);
      return;
    }
    case 32: {
      const std::uint32_t raw = RawOfColor(color);
      std::uint8_t* p = row + static_cast<std::size_t>(x) * 4;
      for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(raw >> (8 * i));
      return;
    }
    default:
      break;
  }
  // A table without entries has nothing to choose from: index 0 is what every pixel already is.
  SetPixelIndex(x, y, color_table_.empty() ? 0 : NearestColorIndex(color_table_, color));
}

void Bitmap::SetPixelIndex(int x, int y, int index) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || !IsTableLayout(bits_per_pixel_)) return;
  std::uint8_t* row = Row(y);
  if (bits_per_pixel_ == 8) {
    row[x] = static_cast<std::uint8_t>(index);
  } else if (bits_per_pixel_ == 4) {
    // A larger index would spill into the neighbouring pixel's half of the byte, which the masks
    // below preserve.
    index &= 0x0F;
    std::uint8_t& b = row[x >> 1];
    b = (x & 1) ? static_cast<std::uint8_t>((b & 0xF0) | index) : static_cast<std::uint8_t>((b & 0x0F) | (index << 4));
  } else {
    std::uint8_t& b = row[x >> 3];
    const std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
    b = (index & 1) ? (b | bit) : (b & ~bit);
  }
}

void Bitmap::ConvertTo24() {
  if (bits_per_pixel_ == 24) return;
  // Built aside through Pixel, which still needs the old layout, table and masks. The move at the
  // end then replaces all of them at once, leaving the table empty and the masks zero.
  Bitmap converted(width_, height_);
  for (int y = 0; y < height_; ++y) {
    std::uint8_t* out = converted.Row(y);
    for (int x = 0; x < width_; ++x, out += 3) {
      const TColor c = Pixel(x, y);
      out[0] = static_cast<std::uint8_t>(GetBValue(c));
      out[1] = static_cast<std::uint8_t>(GetGValue(c));
      out[2] = static_cast<std::uint8_t>(GetRValue(c));
    }
  }
  *this = std::move(converted);
}

void Bitmap::SetSize(int width, int height) {
  if (width == width_ && height == height_) return;
  // The check and the new buffer come before any member changes, so an exception from either
  // leaves the picture as it was.
  CheckSize(width, height);
  const std::size_t stride = RowStride(width, bits_per_pixel_);
  std::vector<std::uint8_t> pixels(stride * static_cast<std::size_t>(height), 0);
  const int rows = std::min(height, height_);
  const int columns = std::min(width, width_);
  // Whole bytes of the kept columns; a partial last byte (1 and 4 bits) keeps only its kept pixels.
  const std::size_t kept_bits = static_cast<std::size_t>(columns) * bits_per_pixel_;
  const std::size_t whole = kept_bits / 8;
  const unsigned rest_bits = kept_bits % 8;
  for (int y = 0; y < rows; ++y) {
    std::uint8_t* out = pixels.data() + static_cast<std::size_t>(y) * stride;
    const std::uint8_t* in = Row(y);
    std::memcpy(out, in, whole);
    // Keeps the high bits, where the leftmost pixels are. Five columns of 4 bits are 20 bits: two
    // whole bytes and 4 bits left, and the low byte of 0xFF00 >> 4 is 0xF0. Without the mask,
    // cut-off pixels would stay behind in the padding, or old padding would turn into pixels when
    // the picture grows.
    if (rest_bits) out[whole] = static_cast<std::uint8_t>(in[whole] & (0xFF00 >> rest_bits));
  }
  width_ = width;
  height_ = height;
  stride_ = stride;
  pixels_ = std::move(pixels);
}

}  // namespace rzk

#pragma once
// Bitmap: a picture that keeps the pixel layout of the file it came from.
//
// A picture read from a 4-bit BMP stays a 4-bit picture with its colour table until an operation that works
// on whole rows of bytes asks for ConvertTo24(); saving it then writes the layout it has at that moment.
// Two ways in:
//   - by colour value: Pixel(x, y) / SetPixel(x, y, c), in every layout. Reads outside the picture give
//     kInvalidColor (every channel 255, so it counts as white); writes outside change nothing. Writing into a
//     picture with a colour table stores the nearest colour of the table; into 16 or 32 bits, the colour
//     reduced to the bits of the channel masks.
//   - by rows: Row(y) gives the bytes of row y in the picture's own layout, ScanLine24(y) the blue, green,
//     red bytes of a 24-bit picture. Row 0 is the top row; every row is padded to a multiple of 4 bytes.
//
// A Bitmap is a plain value: copying copies the pixels. It is not thread-safe; concurrent const use is fine,
// anything else needs the owner's lock (see ImageEditorTab for the shared working image).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/Color.h"

namespace rzk {

// The colour value that a read outside the picture gives (the toolkit's CLR_INVALID).
constexpr TColor kInvalidColor = 0xFFFFFFFFu;

// Bit masks of the channels of a 16- or 32-bit pixel (the pixel read as a little-endian integer).
struct ChannelMasks {
  std::uint32_t red = 0;
  std::uint32_t green = 0;
  std::uint32_t blue = 0;
  std::uint32_t alpha = 0;
  friend bool operator==(const ChannelMasks&, const ChannelMasks&) = default;
};

// The masks a BMP without bit fields implies: 5-5-5 for 16 bits, 8-8-8 for 32 bits.
ChannelMasks DefaultChannelMasks(int bits_per_pixel);

class Bitmap {
 public:
  // Largest side and pixel count a picture may have. Anything larger is refused by the constructors and by
  // SetSize with Error "Picture too large (W x H)", so a hostile header cannot make us allocate gigabytes.
  static constexpr int kMaxSide = 32768;
  static constexpr std::int64_t kMaxPixels = std::int64_t{1} << 27;

  // The empty picture: 0 x 0, 24 bits per pixel.
  Bitmap() = default;
  // A black 24-bit picture.
  Bitmap(int width, int height);
  // A picture of the given layout, every pixel bytes zero (colour table entry 0, or black).
  // REQUIRES: bits_per_pixel is 1, 4, 8, 16, 24 or 32; for 1, 4 and 8 bits the table holds at most
  // 2^bits_per_pixel colours (missing entries read as black); for 16 and 32 bits the masks are the
  // channel masks (zero masks mean DefaultChannelMasks). Throws Error on a violation or a picture too large.
  Bitmap(int width, int height, int bits_per_pixel, std::vector<TColor> color_table = {}, ChannelMasks masks = {});

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }
  int BitsPerPixel() const { return bits_per_pixel_; }
  // Colours of the table (red in bits 0-7), empty above 8 bits per pixel.
  const std::vector<TColor>& ColorTable() const { return color_table_; }
  // Channel masks of a 16- or 32-bit picture; zero masks for the other layouts.
  const ChannelMasks& Masks() const { return masks_; }
  // Bytes per row, padded to a multiple of 4.
  std::size_t Stride() const { return stride_; }

  // Colour of pixel (x, y), or kInvalidColor outside the picture.
  TColor Pixel(int x, int y) const;
  // Stores `color` (its low 24 bits) at (x, y) in the picture's layout; nothing outside the picture.
  void SetPixel(int x, int y, TColor color);
  // Index in the colour table of pixel (x, y); -1 outside the picture or above 8 bits per pixel.
  int PixelIndex(int x, int y) const;
  // Stores table index `index` (its low BitsPerPixel() bits) at (x, y); nothing outside the picture or above 8
  // bits per pixel.
  void SetPixelIndex(int x, int y, int index);

  // Bytes of row y in the picture's own layout. REQUIRES: 0 <= y < Height().
  std::uint8_t* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * stride_; }
  const std::uint8_t* Row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * stride_; }
  // Blue, green, red bytes of row y. REQUIRES: BitsPerPixel() == 24 and 0 <= y < Height().
  std::uint8_t* ScanLine24(int y) { return Row(y); }
  const std::uint8_t* ScanLine24(int y) const { return Row(y); }

  // Turns the picture into the 24-bit layout with the same colours; nothing to do when it already is.
  void ConvertTo24();
  // New size, keeping the top-left part of the old pixels; new pixels are zero bytes (black, or table entry
  // 0). Throws Error for a negative size or one too large; the picture is then unchanged.
  void SetSize(int width, int height);

  friend bool operator==(const Bitmap&, const Bitmap&) = default;

 private:
  TColor ColorOfRaw(std::uint32_t raw) const;
  std::uint32_t RawOfColor(TColor color) const;

  int width_ = 0;
  int height_ = 0;
  int bits_per_pixel_ = 24;
  std::size_t stride_ = 0;
  std::vector<TColor> color_table_;
  ChannelMasks masks_;
  std::vector<std::uint8_t> pixels_;
};

// Bytes per row of a picture `width` pixels wide at `bits_per_pixel`, padded to a multiple of 4.
std::size_t RowStride(int width, int bits_per_pixel);

// Index of the colour of `table` nearest to `color` (squared distance over red, green and blue; the first
// of equals wins). REQUIRES: `table` is not empty.
int NearestColorIndex(const std::vector<TColor>& table, TColor color);

}  // namespace rzk

#pragma once
// Reading and writing BMP files.
//
// The reader takes 1, 4, 8, 16, 24 and 32 bits per pixel, RLE8 and RLE4, bit fields, bottom-up and top-down
// rows, and the OS/2 core (12 bytes), OS/2 2.x (16 to 64 bytes), Windows (40, 52, 56 bytes), V4 (108) and
// V5 (124) headers. The picture keeps the layout of the file: a 4-bit file gives a 4-bit Bitmap with its colour
// table. Everything is checked before a pixel is decoded: a file that is truncated, claims sizes beyond the
// file or beyond Bitmap's limits, uses a colour index the table does not have, or has RLE data that would write
// outside the picture is refused with Error naming what is wrong. Nothing is read beyond the
// file and nothing is allocated beyond the picture it describes.
//
// The writer writes the layout the picture has: a colour table for 8 bits or fewer, bit fields for 16 and 32
// bits whose masks are not the default ones, bottom-up rows, no compression.
//
// All functions are thread-safe (they share nothing).
#include <cstdint>
#include <string>
#include <string_view>

#include "imaging/Bitmap.h"

namespace rzk {

// Decodes the bytes of a BMP file. Throws Error as described above: "Рисунок BMP неправилен: <what is wrong>".
Bitmap DecodeBmp(std::string_view bytes);
// The same for the bytes of the file at `path`, which the error names: "Файл "<path>" не является правильным
// рисунком BMP: <what is wrong>".
Bitmap DecodeBmpFile(std::string_view bytes, const std::string& path);
// The bytes of a BMP file that holds `picture` in its own layout. REQUIRES: the picture is not empty
// (throws Error "Cannot save an empty picture" otherwise).
std::string EncodeBmp(const Bitmap& picture);

// Reads and decodes a file; Error when it cannot be read or is not a valid BMP.
Bitmap ReadBmpFile(const std::string& path);
// What a BMP file holds, as decoding it finds it.
struct BmpShape {
  int width = 0;
  int height = 0;
  int bits_per_pixel = 0;
  std::size_t table_colours = 0;
};
// The same verdict as ReadBmpFile, from the headers alone where they settle it (rows without compression and
// a full colour table or none); a file with RLE data or a short table is decoded whole. Throws what
// ReadBmpFile throws.
BmpShape ReadBmpShape(const std::string& path);

// Encodes and writes through a temporary file, so on failure the old file stays as it was.
void WriteBmpFile(const std::string& path, const Bitmap& picture);

}  // namespace rzk

/*
 * Builds a whole PNG in memory: pixels are laid out as unfiltered RGB rows, zlib packs them in one
 * call, and the chunks follow the signature in the order IHDR, IDAT, IEND. Each chunk carries its
 * own length and checksum. The file writer encodes before it opens anything, so an encoding error
 * never reaches the disk.
 */
#include "imaging/PngCodec.h"

#include <zlib.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/Error.h"
#include "base/FileIO.h"
#include "base/Messages.h"

namespace rzk {
namespace {

// Most significant byte first, as PNG stores its integers: 640 (0x280) is written as 00 00 02 80.
void PutBigEndian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// Length, type, data and the CRC of type and data.
void PutChunk(std::string& out, std::string_view type, std::string_view data) {
  PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
  // The checksum covers type and data but not the length, so the place where the type begins is
  // kept.
  const std::size_t type_at = out.size();
  out.append(type);
  out.append(data);
  // Taken only after both appends, because a growing string may move its buffer.
  const auto* crc_bytes = reinterpret_cast<const Bytef*>(out.data() + type_at);
  PutBigEndian(out, static_cast<std::uint32_t>(crc32(0L, crc_bytes, static_cast<uInt>(type.size() + data.size()))));
}

}  // namespace

std::string EncodePng(const Bitmap& picture) {
  if (picture.Empty()) throw Error(Tr("Пустую картинку нельзя записать в PNG"));
  const auto width = static_cast<std::size_t>(picture.Width());
  const auto height = static_cast<std::size_t>(picture.Height());
  // Each row: filter type 0 (none), then red, green, blue.
  std::vector<Bytef> rows(height * (1 + 3 * width));
  Bytef* at = rows.data();
  for (int y = 0; y < picture.Height(); ++y) {
    *at++ = 0;
    for (int x = 0; x < picture.Width(); ++x) {
      const TColor c = picture.Pixel(x, y);
      *at++ = static_cast<Bytef>(GetRValue(c));
      *at++ = static_cast<Bytef>(GetGValue(c));
      *at++ = static_cast<Bytef>(GetBValue(c));
    }
  }
  // The bound is the worst case, so the buffer cannot turn out too small; compress2 then replaces
  // it with the size really used, to which the string is cut.
  uLongf packed_size = compressBound(static_cast<uLong>(rows.size()));
  std::string packed(packed_size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packed_size, rows.data(), static_cast<uLong>(rows.size()),
                Z_BEST_SPEED) != Z_OK)
    throw Error(Tr("Не удалось сжать картинку для PNG"));
  packed.resize(packed_size);

  std::string header;
  PutBigEndian(header, static_cast<std::uint32_t>(width));
  PutBigEndian(header, static_cast<std::uint32_t>(height));
  // The explicit length keeps the zero bytes, at which a plain C string would end.
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits a channel, RGB, deflate, no filter set, no interlace

  std::string png("\x89PNG\r\n\x1a\n", 8);
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", packed);
  PutChunk(png, "IEND", {});
  return png;
}

void WritePngFile(const std::string& path, const Bitmap& picture) { WriteFileAtomically(path, EncodePng(picture)); }

}  // namespace rzk

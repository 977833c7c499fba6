#include "imaging/BmpCodec.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "base/Error.h"
#include "base/FileIO.h"
#include "base/Messages.h"

namespace rzk {
namespace {

// Values of the header's compression field. The fixed underlying type lets a raw field value,
// known or not, be held and switched on. kJpeg and kPng are listed so that they can be refused
// with a message of their own.
enum Compression : std::uint32_t {
  kRgb = 0,
  kRle8 = 1,
  kRle4 = 2,
  kBitFields = 3,
  kJpeg = 4,
  kPng = 5,
  kAlphaBitFields = 6,
};

// Sizes in bytes. Field offsets in the information header count from its own start, which is
// kFileHeaderSize bytes into the file.
constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kV4HeaderSize = 108;
// Above this ratio of horizontal to vertical resolution the header is garbage, not a picture.
constexpr std::int64_t kMaxDensityRatio = 100;

// What is wrong with a file's bytes; DecodeBmp and DecodeBmpFile give it the operator's sentence.
class InvalidBmp : public Error {
 public:
  using Error::Error;
};
[[noreturn]] void Invalid(const std::string& reason) { throw InvalidBmp(reason); }

// Little-endian reads of a header; bytes the header does not reach read as 0.
class HeaderBytes {
 public:
  // REQUIRES: begin + size lies within `bytes`. Get checks offsets only against `size`, so callers
  // compare the header size with the file size first.
  HeaderBytes(std::string_view bytes, std::size_t begin, std::size_t size)
      : bytes_(bytes), begin_(begin), size_(size) {}
  std::uint32_t U32(std::size_t at) const { return Get(at, 4); }
  std::int32_t I32(std::size_t at) const { return static_cast<std::int32_t>(Get(at, 4)); }
  std::uint16_t U16(std::size_t at) const { return static_cast<std::uint16_t>(Get(at, 2)); }
  std::int16_t I16(std::size_t at) const { return static_cast<std::int16_t>(Get(at, 2)); }

 private:
  std::uint32_t Get(std::size_t at, int n) const {
    // Reading 0 past the end lets one set of field offsets serve short and long headers. A 16-byte
    // header has no compression field, for example, and so comes out as kRgb.
    if (at + n > size_) return 0;
    std::uint32_t value = 0;
    for (int i = n - 1; i >= 0; --i) value = (value << 8) | static_cast<std::uint8_t>(bytes_[begin_ + at + i]);
    return value;
  }
  std::string_view bytes_;
  std::size_t begin_;
  std::size_t size_;
};

void CheckMasks(const ChannelMasks& m, int bits_per_pixel) {
  const std::uint64_t limit = (std::uint64_t{1} << bits_per_pixel) - 1;
  const std::uint32_t channels[] = {m.red, m.green, m.blue};
  for (std::uint32_t mask : channels) {
    if (mask == 0) Invalid(Tr("у одного из цветов нет ни одного бита"));
    if (mask > limit) Invalid(Tr("маска цвета выходит за пределы точки"));
    // One run of set bits: adding the lowest bit clears the run and leaves no other bit.
    const std::uint64_t shifted = mask >> std::countr_zero(mask);
    if ((shifted & (shifted + 1)) != 0) Invalid(Tr("маска цвета не сплошная"));
  }
  if ((m.red & m.green) || (m.red & m.blue) || (m.green & m.blue)) Invalid(Tr("маски цветов пересекаются"));
}

// What ReadLayout passes on to the decoders. The size, offset and table have been checked against
// the limits and the file; whether the pixel data is complete is left to DecodeRows and DecodeRle.
struct Layout {
  std::uint32_t header_size = 0;
  // 64 bits, so that negating the lowest 32-bit height and multiplying the sides cannot overflow.
  std::int64_t width = 0;
  std::int64_t height = 0;  // positive; `top_down` tells the order
  bool top_down = false;
  int bits_per_pixel = 0;
  std::uint32_t compression = kRgb;
  ChannelMasks masks;
  std::vector<TColor> table;
  std::size_t pixel_offset = 0;
};

// Everything before the pixels lies within this many bytes of the file's start: the largest header, masks and
// colour table.
constexpr int kLayoutBytes = 2048;

// `bytes` is the start of a file of `file_size` bytes, at least kLayoutBytes of it or the whole file.
Layout ReadLayout(std::string_view bytes, std::uint64_t file_size) {
  if (file_size < kFileHeaderSize + 4) Invalid(Tr("файл слишком короткий"));
  if (bytes[0] != 'B' || bytes[1] != 'M') Invalid(Tr("нет подписи BMP"));
  const HeaderBytes file(bytes, 0, kFileHeaderSize);
  // Some OS/2 writers store only the size of the headers here; more than the file holds means a cut file.
  if (file.U32(2) > file_size) Invalid(Tr("файл короче, чем говорит его заголовок"));

  Layout layout;
  layout.header_size = HeaderBytes(bytes, kFileHeaderSize, 4).U32(0);
  const std::uint32_t hs = layout.header_size;
  const bool core = hs == kCoreHeaderSize;
  const bool os2v2 = hs == 16 || hs == 64;
  if (!core && !os2v2 && hs != 40 && hs != 52 && hs != 56 && hs != kV4HeaderSize && hs != 124) {
    Invalid(Tr("неизвестный размер заголовка %1", {std::to_string(hs)}));
  }
  if (kFileHeaderSize + std::uint64_t{hs} > file_size) Invalid(Tr("заголовок оборван"));
  const HeaderBytes info(bytes, kFileHeaderSize, hs);

  int planes;
  if (core) {
    layout.width = info.U16(4);
    layout.height = info.I16(6);
    planes = info.U16(8);
    layout.bits_per_pixel = info.U16(10);
  } else {
    layout.width = info.I32(4);
    layout.height = info.I32(8);
    planes = info.U16(12);
    layout.bits_per_pixel = info.U16(14);
    layout.compression = info.U32(16);
  }
  if (planes != 1) Invalid(Tr("число плоскостей не равно 1"));
  if (layout.width <= 0) Invalid(Tr("ширина равна %1", {std::to_string(layout.width)}));
  if (layout.height == 0) Invalid(Tr("высота равна 0"));
  if (layout.height < 0) {
    layout.top_down = true;
    layout.height = -layout.height;
  }
  if (layout.width > Bitmap::kMaxSide || layout.height > Bitmap::kMaxSide ||
      layout.width * layout.height > Bitmap::kMaxPixels) {
    Invalid(Tr("рисунок слишком велик (%1 x %2)", {std::to_string(layout.width), std::to_string(layout.height)}));
  }
  const int bpp = layout.bits_per_pixel;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) {
    Invalid(Tr("число бит на точку не поддерживается: %1", {std::to_string(bpp)}));
  }
  const std::int64_t x_density = info.I32(24);
  const std::int64_t y_density = info.I32(28);
  if (x_density > 0 && y_density > 0 &&
      (x_density > y_density * kMaxDensityRatio || y_density > x_density * kMaxDensityRatio)) {
    Invalid(Tr("нелепая плотность точек (%1 x %2)", {std::to_string(x_density), std::to_string(y_density)}));
  }

  // OS/2 2.x gives 3 and 4 other meanings (Huffman 1D, RLE24); we read neither.
  std::uint32_t extra_masks = 0;
  switch (layout.compression) {
    case kRgb:
      break;
    case kRle8:
    case kRle4:
      if (bpp != (layout.compression == kRle8 ? 8 : 4)) Invalid(Tr("сжатие RLE не подходит к числу бит на точку"));
      if (layout.top_down) Invalid(Tr("рисунок со сжатием RLE не может храниться сверху вниз"));
      break;
    case kBitFields:
    case kAlphaBitFields:
      if (os2v2) Invalid(Tr("сжатые рисунки OS/2 не поддерживаются"));
      if (bpp != 16 && bpp != 32) Invalid(Tr("битовые маски требуют 16 или 32 бит на точку"));
      if (hs == kInfoHeaderSize) extra_masks = layout.compression == kBitFields ? 12 : 16;
      break;
    case kJpeg:
    case kPng:
      if (os2v2) Invalid(Tr("сжатые рисунки OS/2 не поддерживаются"));
      Invalid(Tr("встроенные рисунки JPEG и PNG не поддерживаются"));
    default:
      Invalid(Tr("неизвестное сжатие %1", {std::to_string(layout.compression)}));
  }
  const std::uint64_t table_start = kFileHeaderSize + std::uint64_t{hs} + extra_masks;
  if (table_start > file_size) Invalid(Tr("маски цветов оборваны"));

  if (layout.compression == kBitFields || layout.compression == kAlphaBitFields) {
    const HeaderBytes masks(bytes, kFileHeaderSize, hs + extra_masks);
    layout.masks = {masks.U32(40), masks.U32(44), masks.U32(48), masks.U32(52)};
    CheckMasks(layout.masks, bpp);
  } else if (bpp == 16 || bpp == 32) {
    layout.masks = DefaultChannelMasks(bpp);
  }

  layout.pixel_offset = file.U32(10);
  if (layout.pixel_offset < table_start || layout.pixel_offset > file_size) {
    Invalid(Tr("начало данных точек %1 лежит за пределами файла", {std::to_string(layout.pixel_offset)}));
  }

  // Writers fill this in for RLE and may leave it 0 otherwise; more than the file holds means a cut file.
  if (!core && info.U32(20) > file_size - layout.pixel_offset) {
    Invalid(Tr("заголовок обещает больше данных точек, чем есть в файле"));
  }

  if (bpp <= 8) {
    const std::uint32_t entry = core ? 3 : 4;
    const std::uint64_t stated = core ? 0 : info.U32(32);
    const std::uint64_t full = std::uint64_t{1} << bpp;
    std::uint64_t count = full;
    if (stated != 0) {
      if (table_start + stated * entry > file_size) Invalid(Tr("таблица цветов выходит за конец файла"));
      count = std::min(stated, full);
    }
    // Tables shorter than the full size are common in OS/2 files: what fits before the pixels is the table.
    count = std::min<std::uint64_t>(count, (layout.pixel_offset - table_start) / entry);
    if (count == 0) Invalid(Tr("нет таблицы цветов"));
    layout.table.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i) {
      const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data() + table_start + i * entry);
      layout.table.push_back(RGBToColor(p[2], p[1], p[0]));
    }
  }
  return layout;
}

void CheckIndices(const Bitmap& picture) {
  const int bpp = picture.BitsPerPixel();
  if (bpp > 8) return;
  const int table_size = static_cast<int>(picture.ColorTable().size());
  if (table_size == (1 << bpp)) return;
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      if (picture.PixelIndex(x, y) >= table_size) Invalid(Tr("номер цвета выходит за таблицу цветов"));
    }
  }
}

// Rows without compression must all be in the file.
void CheckRowsInFile(const Layout& layout, std::uint64_t file_size) {
  const std::uint64_t stride = RowStride(static_cast<int>(layout.width), layout.bits_per_pixel);
  if (layout.pixel_offset + stride * static_cast<std::uint64_t>(layout.height) > file_size)
    Invalid(Tr("файл оборван в данных точек"));
}

void DecodeRows(std::string_view bytes, const Layout& layout, Bitmap& picture) {
  CheckRowsInFile(layout, bytes.size());
  const std::size_t stride = picture.Stride();
  const char* data = bytes.data() + layout.pixel_offset;
  for (int y = 0; y < picture.Height(); ++y) {
    const int file_row = layout.top_down ? y : picture.Height() - 1 - y;
    std::uint8_t* row = picture.Row(y);
    std::memcpy(row, data + static_cast<std::size_t>(file_row) * stride, stride);
    // The padding of a row is ours, not the file's: keep it zero so equal pictures compare equal.
    const std::size_t used = (static_cast<std::size_t>(picture.Width()) * picture.BitsPerPixel() + 7) / 8;
    std::memset(row + used, 0, stride - used);
    const unsigned tail_bits = (static_cast<unsigned>(picture.Width()) * picture.BitsPerPixel()) % 8;
    if (tail_bits) row[used - 1] &= static_cast<std::uint8_t>(0xFF00 >> tail_bits);
  }
}

// RLE: pairs of (count, value) runs, and escapes 0 0 (end of line), 0 1 (end of picture), 0 2 dx dy (move) and
// 0 n (n literal pixels, padded to a whole 16-bit word). Rows go bottom-up; skipped pixels keep index 0.
void DecodeRle(std::string_view bytes, const Layout& layout, Bitmap& picture) {
  const bool four = layout.compression == kRle4;
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data()) + layout.pixel_offset;
  const auto* end = reinterpret_cast<const std::uint8_t*>(bytes.data()) + bytes.size();
  const std::int64_t width = layout.width;
  const std::int64_t height = layout.height;
  std::int64_t x = 0;
  std::int64_t y = 0;  // from the bottom
  auto put = [&](std::uint8_t index) {
    std::uint8_t* row = picture.Row(static_cast<int>(height - 1 - y));
    if (four) {
      std::uint8_t& b = row[x >> 1];
      b = (x & 1) ? static_cast<std::uint8_t>((b & 0xF0) | index)
                  : static_cast<std::uint8_t>((b & 0x0F) | (index << 4));
    } else {
      row[x] = index;
    }
    ++x;
  };
  auto room = [&](std::int64_t count) {
    if (y >= height || x + count > width) Invalid(Tr("данные RLE выходят за пределы рисунка"));
  };
  for (;;) {
    if (end - p < 2) {
      // A picture that ends right after its last row without the end marker is still whole.
      if (y >= height) return;
      Invalid(Tr("данные RLE оборваны"));
    }
    const std::uint8_t count = p[0];
    const std::uint8_t value = p[1];
    p += 2;
    if (count > 0) {
      room(count);
      for (int i = 0; i < count; ++i) put(four ? ((i & 1) ? value & 0x0F : value >> 4) : value);
      continue;
    }
    if (value == 0) {
      x = 0;
      ++y;
    } else if (value == 1) {
      return;
    } else if (value == 2) {
      if (end - p < 2) Invalid(Tr("данные RLE оборваны"));
      x += p[0];
      y += p[1];
      p += 2;
      if (x > width || y > height) Invalid(Tr("смещение RLE уводит за пределы рисунка"));
    } else {
      const int n = value;
      const std::int64_t data_bytes = four ? (n + 1) / 2 : n;
      const std::int64_t padded = (data_bytes + 1) & ~std::int64_t{1};
      if (end - p < data_bytes) Invalid(Tr("данные RLE оборваны"));
      room(n);
      for (int i = 0; i < n; ++i) put(four ? ((i & 1) ? p[i >> 1] & 0x0F : p[i >> 1] >> 4) : p[i]);
      p += std::min<std::int64_t>(padded, end - p);
    }
  }
}

// Appends the low 16 bits, low byte first, whatever the byte order of the processor.
void Put16(std::string& out, std::uint32_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void Put32(std::string& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

Bitmap DecodeBmpBytes(std::string_view bytes) {
  Layout layout = ReadLayout(bytes, bytes.size());
  Bitmap picture(static_cast<int>(layout.width), static_cast<int>(layout.height), layout.bits_per_pixel,
                 std::move(layout.table), layout.masks);
  if (layout.compression == kRle4 || layout.compression == kRle8) {
    DecodeRle(bytes, layout, picture);
  } else {
    DecodeRows(bytes, layout, picture);
  }
  CheckIndices(picture);
  return picture;
}

// Everything of the file before the pixel rows: the headers, the masks and the colour table.
std::string BmpHeaders(const Bitmap& picture) {
  if (picture.Empty()) throw Error("Cannot save an empty picture");
  const int bpp = picture.BitsPerPixel();
  const ChannelMasks& masks = picture.Masks();
  // Default masks are what a reader assumes for kRgb, so they need no bit fields. A 16-bit picture
  // with 5-6-5 masks does, and gets 12 mask bytes and a pixel offset of 14 + 40 + 12 = 66.
  const bool bit_fields = (bpp == 16 || bpp == 32) && masks != DefaultChannelMasks(bpp);
  const bool with_alpha = bit_fields && masks.alpha != 0;
  // The 40-byte header with three masks has no place for alpha, so a picture with an alpha mask
  // takes the longer header, which contains all four.
  const std::uint32_t header_size = with_alpha ? kV4HeaderSize : kInfoHeaderSize;
  const std::uint32_t mask_bytes = bit_fields && !with_alpha ? 12 : 0;
  const auto table_size = static_cast<std::uint32_t>(picture.ColorTable().size());
  const std::size_t stride = picture.Stride();
  const std::size_t image_size = stride * static_cast<std::size_t>(picture.Height());
  const std::uint32_t offset = kFileHeaderSize + header_size + mask_bytes + table_size * 4;

  std::string out;
  out.reserve(offset);
  out += "BM";
  Put32(out, static_cast<std::uint32_t>(offset + image_size));
  Put32(out, 0);
  Put32(out, offset);

  Put32(out, header_size);
  Put32(out, static_cast<std::uint32_t>(picture.Width()));
  // A positive height tells readers that the rows run from the bottom up, which must match the
  // order BmpRows gives.
  Put32(out, static_cast<std::uint32_t>(picture.Height()));
  Put16(out, 1);
  Put16(out, static_cast<std::uint32_t>(bpp));
  Put32(out, bit_fields ? kBitFields : kRgb);
  Put32(out, static_cast<std::uint32_t>(image_size));
  Put32(out, 0);  // no resolution: the machine does not care about print sizes
  Put32(out, 0);
  Put32(out, table_size);
  Put32(out, 0);
  // These bytes land at offset 40 from the start of the header in both forms: behind the short
  // header, or inside the long one.
  if (bit_fields) {
    Put32(out, masks.red);
    Put32(out, masks.green);
    Put32(out, masks.blue);
  }
  if (with_alpha) {
    Put32(out, masks.alpha);
    Put32(out, 0x73524742);  // colour space 'sRGB'
    // The fields so far take 40 + 12 + 4 + 4 = 60 bytes. Zeros fill the remaining 48, so the table
    // and pixels start where `offset` says.
    out.append(kV4HeaderSize - 60, '\0');
  }
  for (TColor c : picture.ColorTable()) {
    out.push_back(static_cast<char>(GetBValue(c)));
    out.push_back(static_cast<char>(GetGValue(c)));
    out.push_back(static_cast<char>(GetRValue(c)));
    out.push_back('\0');
  }
  return out;
}

// The pixel rows as the file holds them, bottom row first.
std::vector<std::string_view> BmpRows(const Bitmap& picture) {
  // The views point into the picture's own buffer, padding included. The picture must outlive them
  // and must not be resized or converted meanwhile.
  std::vector<std::string_view> rows;
  rows.reserve(static_cast<std::size_t>(picture.Height()));
  for (int y = picture.Height() - 1; y >= 0; --y)
    rows.emplace_back(reinterpret_cast<const char*>(picture.Row(y)), picture.Stride());
  return rows;
}

[[noreturn]] void ThrowInvalidFile(const std::string& path, const InvalidBmp& fault) {
  throw Error(Tr("Файл \"%1\" не является правильным рисунком BMP: %2", {path, fault.what()}));
}

}  // namespace

Bitmap DecodeBmp(std::string_view bytes) {
  try {
    return DecodeBmpBytes(bytes);
  } catch (const InvalidBmp& e) {
    throw Error(Tr("Рисунок BMP неправилен: %1", {e.what()}));
  }
}

Bitmap DecodeBmpFile(std::string_view bytes, const std::string& path) {
  try {
    return DecodeBmpBytes(bytes);
  } catch (const InvalidBmp& e) {
    ThrowInvalidFile(path, e);
  }
}

std::string EncodeBmp(const Bitmap& picture) {
  std::string out = BmpHeaders(picture);
  // One allocation for the whole file, so appending the rows does not copy it again and again.
  out.reserve(out.size() + picture.Stride() * static_cast<std::size_t>(picture.Height()));
  for (std::string_view row : BmpRows(picture)) out += row;
  return out;
}

Bitmap ReadBmpFile(const std::string& path) { return DecodeBmpFile(ReadWholeFile(path, FileKind::kBitmap), path); }

BmpShape ReadBmpShape(const std::string& path) {
  std::uint64_t file_size = 0;
  std::string head;
  {
    FilePieces file(path, FileKind::kBitmap);
    head.resize(kLayoutBytes);
    std::size_t got = 0;
    while (got < head.size()) {
      const std::size_t n = file.Read(head.data() + got, head.size() - got);
      if (n == 0) break;
      got += n;
    }
    const bool whole_file = got < head.size();
    head.resize(got);
    file_size = whole_file ? got : std::max<std::uint64_t>(file.Size(), got);
  }
  try {
    const Layout layout = ReadLayout(head, file_size);
    const bool full_table =
        layout.bits_per_pixel > 8 || layout.table.size() == (std::size_t{1} << layout.bits_per_pixel);
    if (layout.compression != kRle4 && layout.compression != kRle8 && full_table) {
      CheckRowsInFile(layout, file_size);
      return {static_cast<int>(layout.width), static_cast<int>(layout.height), layout.bits_per_pixel,
              layout.table.size()};
    }
  } catch (const InvalidBmp& e) {
    ThrowInvalidFile(path, e);
  }
  // RLE data, and indices that a short table may lack, show only in the pixels.
  const Bitmap picture = ReadBmpFile(path);
  return {picture.Width(), picture.Height(), picture.BitsPerPixel(), picture.ColorTable().size()};
}

void WriteBmpFile(const std::string& path, const Bitmap& picture) {
  // The rows go to the file straight from the picture, without a copy of the whole file in between.
  std::vector<std::string_view> pieces = BmpRows(picture);
  // An empty picture throws here, before the file is touched. The string must stay alive until the
  // write is done, since the first piece is only a view of it.
  const std::string headers = BmpHeaders(picture);
  pieces.insert(pieces.begin(), headers);
  WriteFileAtomically(path, pieces);
}

}  // namespace rzk

/*
 * Turns the start of a file into text lines by decoding little-endian integers at fixed header
 * offsets.
 */
#include "imaging/ImageInfo.h"

#include <cstdint>

#include "base/FileIO.h"
#include "base/NumberText.h"

namespace rzk {
namespace {

constexpr std::size_t kHeadersSize = 14 + 40;

// Goes from the highest byte down, so 80 02 00 00 gives 0x280 = 640; a field cut short keeps its
// low bytes.
std::uint32_t Field(std::string_view bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) {
    const std::uint8_t b = at + i < bytes.size() ? static_cast<std::uint8_t>(bytes[at + i]) : 0;
    value = (value << 8) | b;
  }
  return value;
}

}  // namespace

std::vector<std::string> ImageInfoLines(std::string_view file_start) {
  // Width and height are signed: a top-down BMP stores a negative height, shown as -480, not
  // 4294966816.
  return {
      "Filesize:    " + IntToStr(Field(file_start, 2, 4)),
      "Width:       " + IntToStr(static_cast<std::int32_t>(Field(file_start, 18, 4))),
      "Height:      " + IntToStr(static_cast<std::int32_t>(Field(file_start, 22, 4))),
      "BitCount:    " + IntToStr(Field(file_start, 28, 2)),
      "Used:        " + IntToStr(Field(file_start, 46, 4)),
  };
}

std::vector<std::string> ReadImageInfo(const std::string& path) {
  return ImageInfoLines(ReadFileStart(path, kHeadersSize));
}

}  // namespace rzk

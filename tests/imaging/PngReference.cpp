/*
 * Reads a PNG into a Bitmap without any PNG or compression library, so that the tests have a
 * reader independent of the code they check. ReadPngReference walks the chunks, gathers the
 * header, palette and compressed data, has Inflater unpack the data, then undoes the row filters
 * and converts the samples to colours. Inflater keeps its read position, its leftover bits and its
 * output as state shared by all the block readers, so the order of the reads is the order of the
 * format. Problems it detects end in Fail, which throws.
 */
#include "PngReference.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/FileIO.h"

namespace rzk::testing {
namespace {

// Being noreturn, it lets Decode end in a call to it without returning a value.
[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error("PNG reference: " + what); }

// Inflate (RFC 1951): stored, fixed and dynamic Huffman blocks.
class Inflater {
 public:
  // Keeps a reference, so the input must outlive the object. Position and output are not reset, so
  // one object serves one Run.
  explicit Inflater(const std::vector<std::uint8_t>& in) : in_(in) {}

  std::vector<std::uint8_t> Run() {
    bool last = false;
    while (!last) {
      last = Bits(1);
      const int type = Bits(2);
      if (type == 0) {
        // Bits takes whole bytes from the input, so dropping the leftover bits leaves pos_ at the
        // next full byte.
        bit_count_ = 0;  // to the byte boundary
        if (pos_ + 4 > in_.size()) Fail("cut stored block");
        const unsigned len = in_[pos_] | (in_[pos_ + 1] << 8);
        // Skips the two length bytes and the two bytes of their complement.
        pos_ += 4;
        if (pos_ + len > in_.size()) Fail("cut stored block");
        out_.insert(out_.end(), in_.begin() + pos_, in_.begin() + pos_ + len);
        pos_ += len;
      } else if (type == 1) {
        std::array<int, 288> lengths{};
        // The fixed code needs all 288 lengths, although the last two symbols are refused in
        // Block. With them 152 codes have length 8 and the 9-bit codes start at (48 + 152) * 2 =
        // 400; without them they would start at 396.
        for (int i = 0; i < 288; ++i) lengths[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
        std::array<int, 30> distances;
        distances.fill(5);
        Block(Huffman(lengths.data(), 288), Huffman(distances.data(), 30));
      } else if (type == 2) {
        Dynamic();
      } else {
        Fail("bad block type");
      }
    }
    return out_;
  }

 private:
  // A canonical code kept as the number of codes per length and the symbols sorted by length, then
  // by value. Lengths {2, 1, 0, 2} give the symbols 1, 0, 3 with the codes 0, 10, 11. A length of
  // 0 marks an unused symbol.
  struct Huffman {
    Huffman(const int* lengths, int n) : symbols(n) {
      for (int i = 0; i < n; ++i) ++count[lengths[i]];
      // Unused symbols must not count, or the offsets of the real codes would be shifted by their
      // number.
      count[0] = 0;
      std::array<int, 16> offset{};
      for (int len = 1; len < 16; ++len) offset[len] = offset[len - 1] + count[len - 1];
      for (int i = 0; i < n; ++i) {
        if (lengths[i]) symbols[offset[lengths[i]]++] = i;
      }
    }
    std::array<int, 16> count{};
    std::vector<int> symbols;
  };

  // Takes bits from the low end of each byte, the first one becoming the lowest bit of the value.
  // A block starting with byte 5 (binary 101) gives Bits(1) = 1, the last block, then Bits(2) = 2,
  // a dynamic one. Bits(0) is 0 and reads nothing.
  int Bits(int n) {
    int value = 0;
    for (int i = 0; i < n; ++i) {
      if (bit_count_ == 0) {
        if (pos_ >= in_.size()) Fail("data ends early");
        bit_buffer_ = in_[pos_++];
        bit_count_ = 8;
      }
      value |= (bit_buffer_ & 1) << i;
      bit_buffer_ >>= 1;
      --bit_count_;
    }
    return value;
  }

  // Canonical codes are read most significant bit first, one bit at a time.
  int Decode(const Huffman& h) {
    // `first` is the lowest code of the current length and `index` the place of its symbol. With
    // lengths {2, 1, 0, 2} and the bits 1, 1: at length 1 the code 1 is past the single code; at
    // length 2 `first` is 2, `index` is 1 and the code is 3, so symbols[1 + 3 - 2] is 3.
    int code = 0, first = 0, index = 0;
    for (int len = 1; len < 16; ++len) {
      code |= Bits(1);
      const int count = h.count[len];
      if (code - first < count) return h.symbols[index + code - first];
      index += count;
      first = (first + count) << 1;
      code <<= 1;
    }
    Fail("bad Huffman code");
  }

  void Dynamic() {
    const int nlen = Bits(5) + 257, ndist = Bits(5) + 1, ncode = Bits(4) + 4;
    static constexpr int kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    std::array<int, 19> code_lengths{};
    // Lengths the block leaves out stay 0, which means unused.
    for (int i = 0; i < ncode; ++i) code_lengths[kOrder[i]] = Bits(3);
    const Huffman codes(code_lengths.data(), 19);
    // Both codes share one list because a repeat may run from the end of the literal lengths into
    // the distance lengths.
    std::vector<int> lengths(nlen + ndist, 0);
    for (int i = 0; i < nlen + ndist;) {
      const int symbol = Decode(codes);
      if (symbol < 16) {
        lengths[i++] = symbol;
        continue;
      }
      // Symbol 16 repeats the previous length 3 to 6 times; 17 and 18 write zeros, 3 to 10 and 11
      // to 138 of them.
      int repeat, value = 0;
      if (symbol == 16) {
        if (i == 0) Fail("repeat without a length");
        value = lengths[i - 1];
        repeat = 3 + Bits(2);
      } else if (symbol == 17) {
        repeat = 3 + Bits(3);
      } else {
        repeat = 11 + Bits(7);
      }
      if (i + repeat > nlen + ndist) Fail("too many lengths");
      while (repeat--) lengths[i++] = value;
    }
    Block(Huffman(lengths.data(), nlen), Huffman(lengths.data() + nlen, ndist));
  }

  void Block(const Huffman& literals, const Huffman& distances) {
    static constexpr int kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                            31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static constexpr int kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                             2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    static constexpr int kDistBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                          33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                          1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    static constexpr int kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                           6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
    for (;;) {
      const int symbol = Decode(literals);
      if (symbol < 256) {
        out_.push_back(static_cast<std::uint8_t>(symbol));
      } else if (symbol == 256) {
        return;
      } else {
        // Symbols 257 to 285 become 0 to 28. Symbol 265 gives l = 8, so the base 11 and one extra
        // bit make a length of 11 or 12.
        const int l = symbol - 257;
        if (l >= 29) Fail("bad length");
        const int length = kLengthBase[l] + Bits(kLengthExtra[l]);
        const int d = Decode(distances);
        if (d >= 30) Fail("bad distance");
        const std::size_t distance = kDistBase[d] + Bits(kDistExtra[d]);
        if (distance > out_.size()) Fail("distance before the start");
        // Copies byte by byte because the source may overlap what is being written: distance 1
        // with length 5 repeats the last byte five times. The size grows with each push, which
        // moves the source along.
        for (int i = 0; i < length; ++i) out_.push_back(out_[out_.size() - distance]);
      }
    }
  }

  const std::vector<std::uint8_t>& in_;
  std::size_t pos_ = 0;
  int bit_buffer_ = 0;
  int bit_count_ = 0;
  std::vector<std::uint8_t> out_;
};

// The bytes go through uint8_t because char may be signed, and 0x80 and above would then spread
// ones into the higher bits. The caller makes sure that four bytes are there.
std::uint32_t Be32(const std::string& s, std::size_t at) {
  return (std::uint32_t{static_cast<std::uint8_t>(s[at])} << 24) | (static_cast<std::uint8_t>(s[at + 1]) << 16) |
         (static_cast<std::uint8_t>(s[at + 2]) << 8) | static_cast<std::uint8_t>(s[at + 3]);
}

// Picks the neighbour nearest to a + b - c; on a tie left wins over above, and above over upper
// left. For a = 10, b = 20, c = 15 the estimate is 15, so c is taken.
int Paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

}  // namespace

Bitmap ReadPngReference(const std::string& path) {
  const std::string file = ReadWholeFile(path);
  if (file.size() < 8 || file.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) Fail("no signature in " + path);
  int width = 0, height = 0, depth = 0, type = 0;
  std::vector<std::uint8_t> compressed;
  std::vector<TColor> palette;
  // A chunk is a 4-byte length, a 4-byte name, the data and a 4-byte checksum, so it takes 12
  // bytes more than its data.
  for (std::size_t at = 8; at + 12 <= file.size();) {
    const std::uint32_t length = Be32(file, at);
    const std::string name = file.substr(at + 4, 4);
    if (at + 12 + length > file.size()) Fail("cut chunk");
    const std::size_t data = at + 8;
    if (name == "IHDR") {
      width = static_cast<int>(Be32(file, data));
      height = static_cast<int>(Be32(file, data + 4));
      depth = static_cast<std::uint8_t>(file[data + 8]);
      type = static_cast<std::uint8_t>(file[data + 9]);
      if (file[data + 12] != 0) Fail("interlaced");
    } else if (name == "PLTE") {
      for (std::size_t i = 0; i + 3 <= length; i += 3) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(file.data() + data + i);
        palette.push_back(RGBToColor(p[0], p[1], p[2]));
      }
    } else if (name == "IDAT") {
      // The compressed stream may be split between chunks at any byte, so the parts are joined
      // before unpacking.
      compressed.insert(compressed.end(), file.begin() + data, file.begin() + data + length);
    }
    at += 12 + length;
  }
  if (compressed.size() < 2) Fail("no image data");
  compressed.erase(compressed.begin(), compressed.begin() + 2);  // zlib header
  const std::vector<std::uint8_t> raw = Inflater(compressed).Run();

  const int channels = type == 0 ? 1 : type == 2 ? 3 : type == 3 ? 1 : type == 4 ? 2 : 4;
  const int bits_per_pixel = channels * depth;
  // Rounds up to whole bytes: 37 pixels at 1 bit take 5.
  const std::size_t row_bytes = (static_cast<std::size_t>(width) * bits_per_pixel + 7) / 8;
  const int step = std::max(1, bits_per_pixel / 8);  // filter distance in bytes
  if (raw.size() < (row_bytes + 1) * height) Fail("short image data");
  // The row above the first one counts as zeros in the filters.
  std::vector<std::uint8_t> previous(row_bytes, 0), row(row_bytes);
  Bitmap picture(width, height);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* in = raw.data() + y * (row_bytes + 1);
    const int filter = in[0];
    for (std::size_t i = 0; i < row_bytes; ++i) {
      const int a = i >= static_cast<std::size_t>(step) ? row[i - step] : 0;
      const int b = previous[i];
      const int c = i >= static_cast<std::size_t>(step) ? previous[i - step] : 0;
      const int predictor = filter == 0   ? 0
                            : filter == 1 ? a
                            : filter == 2 ? b
                            : filter == 3 ? (a + b) / 2
                                          : Paeth(a, b, c);
      // The sum is taken modulo 256, so 250 + 10 is stored as 4.
      row[i] = static_cast<std::uint8_t>(in[1 + i] + predictor);
    }
    // Sample n of the row, scaled to 0..255 (16-bit samples keep their high byte).
    auto sample = [&](int n) -> int {
      if (depth == 8) return row[n];
      if (depth == 16) return row[2 * n];
      const int per_byte = 8 / depth;
      // The leftmost pixel sits in the highest bits. At depth 2, sample 1 is shifted down by 8 - 2
      // * 2 = 4.
      const int value = (row[n / per_byte] >> (8 - depth * (n % per_byte + 1))) & ((1 << depth) - 1);
      // Palette indexes stay as they are; grey levels are stretched, so 2 at depth 2 becomes 2 *
      // 255 / 3 = 170.
      return type == 3 ? value : value * 255 / ((1 << depth) - 1);
    };
    for (int x = 0; x < width; ++x) {
      TColor c;
      if (type == 3) {
        const int index = sample(x);
        c = index < static_cast<int>(palette.size()) ? palette[index] : clBlack;
      } else if (channels <= 2) {
        // With two channels the second is alpha, which is passed over, as is the fourth in the
        // branch below.
        const int g = sample(x * channels);
        c = RGBToColor(g, g, g);
      } else {
        c = RGBToColor(sample(x * channels), sample(x * channels + 1), sample(x * channels + 2));
      }
      picture.SetPixel(x, y, c);
    }
    // Comes after the pixels are set, because `sample` reads `row`. The old contents that `row`
    // receives are overwritten before they are read.
    previous.swap(row);
  }
  return picture;
}

}  // namespace rzk::testing

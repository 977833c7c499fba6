/*
 * Checks the BMP reader and writer from three sides: pictures made here are encoded and decoded
 * again, headers and RLE streams put together or changed byte by byte are decoded, and a folder of
 * sample files is read from disk. The round trips start from Pattern, while the byte-level cases
 * patch header fields at fixed offsets with Put16 and Put32, so they depend on EncodeBmp writing a
 * 40-byte info header after the 14-byte file header. A refusal must come as an rzk Error, and two
 * of the tests also compare how its message begins.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Error.h"
#include "base/FileIO.h"
#include "imaging/BmpCodec.h"
#include "support/TempDir.h"

namespace rzk {
namespace {

namespace fs = std::filesystem;

// A picture whose pixels differ from each other, in the given layout.
Bitmap Pattern(int width, int height, int bits, std::vector<TColor> table = {}, ChannelMasks masks = {}) {
  Bitmap b(width, height, bits, table, masks);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // With a table, the colour is always one of its entries, so SetPixel has an exact match. The
      // modulo wraps short tables: at x = 8, y = 3 the sum is 14, which in twelve entries gives
      // entry 2.
      const TColor c =
          table.empty() ? RGBToColor(x * 37 + y, y * 11 + 3 * x, (x ^ y) * 29) : table[(x + 2 * y) % table.size()];
      b.SetPixel(x, y, c);
    }
  }
  return b;
}

// Writes the low byte first, as BMP stores its numbers, over four bytes that must already be in
// the string. A negative size is cast to unsigned by the caller: -2 becomes FE FF FF FF.
void Put32(std::string& s, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
void Put16(std::string& s, std::size_t at, std::uint16_t v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>(v >> 8);
}

TEST(BmpCodecTest, EveryLayoutSurvivesARoundTrip) {
  const std::vector<TColor> two = {RGBToColor(10, 20, 30), RGBToColor(200, 100, 0)};
  // Twelve colours where 4 bits could address sixteen: the comparison of the colour tables below
  // fails if the length of a short table is lost.
  const std::vector<TColor> twelve = {0x000000, 0x0000FF, 0x00FF00, 0xFF0000, 0x808080, 0xFFFFFF,
                                      0x123456, 0x654321, 0x0F0F0F, 0xF0F0F0, 0x00FFFF, 0xFF00FF};
  std::vector<TColor> full;
  for (int i = 0; i < 256; ++i) full.push_back(RGBToColor(i, 255 - i, i / 2));
  struct Case {
    const char* name;
    int bits;
    std::vector<TColor> table;
    ChannelMasks masks;
  };
  const Case cases[] = {
      {"1 bit", 1, two, {}},
      {"4 bits, short table", 4, twelve, {}},
      {"8 bits", 8, full, {}},
      {"16 bits 5-5-5", 16, {}, {}},
      {"16 bits 5-6-5", 16, {}, {0xF800, 0x07E0, 0x001F, 0}},
      {"16 bits 4-4-4-4", 16, {}, {0x0F00, 0x00F0, 0x000F, 0xF000}},
      {"24 bits", 24, {}, {}},
      {"32 bits", 32, {}, {}},
      {"32 bits, unusual order", 32, {}, {0x000000FF, 0x00FF0000, 0xFF000000, 0}},
      {"32 bits with alpha", 32, {}, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}},
  };
  // Widths 1 to 9 cover every row padding of every layout.
  for (const Case& c : cases) {
    // At 1 bit per pixel, width 8 fills one byte exactly and width 9 starts a second; at 4 bits an
    // odd width leaves half a byte unused.
    for (int width : {1, 3, 5, 8, 9}) {
      SCOPED_TRACE(std::string(c.name) + ", width " + std::to_string(width));
      const Bitmap original = Pattern(width, 4, c.bits, c.table, c.masks);
      const Bitmap read = DecodeBmp(EncodeBmp(original));
      EXPECT_EQ(read.BitsPerPixel(), c.bits);
      EXPECT_EQ(read.ColorTable(), original.ColorTable());
      // Compared with the masks the original bitmap holds, not with those of the case, which are
      // left empty for several layouts.
      EXPECT_EQ(read.Masks(), original.Masks());
      EXPECT_TRUE(read == original);
    }
  }
}

TEST(BmpCodecTest, ReadsTopDownAndCoreHeaders) {
  const Bitmap original = Pattern(3, 2, 24);
  std::string top_down = EncodeBmp(original);
  // Flip the two rows of the file and say so with a negative height.
  const std::size_t stride = 12;
  // The pixels start at 54, after headers of 14 and 40 bytes, and a row of 3 pixels takes 9 bytes
  // padded to 12. The rows are copied first because the first replace overwrites the row that the
  // second one still needs.
  std::string rows = top_down.substr(54);
  top_down.replace(54, stride, rows.substr(stride, stride));
  top_down.replace(54 + stride, stride, rows.substr(0, stride));
  Put32(top_down, 22, static_cast<std::uint32_t>(-2));
  EXPECT_TRUE(DecodeBmp(top_down) == original);

  // OS/2 core header: 16-bit sizes and 3-byte table entries.
  std::string core = "BM";
  // File header, core header, two table entries and one padded row: 36 bytes, with the pixels at
  // offset 32.
  core.resize(14 + 12 + 2 * 3 + 4, '\0');
  Put32(core, 2, static_cast<std::uint32_t>(core.size()));
  Put32(core, 10, 14 + 12 + 6);
  Put32(core, 14, 12);
  Put16(core, 18, 2);
  Put16(core, 20, 1);
  Put16(core, 22, 1);
  Put16(core, 24, 1);
  // Table entries are stored blue, green, red, so the bytes 30 20 10 are red 0x10, green 0x20,
  // blue 0x30.
  core[26] = 0x30, core[27] = 0x20, core[28] = 0x10;               // entry 0: (0x10, 0x20, 0x30)
  core[29] = static_cast<char>(0xFF), core[30] = 0, core[31] = 0;  // entry 1: blue
  // The highest bit is the leftmost pixel: 0x40 is 01000000, so pixel 0 has index 0 and pixel 1
  // has index 1. The three bytes after it pad the row.
  core[32] = 0x40;                                                 // pixels 0 1
  const Bitmap read = DecodeBmp(core);
  EXPECT_EQ(read.BitsPerPixel(), 1);
  EXPECT_EQ(read.Pixel(0, 0), RGBToColor(0x10, 0x20, 0x30));
  EXPECT_EQ(read.Pixel(1, 0), RGBToColor(0, 0, 255));
}

// A 4 x 2 RLE8 picture with a two-entry table; `data` is the compressed stream.
std::string Rle8File(const std::string& data, int height = 2) {
  std::string s = "BM";
  s.resize(14 + 40 + 8, '\0');
  Put32(s, 10, 62);
  Put32(s, 14, 40);
  Put32(s, 18, 4);
  Put32(s, 22, static_cast<std::uint32_t>(height));
  Put16(s, 26, 1);
  Put16(s, 28, 8);
  Put32(s, 30, 1);
  Put32(s, 46, 2);
  // The table starts at 54 with 4 bytes an entry. Entry 0 stays zero, which is black, and entry 1
  // at 58 becomes white.
  s[54 + 4] = static_cast<char>(0xFF), s[55 + 4] = static_cast<char>(0xFF), s[56 + 4] = static_cast<char>(0xFF);
  s += data;
  // The size field is filled in last, since it must count the stream as well.
  Put32(s, 2, static_cast<std::uint32_t>(s.size()));
  return s;
}

TEST(BmpCodecTest, DecodesRleRunsMovesAndLiterals) {
  using namespace std::string_literals;
  // Bottom row: one 1, the literal 1 0 1 (padded to a whole word), end of line; top row: move right by one,
  // one 1, end.
  const Bitmap b = DecodeBmp(Rle8File("\x01\x01\x00\x03\x01\x00\x01\x00\x00\x00\x00\x02\x01\x00\x01\x01\x00\x01"s));
  EXPECT_EQ(b.BitsPerPixel(), 8);
  const TColor bottom[] = {clWhite, clWhite, clBlack, clWhite};
  const TColor top[] = {clBlack, clWhite, clBlack, clBlack};  // skipped pixels keep index 0
  // The stream begins with the bottom row, but y counts from the top, so its first line is
  // compared at y = 1.
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(b.Pixel(x, 1), bottom[x]) << x;
    EXPECT_EQ(b.Pixel(x, 0), top[x]) << x;
  }
}

TEST(BmpCodecTest, RefusesMalformedFiles) {
  using namespace std::string_literals;
  // A row of 5 one-byte pixels is padded to 8, so the fourth byte from the end is the last pixel
  // of the last stored row. The table has three entries, which puts the index 7 written there
  // outside it.
  const std::string good = EncodeBmp(Pattern(5, 3, 8, {clBlack, clWhite, RGBToColor(1, 2, 3)}));
  // The red, green and blue masks lie at 54, 58 and 62. The cases break one each: green 0x0FE0
  // shares bit 0x0800 with red, 0x1F800 needs a 17th bit, and 0xA800 has gaps between its bits.
  const std::string good16 = EncodeBmp(Pattern(5, 3, 16, {}, {0xF800, 0x07E0, 0x001F, 0}));
  struct Case {
    const char* name;
    std::string bytes;
  };
  // Takes its string by value, so each case damages its own copy and the good file stays intact
  // for the next.
  auto with = [](std::string s, auto change) {
    change(s);
    return s;
  };
  const Case cases[] = {
      {"empty", ""},
      {"no signature", with(good, [](std::string& s) { s[0] = 'X'; })},
      {"cut in the header", good.substr(0, 30)},
      {"cut in the pixels", with(good.substr(0, good.size() - 3), [](std::string& s) { Put32(s, 2, 0); })},
      {"file size beyond the file", with(good, [](std::string& s) { Put32(s, 2, 0x7FFFFFFF); })},
      {"unknown header size", with(good, [](std::string& s) { Put32(s, 14, 66); })},
      {"planes 2", with(good, [](std::string& s) { Put16(s, 26, 2); })},
      {"bits per pixel 7", with(good, [](std::string& s) { Put16(s, 28, 7); })},
      {"negative width", with(good, [](std::string& s) { Put32(s, 18, static_cast<std::uint32_t>(-5)); })},
      {"zero height", with(good, [](std::string& s) { Put32(s, 22, 0); })},
      {"absurd size", with(good, [](std::string& s) { Put32(s, 18, 3000000), Put32(s, 22, 2000000); })},
      {"overflowing size", with(good, [](std::string& s) { Put32(s, 18, 0x7FFFFFFF), Put32(s, 22, 0x7FFFFFFF); })},
      {"table beyond the file", with(good, [](std::string& s) { Put32(s, 46, 0x12345678); })},
      {"offset beyond the file", with(good, [](std::string& s) { Put32(s, 10, 0x00FFFFFF); })},
      {"offset inside the header", with(good, [](std::string& s) { Put32(s, 10, 20); })},
      {"index outside the table", with(good, [](std::string& s) { s[s.size() - 4] = 7; })},
      {"absurd density", with(good, [](std::string& s) { Put32(s, 38, 30000000), Put32(s, 42, 3); })},
      {"embedded JPEG", with(good, [](std::string& s) { Put32(s, 30, 4); })},
      {"unknown compression", with(good, [](std::string& s) { Put32(s, 30, 99); })},
      {"bit fields at 8 bits", with(good, [](std::string& s) { Put32(s, 30, 3); })},
      {"channel without bits", with(good16, [](std::string& s) { Put32(s, 62, 0); })},
      {"overlapping masks", with(good16, [](std::string& s) { Put32(s, 58, 0x0FE0); })},
      {"mask outside the pixel", with(good16, [](std::string& s) { Put32(s, 54, 0x1F800); })},
      {"broken mask", with(good16, [](std::string& s) { Put32(s, 54, 0xA800); })},
      {"RLE run past the row", Rle8File("\x05\x01\x00\x01"s)},
      {"RLE literal past the row", Rle8File("\x00\x05\x01\x01\x01\x01\x01\x00\x00\x01"s)},
      {"RLE move out of the picture", Rle8File("\x00\x02\x00\x05\x01\x01\x00\x01"s)},
      {"RLE rows beyond the picture", Rle8File("\x00\x00\x00\x00\x04\x01\x00\x01"s)},
      {"RLE cut off", Rle8File("\x02\x01"s)},
      {"RLE top-down",
       with(Rle8File("\x00\x01"s), [](std::string& s) { Put32(s, 22, static_cast<std::uint32_t>(-2)); })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // EXPECT_THROW would not show the message, which is checked too. An exception of another type
    // is not caught here and fails the test.
    try {
      DecodeBmp(c.bytes);
      ADD_FAILURE() << "accepted";
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()).rfind("Рисунок BMP неправилен: ", 0), 0u) << e.what();
    }
  }
}

TEST(BmpCodecTest, FailedWriteKeepsTheOldFile) {
  const testing::TempDir dir("bmp");
  const std::string path = dir.File("a.bmp");
  WriteBmpFile(path, Pattern(2, 2, 24));
  const std::string before = ReadWholeFile(path);
  // An empty bitmap makes the write fail; the comparison after it shows that the earlier picture
  // is still there byte for byte.
  EXPECT_THROW(WriteBmpFile(path, Bitmap()), Error);
  EXPECT_EQ(ReadWholeFile(path), before);
  EXPECT_THROW(ReadBmpFile(dir.File("missing.bmp")), Error);
}

// The conformance suite: every good file reads as its reference rendering, every bad one is refused and every
// questionable one either reads or is refused, without a crash.
std::vector<fs::path> SuiteFiles(const std::string& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(fs::path(RZK_TESTDATA_DIR) / "bmpsuite" / folder)) {
    if (entry.path().extension() == ".bmp") files.push_back(entry.path());
  }
  // A directory is listed in no fixed order; sorting keeps the order of failures the same between
  // runs.
  std::sort(files.begin(), files.end());
  return files;
}

TEST(BmpSuiteTest, GoodFilesMatchTheirReferences) {
  const auto files = SuiteFiles("g");
  // Without the exact count, a missing or incomplete sample folder would let the loop pass with
  // little or nothing checked.
  ASSERT_EQ(files.size(), 27u);
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    const Bitmap read = ReadBmpFile(file.string());
    const Bitmap reference =
        ReadBmpFile((fs::path(RZK_TESTDATA_DIR) / "bmpsuite" / "ref24" / file.filename()).string());
    // The loops below use the size of the read picture for both bitmaps, so a difference in size
    // has to end the test first.
    ASSERT_EQ(read.Width(), reference.Width());
    ASSERT_EQ(read.Height(), reference.Height());
    // Five-bit channels widen differently in different renderers.
    const int tolerance = read.BitsPerPixel() == 16 ? 1 : 0;
    int mismatches = 0;
    for (int y = 0; y < read.Height(); ++y) {
      for (int x = 0; x < read.Width(); ++x) {
        const TColor a = read.Pixel(x, y);
        const TColor b = reference.Pixel(x, y);
        // For example, the five-bit value 3 widens to 24 when its top bits are repeated and to 25
        // when 3 * 255 / 31 is rounded; both are accepted at 16 bits.
        if (std::abs(GetRValue(a) - GetRValue(b)) > tolerance || std::abs(GetGValue(a) - GetGValue(b)) > tolerance ||
            std::abs(GetBValue(a) - GetBValue(b)) > tolerance) {
          ++mismatches;
        }
      }
    }
    EXPECT_EQ(mismatches, 0);
  }
}

TEST(BmpSuiteTest, BadFilesAreRefused) {
  const auto files = SuiteFiles("b");
  ASSERT_EQ(files.size(), 20u);
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    EXPECT_THROW(ReadBmpFile(file.string()), Error);
  }
}

TEST(BmpSuiteTest, QuestionableFilesReadOrAreRefused) {
  const auto files = SuiteFiles("q");
  ASSERT_EQ(files.size(), 43u);
  int read = 0;
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    try {
      const Bitmap b = ReadBmpFile(file.string());
      EXPECT_FALSE(b.Empty());
      // What was read must survive a round trip in its own layout.
      EXPECT_TRUE(DecodeBmp(EncodeBmp(b)) == b);
      ++read;
    } catch (const Error& e) {
      // ReadBmpFile names the file in its message, unlike DecodeBmp. A picture that reads but is
      // then refused by DecodeBmp in the round trip also lands here, and fails on this different
      // beginning.
      EXPECT_EQ(std::string(e.what()).rfind("Файл \"" + file.string() + "\" не является правильным рисунком BMP: ", 0),
                0u)
          << e.what();
    }
  }
  // The loop accepts refusals, so a reader that refused every file would otherwise pass.
  EXPECT_GT(read, 0);
}

}  // namespace
}  // namespace rzk

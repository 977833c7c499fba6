// rzk-cli image verbs through the real program: the information lines, each filter on a tiny picture, the JPEG
// import, and refused input that must leave no output file behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CliFixtures.h"
#include "CliRunner.h"
#include "base/Color.h"
#include "base/FileIO.h"
#include "imaging/Bitmap.h"
#include "imaging/BmpCodec.h"
#include "imaging/JpegImport.h"
#include "imaging/TileReduction.h"
#include "machine/MotionSettings.h"
#include "machine/PinSettings.h"
#include "profile/MachineProfile.h"
#include "profile/PortalTable.h"

namespace rzk::testing {
namespace {

constexpr TColor kWhite = RGBToColor(255, 255, 255);
constexpr TColor kBlack = RGBToColor(0, 0, 0);

TColor Grey(int v) { return RGBToColor(v, v, v); }

std::string Join(const std::vector<std::string>& args) {
  std::string text;
  for (const std::string& arg : args) text += (text.empty() ? "" : " ") + arg;
  return text;
}

// The little-endian bytes of a BMP written by hand, so that the header fields hold what the test wants.
void Put(std::string& bytes, std::size_t at, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string BmpHeader(std::uint32_t claimed_size, std::int32_t width, std::int32_t height, int bits, std::uint32_t used,
                      std::uint32_t pixel_offset) {
  std::string bytes(54, '\0');
  bytes[0] = 'B';
  bytes[1] = 'M';
  Put(bytes, 2, claimed_size, 4);
  Put(bytes, 10, pixel_offset, 4);
  Put(bytes, 14, 40, 4);
  Put(bytes, 18, static_cast<std::uint32_t>(width), 4);
  Put(bytes, 22, static_cast<std::uint32_t>(height), 4);
  Put(bytes, 26, 1, 2);
  Put(bytes, 28, static_cast<std::uint32_t>(bits), 2);
  Put(bytes, 46, used, 4);
  return bytes;
}

TEST(CliImageInfo, HeaderLinesAsStoredAndWhatDecodes) {
  TempDir dir;
  // Written by our own writer: 3 x 2 at 24 bits is 54 header bytes and two rows of 12.
  WriteBmpFile(dir.File("written.bmp"), PictureOf(3, 2, {kRed, kGreen, kBlue, kWhite, kBlack, kRed}));
  // Top-down 2 x 2 whose header claims a smaller file than it is (70 bytes).
  std::string top_down = BmpHeader(60, 2, -2, 24, 0, 54) + std::string(16, '\x40');
  WriteFileAtomically(dir.File("topdown.bmp"), top_down);
  // 8 bits with a table of two colours, the count stated in the header.
  std::string indexed = BmpHeader(54 + 8 + 4, 2, 1, 8, 2, 62);
  indexed += std::string("\x00\x00\xFF\x00\xFF\x00\x00\x00", 8);  // red, blue (blue, green, red, 0)
  indexed += std::string("\x01\x00\x00\x00", 4);
  WriteFileAtomically(dir.File("indexed.bmp"), indexed);

  struct Case {
    std::string file;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"written.bmp",
       {"Filesize:    78", "Width:       3", "Height:      2", "BitCount:    24", "Used:        0",
        "Picture:     3 x 2, 24 bits per pixel"}},
      {"topdown.bmp",
       {"Filesize:    60", "Width:       2", "Height:      -2", "BitCount:    24", "Used:        0",
        "Picture:     2 x 2, 24 bits per pixel"}},
      {"indexed.bmp",
       {"Filesize:    66", "Width:       2", "Height:      1", "BitCount:    8", "Used:        2",
        "Picture:     2 x 1, 8 bits per pixel, 2 table colours"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const CliResult result = RunCli({"image", "info", dir.File(c.file)});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(Lines(result.out), c.lines);
  }

  // The indexed file really decodes to its table colours.
  const Bitmap indexed_picture = ReadBmpFile(dir.File("indexed.bmp"));
  EXPECT_EQ(PixelsOf(indexed_picture), (std::vector<TColor>{kBlue, kRed}));
}

TEST(CliImageInfo, RefusedFiles) {
  TempDir dir;
  // Only the file header: the information header's fields read as 0, then decoding refuses the file.
  WriteFileAtomically(dir.File("short.bmp"), BmpHeader(14, 0, 0, 0, 0, 0).substr(0, 14));
  WriteFileAtomically(dir.File("text.bmp"), "this is a text file and no picture at all, whatever its name says");

  const CliResult short_file = RunCli({"image", "info", dir.File("short.bmp")});
  EXPECT_EQ(short_file.exit_code, 1);
  EXPECT_EQ(Lines(short_file.out), (std::vector<std::string>{"Filesize:    14", "Width:       0", "Height:      0",
                                                             "BitCount:    0", "Used:        0"}));
  EXPECT_NE(short_file.err.find("не является правильным рисунком BMP"), std::string::npos) << short_file.err;

  // The file is named, in the language in use.
  const CliResult text = RunCli({"image", "info", dir.File("text.bmp")});
  EXPECT_EQ(text.exit_code, 1);
  EXPECT_NE(text.err.find("Файл \"" + dir.File("text.bmp") + "\" не является правильным рисунком BMP: нет подписи BMP"),
            std::string::npos)
      << text.err;
  const CliResult english = RunCli({"--lang", "en", "image", "info", dir.File("text.bmp")});
  EXPECT_NE(english.err.find("File \"" + dir.File("text.bmp") + "\" is not a valid bitmap image: no BMP signature"),
            std::string::npos)
      << english.err;

  const CliResult missing = RunCli({"image", "info", dir.File("missing.bmp")});
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_NE(missing.err.find("Не удаётся открыть файл"), std::string::npos) << missing.err;

  // A device has no end to read to: refused at once, and no header lines from it either.
  const CliResult device = RunCli({"image", "info", "/dev/zero"});
  EXPECT_EQ(device.exit_code, 1);
  EXPECT_EQ(device.out, "");
  EXPECT_NE(device.err.find("\"/dev/zero\". Это не обычный файл"), std::string::npos) << device.err;

  const CliResult extra = RunCli({"image", "info", dir.File("text.bmp"), "more"});
  EXPECT_EQ(extra.exit_code, 2);
  EXPECT_NE(extra.err.find("unexpected argument 'more'"), std::string::npos) << extra.err;
}

TEST(CliImageFilters, EachVerbGivesTheExpectedPixels) {
  const TColor a = RGBToColor(10, 20, 30), b = RGBToColor(40, 50, 60), c = RGBToColor(70, 80, 90),
               d = RGBToColor(100, 110, 120);
  // 3 x 3 grey 100 around a centre of grey 50: sharpening moves only the centre.
  const std::vector<TColor> dip = {Grey(100), Grey(100), Grey(100), Grey(100), Grey(50),
                                   Grey(100), Grey(100), Grey(100), Grey(100)};
  const std::vector<TColor> lone_black = {kWhite, kWhite, kWhite, kWhite, kBlack, kWhite, kWhite, kWhite, kWhite};
  struct Case {
    std::vector<std::string> verb;  // words after "image", before IN.bmp
    int width, height;
    std::vector<TColor> in;
    int out_width, out_height;
    std::vector<TColor> out;
  };
  const Case cases[] = {
      // Left-right and top-bottom on 2 x 2; a single row or column mirrored across itself stays.
      {{"mirror-v"}, 2, 2, {a, b, c, d}, 2, 2, {b, a, d, c}},
      {{"mirror-h"}, 2, 2, {a, b, c, d}, 2, 2, {c, d, a, b}},
      {{"mirror-v"}, 3, 1, {a, b, c}, 3, 1, {c, b, a}},
      {{"mirror-h"}, 3, 1, {a, b, c}, 3, 1, {a, b, c}},
      // 0.3 R + 0.59 G + 0.11 B, rounded.
      {{"grey"}, 2, 2, {kRed, kGreen, kBlue, a}, 2, 2, {Grey(76), Grey(150), Grey(28), Grey(18)}},
      {{"gray"}, 2, 2, {kRed, kGreen, kBlue, a}, 2, 2, {Grey(76), Grey(150), Grey(28), Grey(18)}},  // the old name
      // Factor round(2.55 c) times (R + G + B) / 300, clamped.
      {{"tint", "100,0,0"},
       2,
       2,
       {Grey(100), Grey(150), kBlack, RGBToColor(30, 60, 90)},
       2,
       2,
       {kRed, kRed, kBlack, RGBToColor(153, 0, 0)}},
      {{"tint", "0,0,100"}, 1, 1, {RGBToColor(60, 0, 0)}, 1, 1, {RGBToColor(0, 0, 51)}},
      // Blocks 2 wide: integer means of 0-1, 2-3 and the cut block 4.
      {{"pixelate", "2", "1"},
       5,
       1,
       {RGBToColor(10, 0, 1), RGBToColor(21, 0, 2), RGBToColor(30, 0, 3), RGBToColor(41, 0, 4), RGBToColor(50, 0, 5)},
       5,
       1,
       {RGBToColor(15, 0, 1), RGBToColor(15, 0, 1), RGBToColor(35, 0, 3), RGBToColor(35, 0, 3), RGBToColor(50, 0, 5)}},
      // Blocks 2 high: W is the width, H the height.
      {{"pixelate", "1", "2"},
       2,
       3,
       {a, b, c, d, kWhite, kBlack},
       2,
       3,
       {RGBToColor(40, 50, 60), RGBToColor(70, 80, 90), RGBToColor(40, 50, 60), RGBToColor(70, 80, 90), kWhite,
        kBlack}},
      // Alpha 2: A = 131072, B = 13107; centre 50 with four neighbours 100 gives 100 - 90 = 10.
      {{"sharpen", "2"},
       3,
       3,
       dip,
       3,
       3,
       {Grey(100), Grey(100), Grey(100), Grey(100), Grey(10), Grey(100), Grey(100), Grey(100), Grey(100)}},
      // Alpha 2.5 written with either separator: 125 - 135 clamps to 0.
      {{"sharpen", "2.5"},
       3,
       3,
       dip,
       3,
       3,
       {Grey(100), Grey(100), Grey(100), Grey(100), kBlack, Grey(100), Grey(100), Grey(100), Grey(100)}},
      {{"sharpen", "2,5"},
       3,
       3,
       dip,
       3,
       3,
       {Grey(100), Grey(100), Grey(100), Grey(100), kBlack, Grey(100), Grey(100), Grey(100), Grey(100)}},
      {{"sharpen", "1.1"}, 3, 3, std::vector<TColor>(9, c), 3, 3, std::vector<TColor>(9, c)},
      // Exact colour only.
      {{"replace", "FF0000", "0000ff"},
       2,
       2,
       {kRed, kGreen, RGBToColor(254, 0, 0), kRed},
       2,
       2,
       {kBlue, kGreen, RGBToColor(254, 0, 0), kBlue}},
      // A lone pixel whose eight neighbours all differ is replaced at 7, kept at 8.
      {{"clean", "7"}, 3, 3, lone_black, 3, 3, std::vector<TColor>(9, kWhite)},
      {{"clean", "8"}, 3, 3, lone_black, 3, 3, lone_black},
      // 3 x 3 red into 1 x 1: red 255, green and blue (7 white of 16) 1785 / 16 = 111.56 -> 112.
      {{"reduce4"}, 3, 3, std::vector<TColor>(9, kRed), 1, 1, {RGBToColor(255, 112, 112)}},
      {{"reduce4"},
       8,
       4,
       {a, a, a, a, b, b, b, b, a, a, a, a, b, b, b, b, a, a, a, a, b, b, b, b, a, a, a, a, b, b, b, b},
       2,
       1,
       {a, b}},
      // Nearest pixel: doubled along X and Y, then every second column kept.
      {{"resize", "4", "2"}, 2, 1, {a, b}, 4, 2, {a, a, b, b, a, a, b, b}},
      {{"resize", "2", "1"}, 4, 1, {a, b, c, d}, 2, 1, {a, c}},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(Join(c.verb));
    const std::string in = dir.File("in.bmp"), out = dir.File("out.bmp");
    std::filesystem::remove(out);
    WriteBmpFile(in, PictureOf(c.width, c.height, c.in));
    std::vector<std::string> args = {"image"};
    args.insert(args.end(), c.verb.begin(), c.verb.end());
    args.insert(args.end(), {in, "-o", out});
    const CliResult result = RunCli(args);
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out, out + ": " + std::to_string(c.out_width) + " x " + std::to_string(c.out_height) +
                              ", 24 bits per pixel\n");
    const Bitmap written = ReadBmpFile(out);
    EXPECT_EQ(written.Width(), c.out_width);
    EXPECT_EQ(written.Height(), c.out_height);
    EXPECT_EQ(PixelsOf(written), c.out);
    EXPECT_EQ(PixelsOf(ReadBmpFile(in)), c.in) << "the input file changed";
  }
}

TEST(CliImageFilters, RowFiltersWrite24BitsOthersKeepTheLayout) {
  const std::vector<TColor> table = {kBlack, kWhite};
  struct Case {
    std::vector<std::string> verb;
    int bits;
  };
  const Case cases[] = {
      {{"mirror-v"}, 24}, {{"tint", "100,100,100"}, 24}, {{"clean", "8"}, 24}, {{"gray"}, 8},
      {{"reduce4"}, 8},   {{"resize", "8", "8"}, 8},
  };
  TempDir dir;
  const std::string in = dir.File("indexed.bmp");
  // A 4 x 4 chessboard in two table colours; every verb here maps black and white onto themselves.
  std::vector<TColor> board;
  for (int i = 0; i < 16; ++i) board.push_back((i / 4 + i % 4) % 2 ? kWhite : kBlack);
  WriteBmpFile(in, PictureOf(4, 4, board, 8, table));
  for (const Case& c : cases) {
    SCOPED_TRACE(Join(c.verb));
    const std::string out = dir.File("out.bmp");
    std::vector<std::string> args = {"image"};
    args.insert(args.end(), c.verb.begin(), c.verb.end());
    args.insert(args.end(), {in, "-o", out});
    const CliResult result = RunCli(args);
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_NE(result.out.find(", " + std::to_string(c.bits) + " bits per pixel"), std::string::npos) << result.out;
    const Bitmap written = ReadBmpFile(out);
    EXPECT_EQ(written.BitsPerPixel(), c.bits);
    if (c.bits == 8) {
      EXPECT_EQ(written.ColorTable(), table);
    }
  }
}

TEST(CliImageFilters, RefusedInputWritesNothing) {
  TempDir dir;
  const std::string small = dir.File("small.bmp"), square = dir.File("square.bmp"), text = dir.File("text.bmp");
  WriteBmpFile(small, PictureOf(2, 3, std::vector<TColor>(6, kRed)));
  WriteBmpFile(square, PictureOf(3, 3, std::vector<TColor>(9, kRed)));
  WriteFileAtomically(text, "no picture in here, only some words that are long enough for a header");
  struct Case {
    std::vector<std::string> args;  // after "image"; OUT is appended with -o
    int exit_code;
    std::string message;
  };
  const Case cases[] = {
      {{"gray", dir.File("missing.bmp")}, 1, "Не удаётся открыть файл"},
      {{"mirror-v", text}, 1, "не является правильным рисунком BMP"},
      {{"pixelate", "x", "1", square}, 2, "W must be an integer, not 'x'"},
      {{"pixelate", "0", "1", square}, 2, "block sizes lie in 1..1000"},
      {{"pixelate", "1", "1001", square}, 2, "block sizes lie in 1..1000"},
      {{"sharpen", "1", square}, 1, "Alpha must be >1 and <6"},
      {{"sharpen", "6", square}, 1, "Alpha must be >1 and <6"},
      {{"sharpen", "abc", square}, 1, "'abc' не является правильным числом с плавающей точкой"},
      {{"sharpen", "2", small}, 1, "Bitmap must be at least 3x3"},
      {{"clean", "x", square}, 1, "'x' не является правильным целым числом"},
      {{"resize", "x", "2", square}, 1, "'x' не является правильным целым числом"},
      {{"resize", "0", "2", square}, 1, "Invalid picture size (0 x 2)"},
      {{"tint", "1,2", square}, 2, "a tint colour is R,G,B, not '1,2'"},
      {{"tint", "1,2,256", square}, 2, "a colour channel lies in 0..255, not 256"},
      {{"replace", "GG0000", "000000", square}, 2, "six hexadecimal digits RRGGBB, not 'GG0000'"},
      {{"replace", "FF0000", "#00000", square}, 2, "six hexadecimal digits RRGGBB, not '#00000'"},
      // Six characters that a number reader would take, but that are no six hex digits.
      {{"replace", "-12345", "000000", square}, 2, "six hexadecimal digits RRGGBB, not '-12345'"},
      {{"replace", "+12345", "000000", square}, 2, "six hexadecimal digits RRGGBB, not '+12345'"},
      {{"replace", "0x1234", "000000", square}, 2, "six hexadecimal digits RRGGBB, not '0x1234'"},
      {{"replace", "FF0000", " 00000", square}, 2, "six hexadecimal digits RRGGBB, not ' 00000'"},
      {{"gray", square, "extra"}, 2, "unexpected argument 'extra'"},
  };
  const std::string kept = dir.File("kept.bmp"), absent = dir.File("absent.bmp");
  const std::string old_bytes = "an older file that a failed filter must leave alone";
  for (const Case& c : cases) {
    SCOPED_TRACE(Join(c.args));
    for (const std::string& out : {kept, absent}) {
      if (out == kept) WriteFileAtomically(kept, old_bytes);
      std::vector<std::string> args = {"image"};
      args.insert(args.end(), c.args.begin(), c.args.end());
      args.insert(args.end(), {"-o", out});
      const CliResult result = RunCli(args);
      EXPECT_EQ(result.exit_code, c.exit_code) << result.err;
      EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
      EXPECT_FALSE(result.err.empty());
      EXPECT_EQ(result.out, "");
    }
    EXPECT_EQ(ReadWholeFile(kept), old_bytes);
    EXPECT_FALSE(FileExists(absent));
  }
  // Without -o there is nowhere to write: misuse.
  const CliResult no_out = RunCli({"image", "gray", square});
  EXPECT_EQ(no_out.exit_code, 2);
  EXPECT_NE(no_out.err.find("-o OUT.bmp is missing"), std::string::npos) << no_out.err;
}

// The metric and dithering named on the command line are the ones the reduction uses: for each pair, the
// picture written is the one the reduction gives with those options. The gradient tells the ditherings
// apart, and its mid tones the metrics.
TEST(CliImageReduce, TheNamedMetricAndDitheringReachTheReduction) {
  MotionSettings motion;
  PinSettings pins;
  PortalTable portals;
  ReadMachineProfile(ReadMachineProfileFile(DemoProfile()), motion, pins, portals);
  const Bitmap picture = Picture(24, 6, [](int x, int y) { return RGBToColor(10 * x, 40 * y, 255 - 10 * x); });
  TempDir dir;
  const std::string in = dir.File("in.bmp"), out = dir.File("out.bmp");
  WriteBmpFile(in, picture);
  for (ColourMetric metric : AllColourMetrics()) {
    for (Dithering dithering : AllDitherings()) {
      const std::string metric_name(ColourMetricName(metric)), dither_name(DitheringName(dithering));
      SCOPED_TRACE(metric_name + " " + dither_name);
      std::filesystem::remove(out);
      const CliResult result = RunCli({"image", "reduce", in, "--profile", DemoProfile(), "--metric", metric_name,
                                       "--dither", dither_name, "-o", out});
      ASSERT_EQ(result.exit_code, 0) << result.err;
      TileReductionOptions options;
      options.metric = metric;
      options.dithering = dithering;
      const std::optional<TileReduction> expected = ReduceToTiles(picture, portals.PortalColors.Get(), options);
      ASSERT_TRUE(expected);
      EXPECT_EQ(PixelsOf(ReadBmpFile(out)), PixelsOf(expected->picture));
    }
  }
}

std::string TestJpeg() { return std::string(RZK_TESTDATA_DIR) + "/jpeg/libjpeg-turbo/testorig.jpg"; }

TEST(CliImageJpegImport, WritesTheDecodedPicture) {
  TempDir dir;
  const std::string jpeg_bytes = ReadWholeFile(TestJpeg());
  const Bitmap decoded = DecodeJpeg(jpeg_bytes);

  // With -o: exactly that file.
  const std::string out = dir.File("chosen.bmp");
  const CliResult chosen = RunCli({"image", "jpeg-import", TestJpeg(), "-o", out});
  ASSERT_EQ(chosen.exit_code, 0) << chosen.err;
  EXPECT_EQ(chosen.out, out + "\n");
  const Bitmap written = ReadBmpFile(out);
  EXPECT_EQ(written.BitsPerPixel(), 24);
  EXPECT_EQ(written.Width(), 227);
  EXPECT_EQ(written.Height(), 149);
  EXPECT_TRUE(written == decoded);

  // Without -o: the extension goes and "fromJPEG.bmp" comes, beside the JPEG; an old file of that name is
  // overwritten.
  const std::string copy = dir.File("photo.jpeg");
  WriteFileAtomically(copy, jpeg_bytes);
  WriteFileAtomically(dir.File("photofromJPEG.bmp"), "stale");
  const CliResult beside = RunCli({"image", "jpeg-import", copy});
  ASSERT_EQ(beside.exit_code, 0) << beside.err;
  EXPECT_EQ(beside.out, dir.File("photofromJPEG.bmp") + "\n");
  EXPECT_TRUE(ReadBmpFile(dir.File("photofromJPEG.bmp")) == decoded);
}

// A JPEG whose scan data is cut short is imported, as viewers show it, with a line that says so.
TEST(CliImageJpegImport, AFileCutShortIsImportedWithAWarning) {
  TempDir dir;
  const std::string jpeg_bytes = ReadWholeFile(TestJpeg());
  const std::string cut = dir.Write("cut.jpg", jpeg_bytes.substr(0, jpeg_bytes.size() / 2));
  const CliResult imported = RunCli({"image", "jpeg-import", cut, "-o", dir.File("cut.bmp")});
  EXPECT_EQ(imported.exit_code, 0) << imported.err;
  EXPECT_EQ(imported.out, dir.File("cut.bmp") + "\n");
  EXPECT_NE(imported.err.find("Файл JPEG \"" + cut + "\" оборван"), std::string::npos) << imported.err;
  EXPECT_EQ(ReadBmpFile(dir.File("cut.bmp")).Width(), DecodeJpeg(jpeg_bytes).Width());
  const CliResult whole = RunCli({"image", "jpeg-import", TestJpeg(), "-o", dir.File("whole.bmp")});
  EXPECT_EQ(whole.err, "");
}

TEST(CliImageJpegImport, RefusesWhatDoesNotDecodeAndWritesNothing) {
  TempDir dir;
  const std::string jpeg_bytes = ReadWholeFile(TestJpeg());
  struct Case {
    std::string name;
    std::string bytes;
  };
  const Case cases[] = {
      {"garbage.jpg", "\xFF\xD8\xFF\xE0 this is where a JPEG header should be, but is not"},
      {"cut.jpg", jpeg_bytes.substr(0, 100)},  // ends inside the tables, before any frame
      {"text.jpg", "plain text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.File(c.name);
    WriteFileAtomically(path, c.bytes);
    const std::string beside = dir.File(c.name.substr(0, c.name.size() - 4) + "fromJPEG.bmp");
    const CliResult default_name = RunCli({"image", "jpeg-import", path});
    EXPECT_EQ(default_name.exit_code, 1);
    EXPECT_EQ(default_name.out, "");
    EXPECT_NE(default_name.err.find("JPEG error"), std::string::npos) << default_name.err;
    EXPECT_FALSE(FileExists(beside));

    const std::string kept = dir.File("kept.bmp");
    WriteFileAtomically(kept, "old");
    const CliResult chosen = RunCli({"image", "jpeg-import", path, "-o", kept});
    EXPECT_EQ(chosen.exit_code, 1);
    EXPECT_NE(chosen.err.find("JPEG error"), std::string::npos) << chosen.err;
    EXPECT_EQ(ReadWholeFile(kept), "old");
  }
  EXPECT_EQ(std::vector<std::filesystem::path>(std::filesystem::directory_iterator(dir.path()), {}).size(),
            std::size(cases) + 1)
      << "no temporary file may stay behind";

  const CliResult missing = RunCli({"image", "jpeg-import", dir.File("missing.jpg")});
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_FALSE(FileExists(dir.File("missingfromJPEG.bmp")));
}

}  // namespace
}  // namespace rzk::testing

// rzk-cli palette, image optimise and image merge through the real program: palette order and counts,
// the optimisation's distance log and its in-place chains, merges, and refused colours and files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliFixtures.h"
#include "CliRunner.h"
#include "base/Color.h"
#include "base/FileIO.h"
#include "imaging/Bitmap.h"
#include "imaging/BmpCodec.h"

namespace rzk::testing {
namespace {

// The left column red over green, the right column blue over red.
const std::vector<TColor> kRgb = {kRed, kBlue, kGreen, kRed};

// Each picture is written to disk, listed by the real program and compared with the whole of its
// standard output, so an extra or missing line fails as surely as a wrong count.
TEST(CliPalette, OrderOfFirstAppearanceColumnByColumnWithCounts) {
  struct Case {
    const char* name;
    int width, height;
    // Given row by row from the top, unlike the order of the report: at width 2, kRgb is red, blue
    // over green, red. The column walk therefore meets red, green, blue, then red again.
    std::vector<TColor> pixels;
    // The heading with the number of colours, then index, colour and pixel count separated by
    // tabs. The counts add up to width times height: 2 + 1 + 1 = 4 for the 2 x 2 picture.
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      // Row by row would give red, blue, green.
      {"red-green-blue", 2, 2, kRgb, {"В палитре 3 цветов", "0\t#FF0000\t2", "1\t#00FF00\t1", "2\t#0000FF\t1"}},
      {"one colour", 3, 1, std::vector<TColor>(3, RGBToColor(10, 20, 30)), {"В палитре 1 цветов", "0\t#0A141E\t3"}},
      // A column that comes back to an earlier colour.
      {"column",
       1,
       4,
       {RGBToColor(1, 2, 3), RGBToColor(200, 100, 0), RGBToColor(1, 2, 3), RGBToColor(0xAB, 0xCD, 0xEF)},
       {"В палитре 3 цветов", "0\t#010203\t2", "1\t#C86400\t1", "2\t#ABCDEF\t1"}},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string in = dir.File("in.bmp");
    WriteBmpFile(in, PictureOf(c.width, c.height, c.pixels));
    const CliResult result = RunCli({"palette", in});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(Lines(result.out), c.lines);
  }
}

// Covers both kinds of refusal, a wrong command line and a file that cannot be read as a picture.
// Neither may leave anything on standard output.
TEST(CliPalette, RefusedInput) {
  TempDir dir;
  // The text is 61 bytes, more than the 54 of the common BMP headers, so it cannot be turned down
  // merely for being too short.
  WriteFileAtomically(dir.File("text.bmp"), "not a picture, only text that is long enough to fill a header");
  struct Case {
    std::vector<std::string> args;
    // 2 for a wrong command line, 1 for a file that fails. The case with 'more' names the text
    // file and still expects 2: the surplus argument is reported, not the bad picture.
    int exit_code;
    std::string message;
  };
  const Case cases[] = {
      {{"palette"}, 2, "IN.bmp is missing"},
      {{"palette", dir.File("text.bmp"), "more"}, 2, "unexpected argument 'more'"},
      {{"palette", dir.File("missing.bmp")}, 1, "Не удаётся открыть файл"},
      {{"palette", dir.File("text.bmp")}, 1, "не является правильным рисунком BMP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const CliResult result = RunCli(c.args);
    EXPECT_EQ(result.exit_code, c.exit_code);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
  }
}

// Runs each case twice, with --log and without. The log exposes the palette pass step by step,
// while the file written shows the pixel pass that follows it.
TEST(CliImageOptimise, DistanceLogAndPixelsAsThePassesGo) {
  // Neighbours differ by 1 in blue, which gives a distance of 11; p and r differ by 2, which gives
  // 11 * 2² = 44. A spread of 12 thus joins neighbours but not the two ends.
  const TColor p = RGBToColor(10, 10, 10), q = RGBToColor(10, 10, 11), r = RGBToColor(10, 10, 12);
  struct Case {
    const char* name;
    int width, height;
    std::vector<TColor> in;
    // Compared with the distance as logged, with no square root taken: in the chain 44 is not
    // within 12, though its root, about 6.6, would be.
    std::string spread;
    // Entries change while the log is being made, so the table need not be symmetric. With spread
    // 12, (0, 1) logs 11 and turns entry 0 into q, after which (1, 0) logs 0.
    std::vector<std::string> log;  // Memo4, one distance per line, i outer and j inner
    std::vector<TColor> out;
    // Colours in the picture before and after. The first is also the side N of the distance table,
    // so log must hold before * before values.
    int before, after;
  };
  const Case cases[] = {
      // Spread 1 joins nothing; the N x N distances with 0 where i = j: 89, 41 and 70 times 255².
      {"spread 1",
       2,
       2,
       kRgb,
       "1",
       {"0", "5787225", "2666025", "5787225", "0", "4551750", "2666025", "4551750", "0"},
       kRgb,
       3,
       3},
      // 11 < 12: both entries become q, and so does every pixel.
      {"spread 12", 2, 1, {p, q}, "12", {"0", "11", "0", "0"}, {q, q}, 2, 1},
      // A chain: entry 0 goes to q, then, being q, to r; entry 1 goes to r. The pixel pass compares with the
      // final entries, all r, and p lies 44 away from r: p keeps its colour.
      {"chain", 3, 1, {p, q, r}, "12", {"0", "11", "11", "11", "0", "0", "0", "0", "0"}, {p, r, r}, 3, 2},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string in = dir.File("in.bmp"), out = dir.File("out.bmp");
    WriteBmpFile(in, PictureOf(c.width, c.height, c.in));
    const std::string summary =
        "Цветов было " + std::to_string(c.before) + ", стало " + std::to_string(c.after) + "; записано в " + out;

    const CliResult logged = RunCli({"image", "optimise", in, "--spread", c.spread, "-o", out, "--log"});
    // A fatal check, because the output picture is read back further down and would be of no use
    // after a failed run.
    ASSERT_EQ(logged.exit_code, 0) << logged.err;
    // Labelled: the entries compared, i outer and j inner, then the distance.
    std::vector<std::string> expected = {"Расстояния в палитре: запись i, запись j, расстояние"};
    // Turns the flat list back into pairs. In the chain N is 3, so k = 3 gives i = 1, j = 0 and
    // the line "1, 0, 11" with tabs between.
    for (std::size_t k = 0; k < c.log.size(); ++k) {
      const std::size_t n = static_cast<std::size_t>(c.before);
      expected.push_back(std::to_string(k / n) + "\t" + std::to_string(k % n) + "\t" + c.log[k]);
    }
    expected.push_back(summary);
    EXPECT_EQ(Lines(logged.out), expected);
    EXPECT_EQ(PixelsOf(ReadBmpFile(out)), c.out);

    // The same work with the options ahead of the input and --spread joined by '='. Without --log
    // the summary must be all that is printed, and the pixels must not differ.
    const CliResult quiet = RunCli({"image", "optimise", "--spread=" + c.spread, "-o", out, in});
    ASSERT_EQ(quiet.exit_code, 0) << quiet.err;
    EXPECT_EQ(quiet.out, summary + "\n");
    EXPECT_EQ(PixelsOf(ReadBmpFile(out)), c.out);
    EXPECT_EQ(PixelsOf(ReadBmpFile(in)), c.in) << "the input file changed";
  }
}

TEST(CliImageMerge, EveryPixelOfOneColourIntoAnother) {
  struct Case {
    std::string from, into;
    // Counts the pixels that had the source colour, whether or not they look different afterwards:
    // green into green reports 1 and leaves the picture as it was. A colour that is absent reports
    // 0 and is still a success with a file written.
    int changed;
    std::vector<TColor> out;
    // The report has one form for any accepted spelling: '#' and capitals, so "#0000ff" and
    // "ff0000" come back as "#0000FF" and "#FF0000".
    std::string from_text, into_text;  // as the report writes them
  };
  const Case cases[] = {
      {"FF0000", "00FF00", 2, {kGreen, kBlue, kGreen, kGreen}, "#FF0000", "#00FF00"},
      {"#0000ff", "ff0000", 1, {kRed, kRed, kGreen, kRed}, "#0000FF", "#FF0000"},
      {"123456", "00FF00", 0, kRgb, "#123456", "#00FF00"},
      {"00FF00", "00FF00", 1, kRgb, "#00FF00", "#00FF00"},
  };
  TempDir dir;
  const std::string in = dir.File("in.bmp");
  WriteBmpFile(in, PictureOf(2, 2, kRgb));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from + " -> " + c.into);
    const std::string out = dir.File("out.bmp");
    const CliResult result = RunCli({"image", "merge", in, "--from", c.from, "--into", c.into, "-o", out});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out, "Пикселей цвета " + c.from_text + " перекрашено в " + c.into_text + ": " +
                              std::to_string(c.changed) + "; записано в " + out + "\n");
    EXPECT_EQ(PixelsOf(ReadBmpFile(out)), c.out);
  }
  // All the cases read the one input written before the loop, so a merge that touched it would
  // also upset the counts of the cases after it.
  EXPECT_EQ(PixelsOf(ReadBmpFile(in)), kRgb);
}

TEST(CliPaletteVerbs, BadColoursSpreadsAndFilesWriteNothing) {
  TempDir dir;
  const std::string in = dir.File("in.bmp"), text = dir.File("text.bmp");
  WriteBmpFile(in, PictureOf(2, 2, kRgb));
  WriteFileAtomically(text, "not a picture, only text that is long enough to fill a header");
  struct Case {
    std::vector<std::string> args;  // -o OUT is appended
    // 2 for a missing option or a malformed colour, 1 for a file that fails. A spread that is no
    // number gives 1 as well, although it too comes from the command line.
    int exit_code;
    std::string message;
  };
  const Case cases[] = {
      {{"image", "merge", in, "--from", "FF00", "--into", "00FF00"}, 2, "--from 'FF00' is not a colour RRGGBB"},
      {{"image", "merge", in, "--from", "GG0000", "--into", "00FF00"}, 2, "--from 'GG0000' is not a colour RRGGBB"},
      {{"image", "merge", in, "--from", "FF0000", "--into", "#1234567"}, 2, "--into '#1234567' is not a colour"},
      {{"image", "merge", in, "--from", "FF0000", "--into", "12 345"}, 2, "--into '12 345' is not a colour"},
      {{"image", "merge", in, "--from", "FF0000", "--into", ""}, 2, "--into '' is not a colour RRGGBB"},
      {{"image", "merge", in, "--from", "FF0000"}, 2, "(--into) is missing"},
      {{"image", "merge", dir.File("missing.bmp"), "--from", "FF0000", "--into", "00FF00"},
       1,
       "Не удаётся открыть файл"},
      {{"image", "merge", text, "--from", "FF0000", "--into", "00FF00"}, 1, "не является правильным рисунком BMP"},
      {{"image", "optimise", in, "--spread", "abc"}, 1, "'abc' не является правильным числом с плавающей точкой"},
      {{"image", "optimise", in}, 2, "(--spread) is missing"},
      {{"image", "optimise", text, "--spread", "12"}, 1, "не является правильным рисунком BMP"},
  };
  const std::string kept = dir.File("kept.bmp"), absent = dir.File("absent.bmp");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // Each refusal is tried against an output that exists and one that does not: the first must
    // keep its contents, the second must not appear.
    for (const std::string& out : {kept, absent}) {
      // Written anew each round, so that damage done by one case is not blamed on the next.
      WriteFileAtomically(kept, "older file");
      std::vector<std::string> args = c.args;
      args.insert(args.end(), {"-o", out});
      const CliResult result = RunCli(args);
      EXPECT_EQ(result.exit_code, c.exit_code);
      EXPECT_EQ(result.out, "");
      EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
      EXPECT_EQ(ReadWholeFile(kept), "older file");
      EXPECT_FALSE(FileExists(absent));
    }
  }
  // The input and the other options are good here, which leaves the missing -o as the only reason
  // to refuse.
  const std::vector<std::string> without_out[] = {{"image", "merge", in, "--from", "FF0000", "--into", "00FF00"},
                                                  {"image", "optimise", in, "--spread", "1"}};
  for (const std::vector<std::string>& args : without_out) {
    const CliResult no_out = RunCli(args);
    EXPECT_EQ(no_out.exit_code, 2) << args[1];
    EXPECT_NE(no_out.err.find("the output file (-o) is missing"), std::string::npos) << no_out.err;
  }
}

}  // namespace
}  // namespace rzk::testing

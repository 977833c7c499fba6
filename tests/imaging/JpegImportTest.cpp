#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "JpegFixture.h"
#include "PngReference.h"
#include "base/Error.h"
#include "base/FileIO.h"
#include "imaging/BmpCodec.h"
#include "imaging/JpegImport.h"
#include "support/TempDir.h"

namespace rzk {
namespace {

namespace fs = std::filesystem;

// A small JPEG made here: a colour gradient.
std::string EncodeGradientJpeg(int width, int height) {
  return testing::EncodeJpeg(width, height, [&](int x, int y) {
    // The divisor is at least 1, so a picture one pixel wide or high does not divide by zero. At
    // width 40 red runs from 0 in column 0 to 255 in column 39.
    return RGBToColor(x * 255 / std::max(1, width - 1), y * 255 / std::max(1, height - 1), 128);
  });
}

using testing::TempDir;

TEST(JpegImportTest, BmpNameDropsTheExtension) {
  const std::pair<const char*, const char*> cases[] = {
      {R"(D:\foto\cat.jpg)", R"(D:\foto\catfromJPEG.bmp)"},
      {"/home/op/photo.jpeg", "/home/op/photofromJPEG.bmp"},
      {"photo", "photofromJPEG.bmp"},
      {R"(D:\my.photos\cat)", R"(D:\my.photos\catfromJPEG.bmp)"},  // the dot belongs to a folder
      {"C:x.y.jpg", "C:x.yfromJPEG.bmp"},                          // only the last extension goes
      {"a:b.", "a:bfromJPEG.bmp"},
  };
  for (const auto& [jpeg, bmp] : cases) EXPECT_EQ(JpegBmpName(jpeg), bmp) << jpeg;
}

TEST(JpegImportTest, WritesTheBmpBesideTheJpeg) {
  TempDir dir;
  dir.Write("photo.jpeg", EncodeGradientJpeg(40, 30));
  // The target name is already taken, so the reads below also prove that the old file is replaced.
  dir.Write("photofromJPEG.bmp", "an older file of that name");
  const std::string bmp = JpegToBmpFile(dir.File("photo.jpeg"));
  EXPECT_EQ(bmp, dir.File("photofromJPEG.bmp"));
  const Bitmap b = ReadBmpFile(bmp);
  EXPECT_EQ(b.Width(), 40);
  EXPECT_EQ(b.Height(), 30);
  EXPECT_EQ(b.BitsPerPixel(), 24);
  // The gradient survives: red grows to the right, green downwards.
  EXPECT_LT(GetRValue(b.Pixel(0, 15)) + 100, GetRValue(b.Pixel(39, 15)));
  EXPECT_LT(GetGValue(b.Pixel(20, 0)) + 100, GetGValue(b.Pixel(20, 29)));
  // Blue is a constant 128 in the source; the margin of 4 allows for the lossy compression.
  EXPECT_NEAR(GetBValue(b.Pixel(20, 15)), 128, 4);
}

TEST(JpegImportTest, CorruptJpegWritesNothing) {
  TempDir dir;
  const std::string good = EncodeGradientJpeg(16, 16);
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"not a JPEG", "BM not at all a JPEG"},
      {"cut in the headers", good.substr(0, 40)},
      {"size zero",
       [&] {
         std::string s = good;
         // The frame header (FF C0) holds the height two bytes after its length and precision.
         const std::size_t sof = s.find("\xFF\xC0");
         // Counted from the marker, bytes 0-1 are the marker, 2-3 the length and 4 the precision,
         // which puts the height at 5-6. The lambda works on a copy, so `good` stays intact for
         // other cases.
         s[sof + 5] = 0, s[sof + 6] = 0;
         return s;
       }()},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    dir.Write("bad.jpg", bytes);
    try {
      JpegToBmpFile(dir.File("bad.jpg"));
      ADD_FAILURE() << "accepted";
    } catch (const Error& e) {
      // A search with rfind from position 0 can match nowhere but at the start, which makes this a
      // prefix test.
      EXPECT_EQ(std::string(e.what()).rfind("JPEG error: ", 0), 0u) << e.what();
    }
    EXPECT_FALSE(FileExists(dir.File("badfromJPEG.bmp")));
  }
  // An old file of the target name stays as it was.
  dir.Write("badfromJPEG.bmp", "old");
  // bad.jpg still holds the last case of the loop, the one with height zero.
  EXPECT_THROW(JpegToBmpFile(dir.File("bad.jpg")), Error);
  EXPECT_EQ(ReadWholeFile(dir.File("badfromJPEG.bmp")), "old");
  EXPECT_THROW(JpegToBmpFile(dir.File("missing.jpg")), Error);
}

// A file whose scan data ends early still gives its picture, and says so; a whole file says nothing.
TEST(JpegImportTest, DataCutShortIsReadAndReported) {
  const std::string good = EncodeGradientJpeg(64, 64);
  JpegDamage damage;
  DecodeJpeg(good, &damage);
  EXPECT_FALSE(damage.Any());
  EXPECT_EQ(JpegDamageText(damage, "a.jpg"), "");

  const Bitmap cut = DecodeJpeg(good.substr(0, good.size() * 2 / 3), &damage);
  EXPECT_EQ(cut.Width(), 64);
  EXPECT_TRUE(damage.Any());
  EXPECT_TRUE(damage.cut_short);
  EXPECT_EQ(JpegDamageText(damage, "a.jpg"), "Файл JPEG \"a.jpg\" оборван: недостающая часть рисунка серая");

  // Damage inside the data that the decoder steps over, not at the end.
  std::string garbled = good;
  garbled.insert(good.size() / 2, "\xFF\xD3");  // a restart marker in a scan that has none
  DecodeJpeg(garbled, &damage);
  EXPECT_TRUE(damage.Any());
  EXPECT_FALSE(damage.first_message.empty());
}

// The conformance suites, read in place.
const fs::path kJpegData = fs::path(RZK_TESTDATA_DIR) / "jpeg";

// How far two pictures lie apart, in levels of a single colour channel: the largest gap and the
// average over all channels of all pixels.
struct Difference {
  int max = 0;
  double mean = 0;
};

// Runs over the size of `a`, so `b` must be at least as large, and `a` must not be empty or the
// mean divides zero by zero. In a 2x1 picture with one channel off by 3, max is 3 and mean is 3 /
// 6 = 0.5.
Difference Compare(const Bitmap& a, const Bitmap& b) {
  Difference d;
  double sum = 0;
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) {
      const TColor p = a.Pixel(x, y), q = b.Pixel(x, y);
      for (int shift : {0, 8, 16}) {
        // Both channels become int before the subtraction, so a darker `p` gives a negative number
        // for abs and does not wrap round.
        const int diff = std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF));
        d.max = std::max(d.max, diff);
        sum += diff;
      }
    }
  }
  d.mean = sum / (3.0 * a.Width() * a.Height());
  return d;
}

// Lists one folder without its subfolders, which is why callers add the nested ones themselves.
// The directory order is unspecified, so sorting keeps runs comparable.
std::vector<fs::path> JpegsIn(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() == ".jpg") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

TEST(JpegSuiteTest, ReferenceFilesMatchTheirRenderings) {
  // Files the suite's own decoder leaves out; each must still either match or be refused with an error
  // (jpg-size-6x6.jpg, for one, is a PNG under a JPEG name).
  std::set<std::string> disabled;
  {
    std::ifstream list(kJpegData / "jpeg-decoder" / "reftest" / "disabled.list");
    for (std::string line; std::getline(list, line);) {
      // Entries are reduced to their file name because the lookup below knows a file by its name
      // alone.
      if (!line.empty() && line[0] != '#') disabled.insert(fs::path(line).filename().string());
    }
  }
  std::vector<fs::path> files = JpegsIn(kJpegData / "jpeg-decoder" / "reftest");
  const auto mozilla = JpegsIn(kJpegData / "jpeg-decoder" / "reftest" / "mozilla");
  files.insert(files.end(), mozilla.begin(), mozilla.end());
  // Guards against a test data folder that is nearly empty, where the loop would pass without
  // checking much.
  ASSERT_GE(files.size(), 30u);
  int compared = 0;
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    Bitmap decoded;
    try {
      decoded = DecodeJpeg(ReadWholeFile(file.string()));
    } catch (const Error& e) {
      // A refusal is accepted only for a file on the disabled list.
      EXPECT_TRUE(disabled.count(file.filename().string())) << e.what();
      continue;
    }
    // The rendering has the same name with .png and lies in the same folder. replace_extension
    // changes its object, hence the copy of the path.
    const Bitmap reference = testing::ReadPngReference(fs::path(file).replace_extension(".png").string());
    // A size mismatch has to end the test here, since Compare reads both pictures by the size of
    // the first.
    ASSERT_EQ(decoded.Width(), reference.Width());
    ASSERT_EQ(decoded.Height(), reference.Height());
    // Decoders differ in their inverse transform and upsampling by a few levels at most.
    const Difference d = Compare(decoded, reference);
    EXPECT_LE(d.max, 3);
    EXPECT_LT(d.mean, 0.5);
    ++compared;
  }
  // Refused files are skipped above, so this makes sure that enough pictures were really compared.
  EXPECT_GE(compared, 30);
}

TEST(JpegSuiteTest, LibjpegTestImages) {
  const Bitmap original = DecodeJpeg(ReadWholeFile((kJpegData / "libjpeg-turbo" / "testorig.jpg").string()));
  EXPECT_EQ(original.Width(), 227);
  EXPECT_EQ(original.Height(), 149);
  const Bitmap huffman = DecodeJpeg(ReadWholeFile((kJpegData / "libjpeg-turbo" / "testimgint.jpg").string()));
  const Bitmap arithmetic = DecodeJpeg(ReadWholeFile((kJpegData / "libjpeg-turbo" / "testimgari.jpg").string()));
  // The arithmetic-coded file holds the same coefficients as the Huffman-coded one.
  EXPECT_TRUE(arithmetic == huffman);
  // Re-encoded from the same photo, so close to the original on average.
  EXPECT_LT(Compare(original, huffman).mean, 3.0);
  try {
    DecodeJpeg(ReadWholeFile((kJpegData / "libjpeg-turbo" / "monkey12.jpg").string()));
    ADD_FAILURE() << "12-bit file accepted";
  } catch (const Error& e) {
    // The whole message is compared, so the library's own text with the precision filled in must
    // reach the caller.
    EXPECT_EQ(std::string(e.what()), "JPEG error: Unsupported JPEG data precision 12");
  }
}

TEST(JpegSuiteTest, CorruptFilesGiveAnErrorOrAPicture) {
  std::vector<fs::path> files = JpegsIn(kJpegData / "jpeg-decoder" / "crashtest");
  const auto more = JpegsIn(kJpegData / "jpeg-decoder" / "crashtest" / "imagetestsuite");
  files.insert(files.end(), more.begin(), more.end());
  ASSERT_GE(files.size(), 100u);
  int pictures = 0, errors = 0;
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    try {
      const Bitmap b = DecodeJpeg(ReadWholeFile(file.string()));
      // A damaged file may still be decoded, but the result must then be a proper 24-bit picture.
      EXPECT_FALSE(b.Empty());
      EXPECT_EQ(b.BitsPerPixel(), 24);
      ++pictures;
    } catch (const Error& e) {
      // An exception of another type is not caught here and fails the test.
      EXPECT_EQ(std::string(e.what()).rfind("JPEG error: ", 0), 0u) << e.what();
      ++errors;
    }
  }
  // Both outcomes must occur; otherwise a decoder that refuses everything, or accepts everything,
  // would pass.
  EXPECT_GT(errors, 0);
  EXPECT_GT(pictures, 0);
}

}  // namespace
}  // namespace rzk

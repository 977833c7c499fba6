// ReadBmpShape looks at the headers alone where it can; its verdict must still be the decoder's for every file:
// the same size, bits and table, or the same refusal.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/Error.h"
#include "imaging/BmpCodec.h"
#include "support/TempDir.h"

namespace rzk {
namespace {

namespace fs = std::filesystem;

std::string ShapeVerdict(const std::string& path) {
  try {
    const BmpShape shape = ReadBmpShape(path);
    return std::to_string(shape.width) + "x" + std::to_string(shape.height) + "x" +
           std::to_string(shape.bits_per_pixel) + " table " + std::to_string(shape.table_colours);
  } catch (const Error& e) {
    return std::string("refused: ") + e.what();
  }
}

std::string DecodedVerdict(const std::string& path) {
  try {
    const Bitmap picture = ReadBmpFile(path);
    return std::to_string(picture.Width()) + "x" + std::to_string(picture.Height()) + "x" +
           std::to_string(picture.BitsPerPixel()) + " table " + std::to_string(picture.ColorTable().size());
  } catch (const Error& e) {
    return std::string("refused: ") + e.what();
  }
}

TEST(BmpShape, GivesTheDecodersVerdictOnEveryFileOfTheSuite) {
  int files = 0;
  for (const char* folder : {"g", "q", "b", "x", "ref24"}) {
    for (const auto& entry : fs::directory_iterator(fs::path(RZK_TESTDATA_DIR) / "bmpsuite" / folder)) {
      const std::string path = entry.path().string();
      SCOPED_TRACE(path);
      EXPECT_EQ(ShapeVerdict(path), DecodedVerdict(path));
      ++files;
    }
  }
  EXPECT_GT(files, 100);  // the suite was found
}

// Files made here for what only the sizes show: rows cut off at the end, a short table whose indices the
// pixels overstep, a header that claims more than the file has.
TEST(BmpShape, GivesTheDecodersVerdictOnCutAndShortFiles) {
  const testing::TempDir dir;
  Bitmap wide(300, 20);
  wide.SetPixel(299, 19, RGBToColor(1, 2, 3));
  const std::string whole = EncodeBmp(wide);
  Bitmap indexed(40, 8, 8, {RGBToColor(0, 0, 0), RGBToColor(255, 255, 255), RGBToColor(9, 9, 9)});
  indexed.SetPixelIndex(39, 7, 2);
  const std::string short_table = EncodeBmp(indexed);
  std::string unsized_cut = whole.substr(0, whole.size() - 1);
  // Writers may leave the sizes of the file and of the pixel data 0.
  unsized_cut.replace(2, 4, 4, '\0');
  unsized_cut.replace(34, 4, 4, '\0');
  std::string overstepped = short_table;
  overstepped[overstepped.size() - 1] = 5;  // an index the three-colour table does not have
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"whole", whole},
      {"last row cut by one byte", whole.substr(0, whole.size() - 1)},
      {"last row cut, no sizes in the header", unsized_cut},
      {"only the headers", whole.substr(0, 54)},
      {"within the headers", whole.substr(0, 30)},
      {"short table", short_table},
      {"index beyond the short table", overstepped},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.Write("p.bmp", c.bytes);
    EXPECT_EQ(ShapeVerdict(path), DecodedVerdict(path));
  }
  EXPECT_EQ(ShapeVerdict(dir.Write("w.bmp", whole)), "300x20x24 table 0");
  EXPECT_NE(ShapeVerdict(dir.Write("c.bmp", whole.substr(0, whole.size() - 1))).find("refused"), std::string::npos);
}

}  // namespace
}  // namespace rzk

// rzk-cli generate --preview: the PNG it writes is the preview of the project it wrote, pixel for pixel, as
// "Оцифровка" draws it from the project file and the picture.
#include <gtest/gtest.h>

#include <filesystem>

#include "../imaging/PngReference.h"
#include "CliFixtures.h"
#include "CliRunner.h"
#include "form/MosaicPreview.h"
#include "imaging/BmpCodec.h"
#include "profile/PrivateProfile.h"
#include "project/ProjectFileReader.h"
#include "support/TempDir.h"

namespace rzk::testing {
namespace {

TEST(GeneratePreview, ThePngIsThePreviewOfTheProjectWritten) {
  const TempDir dir;
  // Red, green and blue blocks, 11 x 7: the last matrices of 4 x 3 reach past it.
  WriteBmpFile(dir.File("p.bmp"), Picture(11, 7, [](int x, int y) {
                 const TColor colours[] = {kRed, kGreen, kBlue};
                 return colours[(x / 4 + y / 3) % 3];
               }));
  const CliResult made =
      RunCli({"generate", dir.File("p.bmp"), "--profile", DemoProfile(), "-o", dir.File("p.rzk"), "--element", "10,8,2",
              "--seam", "2", "--matrix", "4,3", "--preview", dir.File("p.png")});
  ASSERT_EQ(made.exit_code, 0) << made.err;
  EXPECT_NE(made.out.find("Предпросмотр мозаики: " + dir.File("p.png")), std::string::npos) << made.out;

  const MosaicPreview expected(
      ReadProjectFile(dir.File("p.rzk")), ReadBmpFile(dir.File("p.bmp")),
      OriginCornerOrFrontLeft(PrivateProfile::FromFile(DemoProfile()).ReadString("MechOptions", "OriginCorner", "")));
  const Bitmap written = ReadPngReference(dir.File("p.png"));
  ASSERT_EQ(written.Width(), expected.Image().Width());
  ASSERT_EQ(written.Height(), expected.Image().Height());
  EXPECT_EQ(PixelsOf(written), PixelsOf(expected.Image()));
  EXPECT_EQ(expected.ElementCount(), 12u * 9u);
}

TEST(GeneratePreview, RefusedInputWritesNeitherFile) {
  const TempDir dir;
  WriteBmpFile(dir.File("p.bmp"), Picture(4, 4, [](int x, int) { return x < 2 ? kRed : kBlue; }));
  const CliResult refused = RunCli({"generate", dir.File("p.bmp"), "--profile", DemoProfile(), "-o", dir.File("p.rzk"),
                                    "--element", "0,8,2", "--preview", dir.File("p.png")});
  EXPECT_NE(refused.exit_code, 0);
  EXPECT_FALSE(std::filesystem::exists(dir.File("p.rzk")));
  EXPECT_FALSE(std::filesystem::exists(dir.File("p.png")));
}

}  // namespace
}  // namespace rzk::testing

// The elements a layout lays outside the picture: how many, with which portals, and the layouts that need none.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "DigitisationRig.h"
#include "base/NumberText.h"
#include "form/PortalsByOwnColour.h"
#include "project/MosaicLayout.h"
#include "project/ProjectGeneration.h"

namespace rzk {
namespace {

using ::rzk::testing::Picture;

constexpr TColor R = RGBToColor(255, 0, 0);
constexpr TColor G = RGBToColor(0, 255, 0);
constexpr TColor B = RGBToColor(0, 0, 255);

// A picture of `width` x `height` in three colours, on portals "1" to "3"; elements 1 mm apart, so that X and Y
// of an element are its indexes.
GenerationInput Input(int width, int height, int mxc, int myc, bool covering = false) {
  GenerationInput input;
  input.MXc = IntToStr(mxc);
  input.MYc = IntToStr(myc);
  input.Pxw = IntToStr(width);
  input.Pyh = IntToStr(height);
  input.Mdx = input.MDy = "1";
  input.MDd = "0";
  input.MDz = "1";
  input.MatrCol = "1";
  input.picture = std::make_shared<const Bitmap>(Picture(width, height, [](int x, int y) {
    return (x * 7 + y * 3) % 5 == 0 ? B : (x + y) % 2 ? R : G;
  }));
  input.palette = {{R, "1"}, {G, "2"}, {B, "3"}};
  input.portals = {{"1", R, ""}, {"2", G, ""}, {"3", B, ""}};
  input.covering = covering;
  return input;
}

// What the generated project itself lays outside the picture, by portal text: the truth PaddingOf must tell.
std::map<std::string, long long> OutsideInTheProject(const GenerationInput& input, long long* elements) {
  const ProjectDocument doc = GenerateProject(input);
  std::map<std::string, long long> outside;
  *elements = 0;
  const auto pole = doc.FindChild(doc.Root(), "MatrixPole");
  for (auto m = doc.FirstChild(pole); m != ProjectDocument::kNoNode; m = doc.NextSibling(m))
    for (auto row = doc.FirstChild(m); row != ProjectDocument::kNoNode; row = doc.NextSibling(row))
      for (auto col = doc.FirstChild(row); col != ProjectDocument::kNoNode; col = doc.NextSibling(col)) {
        ++*elements;
        if (StrToInt(std::string(doc.Attribute(col, "X"))) >= input.picture->Width() ||
            StrToInt(std::string(doc.Attribute(col, "Y"))) >= input.picture->Height())
          ++outside[std::string(doc.Attribute(col, "NP"))];
      }
  return outside;
}

TEST(Padding, TheReportCountsWhatTheProjectLaysOutsideThePicture) {
  struct Case {
    int width, height, mxc, myc;
    bool covering;
    long long elements, outside, rows, columns;
  };
  const Case cases[] = {
      {80, 53, 55, 36, false, 7920, 3680, 30, 19},            // the photo: 4240 pixels, two blocks each way
      {20, 10, 10, 5, false, 30 * 15, 30 * 15 - 200, 10, 5},  // divides: the rule adds a whole block each way
      {20, 10, 10, 5, true, 200, 0, 0, 0},                    // the same covered by whole matrices only
      {21, 10, 10, 5, true, 30 * 10, 90, 9, 0},
      {8, 6, 10, 10, false, 48, 0, 0, 0},  // narrower than a matrix: one matrix of the picture's size
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " in " << c.mxc << "x" << c.myc
                                      << (c.covering ? " covering" : ""));
    const GenerationInput input = Input(c.width, c.height, c.mxc, c.myc, c.covering);
    const Padding padding = PaddingOf(input);
    EXPECT_EQ(padding.elements, c.elements);
    EXPECT_EQ(padding.outside, c.outside);
    EXPECT_EQ(padding.rows_outside, c.rows);
    EXPECT_EQ(padding.columns_outside, c.columns);

    long long elements = 0;
    const std::map<std::string, long long> laid = OutsideInTheProject(input, &elements);
    EXPECT_EQ(elements, padding.elements);
    std::map<std::string, long long> reported;
    for (std::size_t row = 0; row < padding.per_palette_row.size(); ++row)
      if (padding.per_palette_row[row] > 0) reported[input.palette[row].portal] += padding.per_palette_row[row];
    EXPECT_EQ(reported, laid);
  }
}

TEST(Padding, CoveringBlocksAreTheLeastThatHoldThePicture) {
  struct Case {
    long long pixels, per, covering, parts;
  };
  for (const Case& c :
       {Case{100, 10, 10, 11}, Case{101, 10, 11, 11}, Case{40, 50, 1, 1}, Case{50, 50, 1, 2}, Case{1, 1, 1, 2}}) {
    EXPECT_EQ(CoveringMatrixBlocks(c.pixels, c.per), c.covering) << c.pixels << " / " << c.per;
    EXPECT_EQ(MatrixBlocks(c.pixels, c.per), c.parts) << c.pixels << " / " << c.per;
  }
  EXPECT_THROW(CoveringMatrixBlocks(5, 0), Error);
}

TEST(Padding, TheFitsOfferedLayNoPaddingOrTheLeastAndSayHowMuch) {
  EXPECT_THAT(PaddingFits(80, 53, 55, 36),
              ::testing::ElementsAre("по X 40 элементов в матрице (матриц 2)",
                                     "по Y 27 элементов в матрице (матриц 2, лишних колонок 1)",
                                     "или картинка 110 x 72 пикселей, целые матрицы 2 x 2"));
  EXPECT_TRUE(PaddingFits(20, 10, 10, 5).empty());  // whole matrices already
  EXPECT_TRUE(PaddingFits(8, 6, 10, 10).empty());

  // Each offered size, laid with whole matrices only, has the padding it says.
  struct Fit {
    int width, height, mxc, myc;
    long long rows, columns;
  };
  for (const Fit& f : {Fit{80, 53, 40, 27, 0, 1}, Fit{110, 72, 55, 36, 0, 0}}) {
    const Padding padding = PaddingOf(Input(f.width, f.height, f.mxc, f.myc, true));
    EXPECT_EQ(padding.rows_outside, f.rows) << f.width << "x" << f.height;
    EXPECT_EQ(padding.columns_outside, f.columns) << f.width << "x" << f.height;
  }
}

// On the tab: "Расчитать количества матриц мозаики" writes the notice, Memo2 keeps its own lines, and
// "Только матрицы с картинкой" reaches both the count and the project.
TEST(Padding, TheTabSaysWhatLiesOutsideAndTheCheckBoxMakesOnlyMatricesWithPicture) {
  testing::DigitisationRig rig;
  rig.SetPortals({R, G, B});
  rig.LoadPicture(Picture(80, 53, [](int x, int y) { return x < 40 ? R : y < 20 ? G : B; }));
  AssignPortalsByOwnColour(rig.mapping, rig.portals);
  rig.SetLayout("55", "36");
  rig.tab.TakeFieldAndPictureSize();
  rig.tab.CountMatrices();
  EXPECT_EQ(rig.tab.MatrCol.Get(), "4");
  const std::vector<std::string> memo = rig.tab.Memo2.Lines();
  EXPECT_THAT(rig.tab.PaddingNotice.Get(),
              ::testing::StartsWith("Элементов вне картинки: 3680 из 7920 (лишних рядов по X: 30, колонок по Y: 19); "
                                    "их положат плитками портала "));
  EXPECT_THAT(rig.tab.PaddingNotice.Get(),
              ::testing::EndsWith("\nБез лишних элементов только с флажком \"Только матрицы с картинкой\": по X 40 "
                                  "элементов в матрице (матриц 2); по Y 27 элементов в матрице (матриц 2, лишних "
                                  "колонок 1); или картинка 110 x 72 пикселей, целые матрицы 2 x 2"));

  rig.tab.MakeOnlyMatricesWithPicture(true);
  rig.tab.MXc.Set("40");
  rig.tab.MYc.Set("53");
  rig.tab.CountMatrices();
  EXPECT_EQ(rig.tab.MatrCol.Get(), "2");
  EXPECT_EQ(rig.tab.PaddingNotice.Get(), "");
  EXPECT_EQ(rig.tab.Memo2.Count(), 2 * memo.size()) << "Memo2 has the same lines as without the notice";
  const GenerationInput input = rig.tab.TakeGenerationInput();
  EXPECT_TRUE(input.covering);
  EXPECT_EQ(PaddingOf(input).elements, 80 * 53);

  rig.tab.MakeOnlyMatricesWithPicture(false);  // back to the rule of every project so far
  rig.tab.CountMatrices();
  EXPECT_EQ(rig.tab.MatrCol.Get(), "6");
  EXPECT_FALSE(rig.tab.TakeGenerationInput().covering);

  // The advice agrees with the counts: 40 x 27 gives 2 x 2 matrices and one column outside with the check box;
  // without it, 3 x 2 matrices and the same advice.
  rig.tab.MXc.Set("40");
  rig.tab.MYc.Set("27");
  for (const bool covering : {true, false}) {
    SCOPED_TRACE(covering);
    rig.tab.MakeOnlyMatricesWithPicture(covering);
    rig.tab.CountMatrices();
    EXPECT_EQ(rig.tab.MatrCol.Get(), covering ? "4" : "6");
    EXPECT_THAT(rig.tab.PaddingNotice.Get(),
                ::testing::StartsWith(covering ? "Элементов вне картинки: 80 из 4320 (лишних рядов по X: 0, колонок "
                                                 "по Y: 1)"
                                               : "Элементов вне картинки: 2240 из 6480 (лишних рядов по X: 40, колонок "
                                                 "по Y: 1)"));
    EXPECT_EQ(rig.tab.PaddingNotice.Get().find("только с флажком") != std::string::npos, !covering);
  }
}

}  // namespace
}  // namespace rzk

/*
 * Checks GenerateProject, which turns edit texts, a picture, a colour palette and portal rows into
 * a ProjectDocument of header sections and matrices. InputFor builds a valid input that tests use
 * as it is or change in a few fields; MatricesOf reads the matrices back into plain vectors and
 * PortalsOf reduces one to its portal texts. Matrix rows run along picture columns and elements
 * along picture rows, with Pxw / MXc + 1 blocks across and Pyh / MYc + 1 down. Refusals are
 * compared by their exact message, and progress by the sequence of its calls.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "DigitisationRig.h"
#include "base/Error.h"
#include "project/ProjectGeneration.h"

namespace rzk {
namespace {

using ::rzk::testing::Decimal;
using ::rzk::testing::PictureFromRows;
using ::rzk::testing::SeparatorScope;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::SizeIs;

constexpr TColor R = RGBToColor(255, 0, 0);
constexpr TColor G = RGBToColor(0, 255, 0);
constexpr TColor B = RGBToColor(0, 0, 255);
constexpr TColor W = RGBToColor(255, 255, 255);

using Element = std::tuple<std::string, std::string, std::string>;  // Y, X, NP
using Matrix = std::vector<std::vector<Element>>;

// numbers[k] and matrices[k] belong to the same child of MatrixPole, in document order.
struct Generated {
  std::vector<std::string> numbers;
  std::vector<Matrix> matrices;
};

// Checks element and attribute names while it collects, so a change of the document's structure
// fails the tests that read matrices, not just one of them.
Generated MatricesOf(const ProjectDocument& doc) {
  Generated out;
  const auto pole = doc.FindChild(doc.Root(), "MatrixPole");
  for (auto m = doc.FirstChild(pole); m != ProjectDocument::kNoNode; m = doc.NextSibling(m)) {
    out.numbers.emplace_back(doc.Attribute(m, "number"));
    Matrix matrix;
    for (auto row = doc.FirstChild(m); row != ProjectDocument::kNoNode; row = doc.NextSibling(row)) {
      // EXPECT is needed here, because the ASSERT macros return without a value and so do not
      // compile in a function that returns one.
      EXPECT_EQ(doc.Name(row), "rowx");
      std::vector<Element> elements;
      for (auto col = doc.FirstChild(row); col != ProjectDocument::kNoNode; col = doc.NextSibling(col)) {
        EXPECT_EQ(doc.Name(col), "colx");
        std::vector<std::string> names;
        // ElementsAre compares in order, so Y, X, NP is fixed as a sequence and not just as a set
        // of names.
        doc.ForEachAttribute(col, [&](std::string_view name, std::string_view) { names.emplace_back(name); });
        EXPECT_THAT(names, ElementsAre("Y", "X", "NP"));
        // The texts are copied into strings because callers pass a temporary document, which is
        // gone when their statement ends.
        elements.emplace_back(doc.Attribute(col, "Y"), doc.Attribute(col, "X"), doc.Attribute(col, "NP"));
      }
      matrix.push_back(std::move(elements));
    }
    out.matrices.push_back(std::move(matrix));
  }
  return out;
}

// NP texts of a matrix, row by row.
std::vector<std::vector<std::string>> PortalsOf(const Matrix& matrix) {
  std::vector<std::vector<std::string>> rows;
  for (const auto& row : matrix) {
    rows.emplace_back();
    for (const auto& element : row) rows.back().push_back(std::get<2>(element));
  }
  return rows;
}

// A palette row per colour with portal texts "P<colour index>".
GenerationInput InputFor(Bitmap picture, const std::vector<TColor>& palette, const std::string& mxc,
                         const std::string& myc) {
  // The result is valid whenever the palette has an entry and mxc and myc are positive whole
  // numbers. A test that needs a refusal or odd texts changes fields afterwards.
  GenerationInput input;
  input.MXc = mxc;
  input.MYc = myc;
  // Both sizes are read here, before the picture is moved into the input further down.
  input.Pxw = std::to_string(picture.Width());
  input.Pyh = std::to_string(picture.Height());
  input.Mdx = "10";
  input.MDy = "10";
  input.MDz = "5";
  input.MDd = "1";
  input.MatrCol = "1";
  input.picture_file_name = "C:\\tiles.bmp";
  input.picture = std::make_shared<const Bitmap>(std::move(picture));
  // The portal text carries the palette index, so an NP of "P2" tells that the third palette row
  // was matched.
  for (std::size_t p = 0; p < palette.size(); ++p) input.palette.push_back({palette[p], "P" + std::to_string(p)});
  input.portals = {{" 1", R, "red"}};
  return input;
}

TEST(ProjectGenerationTest, HeaderSectionsCopyTheEditTextsAndTheTwoPalettes) {
  // " 2,5" and "0,5" have to parse as numbers, so the comma must be the separator while the
  // project is generated. The scope therefore comes first.
  SeparatorScope comma(',');
  GenerationInput input = InputFor(PictureFromRows({{R, G}}), {R, G}, " 2", "1");
  input.Mdx = " 2,5";
  input.MDy = "3";
  input.MDz = "4,25";
  input.MDd = "0,5";
  // This text is copied to Allcol without being parsed, so words do no harm.
  input.MatrCol = "whatever was typed";
  input.picture_file_name = "C:\\a&b\\pic.bmp";
  // Palette texts are carried over untouched: " 1" keeps its blank and the empty one stays empty.
  input.palette = {{R, " 1"}, {G, ""}};
  // Portal numbers, unlike palette texts, go through an integer, so "  7" comes out as "7".
  input.portals = {{" 1", RGBToColor(1, 2, 3), "красный"}, {"  7", RGBToColor(250, 251, 252), ""}};
  const ProjectDocument doc = GenerateProject(input);

  const auto root = doc.Root();
  EXPECT_EQ(doc.Name(root), "mosaic");
  std::vector<std::string> sections;
  for (auto n = doc.FirstChild(root); n != ProjectDocument::kNoNode; n = doc.NextSibling(n))
    sections.emplace_back(doc.Name(n));
  EXPECT_THAT(sections, ElementsAre("fileinfo", "MatrixSize", "ElemSize", "MatrixNum", "PortalsPallete", "MapPallete",
                                    "MatrixPole"));
  // Collects name and value pairs in document order, so the comparisons below fix the attribute
  // order as well.
  auto attributes = [&](ProjectDocument::NodeId node) {
    std::vector<std::pair<std::string, std::string>> out;
    doc.ForEachAttribute(node, [&](std::string_view name, std::string_view value) { out.emplace_back(name, value); });
    return out;
  };
  using P = std::pair<std::string, std::string>;
  EXPECT_THAT(attributes(doc.FindChild(root, "fileinfo")), ElementsAre(P{"filename", "C:\\a&b\\pic.bmp"}));
  EXPECT_THAT(attributes(doc.FindChild(root, "MatrixSize")), ElementsAre(P{"xsize", " 2"}, P{"ysize", "1"}));
  // Sizes keep the typed text, leading blank and comma included, although some of them are also
  // parsed to compute coordinates.
  EXPECT_THAT(attributes(doc.FindChild(root, "ElemSize")),
              ElementsAre(P{"exsize", " 2,5"}, P{"eysize", "3"}, P{"ezsize", "4,25"}, P{"dsize", "0,5"}));
  EXPECT_THAT(attributes(doc.FindChild(root, "MatrixNum")),
              ElementsAre(P{"Allcol", "whatever was typed"}, P{"Xcol", " 2"}, P{"Ycol", "1"}));
  const auto portals = doc.FindChild(root, "PortalsPallete");
  ASSERT_EQ(doc.ChildCount(portals), 2u);
  // The colour is split into its red, green and blue parts, each written as a decimal number.
  EXPECT_THAT(attributes(doc.Child(portals, 0)),
              ElementsAre(P{"PN", "1"}, P{"PR", "1"}, P{"PG", "2"}, P{"PB", "3"}, P{"PI", "красный"}));
  EXPECT_THAT(attributes(doc.Child(portals, 1)),
              ElementsAre(P{"PN", "7"}, P{"PR", "250"}, P{"PG", "251"}, P{"PB", "252"}, P{"PI", ""}));
  const auto maps = doc.FindChild(root, "MapPallete");
  ASSERT_EQ(doc.ChildCount(maps), 2u);
  EXPECT_THAT(attributes(doc.Child(maps, 0)), ElementsAre(P{"PN", " 1"}, P{"RR", "255"}, P{"RG", "0"}, P{"RB", "0"}));
  EXPECT_THAT(attributes(doc.Child(maps, 1)), ElementsAre(P{"PN", ""}, P{"RR", "0"}, P{"RG", "255"}, P{"RB", "0"}));
}

TEST(ProjectGenerationTest, NoPortalRowsGiveAnEmptyPortalPalette) {
  GenerationInput input = InputFor(PictureFromRows({{R, G}}), {R, G}, "2", "1");
  // No portals is a valid state and gives a section without children, whereas an empty mosaic
  // palette is refused.
  input.portals.clear();
  const ProjectDocument doc = GenerateProject(input);
  EXPECT_EQ(doc.ChildCount(doc.FindChild(doc.Root(), "PortalsPallete")), 0u);
}

TEST(ProjectGenerationTest, FourByFourAtTwoMakesNineMatricesInBlockOrder) {
  // Columns 0-1 red over blue, columns 2-3 green over white.
  const Bitmap picture = PictureFromRows({{R, R, G, G}, {R, R, G, G}, {B, B, W, W}, {B, B, W, W}});
  // 4 / 2 + 1 = 3 blocks each way gives nine matrices, though the picture itself fills just four
  // of them.
  const Generated out = MatricesOf(GenerateProject(InputFor(picture, {R, G, B, W}, "2", "2")));
  EXPECT_THAT(out.numbers, ElementsAre("1", "2", "3", "4", "5", "6", "7", "8", "9"));
  ASSERT_THAT(out.matrices, SizeIs(9));
  // Matrices outside the picture have the same full size as the ones inside it.
  for (const Matrix& matrix : out.matrices) {
    ASSERT_THAT(matrix, SizeIs(2));
    EXPECT_THAT(matrix, Each(SizeIs(2)));
  }
  using Rows = std::vector<std::vector<std::string>>;
  // Matrix m - 1 = mx * 3 + my: rows follow picture columns, elements picture rows.
  EXPECT_EQ(PortalsOf(out.matrices[0]), (Rows{{"P0", "P0"}, {"P0", "P0"}}));  // columns 0-1, rows 0-1
  // The second matrix lies below the first and not beside it, because my runs faster than mx.
  EXPECT_EQ(PortalsOf(out.matrices[1]), (Rows{{"P2", "P2"}, {"P2", "P2"}}));  // columns 0-1, rows 2-3
  EXPECT_EQ(PortalsOf(out.matrices[2]), (Rows{{"P2", "P2"}, {"P2", "P2"}}));  // below the picture: last match
  EXPECT_EQ(PortalsOf(out.matrices[3]), (Rows{{"P1", "P1"}, {"P1", "P1"}}));
  EXPECT_EQ(PortalsOf(out.matrices[4]), (Rows{{"P3", "P3"}, {"P3", "P3"}}));
  // Index 5 is mx 1, my 2, below the picture; indexes 6 to 8 are mx 2, right of it. None of them
  // finds a new colour, so the P3 of index 4 carries through.
  for (int m = 5; m < 9; ++m)  // right of or below the picture
    EXPECT_EQ(PortalsOf(out.matrices[static_cast<std::size_t>(m)]), (Rows{{"P3", "P3"}, {"P3", "P3"}})) << m;

  // Coordinates run on across matrices: matrix 5 (mx 1, my 1) holds rows 2-3, elements 2-3.
  EXPECT_EQ(out.matrices[4][0][0], (Element{"22", "22", "P3"}));
  // Row 1 is picture column 3 and element 0 picture row 2. With a pitch of 10 + 1 = 11 that makes
  // X = 33 and Y = 22, and Y comes first in the tuple.
  EXPECT_EQ(out.matrices[4][1][0], (Element{"22", "33", "P3"}));
  EXPECT_EQ(out.matrices[4][0][1], (Element{"33", "22", "P3"}));
}

TEST(ProjectGenerationTest, APictureWiderThanHighIsReadWholeAndNeverOutside) {
  // 3 wide, 2 high, every pixel its own colour.
  const std::vector<TColor> colours = {RGBToColor(1, 0, 0), RGBToColor(2, 0, 0), RGBToColor(3, 0, 0),
                                       RGBToColor(4, 0, 0), RGBToColor(5, 0, 0), RGBToColor(6, 0, 0)};
  // Six different colours tie each element to exactly one pixel, so swapped axes or a wrong limit
  // would show at once.
  const Bitmap picture = PictureFromRows({{colours[0], colours[1], colours[2]}, {colours[3], colours[4], colours[5]}});
  const Generated out = MatricesOf(GenerateProject(InputFor(picture, colours, "3", "2")));
  ASSERT_THAT(out.matrices, SizeIs(4));  // (3 / 3 + 1) x (2 / 2 + 1)
  using Rows = std::vector<std::vector<std::string>>;
  // Row i is picture column i, element j picture row j.
  EXPECT_EQ(PortalsOf(out.matrices[0]), (Rows{{"P0", "P3"}, {"P1", "P4"}, {"P2", "P5"}}));
  // Column 2 gives X = 2 * 11 = 22 and row 1 gives Y = 11.
  EXPECT_EQ(out.matrices[0][2][1], (Element{"11", "22", "P5"}));
  // The pixel matched last was the one at column 2, row 1, so the three matrices outside repeat
  // its P5.
  for (std::size_t m = 1; m < 4; ++m) EXPECT_EQ(PortalsOf(out.matrices[m]), (Rows(3, {"P5", "P5"}))) << m;
}

TEST(ProjectGenerationTest, MatricesAreBoundedByThePictureSize) {
  struct Case {
    const char* name;
    int width, height;
    const char *mxc, *myc;
    std::size_t matrices, rows, row_length;
  };
  // A matrix is cut to the picture when the typed count is larger: 3 wide at 5 has 3 / 5 + 1 = 1
  // block of 3 rows, not 5. An exact fit still gets the extra block: (4 / 2 + 1) * (6 / 3 + 1) =
  // 9.
  for (const Case& c : {Case{"3 wide at 5", 3, 3, "5", "5", 1, 3, 3}, Case{"2 high at 5", 6, 2, "3", "5", 3, 3, 2},
                        Case{"exact fit", 4, 6, "2", "3", 9, 2, 3}}) {
    SCOPED_TRACE(c.name);
    // The content plays no part here, since just the sizes of the matrices are compared.
    const Bitmap picture(c.width, c.height);
    const Generated out = MatricesOf(GenerateProject(InputFor(picture, {clBlack}, c.mxc, c.myc)));
    ASSERT_THAT(out.matrices, SizeIs(c.matrices));
    for (const Matrix& matrix : out.matrices) {
      ASSERT_THAT(matrix, SizeIs(c.rows));
      EXPECT_THAT(matrix, Each(SizeIs(c.row_length)));
    }
  }
}

TEST(ProjectGenerationTest, CoordinatesArePitchTimesIndexInTheLocaleNotation) {
  struct Case {
    char separator;
    const char *mdx, *mdy, *mdd;
    // Picture column 3 and picture row 5, so the first text is 5 times the Y pitch and the second
    // 3 times the X pitch.
    Element element_3_5;  // row 3, element 5
  };
  // The pitch is element size plus seam. For 0,5 by 2 with a seam of 0,25 it is 0,75 in X and 2,25
  // in Y, so element 5 of row 3 lies at Y = 11,25 and X = 2,25.
  for (const Case& c : {Case{',', "10", "10", "1", {"55", "33", "P0"}}, Case{'.', "10", "10", "1", {"55", "33", "P0"}},
                        Case{',', "0,5", "2", "0,25", {"11,25", "2,25", "P0"}},
                        Case{'.', "0.5", "2", "0.25", {"11.25", "2.25", "P0"}}}) {
    SCOPED_TRACE(::testing::Message() << c.separator << " " << c.mdx);
    // Set before generating, because the separator governs both how the edit texts are read and
    // how the coordinates are written.
    SeparatorScope separator(c.separator);
    // Eight elements each way put row 3, element 5 inside the first matrix.
    GenerationInput input = InputFor(Bitmap(8, 8), {clBlack}, "8", "8");
    input.Mdx = c.mdx;
    input.MDy = c.mdy;
    input.MDd = c.mdd;
    const Generated out = MatricesOf(GenerateProject(input));
    EXPECT_EQ(out.matrices[0][3][5], c.element_3_5);
    // Zero is written without a fraction, whatever the pitch is.
    EXPECT_EQ(std::get<0>(out.matrices[0][0][0]), "0");
  }
}

TEST(ProjectGenerationTest, ColoursMatchTheLastEqualPaletteRowAndUnknownOnesKeepTheLastMatch) {
  using Rows = std::vector<std::vector<std::string>>;
  struct Case {
    const char* name;
    std::vector<TColor> column;  // a picture one pixel wide
    std::vector<TColor> palette;
    std::vector<std::string> expected;
  };
  // In the second case W matches nothing and takes row 0 as nothing has matched yet; G then
  // matches row 1, and the next W keeps that P1. In the third W keeps the P2 of B, and R still
  // finds P0 after it.
  for (const Case& c : {
           Case{"equal entries: the later wins", {R, G, R}, {R, G, R}, {"P2", "P1", "P2"}},
           Case{"unknown colour at the start: row 0", {W, G, W}, {R, G}, {"P0", "P1", "P1"}},
           Case{"unknown after a match keeps it", {G, B, W, R}, {R, G, B}, {"P1", "P2", "P2", "P0"}},
       }) {
    SCOPED_TRACE(c.name);
    std::vector<std::vector<TColor>> rows;
    // One pixel per row makes the picture a single column, which becomes the one row of the first
    // matrix, so expected reads from top to bottom.
    for (TColor colour : c.column) rows.push_back({colour});
    const std::string height = std::to_string(c.column.size());
    const Generated out = MatricesOf(GenerateProject(InputFor(PictureFromRows(rows), c.palette, "1", height)));
    EXPECT_EQ(PortalsOf(out.matrices[0]), (Rows{c.expected}));
  }
}

TEST(ProjectGenerationTest, ElementsBeyondAShrunkPictureAreNotRead) {
  // Pxw and Pyh say 4 x 4 but the picture is 2 x 2: the rest are positions without a colour.
  GenerationInput input = InputFor(PictureFromRows({{R, G}, {G, R}}), {R, G}, "4", "4");
  // InputFor took 2 x 2 from the picture; these texts now ask for more than it holds.
  input.Pxw = "4";
  input.Pyh = "4";
  const Generated out = MatricesOf(GenerateProject(input));
  using Rows = std::vector<std::vector<std::string>>;
  // Picture column 0 reads R, G and then keeps P1; column 1 reads G, R and then keeps P0. Columns
  // 2 and 3 have no pixels, so that P0 fills them.
  EXPECT_EQ(
      PortalsOf(out.matrices[0]),
      (Rows{{"P0", "P1", "P1", "P1"}, {"P1", "P0", "P0", "P0"}, {"P0", "P0", "P0", "P0"}, {"P0", "P0", "P0", "P0"}}));
}

TEST(ProjectGenerationTest, RefusesInputThatMakesNoProject) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, since the lambdas in the table capture nothing.
    void (*spoil)(GenerationInput&);
    const char* message;
  };
  // Sizes and counts must be above zero, while for the seam the message rules out just values
  // below zero. The limit of 16777216 elements is 4096 x 4096; 5001 x 5001 is 25010001 and goes
  // beyond it.
  const Case cases[] = {
      {"MXc no number", [](GenerationInput& in) { in.MXc = "x"; }, "'x' не является правильным целым числом"},
      {"MYc decimal", [](GenerationInput& in) { in.MYc = "1,5"; }, "'1,5' не является правильным целым числом"},
      {"Pxw empty", [](GenerationInput& in) { in.Pxw = ""; }, "'' не является правильным целым числом"},
      {"Pyh no number", [](GenerationInput& in) { in.Pyh = "2 px"; }, "'2 px' не является правильным целым числом"},
      {"Mdx no number", [](GenerationInput& in) { in.Mdx = "a"; },
       "'a' не является правильным числом с плавающей точкой"},
      {"MDy no number", [](GenerationInput& in) { in.MDy = ""; },
       "'' не является правильным числом с плавающей точкой"},
      {"MDd no number", [](GenerationInput& in) { in.MDd = "-"; },
       "'-' не является правильным числом с плавающей точкой"},
      {"MXc 0", [](GenerationInput& in) { in.MXc = "0"; },
       "Значение \"Количество элементов матрицы по X\" должно быть больше нуля: '0'"},
      {"MYc negative", [](GenerationInput& in) { in.MYc = "-2"; },
       "Значение \"Количество элементов матрицы по Y\" должно быть больше нуля: '-2'"},
      {"Pxw 0", [](GenerationInput& in) { in.Pxw = "0"; },
       "Значение \"Размер изображения по X ширина\" должно быть больше нуля: '0'"},
      {"Mdx negative", [](GenerationInput& in) { in.Mdx = "-9"; },
       "Значение \"Размер элемента по X\" должно быть больше нуля: '-9'"},
      {"MDy 0", [](GenerationInput& in) { in.MDy = "0"; },
       "Значение \"Размер элемента по Y\" должно быть больше нуля: '0'"},
      {"MDd negative", [](GenerationInput& in) { in.MDd = "-1"; },
       "Значение \"Ширина шва\" не может быть меньше нуля: '-1'"},
      {"portal number no number",
       [](GenerationInput& in) {
         // Added after a valid portal, so the number check has to reach further than the first
         // row.
         in.portals.push_back({"III", W, ""});
       },
       "'III' не является правильным целым числом"},
      {"empty palette", [](GenerationInput& in) { in.palette.clear(); },
       "Палитра мозаики пуста: загрузите палитру на вкладке \"Подготовка палитры\""},
      {"too many elements", [](GenerationInput& in) { in.Pxw = in.Pyh = "5000"; },
       "Проект слишком велик: 5001 x 5001 элементов, не более 16777216"},
      {"too many rows",
       [](GenerationInput& in) {
         // 2000000001 x 2 is 4000000002, more than a signed 32-bit integer holds, so the limit has
         // to be checked in a wider type or by division.
         in.Pxw = "2000000000";
         in.MXc = "1";
       },
       "Проект слишком велик: 2000000001 x 2 элементов, не более 16777216"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The input starts valid for each case, so the refusal comes from what spoil changed.
    GenerationInput input = InputFor(PictureFromRows({{R, G}}), {R, G}, "1", "1");
    c.spoil(input);
    try {
      GenerateProject(input);
      ADD_FAILURE() << "no error";
    } catch (const Error& error) {
      // The full text is compared, including the value as it was typed.
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

TEST(ProjectGenerationTest, ProgressFollowsRowBlocksAndRows) {
  // 5 wide at 2: E = 2, NX = 3; Pxw / MXc = 2.5 gives ProgressBar1's maximum round(2.5) + 1 = 3.
  const Bitmap picture(5, 1);
  std::vector<std::string> calls;
  GenerationProgress progress;
  progress.started = [&](int outer_max) { calls.push_back("start " + std::to_string(outer_max)); };
  progress.block = [&](int mx) { calls.push_back("block " + std::to_string(mx)); };
  // max is the end of the current block, (mx + 1) * E, and i the picture column counted from the
  // left edge, so in block 1 the calls are 4 2 and 4 3.
  progress.row = [&](int max, int i) { calls.push_back("row " + std::to_string(max) + " " + std::to_string(i)); };
  GenerateProject(InputFor(picture, {clBlack}, "2", "1"), progress);
  // NY = 2, so each block's rows come twice.
  EXPECT_THAT(calls,
              ElementsAre("start 3", "block 0", "row 2 0", "row 2 1", "row 2 0", "row 2 1", "block 1", "row 4 2",
                          "row 4 3", "row 4 2", "row 4 3", "block 2", "row 6 4", "row 6 5", "row 6 4", "row 6 5"));
}

}  // namespace
}  // namespace rzk

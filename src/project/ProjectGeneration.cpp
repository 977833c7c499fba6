/*
 * Plans the division of a picture into matrices, reports on its padding and builds the project
 * document. PlanGeneration turns the input's texts into a checked layout, which PaddingOf and
 * GenerateProject both start from. Both then run WalkElements with a fresh PaletteMatcher, so the
 * padding counted for each palette row is the padding generation lays. The walk order is part of
 * the result, because an element without a matching pixel takes the row matched before it.
 * CheckPictureColoursHavePortals is a separate check that callers make beforehand.
 */
#include "project/ProjectGeneration.h"

#include <algorithm>
#include <cstdio>
#include <tuple>
#include <unordered_map>

#include "base/Error.h"
#include "base/Messages.h"
#include "base/NumberText.h"
#include "profile/TrimBlanks.h"
#include "project/MosaicLayout.h"
#include "project/ProjectSchema.h"

namespace rzk {
namespace {

int PositiveCount(const std::string& text, const char* caption) {
  const int value = StrToInt(text);
  RequirePositive(value, text, caption);
  return value;
}

// Decimal texts of pitch × index for every index of one axis: a million elements share a few thousand
// distinct coordinates, and the general conversion is the dearest part of an element.
std::vector<std::string> CoordinateTexts(double pitch, long long count) {
  std::vector<std::string> texts;
  texts.reserve(static_cast<std::size_t>(count));
  // Each coordinate is multiplied out from its index instead of being summed step by step, so
  // rounding errors do not build up along the axis.
  for (long long index = 0; index < count; ++index) texts.push_back(FloatToStr(pitch * static_cast<double>(index)));
  return texts;
}

// The palette row matched last for a colour: the last row holding it, as a scan of every row keeps the
// last equal one.
class PaletteMatcher {
 public:
  explicit PaletteMatcher(const std::vector<GenerationInput::PaletteRow>& palette) {
    // A later row overwrites an earlier one of the same colour: with equal colours in rows 2 and
    // 5, the map holds 5.
    for (std::size_t p = 0; p < palette.size(); ++p) last_row_of_[palette[p].colour] = static_cast<int>(p);
  }
  // Makes the row holding `colour` the one matched last, when there is one.
  void Match(TColor colour) {
    // Runs of one colour skip the hash lookup. The test on cached_row_ keeps the initial colour 0
    // from passing for a found one before any lookup was made.
    if (colour == cached_colour_ && cached_row_ >= 0) {
      matched_ = cached_row_;
      return;
    }
    const auto found = last_row_of_.find(colour);
    cached_colour_ = colour;
    cached_row_ = found == last_row_of_.end() ? -1 : found->second;
    // A colour missing from the palette leaves matched_ alone, so its element gets the row of the
    // element before it.
    if (cached_row_ >= 0) matched_ = cached_row_;
  }
  int Matched() const { return matched_; }

 private:
  std::unordered_map<TColor, int> last_row_of_;
  TColor cached_colour_ = 0;
  int cached_row_ = -1;
  // Row 0 serves until the first match. Using it as an index needs a palette with at least one
  // row.
  int matched_ = 0;
};

// Every element in file order: block of rows mx, its matrices, their rows i, their elements j. An element inside
// the picture makes its pixel's colour the one matched last; `element` hears the palette row the element gets.
template <class OnBlock, class OnMatrix, class OnRow, class OnElement>
void WalkElements(const GenerationLayout& layout, const Bitmap& picture, PaletteMatcher& matcher, OnBlock&& block,
                  OnMatrix&& matrix, OnRow&& row, OnElement&& element) {
  const long long width = picture.Width();
  const long long height = picture.Height();
  for (long long mx = 0; mx < layout.NX; ++mx) {
    block(mx);
    for (long long my = 0; my < layout.NY; ++my) {
      matrix();
      // Indexes are global, not per matrix: with E = 4 and F = 3, the matrix at mx = 1, my = 2
      // covers i 4 to 7 and j 6 to 8.
      for (long long i = mx * layout.E; i < (mx + 1) * layout.E; ++i) {
        row(mx, i);
        for (long long j = my * layout.F; j < (my + 1) * layout.F; ++j) {
          const bool inside = i < width && j < height;
          // Matching comes before `element` is called, so a pixel's element gets its own colour's
          // row. Outside the picture no pixel is read and the last match carries over, also from
          // one matrix into the next.
          if (inside) matcher.Match(picture.Pixel(static_cast<int>(i), static_cast<int>(j)));
          element(i, j, matcher.Matched(), inside);
        }
      }
    }
  }
}

}  // namespace

// For 10 pixels in matrices of 5, the covering rule gives 2 blocks and the other one trunc(10 / 5)
// + 1 = 3.
long long BlocksAlong(long long pixels, long long per_matrix, bool covering) {
  return covering ? CoveringMatrixBlocks(pixels, per_matrix) : MatrixBlocks(pixels, per_matrix);
}

Padding PaddingOf(const GenerationInput& input) {
  const GenerationLayout layout = PlanGeneration(input);
  static const Bitmap kNoPicture;
  const Bitmap& picture = input.picture ? *input.picture : kNoPicture;
  Padding padding;
  const long long rows = layout.NX * layout.E, columns = layout.NY * layout.F;
  padding.elements = rows * columns;
  // Measured against the real picture, not Pxw and Pyh, which are typed separately and may differ
  // from it. The maximum with 0 covers a layout smaller than the picture.
  padding.rows_outside = std::max(0LL, rows - picture.Width());
  padding.columns_outside = std::max(0LL, columns - picture.Height());
  // Everything except the rectangle shared with the picture. A 10 x 10 picture laid as 12 x 12
  // elements has 144 - 10 * 10 = 44 outside; adding up the outer rows and columns would count
  // their corner twice.
  padding.outside = padding.elements - (rows - padding.rows_outside) * (columns - padding.columns_outside);
  // The full walk is needed only to attribute padding to palette rows, so it is skipped when there
  // is no padding or no palette; per_palette_row then stays empty.
  if (input.palette.empty() || padding.outside == 0) return padding;
  padding.per_palette_row.assign(input.palette.size(), 0);
  PaletteMatcher matcher(input.palette);
  const auto nothing = [](auto&&...) {};
  // Pixels inside the picture are not counted but must still be walked, since they set the row
  // that the following padding takes.
  WalkElements(layout, picture, matcher, nothing, nothing, nothing, [&](long long, long long, int row, bool inside) {
    if (!inside) ++padding.per_palette_row[static_cast<std::size_t>(row)];
  });
  return padding;
}

std::vector<std::string> PaddingFits(long long width, long long height, long long mxc, long long myc) {
  std::vector<std::string> fits;
  bool padded = false;
  std::string scaled;
  for (const auto& [pixels, most, along_x] : {std::tuple{width, mxc, true}, std::tuple{height, myc, false}}) {
    const long long blocks = CoveringMatrixBlocks(pixels, most);
    // The same bound PlanGeneration puts on E and F: a matrix is never larger than the picture.
    const long long per = std::min(most, pixels);
    scaled += (scaled.empty() ? "" : " x ") + IntToStr(blocks * per);
    // An axis that divides evenly gets no phrase of its own, but its size is already in `scaled`
    // for the closing suggestion.
    if (blocks * per == pixels) continue;
    padded = true;
    // The largest divisor not above `per`; the search ends at 1 at the latest. For 100 pixels and
    // at most 30 per matrix it stops at 25.
    long long divisor = per;
    while (pixels % divisor != 0) --divisor;
    // 100 pixels at most 30 each need 4 blocks, and 25 per matrix also makes 4, so the divisor is
    // offered. For 101 pixels the only divisor in reach is 1, and 101 matrices exceed the limit of
    // 8.
    if (pixels / divisor <= 2 * blocks) {
      fits.push_back(Tr("по %1 %2 элементов в матрице (матриц %3)",
                        {along_x ? "X" : "Y", IntToStr(divisor), IntToStr(pixels / divisor)}));
    } else {
      // A divisor that small would multiply the matrices: the smallest size that keeps their count instead.
      const long long keeping = (pixels + blocks - 1) / blocks;
      // Rounding up keeps the block count: for 101 pixels in 4 blocks, `keeping` is (101 + 3) / 4
      // = 26, and 4 * 26 - 101 leaves 3 extra.
      const std::string extra = IntToStr(blocks * keeping - pixels);
      fits.push_back(along_x ? Tr("по X %1 элементов в матрице (матриц %2, лишних рядов %3)",
                                  {IntToStr(keeping), IntToStr(blocks), extra})
                             : Tr("по Y %1 элементов в матрице (матриц %2, лишних колонок %3)",
                                  {IntToStr(keeping), IntToStr(blocks), extra}));
    }
  }
  // `scaled` is filled even when both axes fit exactly, so this flag, not the text, decides
  // whether there is anything to suggest.
  if (!padded) return {};
  fits.push_back(Tr("или картинка %1 пикселей, целые матрицы %2 x %3",
                    {scaled, IntToStr(CoveringMatrixBlocks(width, mxc)), IntToStr(CoveringMatrixBlocks(height, myc))}));
  return fits;
}

void CheckPictureColoursHavePortals(const GenerationInput& input) {
  // Without a picture there are no pixels to check, and the call succeeds.
  if (!input.picture) return;
  std::unordered_map<TColor, bool> has_portal;  // per palette colour, as its last equal row says
  // Assignment rather than insertion, so that among equal colours the last row decides, as in
  // PaletteMatcher. A portal text of blanks alone counts as none.
  for (const auto& row : input.palette) has_portal[row.colour] = !TrimBlanks(row.portal).empty();
  const Bitmap& picture = *input.picture;
  const auto colour_text = [](TColor colour) {
    char text[32];
    std::snprintf(text, sizeof text, "(%d, %d, %d)", GetRValue(colour), GetGValue(colour), GetBValue(colour));
    return std::string(text);
  };
  // Scans line by line, so the pixel reported is the one with the lowest y and, within it, the
  // lowest x.
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      const TColor colour = picture.Pixel(x, y);
      const auto found = has_portal.find(colour);
      if (found == has_portal.end())
        throw Error(Tr("Проект не создан: цвета %1 пикселя %2, %3 нет в палитре мозаики; загрузите палитру заново",
                       {colour_text(colour), IntToStr(x), IntToStr(y)}));
      if (!found->second)
        throw Error(Tr("Проект не создан: цвету %1 пикселя %2, %3 не назначен портал",
                       {colour_text(colour), IntToStr(x), IntToStr(y)}));
    }
  }
}

GenerationLayout PlanGeneration(const GenerationInput& input) {
  GenerationLayout layout;
  // The conversions run in the order the header promises, so with several bad fields the first in
  // that order is the one reported.
  layout.MXc = PositiveCount(input.MXc, kMatrixCountXCaption);
  layout.MYc = PositiveCount(input.MYc, kMatrixCountYCaption);
  layout.Pxw = PositiveCount(input.Pxw, kPictureWidthCaption);
  layout.Pyh = PositiveCount(input.Pyh, kPictureHeightCaption);
  const double mdx = StrToFloat(input.Mdx);
  RequirePositive(mdx, input.Mdx, kElementSizeXCaption);
  const double mdy = StrToFloat(input.MDy);
  RequirePositive(mdy, input.MDy, kElementSizeYCaption);
  const double mdd = StrToFloat(input.MDd);
  // Unlike the element sizes, the seam may be 0: elements then touch, and the pitch equals the
  // element size.
  RequireNotNegative(mdd, input.MDd, kSeamWidthCaption);
  layout.pitch_x = mdx + mdd;
  layout.pitch_y = mdy + mdd;
  // With MXc = 50 and Pxw = 20, a matrix gets 20 rows, not 50.
  layout.E = layout.MXc < layout.Pxw ? layout.MXc : layout.Pxw;
  layout.F = layout.MYc < layout.Pyh ? layout.MYc : layout.Pyh;
  layout.NX = BlocksAlong(layout.Pxw, layout.MXc, input.covering);
  layout.NY = BlocksAlong(layout.Pyh, layout.MYc, input.covering);
  // Each factor is below 2^31 + 1, so the products stay far inside 64 bits.
  const long long rows = layout.NX * layout.E;
  const long long columns = layout.NY * layout.F;
  // Checked on the padded size, not the picture's own, because padding elements are created too.
  CheckProjectSize(rows, columns);
  return layout;
}

void CheckProjectSize(long long rows, long long columns) {
  // Each side is tested first, so the product is formed only when both are at most 2^24; it then
  // stays within 2^48 and cannot overflow.
  if (rows > kMaxProjectElements || columns > kMaxProjectElements || rows * columns > kMaxProjectElements)
    throw Error(Tr("Проект слишком велик: %1 x %2 элементов, не более %3",
                   {IntToStr(rows), IntToStr(columns), IntToStr(kMaxProjectElements)}));
}

ProjectDocument GenerateProject(const GenerationInput& input, const GenerationProgress& progress) {
  if (input.palette.empty())
    throw Error(Tr("Палитра мозаики пуста: загрузите палитру на вкладке \"Подготовка палитры\""));
  // Portal numbers are converted before the document exists, so a bad one throws before any tree
  // is built.
  std::vector<int> portal_numbers;
  portal_numbers.reserve(input.portals.size());
  for (const auto& portal : input.portals) portal_numbers.push_back(StrToInt(portal.number));
  const GenerationLayout layout = PlanGeneration(input);

  ProjectDocument document(schema::kMosaic);
  const auto root = document.Root();
  document.SetAttribute(document.AppendChild(root, schema::fileinfo::kName), schema::fileinfo::kFilename,
                        input.picture_file_name);
  const auto matrix_size = document.AppendChild(root, schema::matrix_size::kName);
  // The texts go in as typed, not as converted, and xsize and ysize keep the requested matrix size
  // even where the layout bounds it by the picture.
  document.SetAttribute(matrix_size, schema::matrix_size::kXsize, input.MXc);
  document.SetAttribute(matrix_size, schema::matrix_size::kYsize, input.MYc);
  const auto elem_size = document.AppendChild(root, schema::elem_size::kName);
  document.SetAttribute(elem_size, schema::elem_size::kExsize, input.Mdx);
  document.SetAttribute(elem_size, schema::elem_size::kEysize, input.MDy);
  document.SetAttribute(elem_size, schema::elem_size::kEzsize, input.MDz);
  document.SetAttribute(elem_size, schema::elem_size::kDsize, input.MDd);
  const auto matrix_num = document.AppendChild(root, schema::matrix_num::kName);
  document.SetAttribute(matrix_num, schema::matrix_num::kAllcol, input.MatrCol);
  document.SetAttribute(matrix_num, schema::matrix_num::kXcol, input.MXc);
  document.SetAttribute(matrix_num, schema::matrix_num::kYcol, input.MYc);

  const auto portals = document.AppendChild(root, schema::portals_pallete::kName);
  for (std::size_t k = 0; k < input.portals.size(); ++k) {
    const auto& row = input.portals[k];
    const auto portal = document.AppendChild(portals, schema::portal::kName);
    // Written from the converted integer, unlike the `portal` text of the colour map below, which
    // is copied as it is.
    document.SetIntAttribute(portal, schema::portal::kPN, portal_numbers[k]);
    document.SetIntAttribute(portal, schema::portal::kPR, GetRValue(row.colour));
    document.SetIntAttribute(portal, schema::portal::kPG, GetGValue(row.colour));
    document.SetIntAttribute(portal, schema::portal::kPB, GetBValue(row.colour));
    document.SetAttribute(portal, schema::portal::kPI, row.label);
  }

  const auto maps = document.AppendChild(root, schema::map_pallete::kName);
  for (const auto& row : input.palette) {
    const auto map = document.AppendChild(maps, schema::map::kName);
    document.SetAttribute(map, schema::map::kPN, row.portal);
    document.SetIntAttribute(map, schema::map::kRR, GetRValue(row.colour));
    document.SetIntAttribute(map, schema::map::kRG, GetGValue(row.colour));
    document.SetIntAttribute(map, schema::map::kRB, GetBValue(row.colour));
  }

  const auto pole = document.AppendChild(root, schema::matrix_pole::kName);
  // An upper end for the progress bar, not the number of blocks: Pxw = 11 and MXc = 4 give
  // Round(2.75) + 1 = 4, while without covering the walk reports blocks 0 to 2.
  const int outer_max = static_cast<int>(Round(static_cast<double>(layout.Pxw) / layout.MXc)) + 1;
  if (progress.started) progress.started(outer_max);

  // The tables span the padded layout, not just the picture, so that i and j of padding elements
  // are valid indexes too.
  const std::vector<std::string> x_texts = CoordinateTexts(layout.pitch_x, layout.NX * layout.E);
  const std::vector<std::string> y_texts = CoordinateTexts(layout.pitch_y, layout.NY * layout.F);
  static const Bitmap kNoPicture;
  PaletteMatcher matcher(input.palette);
  long long number = 1;
  // Parents handed from one callback to the next: WalkElements announces a matrix before its rows
  // and a row before its elements, so both are set before they are used.
  ProjectDocument::NodeId matrix = 0, rowx = 0;
  WalkElements(
      layout, input.picture ? *input.picture : kNoPicture, matcher,
      [&](long long mx) {
        if (progress.block) progress.block(static_cast<int>(mx));
      },
      [&] {
        matrix = document.AppendChild(pole, schema::matrix::kName);
        // The number runs on across row blocks: with NY = 3, the first matrix of block mx = 1 is
        // number 4.
        document.SetIntAttribute(matrix, schema::matrix::kNumber, number++);
      },
      [&](long long mx, long long i) {
        // The maximum moves with the block: with E = 4, block mx = 1 reports 8 while i goes from 4
        // to 7.
        if (progress.row) progress.row(static_cast<int>((mx + 1) * layout.E), static_cast<int>(i));
        rowx = document.AppendChild(matrix, schema::rowx::kName);
      },
      [&](long long i, long long j, int palette_row, bool) {
        const auto colx = document.AppendChild(rowx, schema::colx::kName);
        // Y is set before X, and the writer keeps that order, so swapping these lines would change
        // the bytes of the file.
        document.SetAttribute(colx, schema::colx::kY, y_texts[static_cast<std::size_t>(j)]);
        document.SetAttribute(colx, schema::colx::kX, x_texts[static_cast<std::size_t>(i)]);
        // palette_row is a valid index because the empty palette was refused at the start and the
        // matcher yields 0 or a row it found. A row without a portal gives an empty attribute
        // here.
        document.SetAttribute(colx, schema::colx::kNP, input.palette[static_cast<std::size_t>(palette_row)].portal);
      });
  return document;
}

}  // namespace rzk

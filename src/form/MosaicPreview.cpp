#include "form/MosaicPreview.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <unordered_map>

#include "base/Error.h"
#include "base/Messages.h"
#include "base/NumberText.h"
#include "form/WriteText.h"
#include "project/MatrixSelection.h"
#include "project/ProjectLoading.h"

namespace rzk {
namespace {

struct Element {
  double x = 0, y = 0;  // mm in the finished mosaic
  int portal = 0;
  bool outside = false;
  std::size_t matrix = 0;
};

// An element size of the file, 0 when it is no number.
double Number(const std::string& text) {
  double value = 0;
  return TryStrToFloat(text, value) ? value : 0;
}

// The matrices per block row of the mosaic, as generation cut the picture: along each axis trunc(pixels /
// matrix size) + 1 blocks, or only those that hold some of the picture. The count of matrices tells which.
std::size_t BlocksAlongY(const LoadedProject& project, const Bitmap& picture) {
  const long long along_x = StrToIntDef(project.xsize, 0), along_y = StrToIntDef(project.ysize, 0);
  if (along_x > 0 && along_y > 0) {
    for (const bool covering : {false, true}) {
      const long long blocks_y = BlocksAlong(picture.Height(), along_y, covering);
      if (BlocksAlong(picture.Width(), along_x, covering) * blocks_y == static_cast<long long>(project.matrices.size()))
        return static_cast<std::size_t>(blocks_y);
    }
  }
  throw Error(Tr("Матрицы проекта не складываются в картинку: предпросмотр мозаики невозможен"));
}

// The right and bottom edges are exclusive, so an empty rectangle paints nothing.
void Fill(Bitmap& image, const PixelRect& r, TColor colour) {
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) image.SetPixel(x, y, colour);
}

// Both diagonals of `r`.
void CrossOut(Bitmap& image, const PixelRect& r, TColor colour) {
  const int w = r.right - r.left, h = r.bottom - r.top;
  const int steps = std::max(w, h);
  // Stepping along the longer side leaves no gaps: for a 5 x 3 tile, s = 2 gives dx = 2 and dy = 2
  // * 2 / 4 = 1, the centre. A single step would divide by zero, hence the test for steps > 1.
  for (int s = 0; s < steps; ++s) {
    const int dx = steps > 1 ? s * (w - 1) / (steps - 1) : 0;
    const int dy = steps > 1 ? s * (h - 1) / (steps - 1) : 0;
    image.SetPixel(r.left + dx, r.top + dy, colour);
    image.SetPixel(r.right - 1 - dx, r.top + dy, colour);
  }
}

}  // namespace

MosaicPreview::MosaicPreview(ProjectDocument document, const Bitmap& picture, OriginCorner corner) {
  const std::shared_ptr<const LoadedProject> project = LoadProjectDocument(std::move(document), "");
  ex_ = Number(project->exsize);
  ey_ = Number(project->eysize);
  const double seam = Number(project->dsize);
  if (ex_ <= 0 || ey_ <= 0) throw Error(Tr("В проекте нет размера элемента: предпросмотр мозаики невозможен"));
  const double pitch_x = ex_ + std::max(seam, 0.0), pitch_y = ey_ + std::max(seam, 0.0);
  if (project->matrices.empty()) throw Error(Tr("В проекте нет элементов: предпросмотр мозаики невозможен"));

  std::unordered_map<int, TColor> portal_colours;
  for (std::size_t p = 0; p < project->portal_numbers.size(); ++p)
    portal_colours.emplace(project->portal_numbers[p], project->portal_colors[p]);

  // Each matrix as the machine lays it, from the machine's zero, moved to its block of the mosaic: matrix k
  // (in file order) is block (k / NY, k % NY), the blocks as wide as the first matrix's rows and elements.
  const std::size_t blocks_y = BlocksAlongY(*project, picture);
  std::vector<Element> elements;
  TableArea area{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                 std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest()};
  std::size_t rows = 0, columns = 0;
  for (std::size_t k = 0; k < project->matrices.size(); ++k) {
    const MatrixWork work = BuildMatrixWork(*project, k, ex_, ey_, seam);
    if (k == 0) rows = work.row_count, columns = work.row_length;
    const std::size_t first_row = k / blocks_y * rows, first_column = k % blocks_y * columns;
    const double offset_x = (ex_ + seam) * static_cast<double>(first_row);
    const double offset_y = (ey_ + seam) * static_cast<double>(first_column);
    for (std::size_t e = 0; e < work.elements.size(); ++e) {
      const WorkElement& laid = work.elements[e];
      // Element (i, j) of the mosaic takes picture column i, row j.
      const std::size_t i = first_row + e / std::max<std::size_t>(work.row_length, 1);
      const std::size_t j = first_column + e % std::max<std::size_t>(work.row_length, 1);
      const Element element{
          offset_x + laid.X, offset_y + laid.Y, laid.P,
          i >= static_cast<std::size_t>(picture.Width()) || j >= static_cast<std::size_t>(picture.Height()), k};
      area.min_x = std::min(area.min_x, element.x - ex_ / 2);
      area.max_x = std::max(area.max_x, element.x + ex_ / 2);
      area.min_y = std::min(area.min_y, element.y - ey_ / 2);
      area.max_y = std::max(area.max_y, element.y + ey_ / 2);
      elements.push_back(element);
      ++tiles_per_portal_[laid.P];
    }
  }
  if (elements.empty()) throw Error(Tr("В проекте нет элементов: предпросмотр мозаики невозможен"));
  elements_ = elements.size();

  const double width_mm = area.max_x - area.min_x, height_mm = area.max_y - area.min_y;
  double scale = kMosaicPreviewSide / std::max(width_mm, height_mm);
  if (seam > 0 && scale * seam < 1) scale = std::min(1 / seam, kMosaicPreviewMaxSide / std::max(width_mm, height_mm));
  const int mosaic_w = std::max(1, static_cast<int>(std::lround(width_mm * scale)));
  const int mosaic_h = std::max(1, static_cast<int>(std::lround(height_mm * scale)));
  view_.emplace(corner, area, mosaic_w, mosaic_h);

  // The picture beside the mosaic, a pixel as large as an element with its seam, level with the elements it
  // gives: at the bottom when the rows grow away from the operator.
  int picture_w = 0, picture_h = 0;
  if (!picture.Empty()) {
    picture_w = std::max(1, static_cast<int>(std::lround(picture.Width() * pitch_x * scale)));
    picture_h = std::clamp(static_cast<int>(std::lround(picture.Height() * pitch_y * scale)), 1, mosaic_h);
  }
  const int m = kMosaicPreviewMargin;
  image_ = Bitmap(m + mosaic_w + m + (picture_w ? picture_w + m : 0), m + mosaic_h + m);
  Fill(image_, {0, 0, image_.Width(), image_.Height()}, RGBToColor(240, 240, 240));
  Fill(image_, {m, m, m + mosaic_w, m + mosaic_h}, kMosaicPreviewTable);

  matrix_areas_.assign(project->matrices.size(), PixelRect{});
  for (const Element& element : elements) {
    const PixelRect tile = TileAt(element.x, element.y);
    matrix_areas_[element.matrix] = matrix_areas_[element.matrix].United(tile);
    const auto colour = portal_colours.find(element.portal);
    const TColor fill = colour == portal_colours.end() ? kMosaicPreviewTable : colour->second;
    Fill(image_, tile, fill);
    if (element.outside || colour == portal_colours.end()) CrossOut(image_, tile, ReadableTextColor(fill));
  }

  if (picture_w) {
    const int top = OriginAtFront(corner) ? m + mosaic_h - picture_h : m;
    picture_area_ = {m + mosaic_w + m, top, m + mosaic_w + m + picture_w, top + picture_h};
    for (int y = 0; y < picture_h; ++y) {
      const int sy = static_cast<int>((2LL * y + 1) * picture.Height() / (2LL * picture_h));
      for (int x = 0; x < picture_w; ++x) {
        const int sx = static_cast<int>((2LL * x + 1) * picture.Width() / (2LL * picture_w));
        image_.SetPixel(picture_area_.left + x, top + y, picture.Pixel(sx, sy));
      }
    }
  }
}

MosaicPreview PreviewGeneration(const GenerationInput& input, OriginCorner corner) {
  if (!input.picture || input.picture->Empty()) throw Error(Tr("Нет изображения на вкладке \"Цвета\""));
  // The generated project is a temporary that lives until the constructor returns, long enough for
  // the texts it refers to.
  return MosaicPreview(GenerateProject(input), *input.picture, corner);
}

OriginCorner OriginCornerOrFrontLeft(const std::string& setting) {
  return ParseOriginCorner(setting).value_or(OriginCorner::FrontLeft);
}

// Maps two opposite corners and sorts them, since the view may reverse an axis. Rounding the edges
// instead of the size lets touching elements share an edge without a gap.
PixelRect MosaicPreview::TileAt(double x_mm, double y_mm) const {
  const TableFrontView::Point a = view_->At(x_mm - ex_ / 2, y_mm - ey_ / 2);
  const TableFrontView::Point b = view_->At(x_mm + ex_ / 2, y_mm + ey_ / 2);
  const int m = kMosaicPreviewMargin;
  PixelRect r{static_cast<int>(std::lround(std::min(a.x, b.x))), static_cast<int>(std::lround(std::min(a.y, b.y))),
              static_cast<int>(std::lround(std::max(a.x, b.x))), static_cast<int>(std::lround(std::max(a.y, b.y)))};
  // A tile is never drawn thinner than a pixel, however small the scale.
  r.right = std::max(r.right, r.left + 1);
  r.bottom = std::max(r.bottom, r.top + 1);
  return {r.left + m, r.top + m, r.right + m, r.bottom + m};
}

}  // namespace rzk

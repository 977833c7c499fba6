#pragma once
// The finished mosaic as it will lie on the table, seen from the front of the machine (TableFrontView), with
// the picture it is made from beside it on the right. It is drawn from the matrix work the machine builds of
// each matrix of the project (BuildMatrixWork, with the project's element sizes), so it shows what the machine
// will lay: every element a tile of the project's element size (exsize x eysize mm) centred where the machine
// puts it, its matrix moved to the matrix's block of the mosaic; the file's own X and Y of an element are not
// read. Each tile is in the colour of its portal (PortalsPallete), the seams between the tiles showing the
// table. The last matrices reach past the picture; their elements outside it (column or row index beyond the
// picture's size) are laid all the same, and are crossed out in black or white, whichever reads on their
// colour. An element whose portal is not in the portal palette is drawn in the table's colour, crossed out.
//
// Scale: the longer side of the mosaic gets kMosaicPreviewSide pixels, more when a seam would then be thinner
// than a pixel, up to kMosaicPreviewMaxSide. Thread-safe: a value built from its inputs.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/Color.h"
#include "form/TableFrontView.h"
#include "imaging/Bitmap.h"
#include "imaging/PixelEditing.h"
#include "project/ProjectDocument.h"
#include "project/ProjectGeneration.h"

namespace rzk {

inline constexpr int kMosaicPreviewSide = 800;
inline constexpr int kMosaicPreviewMaxSide = 4096;
inline constexpr int kMosaicPreviewMargin = 8;  // around the mosaic and between it and the picture
inline constexpr TColor kMosaicPreviewTable = RGBToColor(128, 128, 128);

class MosaicPreview {
 public:
  // Throws Error as loading and the matrix choice refuse the project, when it has no element size or no
  // elements, and when its matrices do not make up `picture` as generation cuts it.
  MosaicPreview(ProjectDocument project, const Bitmap& picture, OriginCorner corner);

  const Bitmap& Image() const { return image_; }
  // The pixels of the tile of the element at X, Y (mm) in Image().
  PixelRect TileAt(double x_mm, double y_mm) const;
  // Where the picture stands in Image().
  PixelRect PictureArea() const { return picture_area_; }
  std::size_t ElementCount() const { return elements_; }
  // The pixels of each matrix in Image(), in file order: the bounds of its tiles. The view draws them as
  // borders over the image, so that the image itself holds only tiles, seams and the picture.
  const std::vector<PixelRect>& MatrixAreas() const { return matrix_areas_; }
  // The tiles each portal gives, crossed-out ones included (the machine lays them all), by portal number.
  const std::map<int, std::size_t>& TilesPerPortal() const { return tiles_per_portal_; }

 private:
  double ex_ = 0, ey_ = 0;
  std::optional<TableFrontView> view_;
  Bitmap image_;
  PixelRect picture_area_;
  std::size_t elements_ = 0;
  std::map<int, std::size_t> tiles_per_portal_;
  std::vector<PixelRect> matrix_areas_;
};

// The preview of what generation makes of `input` ("Генерация проекта" writes that very project): the project is
// generated in memory and drawn. Throws Error as GenerateProject does, and when there is no picture.
MosaicPreview PreviewGeneration(const GenerationInput& input, OriginCorner corner);
// The corner the profile's text names; the front left for a text that names none, as the live view draws it.
OriginCorner OriginCornerOrFrontLeft(const std::string& setting);

}  // namespace rzk

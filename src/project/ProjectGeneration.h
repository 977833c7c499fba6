#pragma once
// Project generation: cuts the picture of the colours tab into matrices of elements, one element per pixel,
// gives every element the portal assigned to its pixel's palette colour and builds the project document
// (portal palette, colour map, matrices) for WriteProjectFile.
//
// Layout of the matrices. The row index i runs along the picture's width and the column index j along its
// height: element (i, j) takes the colour of picture column i, row j, and sits at X = (Mdx + MDd) i,
// Y = (MDy + MDd) j, which is where project loading puts row i of a matrix. A matrix holds E rows of F
// elements, E = MXc and F = MYc, each bounded by the picture's size Pxw, Pyh. There are
// NX = trunc(Pxw / MXc) + 1 blocks of rows and NY = trunc(Pyh / MYc) + 1 blocks of columns, matrix m
// (numbered from 1 in file order) covering row block mx and column block my with m - 1 = mx NY + my. So the
// last blocks reach past the picture: a position outside the picture has no colour, is never read, and
// takes the portal of the palette row matched last before it (row 0 at the very start).
//
// Matching a colour: the palette row matched last is the last row of Pall whose MosaicPalette colour equals
// the pixel's exactly; a colour in no row leaves the previous match in place.
//
// Thread-safe: GenerateProject works on its own input only; run it on a worker so the window stays live.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Color.h"
#include "imaging/Bitmap.h"
#include "project/ProjectDocument.h"

namespace rzk {

// Largest number of elements a project may have. A mistyped picture size (Pxw "1000000") would otherwise
// run the machine out of memory before anything could be said about it.
inline constexpr long long kMaxProjectElements = 1LL << 24;
// Throws Error "Проект слишком велик: ..." when `rows` x `columns` elements exceed kMaxProjectElements. Every
// pixel of a picture becomes an element at least, so its width and height may be checked before its palette is
// worked out, which for millions of colours takes minutes and gigabytes.
void CheckProjectSize(long long rows, long long columns);

// Everything generation reads, taken at one moment so that edits made while it runs do not mix in.
struct GenerationInput {
  // Edit texts of the tab. The integers and decimals are converted by GenerateProject; MDz and MatrCol are
  // copied into the file as they are.
  std::string MXc, MYc, Pxw, Pyh, Mdx, MDy, MDz, MDd, MatrCol;
  std::string picture_file_name;  // the file name of the colours tab's open dialog
  std::shared_ptr<const Bitmap> picture;
  // One per row of Pall: MosaicPalette[p] and the portal text of column 1 (PalettePortalMap).
  struct PaletteRow {
    TColor colour = clBlack;
    std::string portal;
  };
  std::vector<PaletteRow> palette;
  // One per portal row of the portal table, from row 1: the number cell, PortalColors[k - 1] and the label cell.
  struct PortalRow {
    std::string number;
    TColor colour = clBlack;
    std::string label;
  };
  std::vector<PortalRow> portals;
  // Only the matrices that hold some of the picture (CoveringMatrixBlocks), instead of trunc(P / M) + 1 along
  // each axis, which adds a matrix of nothing but padding when the division leaves no remainder.
  bool covering = false;
};

// What the two progress bars are told. Each callback may be empty; they run on the generating thread.
struct GenerationProgress {
  // Once the matrices are about to be built: ProgressBar1 gets minimum 0 and `outer_max` (the nearest
  // integer of Pxw / MXc, plus one), ProgressBar2 minimum 0.
  std::function<void(int outer_max)> started;
  // At each row block mx: ProgressBar1's position.
  std::function<void(int mx)> block;
  // At each row i: ProgressBar2's maximum (mx + 1) E and position i.
  std::function<void(int inner_max, int i)> row;
};

// The counts of one generation, worked out from the input's texts.
struct GenerationLayout {
  int MXc = 0, MYc = 0, Pxw = 0, Pyh = 0;
  double pitch_x = 0;  // Mdx + MDd
  double pitch_y = 0;  // MDy + MDd
  int E = 0;           // rows of a matrix: MXc, but Pxw when that is smaller
  int F = 0;           // elements of a row: MYc, but Pyh when that is smaller
  long long NX = 0;    // row blocks
  long long NY = 0;    // column blocks
  long long ElementCount() const { return NX * E * NY * F; }
};

// The matrices along one axis, by the rule `covering` names (see GenerationInput::covering). Throws as
// MatrixBlocks.
long long BlocksAlong(long long pixels, long long per_matrix, bool covering);

// Converts and checks the numbers of `input`, in the order MXc, MYc, Pxw, Pyh, Mdx, MDy, MDd. Throws
// ConvertError for a text that is no number, Error when a count or size is 0 or below, or when the project
// would exceed kMaxProjectElements.
GenerationLayout PlanGeneration(const GenerationInput& input);

// The check the window and rzk-cli make before they generate: every pixel of the picture has a colour of the
// palette, and that colour's row (the last equal one) names a portal. Generation itself lays a pixel of any
// other colour with the portal matched last before it, which is a wrong mosaic nobody can see in the file.
// Throws Error naming the first such pixel and its colour.
void CheckPictureColoursHavePortals(const GenerationInput& input);

// The elements that lie outside the picture (the padding of the last matrices, or all of them where Pxw or Pyh
// exceed the picture), and what generation lays them with: each takes the palette row matched last before it.
struct Padding {
  long long elements = 0;  // of the project
  long long outside = 0;
  long long rows_outside = 0;              // along X: row indexes past the picture's width
  long long columns_outside = 0;           // along Y: column indexes past its height
  std::vector<long long> per_palette_row;  // outside elements laid with each row of the palette
};
// Throws as PlanGeneration; an empty palette gives no per_palette_row.
Padding PaddingOf(const GenerationInput& input);

// Layouts with covering blocks (GenerationInput::covering) that need no padding, or less, for a picture of
// `width` x `height` pixels in matrices of at most `mxc` x `myc` elements: per padded axis the largest matrix
// size that divides the picture, or, when that would make more than twice the matrices, the smallest size that
// keeps their count; then the picture scaled to whole matrices. Each as a phrase for the operator; none when the
// layout lays no padding. REQUIRES: every argument above 0.
std::vector<std::string> PaddingFits(long long width, long long height, long long mxc, long long myc);

// The whole project document. Throws Error (ConvertError for a text that is no number), having built
// nothing that survives, when the palette is empty, a portal number is no integer, or PlanGeneration
// refuses the numbers.
ProjectDocument GenerateProject(const GenerationInput& input, const GenerationProgress& progress = {});

}  // namespace rzk

#pragma once
// The names of the project file (.rzk): every element and attribute that generation writes and that loading,
// the matrix choice and the preview read, grouped by element in the order they stand in the file. A name is
// spelt here once; the writer and every reader take it from here, so the file cannot drift between them.
//
//   mosaic
//     fileinfo filename
//     MatrixSize xsize ysize
//     ElemSize exsize eysize ezsize dsize
//     MatrixNum Allcol Xcol Ycol
//     PortalsPallete / portal PN PR PG PB PI
//     MapPallete / map PN RR RG RB
//     MatrixPole / Matrix number / rowx / colx Y X NP
//
// Attributes are listed in the order generation writes them. Thread-safe: constants.
#include <string_view>

namespace rzk::schema {

// The root element; readers accept any root name.
inline constexpr std::string_view kMosaic = "mosaic";

namespace fileinfo {
inline constexpr std::string_view kName = "fileinfo";
inline constexpr std::string_view kFilename = "filename";  // the picture the project was made from, full path
}  // namespace fileinfo

namespace matrix_size {
inline constexpr std::string_view kName = "MatrixSize";
inline constexpr std::string_view kXsize = "xsize";  // elements of a matrix along X at most, as typed
inline constexpr std::string_view kYsize = "ysize";  // elements of a matrix along Y at most, as typed
}  // namespace matrix_size

namespace elem_size {
inline constexpr std::string_view kName = "ElemSize";
inline constexpr std::string_view kExsize = "exsize";  // tile size along X, mm, as typed
inline constexpr std::string_view kEysize = "eysize";  // tile size along Y, mm, as typed
inline constexpr std::string_view kEzsize = "ezsize";  // tile height, mm, as typed
inline constexpr std::string_view kDsize = "dsize";    // seam between neighbouring tiles, mm, as typed
}  // namespace elem_size

namespace matrix_num {
inline constexpr std::string_view kName = "MatrixNum";
inline constexpr std::string_view kAllcol = "Allcol";  // matrices as the digitisation tab counted them; never read
inline constexpr std::string_view kXcol = "Xcol";      // a copy of xsize; never read
inline constexpr std::string_view kYcol = "Ycol";      // a copy of ysize; never read
}  // namespace matrix_num

// Spelt with double l, as every existing file has it.
namespace portals_pallete {
inline constexpr std::string_view kName = "PortalsPallete";
}  // namespace portals_pallete

// One per portal row of the profile; read by position, whatever its name.
namespace portal {
inline constexpr std::string_view kName = "portal";
inline constexpr std::string_view kPN = "PN";  // portal number, integer
inline constexpr std::string_view kPR = "PR";  // red of the portal's tile colour, 0-255
inline constexpr std::string_view kPG = "PG";  // green of the portal's tile colour, 0-255
inline constexpr std::string_view kPB = "PB";  // blue of the portal's tile colour, 0-255
inline constexpr std::string_view kPI = "PI";  // the portal's label; never read
}  // namespace portal

// Spelt with double l, as every existing file has it.
namespace map_pallete {
inline constexpr std::string_view kName = "MapPallete";
}  // namespace map_pallete

// One per colour of the mosaic palette; never read.
namespace map {
inline constexpr std::string_view kName = "map";
inline constexpr std::string_view kPN = "PN";  // the portal text assigned to the colour, blanks kept, may be empty
inline constexpr std::string_view kRR = "RR";  // red of the palette colour, 0-255
inline constexpr std::string_view kRG = "RG";  // green of the palette colour, 0-255
inline constexpr std::string_view kRB = "RB";  // blue of the palette colour, 0-255
}  // namespace map

namespace matrix_pole {
inline constexpr std::string_view kName = "MatrixPole";
}  // namespace matrix_pole

// One per matrix, in generation order; read by position, whatever its name.
namespace matrix {
inline constexpr std::string_view kName = "Matrix";
inline constexpr std::string_view kNumber = "number";  // 1, 2, 3 ... in file order: the operator's list shows it
}  // namespace matrix

// One per row of a matrix; no attributes.
namespace rowx {
inline constexpr std::string_view kName = "rowx";
}  // namespace rowx

// One per element of a row. X and Y record the element's place in the finished mosaic; the machine lays it by
// its row and column in the matrix instead, so no reader takes them.
namespace colx {
inline constexpr std::string_view kName = "colx";
inline constexpr std::string_view kY = "Y";    // (eysize + dsize) x column index over the whole picture, mm
inline constexpr std::string_view kX = "X";    // (exsize + dsize) x row index over the whole picture, mm
inline constexpr std::string_view kNP = "NP";  // the number of the portal that supplies the element's tile
}  // namespace colx

}  // namespace rzk::schema

#pragma once
// The matrix choice, worked out in full before the tab shows any of it: the portals the matrix uses, the
// start and stop lists and the ordered work elements. A matrix that cannot be worked (an NP that is no
// number, a row shorter than the first) throws here, so the tab refuses it with nothing changed.
#include <cstddef>
#include <string>
#include <vector>

#include "base/Color.h"
#include "project/ProjectLoading.h"
#include "project/WorkState.h"

namespace rzk {

// The colour of a list item whose portal number the project gives no colour for: the list's own face.
constexpr TColor kNoPortalColor = clBtnFace;

struct MatrixWork {
  std::vector<std::string> portal_items;  // XMLP: each portal number the matrix uses, once, in first-use order
  std::vector<TColor> portal_colors;      // MatrixPortalColors, one per item of portal_items
  std::size_t row_count = 0;              // rows of the matrix: MRowStart/MRowStop list "1".."row_count"
  std::size_t row_length = 0;             // elements of its first row: MColStart/MColStop list "1".."row_length"
  WorkState::Elements elements;           // row by row; element (i, j) at X = (ex + ed) i, Y = (ey + ed) j
};

// Matrix `index` (0-based, < project.matrices.size()) of the project, with element size `ex`, `ey` and seam
// `ed` in mm. Every element of every row counts for the portal list; the work elements take the first
// row_length elements of each row. Portal number n is coloured by entry n - 1 of the project's portal colours
// when n is one of its portal numbers and that entry exists, else kNoPortalColor.
// Throws Error "Матрица номер: 3, ряд 2, элемент 5, атрибут NP: ..." or "... ряд 2 короче первого ...".
MatrixWork BuildMatrixWork(const LoadedProject& project, std::size_t index, double ex, double ey, double ed);

// ProjectPortalNumber: n when n is one of the project's portal numbers, else 0.
int ProjectPortalNumber(const LoadedProject& project, int n);

// The matrix as the operator's list names it: "Матрица номер: 3", by the number attribute of its section.
std::string MatrixItem(const std::string& number);

}  // namespace rzk

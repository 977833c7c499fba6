#pragma once
// The arithmetic of the tab "Оцифровка": how many elements a matrix holds along an axis, how many matrices
// the picture needs along it, and the divisions behind both. One pixel of the picture becomes one element;
// the pitch of elements is element size plus seam.
//
// Failures carry the toolkit's wording, as the operator knows it from every other numeric edit: a division
// by zero is "Floating point division by zero", 0 / 0 and results too large for an integer are "Invalid
// floating point operation".
//
// Thread-safe: pure functions.
#include <string>

#include "base/Messages.h"

namespace rzk {

inline constexpr const char* kDivisionByZeroMessage = "Floating point division by zero";
inline constexpr const char* kInvalidOperationMessage = "Invalid floating point operation";

// A size or count that no layout takes at or below zero (a seam: below zero), refused by its field's caption
// with the text as typed: "Значение \"Размер элемента по X\" должно быть больше нуля: '-5'". A negative
// element size would otherwise reach the project as coordinates outside the table.
inline constexpr const char* kFieldSizeXCaption = TrMark("Размер поля по X");
inline constexpr const char* kFieldSizeYCaption = TrMark("Размер поля по Y");
inline constexpr const char* kElementSizeXCaption = TrMark("Размер элемента по X");
inline constexpr const char* kElementSizeYCaption = TrMark("Размер элемента по Y");
inline constexpr const char* kSeamWidthCaption = TrMark("Ширина шва");
inline constexpr const char* kMatrixCountXCaption = TrMark("Количество элементов матрицы по X");
inline constexpr const char* kMatrixCountYCaption = TrMark("Количество элементов матрицы по Y");
inline constexpr const char* kPictureWidthCaption = TrMark("Размер изображения по X ширина");
inline constexpr const char* kPictureHeightCaption = TrMark("Размер изображения по Y высота");
void RequirePositive(double value, const std::string& text, const char* caption);
void RequireNotNegative(double value, const std::string& text, const char* caption);

// dividend / divisor in extended precision. Throws Error (kDivisionByZeroMessage for a non-zero dividend,
// kInvalidOperationMessage for 0 / 0) when the divisor is 0.
long double Divide(long double dividend, long double divisor);

// The nearest integer of field / (element + seam), halves to the even neighbour: as many pitches as fit into
// the work field, to the nearest whole element. 1000 / (10 + 1) gives 91, 25 / (9 + 1) gives 2, 35 / 10 gives
// 4. The sum and the quotient are extended, from values read in extended (StrToExtended), so that cases near
// a half come out as extended arithmetic has them: 8 / (3,1 + 0,1) is a little above 2.5 and gives 3 (in
// doubles it would be exactly 2.5 and give 2). Throws Error when the pitch is 0 or the result does not fit
// 32 bits.
int ElementsPerMatrix(long double field_mm, long double element_mm, long double seam_mm);

// trunc(pixels / per_matrix) + 1: the matrices along one picture axis. The one is added also when the
// division leaves no remainder (100 pixels at 10 give 11), and project generation makes exactly this many.
// Throws Error when per_matrix is 0.
long long MatrixBlocks(long long pixels, long long per_matrix);
// The matrices along one axis when only those that hold some of the picture are made: the least that cover
// it, one for a picture narrower than a matrix (100 pixels at 10 give 10, 101 give 11). Throws as MatrixBlocks.
long long CoveringMatrixBlocks(long long pixels, long long per_matrix);

}  // namespace rzk

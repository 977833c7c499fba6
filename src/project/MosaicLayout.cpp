/*
 * Computes how many elements fit a matrix and how many matrices a picture needs, refusing input
 * that gives no usable count. ElementsPerMatrix divides through Divide, which turns a zero divisor
 * into an Error; the two block counts use integer division and check their divisor themselves.
 */
#include "project/MosaicLayout.h"

#include <cmath>
#include <limits>

#include "base/Error.h"
#include "base/Messages.h"
#include "base/NumberText.h"

namespace rzk {

void RequirePositive(double value, const std::string& text, const char* caption) {
  // Written as a negated comparison so that NaN, which fails every comparison, is refused too.
  if (!(value > 0)) throw Error(Tr("Значение \"%1\" должно быть больше нуля: '%2'", {Translated(caption), text}));
}

void RequireNotNegative(double value, const std::string& text, const char* caption) {
  if (!(value >= 0)) throw Error(Tr("Значение \"%1\" не может быть меньше нуля: '%2'", {Translated(caption), text}));
}

long double Divide(long double dividend, long double divisor) {
  if (divisor == 0)
    throw Error(dividend == 0 || std::isnan(dividend) ? kInvalidOperationMessage : kDivisionByZeroMessage);
  return dividend / divisor;
}

int ElementsPerMatrix(long double field_mm, long double element_mm, long double seam_mm) {
  const long double quotient = Divide(field_mm, element_mm + seam_mm);
  // Round() is only defined on values it can represent; a field of 1E300 mm is no layout.
  if (!std::isfinite(quotient) || std::fabs(quotient) > 4.0L * std::numeric_limits<int>::max())
    throw Error(kInvalidOperationMessage);
  const long long nearest = Round(quotient);
  // The exact limit is tested after rounding, since rounding can cross it: 2147483647.4 still
  // fits, 2147483647.5 becomes 2147483648 and is refused.
  if (nearest > std::numeric_limits<int>::max() || nearest < std::numeric_limits<int>::min())
    throw Error(kInvalidOperationMessage);
  return static_cast<int>(nearest);
}

long long MatrixBlocks(long long pixels, long long per_matrix) {
  if (per_matrix == 0) throw Error(pixels == 0 ? kInvalidOperationMessage : kDivisionByZeroMessage);
  return pixels / per_matrix + 1;  // integer division truncates toward zero
}

long long CoveringMatrixBlocks(long long pixels, long long per_matrix) {
  if (per_matrix == 0) throw Error(pixels == 0 ? kInvalidOperationMessage : kDivisionByZeroMessage);
  if (pixels <= 0 || per_matrix < 0) return MatrixBlocks(pixels, per_matrix);  // no layout; refused by the callers
  // Rounds up: 101 at 10 gives 110 / 10 = 11. The first branch also avoids the sum, which could
  // overflow for a huge per_matrix.
  return pixels <= per_matrix ? 1 : (pixels + per_matrix - 1) / per_matrix;
}

}  // namespace rzk

/*
 * Converts the operator's setting texts to numbers and puts the setting's name before the message
 * when a text does not convert. The error stays a ConvertError, so callers can still tell it from
 * others. ElementIndexAt builds on IntOf.
 */
#include "project/WorkSettingText.h"

#include <climits>

#include "base/Error.h"
#include "base/Messages.h"
#include "base/NumberText.h"

namespace rzk {

int IntOf(const std::string& text, const char* name) {
  try {
    return StrToInt(text);
  } catch (const ConvertError& error) {
    throw ConvertError(std::string(name) + ": " + error.what());
  }
}

double FloatOf(const std::string& text, const char* name) {
  try {
    return StrToFloat(text);
  } catch (const ConvertError& error) {
    throw ConvertError(std::string(name) + ": " + error.what());
  }
}

long double ExtendedOf(const std::string& text, const char* name) {
  try {
    return StrToExtended(text);
  } catch (const ConvertError& error) {
    throw ConvertError(std::string(name) + ": " + error.what());
  }
}

int ElementIndexAt(const std::string& row, const std::string& column, const std::string& row_length,
                   const char* which) {
  const long long r = IntOf(row, Tr("Позиция %1, ряд", {which}).c_str());
  const long long length = IntOf(row_length, "KXS");
  const long long c = IntOf(column, Tr("Позиция %1, колонка", {which}).c_str());
  // Row 3, column 4 at length 10 gives 2 * 10 + 4 - 1 = 23. The 64-bit product cannot overflow,
  // and row 1, column 0 gives -1, which passes the check below.
  const long long index = (r - 1) * length + c - 1;
  if (index < INT_MIN || index > INT_MAX) throw Error(Tr("Позиция %1: номер элемента вне пределов", {which}));
  return static_cast<int>(index);
}

}  // namespace rzk

#include "project/WorkSettingText.h"

#include <climits>

#include "base/Error.h"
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
  const std::string position = std::string("Позиция ") + which;
  const long long r = IntOf(row, (position + ", ряд").c_str());
  const long long length = IntOf(row_length, "KXS");
  const long long c = IntOf(column, (position + ", колонка").c_str());
  const long long index = (r - 1) * length + c - 1;
  if (index < INT_MIN || index > INT_MAX) throw Error(position + ": номер элемента вне пределов");
  return static_cast<int>(index);
}

}  // namespace rzk

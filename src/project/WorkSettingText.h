#pragma once
// Conversions of the texts that the work cycles and run control read, with the control named in the error,
// so that an operator who reads "KXS: 'a' не является правильным целым числом" in the event log knows which edit
// to mend.
// Thread-safe.
#include <string>

namespace rzk {

// StrToInt / StrToFloat; a ConvertError gets "<name>: " before the toolkit's text.
int IntOf(const std::string& text, const char* name);
double FloatOf(const std::string& text, const char* name);
// StrToExtended, named the same way: for the distances and steps of the arrival tests, which are extended.
long double ExtendedOf(const std::string& text, const char* name);

// (row - 1) * row_length + column - 1 for the row and column texts of a start or stop position (counted from
// 1) and the KXS text. `which` ("Старт", "Стоп") names the position in the error.
int ElementIndexAt(const std::string& row, const std::string& column, const std::string& row_length, const char* which);

}  // namespace rzk

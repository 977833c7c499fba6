#pragma once
// The one place where text becomes a number and a number becomes text. Every edit box, grid cell, INI value
// and project attribute goes through here, so the whole program agrees on blanks, signs, the decimal separator
// and rounding.
//
// Thread-safe: all functions may be called from any thread. The decimal separator is a process-wide atomic.
// Nothing here goes through the C library's locale, which Qt sets from the desktop: on a Russian desktop
// strtod would stop at the point.
#include <cstdint>
#include <string>
#include <string_view>

namespace rzk {

// The decimal separator used to read and write decimals. Taken from the system locale by
// InitDecimalSeparatorFromLocale(); '.' until then.
char DecimalSeparator();
void SetDecimalSeparator(char separator);
// Reads LC_NUMERIC of the environment ("ru_RU.UTF-8" gives ','). Called once at program start.
void InitDecimalSeparatorFromLocale();

// The conversion errors' texts, in the language in use: "'<text>' не является правильным целым числом"
// ("'<text>' не является правильным целым числом" in English), and the same for a decimal.
std::string NotIntegerMessage(std::string_view text);
std::string NotFloatMessage(std::string_view text);

// Optional leading blanks, an optional sign, decimal digits and nothing after; the value must fit 32 bits.
// Throws ConvertError NotIntegerMessage(text).
int StrToInt(std::string_view text);
bool TryStrToInt(std::string_view text, int& value);
// StrToInt, or `fallback` when the text does not convert.
int StrToIntDef(std::string_view text, int fallback);

// Optional blanks around, optional sign, digits with at most one decimal separator, optional exponent
// ("1e3", "2,5E-2"). The separator is DecimalSeparator() or the other one ('.' and ',' both read), so that a
// file or a habit of the other custom reads the same. Never consults the C library's locale. Throws
// ConvertError NotFloatMessage(text).
double StrToFloat(std::string_view text);
bool TryStrToFloat(std::string_view text, double& value);
// The same text in extended precision, for the arithmetic that is done in extended (layout, arrival tests):
// "3,1" is 3.0999999999999999999 here, where the double is 3.1000000000000000888. Values beyond the double
// range are refused as StrToFloat refuses them, so that every value the program keeps fits a double.
long double StrToExtended(std::string_view text);
bool TryStrToExtended(std::string_view text, long double& value);

std::string IntToStr(long long value);

// General format: at most 15 significant digits, no trailing zeros, DecimalSeparator(); exponent form
// ("1E15", "1E-6") only for magnitudes of 10^15 and more or below 0,00001. Every finite value reads back
// with StrToFloat: at the top of the range, where 15 digits rounded would overflow, the digits are cut
// instead (1.7976931348623157e308 gives "1,79769313486231E308").
// Takes extended values as they are (a double converts exactly).
std::string FloatToStr(long double value);

// Fixed notation with exactly `decimals` digits after DecimalSeparator(), correctly rounded ("3,9" for 3.94
// and 1); for readouts whose width must not jump. Infinity and NaN as FloatToStr writes them.
std::string FixedToStr(long double value, int decimals);

// The one checked conversion of a number to an integer, for every value that becomes a count, a height or a
// step number. Nearest integer; a value exactly halfway goes to the even neighbour (2.5 -> 2, -2.5 -> -2).
// Taken in extended precision, so that a product such as 0.0125 * 1000 rounds as the extended value says.
// Throws ConvertError "'<value>' вне диапазона целых чисел" when the result does not fit 64 bits (also
// for infinity and NaN): such a value would otherwise wrap to any integer at all.
long long Round(long double value);
// Toward zero (-2.7 -> -2); throws as Round does.
long long Trunc(long double value);

}  // namespace rzk

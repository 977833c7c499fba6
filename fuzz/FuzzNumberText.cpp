// The number texts on any text, under both decimal separators: the checked and the throwing conversions agree,
// a point and a comma read alike, an integer read back from its text is the same integer, and a decimal's text
// is stable (reading the text of a value and writing it again gives the same text: 15 significant digits
// survive the trip through a double).
#include <cmath>
#include <limits>
#include <string>

#include "FuzzCheck.h"
#include "base/Error.h"
#include "base/NumberText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace rzk;
  if (size == 0) return 0;
  SetDecimalSeparator(data[0] & 1 ? ',' : '.');
  const std::string text(fuzz::Bytes(data + 1, size - 1));

  int integer = 0;
  const bool is_integer = TryStrToInt(text, integer);
  bool threw = false;
  try {
    fuzz::Check(StrToInt(text) == integer, "StrToInt gives what TryStrToInt gives");
  } catch (const ConvertError&) {
    threw = true;
  }
  fuzz::Check(threw != is_integer, "StrToInt throws exactly when TryStrToInt fails");
  fuzz::Check(StrToIntDef(text, -7) == (is_integer ? integer : -7), "StrToIntDef falls back exactly when no integer");
  if (is_integer) fuzz::Check(StrToInt(IntToStr(integer)) == integer, "an integer reads back from its text");

  double decimal = 0;
  const bool is_decimal = TryStrToFloat(text, decimal);
  threw = false;
  try {
    const double thrown = StrToFloat(text);
    fuzz::Check(thrown == decimal || (std::isnan(thrown) && std::isnan(decimal)),
                "StrToFloat gives what TryStrToFloat gives");
  } catch (const ConvertError&) {
    threw = true;
  }
  fuzz::Check(threw != is_decimal, "StrToFloat throws exactly when TryStrToFloat fails");
  if (is_integer) fuzz::Check(is_decimal && decimal == integer, "an integer text is also that decimal");
  // Either separator is a decimal one: the text with its points and commas swapped reads the same.
  std::string swapped = text;
  for (char& c : swapped) c = c == '.' ? ',' : c == ',' ? '.' : c;
  double swapped_decimal = 0;
  const bool swapped_is_decimal = TryStrToFloat(swapped, swapped_decimal);
  fuzz::Check(swapped_is_decimal == is_decimal &&
                  (!is_decimal || swapped_decimal == decimal || (std::isnan(decimal) && std::isnan(swapped_decimal))),
              "a point and a comma read alike");
  // Subnormal values carry fewer than 15 digits, so their text need not be stable; and the largest doubles
  // round up to 15 digits past the largest one ("1.79769313486232E308"), a text no double can hold.
  const double magnitude = std::fabs(decimal);
  if (is_decimal &&
      (decimal == 0 || (magnitude >= std::numeric_limits<double>::min() && magnitude <= 1.79769313486231e308))) {
    const std::string written = FloatToStr(decimal);
    double back = 0;
    fuzz::Check(TryStrToFloat(written, back), "the text of a decimal reads as a decimal");
    fuzz::Check(FloatToStr(back) == written, "the text of a decimal is stable");
    if (std::fabs(decimal) < 1e15) {
      const long long truncated = Trunc(decimal), rounded = Round(decimal);
      fuzz::Check(std::fabs(decimal - static_cast<double>(truncated)) < 1, "Trunc stays within one of the value");
      fuzz::Check(truncated == 0 || (truncated < 0) == (decimal < 0), "Trunc goes toward zero");
      fuzz::Check(std::fabs(decimal - static_cast<double>(rounded)) <= 0.5, "Round goes to the nearest integer");
      fuzz::Check(std::fabs(decimal - static_cast<double>(rounded)) < 0.5 || rounded % 2 == 0,
                  "Round takes a half to the even neighbour");
    }
  }
  return 0;
}

#include "base/NumberText.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <limits>

#include "base/Error.h"
#include "base/Messages.h"

namespace rzk {
namespace {

std::atomic<char> g_decimal_separator{'.'};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

[[noreturn]] void ThrowNotInteger(std::string_view text) { throw ConvertError(NotIntegerMessage(text)); }
[[noreturn]] void ThrowNotFloat(std::string_view text) { throw ConvertError(NotFloatMessage(text)); }

}  // namespace

std::string NotIntegerMessage(std::string_view text) { return Tr("'%1' не является правильным целым числом", {text}); }
std::string NotFloatMessage(std::string_view text) {
  return Tr("'%1' не является правильным числом с плавающей точкой", {text});
}

char DecimalSeparator() { return g_decimal_separator.load(std::memory_order_relaxed); }
void SetDecimalSeparator(char separator) { g_decimal_separator.store(separator, std::memory_order_relaxed); }

void InitDecimalSeparatorFromLocale() {
  // Ask the environment's numeric locale once, then go back to "C" so that the C library never
  // interprets numbers behind our back.
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // Copied because a later setlocale call may overwrite the string it returned.
  std::string saved = previous ? previous : "C";
  if (std::setlocale(LC_NUMERIC, "") != nullptr) {
    const std::lconv* conv = std::localeconv();
    if (conv && conv->decimal_point && conv->decimal_point[0] != '\0' && conv->decimal_point[1] == '\0')
      SetDecimalSeparator(conv->decimal_point[0]);
  }
  // Comes after the last use of conv, since restoring the locale may change what it points to.
  std::setlocale(LC_NUMERIC, saved.c_str());
}

bool TryStrToInt(std::string_view text, int& value) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return false;
  long long magnitude = 0;
  for (; i < text.size(); ++i) {
    if (!IsDigit(text[i])) return false;
    magnitude = magnitude * 10 + (text[i] - '0');
    // Checked after each digit, so the product never overflows however long the text is. The bound
    // is one above the int maximum to let "-2147483648" through; the same digits without the minus
    // are refused after the loop.
    if (magnitude > 2147483648LL) return false;
  }
  long long signed_value = negative ? -magnitude : magnitude;
  if (signed_value > std::numeric_limits<int>::max()) return false;
  value = static_cast<int>(signed_value);
  return true;
}

int StrToInt(std::string_view text) {
  int value = 0;
  if (!TryStrToInt(text, value)) ThrowNotInteger(text);
  return value;
}

int StrToIntDef(std::string_view text, int fallback) {
  int value = 0;
  return TryStrToInt(text, value) ? value : fallback;
}

namespace {

// Either separator is taken as the decimal one: a profile or a project may come from a machine of the other
// custom, and an operator on a comma desktop may still type a point.
bool IsSeparator(char c) { return c == '.' || c == ','; }

// The text as std::from_chars reads it ("-0.5e3": no '+', no blanks, a point, digits on both sides of it), or
// nothing when it is no decimal number.
bool NormalizeFloatText(std::string_view text, std::string& normalized) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-'))
    if (text[i++] == '-') normalized += '-';
  const auto digits = [&] {
    const std::size_t from = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    return text.substr(from, i - from);
  };
  const std::string_view integral = digits();
  std::string_view fraction;
  if (i < text.size() && IsSeparator(text[i])) {
    ++i;
    fraction = digits();
  }
  if (integral.empty() && fraction.empty()) return false;
  normalized += integral.empty() ? "0" : integral;
  if (!fraction.empty()) (normalized += '.') += fraction;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    normalized += 'e';
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
      if (text[i++] == '-') normalized += '-';
    int exponent_digits = 0;
    while (i < text.size() && IsDigit(text[i])) normalized += text[i++], ++exponent_digits;
    if (exponent_digits == 0) return false;
  }
  while (i < text.size() && IsBlank(text[i])) ++i;
  return i == text.size();
}

// from_chars of a normalized text, which never consults the C library's locale (Qt sets that to the
// desktop's). A value too small for the type reads as a signed zero, as the C library's strtod gives it; one
// too large is refused.
template <typename Real>
bool FromNormalized(const std::string& normalized, Real& value) {
  const char* first = normalized.data();
  const char* last = first + normalized.size();
  Real parsed = 0;
  const auto [end, error] = std::from_chars(first, last, parsed, std::chars_format::general);
  if (end != last) return false;
  if (error == std::errc::result_out_of_range) {
    const std::size_t e = normalized.find('e');
    const bool tiny = e != std::string::npos && normalized[e + 1] == '-' && normalized.find_first_of("123456789") < e;
    if (!tiny) return false;
    value = normalized[0] == '-' ? -Real(0) : Real(0);
    return true;
  }
  if (error != std::errc() || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

}  // namespace

bool TryStrToFloat(std::string_view text, double& value) {
  std::string normalized;
  return NormalizeFloatText(text, normalized) && FromNormalized(normalized, value);
}

double StrToFloat(std::string_view text) {
  double value = 0;
  if (!TryStrToFloat(text, value)) ThrowNotFloat(text);
  return value;
}

bool TryStrToExtended(std::string_view text, long double& value) {
  // The double parse decides what is a number and what is out of range; the extended one gives the digits.
  std::string normalized;
  double in_range = 0;
  if (!NormalizeFloatText(text, normalized) || !FromNormalized(normalized, in_range)) return false;
  long double extended = 0;
  value = FromNormalized(normalized, extended) ? extended : in_range;
  return true;
}

long double StrToExtended(std::string_view text) {
  long double value = 0;
  if (!TryStrToExtended(text, value)) ThrowNotFloat(text);
  return value;
}

std::string IntToStr(long long value) { return std::to_string(value); }

namespace {

// The significant digits of |value| and its decimal exponent (value = d.ddd × 10^exponent), `count` digits
// correctly rounded by the C library.
std::string SignificantDigits(long double value, int count, int& exponent) {
  char buffer[48];
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer - 1, std::fabs(value), std::chars_format::scientific, count - 1);
  *end = '\0';
  std::string digits;
  const char* p = buffer;
  for (; *p != 'e'; ++p)
    if (IsDigit(*p)) digits += *p;
  ++p;
  if (*p == '+') ++p;
  std::from_chars(p, end, exponent);
  return digits;
}

}  // namespace

std::string FloatToStr(long double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  if (value == 0) return "0";
  int exponent = 0;
  // The exponent belongs to the rounded digits: 999999999999999.9 comes back as a 1 with exponent
  // 15 and is written "1E15".
  std::string digits = SignificantDigits(value, 15, exponent);
  // Rounded up, the top of the range would read back as infinity (anything from 1.79769313486232E308 on
  // does): there the digits of the exact value are cut instead.
  if (exponent == 308 && digits > "179769313486231") digits = SignificantDigits(value, 17, exponent).substr(0, 15);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out = value < 0 ? "-" : "";
  const char separator = DecimalSeparator();
  if (exponent >= 15 || exponent < -5) {
    out += digits[0];
    if (digits.size() > 1) out += separator + digits.substr(1);
    out += 'E' + std::to_string(exponent);
  } else if (exponent < 0) {
    out += '0';
    out += separator;
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out += digits;
  } else {
    const std::size_t int_digits = static_cast<std::size_t>(exponent) + 1;
    // Digits "15" with exponent 3 need four places and are padded to "1500"; "12345" with exponent
    // 1 is split after two digits.
    if (digits.size() <= int_digits) {
      out += digits;
      out.append(int_digits - digits.size(), '0');
    } else {
      out += digits.substr(0, int_digits);
      out += separator;
      out += digits.substr(int_digits);
    }
  }
  return out;
}

std::string FixedToStr(long double value, int decimals) {
  if (!std::isfinite(value)) return FloatToStr(value);
  char buffer[5000];  // the largest long double has 4933 integral digits
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, std::clamp(decimals, 0, 30));
  if (error != std::errc()) return FloatToStr(value);
  std::string out(buffer, end);
  std::replace(out.begin(), out.end(), '.', DecimalSeparator());
  return out;
}

namespace {

// An integral value as long long, or the error naming `value`.
long long CheckedInteger(long double integral, long double value) {
  constexpr long double kLimit = 9223372036854775808.0L;  // 2^63
  if (!(integral >= -kLimit && integral < kLimit))
    throw ConvertError(Tr("'%1' вне диапазона целых чисел", {FloatToStr(value)}));
  return static_cast<long long>(integral);
}

}  // namespace

long long Round(long double value) {
  if (!std::isfinite(value)) return CheckedInteger(value, value);
  long double result = std::floor(value);
  const long double fraction = value - result;
  // floor keeps the fraction from being negative for either sign: 2.5 gives 2 and 0.5, and stays
  // because 2 is even; -2.5 gives -3 and 0.5, and goes up to -2.
  if (fraction > 0.5L || (fraction == 0.5L && std::fmod(result, 2.0L) != 0)) result += 1;
  return CheckedInteger(result, value);
}

long long Trunc(long double value) { return CheckedInteger(std::trunc(value), value); }

}  // namespace rzk

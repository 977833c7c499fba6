#include "form/WriteText.h"

#include <cmath>
#include <utility>

namespace rzk {
namespace {

// Halves round down also for odd negative spans, as a shift would.
int HalfDown(int value) { return value >= 0 ? value / 2 : -((-value + 1) / 2); }

// Relative luminance of an sRGB colour, 0 for black to 1 for white.
double RelativeLuminance(TColor rgb) {
  const auto linear = [](int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(GetRValue(rgb)) + 0.7152 * linear(GetGValue(rgb)) + 0.0722 * linear(GetBValue(rgb));
}

}  // namespace

TColor ReadableTextColor(TColor fill) {
  const double l = RelativeLuminance(fill);
  // Contrast ratios against white (1.05 / (l + 0.05)) and black ((l + 0.05) / 0.05).
  return 1.05 / (l + 0.05) > (l + 0.05) / 0.05 ? clWhite : clBlack;
}

std::optional<TextOut> WriteText(const TextMetrics& metrics, TColor brush, const CellRect& rect, int dx, int dy,
                                 std::string text, int alignment) {
  const TColor rgb = metrics.ColorToRGB(brush);
  if (metrics.NearestColor(rgb) != rgb) return std::nullopt;
  const int width = metrics.TextWidth(text);
  int x = 0;
  if (alignment == kAlignLeft) {
    x = rect.left + dx;
  } else if (alignment == kAlignRight) {
    x = rect.right - width - 3;
  } else {
    x = rect.left + HalfDown(rect.right - rect.left) - HalfDown(width);
  }
  return TextOut{rect, rgb, x, rect.top + dy, std::move(text)};
}

}  // namespace rzk

#include "form/WriteText.h"

#include <utility>

namespace rzk {
namespace {

// Halves round down also for odd negative spans, as a shift would.
int HalfDown(int value) { return value >= 0 ? value / 2 : -((-value + 1) / 2); }

}  // namespace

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

#pragma once
// `WriteText`: one line of text in a cell of an owner-drawn grid or list, the same for every such control of
// the window. The routine only decides what to draw; the view measures text and renders the result, so the
// placement rules are the same on every toolkit and testable without a display.
#include <optional>
#include <string>
#include <string_view>

#include "base/Color.h"

namespace rzk {

// A cell rectangle in pixels; right and bottom are exclusive.
struct CellRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const CellRect&) const = default;
};

// What WriteText needs from the drawing surface. Implemented by the view over its canvas and font.
class TextMetrics {
 public:
  virtual ~TextMetrics() = default;
  // The current RGB value of a colour; a system colour (top byte set) is resolved, others come back as given.
  virtual TColor ColorToRGB(TColor color) const = 0;
  // The colour the device would really show for `rgb`.
  virtual TColor NearestColor(TColor rgb) const = 0;
  // Width of `text` in pixels in the control's font.
  virtual int TextWidth(std::string_view text) const = 0;
};

// Draw `text` at (x, y), clipped to `clip`, over `clip` filled opaquely with `fill`.
struct TextOut {
  CellRect clip;
  TColor fill = clBlack;
  int x = 0;
  int y = 0;
  std::string text;
  bool operator==(const TextOut&) const = default;
};

constexpr int kAlignLeft = 0;
constexpr int kAlignRight = 1;
constexpr int kAlignCenter = 2;  // any value other than left or right centres

// Every owner-drawn control draws its cells with DX = DY = 2, centred.
constexpr int kCellTextDX = 2;
constexpr int kCellTextDY = 2;

// Places `text` in `rect` on the fill colour `brush`: x = left + DX (left), right - width - 3 (right), or
// the middle of the cell less half the text width, each half rounded down (centre); y = top + DY. Gives
// nothing when the device cannot show the fill colour exactly (a palette display), so no text is drawn on a
// wrong background. Thread-safe when `metrics` is.
std::optional<TextOut> WriteText(const TextMetrics& metrics, TColor brush, const CellRect& rect, int dx, int dy,
                                 std::string text, int alignment);

// Black or white, whichever reads better on the RGB colour `fill` (the larger contrast of relative
// luminance): a portal called "Чёрный" must not be written black on black.
TColor ReadableTextColor(TColor fill);

}  // namespace rzk

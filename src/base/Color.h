#pragma once
// TColor: the toolkit's 32-bit colour value. Red in bits 0-7, green in 8-15, blue in 16-23; a value whose top
// byte is set names a system colour and is resolved only when drawn.
#include <cstdint>

namespace rzk {

using TColor = std::uint32_t;

constexpr TColor RGBToColor(int red, int green, int blue) {
  return static_cast<TColor>(red & 0xFF) | (static_cast<TColor>(green & 0xFF) << 8) |
         (static_cast<TColor>(blue & 0xFF) << 16);
}
constexpr int GetRValue(TColor color) { return static_cast<int>(color & 0xFF); }
constexpr int GetGValue(TColor color) { return static_cast<int>((color >> 8) & 0xFF); }
constexpr int GetBValue(TColor color) { return static_cast<int>((color >> 16) & 0xFF); }
constexpr bool IsSystemColor(TColor color) { return (color & 0xFF000000u) != 0; }

constexpr TColor clWhite = RGBToColor(255, 255, 255);
constexpr TColor clBlack = RGBToColor(0, 0, 0);
// The toolkit's clBtnFace: a system colour, drawn as the window face grey.
constexpr TColor clBtnFace = 0xFF00000Fu;

}  // namespace rzk

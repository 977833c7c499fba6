/*
 * Maps system colours to fixed RGB by their low byte: clWindow, 0xFF000005, gives 5 and so white.
 */
#include "form/SystemColors.h"

namespace rzk {

TColor ResolveSystemColor(TColor color) {
  if (!IsSystemColor(color)) return color;
  switch (color & 0xFF) {
    case 5:  // COLOR_WINDOW
      return clWhite;
    case 15:  // COLOR_BTNFACE
      return RGBToColor(240, 240, 240);
    case 8:  // COLOR_WINDOWTEXT
      return clBlack;
    default:
      return color & 0xFFFFFF;
  }
}

}  // namespace rzk

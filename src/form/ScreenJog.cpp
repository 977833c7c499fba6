/*
 * Translates between directions on the screen and jog buttons for a given origin corner.
 * JogButtonTowards holds the whole mapping; ScreenDirectionOf searches it backwards and JogCaption
 * takes its arrow from there, so a change of the mapping carries through to the captions.
 */
#include "form/ScreenJog.h"

#include <string>

namespace rzk {

// The L and R of the button names are not screen sides: with the zero at the left, Right gives
// CalLX, and with it at the right, CalRX.
JogButton JogButtonTowards(ScreenDirection direction, OriginCorner corner) {
  switch (direction) {
    case ScreenDirection::Right:
      return OriginAtLeft(corner) ? JogButton::CalLX : JogButton::CalRX;
    case ScreenDirection::Left:
      return OriginAtLeft(corner) ? JogButton::CalRX : JogButton::CalLX;
    case ScreenDirection::Up:
      return OriginAtFront(corner) ? JogButton::CalUY : JogButton::CalDY;
    case ScreenDirection::Down:
      break;
  }
  return OriginAtFront(corner) ? JogButton::CalDY : JogButton::CalUY;
}

std::optional<ScreenDirection> ScreenDirectionOf(JogButton button, OriginCorner corner) {
  for (const ScreenDirection direction :
       {ScreenDirection::Right, ScreenDirection::Left, ScreenDirection::Up, ScreenDirection::Down})
    if (JogButtonTowards(direction, corner) == button) return direction;
  // A button that no direction maps to, such as a Z one, ends here and gets no arrow.
  return std::nullopt;
}

const char* ArrowOf(ScreenDirection direction) {
  switch (direction) {
    case ScreenDirection::Right:
      return "→";
    case ScreenDirection::Left:
      return "←";
    case ScreenDirection::Up:
      return "↑";
    case ScreenDirection::Down:
      break;
  }
  return "↓";
}

std::string JogCaption(JogButton button, OriginCorner corner) {
  std::string caption = JogButtonOf(button).hint;
  if (const auto direction = ScreenDirectionOf(button, corner)) caption += std::string(" ") + ArrowOf(*direction);
  return caption;
}

}  // namespace rzk

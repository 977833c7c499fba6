#pragma once
// The jog buttons in the terms of the live view. The view draws the table as the operator sees it from the front
// with the origin corner where the settings put it (TableFrontView), so "up on the screen" is Y+ with the zero at
// the front and Y- with it at the back, "right" X+ with the zero at the left and X- with it at the right. The arrow
// keys move the head the way they point on that view; the buttons keep their axis names ("Y+") and sit and point
// where their move goes on it. Z has no place on the view: its keys and buttons stay as they are.
//
// Thread-safe: pure functions.
#include <optional>

#include "form/TableFrontView.h"
#include "machine/ManualJog.h"

namespace rzk {

enum class ScreenDirection { Right, Left, Up, Down };

// The jog button that moves the head `direction` on the view with the origin at `corner`.
JogButton JogButtonTowards(ScreenDirection direction, OriginCorner corner);
// Where the head goes on the view for `button`; nullopt for the Z buttons.
std::optional<ScreenDirection> ScreenDirectionOf(JogButton button, OriginCorner corner);
// "→", "←", "↑" or "↓".
const char* ArrowOf(ScreenDirection direction);
// The button's axis name with its arrow on the view ("Y+ ↓"); the name alone for Z.
std::string JogCaption(JogButton button, OriginCorner corner);

}  // namespace rzk

#pragma once
// System colours: a TColor whose top byte is set names a colour of the desktop scheme, resolved only when it is
// drawn or written into a picture. The colour slots of the editor (`ColEdit`, `ChCol1`, `ChCol2`, `ColIt`) hold
// the edit boxes' default background, clWindow, until a colour is chosen; painting or replacing with it uses
// what the operator sees in the box.
#include "base/Color.h"

namespace rzk {

// The toolkit's clWindow: the background of an edit box.
constexpr TColor clWindow = 0xFF000005u;

// The RGB colour a system colour is shown as with the standard scheme (clWindow white, clBtnFace light grey);
// an RGB colour is returned as it is. Unknown system colours resolve to their low 24 bits.
TColor ResolveSystemColor(TColor color);

}  // namespace rzk

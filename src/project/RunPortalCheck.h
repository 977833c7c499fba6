#pragma once
// What a run is checked for before the head moves. The portal table never renumbers, so after a deletion or an
// edit of a number cell, portal number k (which always leads to row k) can lead to a row that holds another
// portal: the tiles would come from the wrong portal, and the mosaic would be wrong. And an element height
// beyond the Z size would send the head outside its travel.
//
// Thread-safe over thread-safe fields; meant for the UI thread at the start of a run.
#include "profile/PortalTable.h"
#include "project/AxisTravel.h"
#include "project/WorkControls.h"
#include "project/WorkState.h"

namespace rzk {

// For every portal that `elements` use and the project knows (a portal the project lacks is reported by the
// pass that reaches it), the number cell of the row it leads to, blanks removed, must be that number; a
// hidden row (beyond the row count) counts with the texts it kept. With `laying`, the element height EZ, when
// it converts, must lie within the Z travel (the matrix choice checked the project's value; the operator may
// have edited it since). Throws Error naming the portal and the row (or the height) otherwise.
void CheckRunPortals(const PortalTable& portals, const WorkControls& tab, const WorkState::Elements& elements,
                     const AxisTravel& travel, bool laying);

}  // namespace rzk

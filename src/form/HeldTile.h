#pragma once
// A tile left in the gripper: a run paused, or stopped before its end, between taking a tile and putting it down
// holds that tile over the table. The operator must know before touching the machine or starting anew, so the
// live view's status line names its portal.
//
// Thread-safe: pure functions of a snapshot.
#include <optional>
#include <string>

#include "form/WorkView.h"

namespace rzk {

// The portal of the tile in the gripper while the run waits (paused or stopped) with the gripper closed: that of
// the element in work. nullopt while the run goes on, has not begun or has ended, with the gripper open, or with
// no element in work.
std::optional<int> HeldTilePortal(const WorkSnapshot& snapshot);
// "держит плитку портала 4".
std::string HeldTileText(int portal);

}  // namespace rzk

/*
 * Works out from a single work snapshot which portal's tile the gripper still holds, and words
 * that number for the operator.
 */
#include "form/HeldTile.h"

#include "base/Messages.h"
#include "base/NumberText.h"

namespace rzk {

std::optional<int> HeldTilePortal(const WorkSnapshot& snapshot) {
  using State = WorkProgress::RunState;
  const State state = snapshot.figures.state;
  if (state != State::Paused && state != State::Stopped) return std::nullopt;
  // A negative index must leave here, since the cast below would turn -1 into a huge subscript.
  if (!snapshot.gripper_closed || snapshot.current_index < 0) return std::nullopt;
  return (*snapshot.elements)[static_cast<std::size_t>(snapshot.current_index)].P;
}

std::string HeldTileText(int portal) { return Tr("держит плитку портала %1", {IntToStr(portal)}); }

}  // namespace rzk

// The live view names the portal of a tile left in the gripper only while the run waits with it.
#include <gtest/gtest.h>

#include <memory>

#include "form/HeldTile.h"

namespace rzk {
namespace {

TEST(HeldTileTest, OnlyAWaitingRunWithTheGripperClosedHoldsATile) {
  using State = WorkProgress::RunState;
  const struct {
    State state;
    bool gripper_closed;
    int current_index;
    std::optional<int> portal;
  } kCases[] = {
      {State::Paused, true, 1, 4},    {State::Stopped, true, 0, 2}, {State::Running, true, 1, {}},
      {State::Finished, true, 1, {}}, {State::Idle, true, 1, {}},   {State::Paused, false, 1, {}},
      {State::Stopped, true, -1, {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    WorkSnapshot snapshot;
    snapshot.elements =
        std::make_shared<const WorkState::Elements>(WorkState::Elements{{10, 10, 2}, {20, 10, 4}, {30, 10, 1}});
    snapshot.figures.state = c.state;
    snapshot.gripper_closed = c.gripper_closed;
    snapshot.current_index = c.current_index;
    EXPECT_EQ(HeldTilePortal(snapshot), c.portal);
  }
  EXPECT_EQ(HeldTileText(4), "держит плитку портала 4");
}

}  // namespace
}  // namespace rzk

// The arrow keys and the jog buttons' arrows agree with the live view: a step of the chosen button moves the head
// on the drawn table the way the arrow points, whatever corner holds the zero.
#include <gtest/gtest.h>

#include "form/ScreenJog.h"

namespace rzk {
namespace {

TEST(ScreenJogTest, EachArrowMovesTheHeadItsWayOnTheViewOfEveryCorner) {
  const struct {
    ScreenDirection direction;
    double dx, dy;  // the sign of the move in view pixels, y downward
  } kWays[] = {{ScreenDirection::Right, +1, 0},
               {ScreenDirection::Left, -1, 0},
               {ScreenDirection::Up, 0, -1},
               {ScreenDirection::Down, 0, +1}};
  for (const OriginCornerChoice& choice : OriginCornerChoices()) {
    SCOPED_TRACE(std::string(choice.token));
    const TableFrontView view(choice.corner, {0, 0, 300, 200}, 600, 400);
    for (const auto& way : kWays) {
      SCOPED_TRACE(ArrowOf(way.direction));
      const JogButtonInfo& info = JogButtonOf(JogButtonTowards(way.direction, choice.corner));
      ASSERT_NE(info.axis, Axis::Z);
      const double step = info.travel == Travel::Plus ? 1 : -1;
      const TableFrontView::Point before = view.At(150, 100);
      const TableFrontView::Point after = info.axis == Axis::X ? view.At(150 + step, 100) : view.At(150, 100 + step);
      EXPECT_GT((after.x - before.x) * way.dx + (after.y - before.y) * way.dy, 0) << info.name;
      EXPECT_EQ(ScreenDirectionOf(info.button, choice.corner), way.direction) << info.name;
      EXPECT_EQ(JogCaption(info.button, choice.corner), std::string(info.hint) + " " + ArrowOf(way.direction));
    }
    for (const JogButton z : {JogButton::CalZUp, JogButton::CalZDown}) {
      EXPECT_EQ(ScreenDirectionOf(z, choice.corner), std::nullopt);
      EXPECT_EQ(JogCaption(z, choice.corner), JogButtonOf(z).hint);
    }
  }
}

}  // namespace
}  // namespace rzk

#include <gtest/gtest.h>

#include <QLabel>
#include <QTimer>
#include <QWidget>

#include "app/Bind.h"
#include "support/QtWaitFor.h"

namespace rzk::app {
namespace {

using ::rzk::testing::WaitFor;

// The notice follows its sources and does not ask the model while nothing changes: a stretch of the event
// loop long enough for any periodic check to run leaves the count of questions as it was.
TEST(StalePaletteNotice, AsksTheModelOnlyAfterOneOfItsSourcesChanges) {
  QWidget parent;
  IntField picture{0};
  IntField palette{0};
  int asked = 0;
  bool stale = false;
  QLabel* notice = MakeStalePaletteNotice(&parent,
                                          [&] {
                                            ++asked;
                                            return stale;
                                          },
                                          {&picture, &palette});
  parent.show();
  EXPECT_TRUE(notice->isHidden());
  const int at_start = asked;

  bool idle_done = false;
  QTimer::singleShot(700, &parent, [&] { idle_done = true; });
  ASSERT_TRUE(WaitFor([&] { return idle_done; }));
  EXPECT_EQ(asked, at_start) << "asked while no source changed";

  stale = true;
  picture.Set(1);
  ASSERT_TRUE(WaitFor([&] { return notice->isVisible(); }));
  stale = false;
  palette.Set(1);
  ASSERT_TRUE(WaitFor([&] { return notice->isHidden(); }));
}

}  // namespace
}  // namespace rzk::app

// The box that the work thread shows and waits for.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "WorkRig.h"
#include "project/OperatorNotice.h"

namespace rzk::testing {
namespace {

TEST(OperatorNotice, WaitsUntilTheBoxIsClosedAndShowsOneBoxAtATime) {
  OperatorNotice notice;
  std::atomic<int> returned{0};
  std::thread first([&] {
    notice.ShowAndWait("первое");
    ++returned;
  });
  // The second thread starts once the first box is up; otherwise either text could come first.
  ASSERT_TRUE(Eventually([&] { return notice.Pending().has_value(); }));
  std::thread second([&] {
    notice.ShowAndWait("второе");
    ++returned;
  });
  // Whether or not the second thread has called ShowAndWait by now, its text must not replace a
  // box that is still open.
  EXPECT_EQ(*notice.Pending(), "первое");
  EXPECT_EQ(returned, 0);
  notice.Acknowledge();
  // Closing the first box lets the waiting second one appear without a further call from its
  // thread.
  ASSERT_TRUE(Eventually([&] { return notice.Pending() == std::optional<std::string>("второе"); }));
  EXPECT_EQ(returned, 1);
  notice.Acknowledge();
  first.join();
  second.join();
  EXPECT_EQ(returned, 2);
  EXPECT_EQ(notice.ShownCount(), 2u);
  EXPECT_FALSE(notice.Pending());
  notice.Acknowledge();  // no box: nothing happens
  EXPECT_EQ(notice.ShownCount(), 2u);
}

TEST(OperatorNotice, AViewThatClosesAtOnceNeverBlocksAndReleaseLetsWaitersGo) {
  OperatorNotice notice;
  // The listener runs inside ShowAndWait and calls back into the notice, so the notice must not
  // hold a lock that Acknowledge needs while it tells its listeners.
  const int id = notice.Subscribe([&] { notice.Acknowledge(); });
  notice.ShowAndWait("сразу");  // returns: the listener closed it on this thread
  notice.Unsubscribe(id);
  EXPECT_FALSE(notice.Pending());

  std::atomic<bool> returned{false};
  std::thread waiter([&] {
    notice.ShowAndWait("ждёт");
    returned = true;
  });
  ASSERT_TRUE(Eventually([&] { return notice.Pending().has_value(); }));
  // Nobody acknowledges this box: Release alone has to wake the waiter and clear the text.
  notice.Release();
  waiter.join();
  EXPECT_TRUE(returned);
  EXPECT_FALSE(notice.Pending());
  notice.ShowAndWait("released");  // at once while released
  // The two are the box closed by the listener and the one let go by Release; the call made while
  // released shows nothing and is not counted.
  EXPECT_EQ(notice.ShownCount(), 2u);
  notice.Hold();
}

}  // namespace
}  // namespace rzk::testing

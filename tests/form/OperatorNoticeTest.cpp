// The box that the work thread shows and waits for.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "WorkRig.h"
#include "form/OperatorNotice.h"

namespace rzk::testing {
namespace {

TEST(OperatorNotice, WaitsUntilTheBoxIsClosedAndShowsOneBoxAtATime) {
  OperatorNotice notice;
  std::atomic<int> returned{0};
  std::thread first([&] {
    notice.ShowAndWait("первое");
    ++returned;
  });
  ASSERT_TRUE(Eventually([&] { return notice.Pending().has_value(); }));
  std::thread second([&] {
    notice.ShowAndWait("второе");
    ++returned;
  });
  EXPECT_EQ(*notice.Pending(), "первое");
  EXPECT_EQ(returned, 0);
  notice.Acknowledge();
  ASSERT_TRUE(Eventually([&] { return notice.Pending() == std::optional<std::string>("второе"); }));
  // The first waiter goes on once its box is closed; the second box may be up before it has counted.
  ASSERT_TRUE(Eventually([&] { return returned == 1; }));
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
  notice.Release();
  waiter.join();
  EXPECT_TRUE(returned);
  EXPECT_FALSE(notice.Pending());
  notice.ShowAndWait("released");  // at once while released
  EXPECT_EQ(notice.ShownCount(), 2u);
  notice.Hold();
}

}  // namespace
}  // namespace rzk::testing

namespace rzk {
namespace {

// Closing a box that was released meanwhile must not answer the box that came after it.
TEST(OperatorNotice, AStaleBoxAnswersNothing) {
  OperatorNotice notice;
  std::thread first([&] { notice.ShowAndWait("first"); });
  while (!notice.PendingBox()) std::this_thread::yield();
  const std::uint64_t stale = notice.PendingBox()->serial;
  notice.Release();  // run control lets the waiting pass go (Стоп)
  first.join();
  notice.Hold();
  std::thread second([&] { notice.ShowAndWait("second"); });
  while (!notice.PendingBox()) std::this_thread::yield();
  const auto waiting = notice.PendingBox();
  EXPECT_EQ(waiting->text, "second");
  EXPECT_NE(waiting->serial, stale);
  notice.Acknowledge(stale);  // the operator closes the old box still on screen
  EXPECT_TRUE(notice.PendingBox().has_value());
  notice.Acknowledge(waiting->serial);
  second.join();
  EXPECT_FALSE(notice.PendingBox().has_value());
}

}  // namespace
}  // namespace rzk

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "machine/HoldTimer.h"

namespace rzk {
namespace {

TEST(HoldTimerTest, StartsOffAndNotifiesOnlyWhenItFlips) {
  HoldTimer timer;
  int notified = 0;
  timer.Subscribe([&] { ++notified; });
  EXPECT_FALSE(timer.Enabled());

  timer.SwitchOff();
  EXPECT_EQ(notified, 0);
  timer.SwitchOn();
  EXPECT_TRUE(timer.Enabled());
  EXPECT_EQ(notified, 1);
  timer.SwitchOn();
  EXPECT_EQ(notified, 1);
  timer.SwitchOff();
  timer.SwitchOff();
  EXPECT_FALSE(timer.Enabled());
  EXPECT_EQ(notified, 2);
}

TEST(HoldTimerTest, OnlyASwitchFromOffBeginsANewInterval) {
  HoldTimer timer;
  timer.SwitchOn();
  const std::uint64_t first = timer.Generation();
  EXPECT_TRUE(timer.IsRunning(first));

  timer.SwitchOn();  // already on: the interval goes on
  EXPECT_EQ(timer.Generation(), first);
  EXPECT_TRUE(timer.IsRunning(first));

  timer.SwitchOff();
  EXPECT_FALSE(timer.IsRunning(first));
  timer.SwitchOn();  // off and on again, as a fixed-step move does after each step: a new interval
  EXPECT_EQ(timer.Generation(), first + 1);
  EXPECT_FALSE(timer.IsRunning(first));
  EXPECT_TRUE(timer.IsRunning(first + 1));
}

TEST(HoldTimerTest, SwitchesFromManyThreadsKeepFlipsAndNotificationsInStep) {
  HoldTimer timer;
  std::atomic<int> notified{0};
  timer.Subscribe([&] { notified.fetch_add(1); });
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&timer, t] {
      for (int i = 0; i < 20000; ++i) {
        if ((i + t) % 2) {
          timer.SwitchOn();
        } else {
          timer.SwitchOff();
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  // Every switch-on that flipped raised the generation; every switch-off that flipped followed one of them.
  const auto ons = static_cast<int>(timer.Generation());
  const int offs = ons - (timer.Enabled() ? 1 : 0);
  EXPECT_GT(ons, 0);
  EXPECT_EQ(notified.load(), ons + offs);
}

}  // namespace
}  // namespace rzk

/*
 * Drives the timer from the fake clock, so due times follow the clock's recorded sleeps and not
 * real time. A tick needs three things: the timer enabled, a positive interval, and the clock at
 * or past the due point.
 */
#include "scale/PlainTimer.h"

#include <gtest/gtest.h>

#include "scale/FakeClock.h"

using namespace pdvconf;

TEST(PlainTimer, TicksOnlyWhenEnabledWithAPositiveIntervalAndDue) {
  test::TFakeClock clock;
  TPlainTimer timer(clock);
  int ticks = 0;
  timer.SetOnTimer([&] { ++ticks; });
  timer.SetInterval(200);
  EXPECT_FALSE(timer.Fire());  // disabled
  timer.SetEnabled(true);
  EXPECT_FALSE(timer.RunDue());
  clock.SleepMs(199);
  EXPECT_FALSE(timer.RunDue());
  clock.SleepMs(1);
  // 199 + 1 ms reaches the 200 ms interval exactly, and the timer fires on equality.
  EXPECT_TRUE(timer.RunDue());
  EXPECT_FALSE(timer.RunDue());  // the next one is an interval away
  timer.SetInterval(0);
  clock.SleepMs(1000);
  EXPECT_FALSE(timer.RunDue());
  EXPECT_FALSE(timer.Fire());
  EXPECT_EQ(ticks, 1);
}

TEST(PlainTimer, RunUntilDispatchesUntilStoppedOrDisabled) {
  test::TFakeClock clock;
  TPlainTimer timer(clock);
  std::atomic<bool> stop{false};
  int ticks = 0;
  timer.SetInterval(100);
  timer.SetOnTimer([&] {
    if (++ticks == 3) timer.SetEnabled(false);
  });
  timer.SetEnabled(true);
  const auto start = clock.NowMs();
  timer.RunUntil(stop);
  EXPECT_EQ(ticks, 3);
  // Three ticks 100 ms apart make the timer's own sleeps advance the fake clock by at least 300
  // ms.
  EXPECT_GE(clock.NowMs() - start, 300);
}

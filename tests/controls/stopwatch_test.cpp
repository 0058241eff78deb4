// The timer edit's stopwatch without a window: runs, banked whole seconds, the styles, and a
// clock that never makes it jump.
#include <gtest/gtest.h>

#include "controls/timer/stopwatch.h"

namespace {

using qx::timer::Stopwatch;

// Started at 1000 and stopped at 1090.4, the watch banks 90 s. Restarted at 5000, style 1 shows
// banked plus running whole seconds: at 5010.99 that is 90 + 10 = 100. Style 2 shows whole minutes
// (119 s gives 1, 150 s gives 2). Style 3 shows minutes to two decimals (100 s gives 1.67). Style
// 0 formats the third argument as a time of day.
TEST(Stopwatch, StylesOfARunningAndAStoppedWatch) {
  Stopwatch w;
  ASSERT_TRUE(w.Start(1000.0));
  ASSERT_TRUE(w.Stop(1090.4));
  EXPECT_EQ(w.Elapsed(), 90) << "whole seconds are truncated";
  ASSERT_TRUE(w.Start(5000.0));
  struct Case {
    long style;
    double now;
    rt::Value shown;
  } cases[] = {
      {1, 5000.0, rt::Value(90)},
      {1, 5010.99, rt::Value(100)},
      {2, 5029.9, rt::Value(1)},   // 119 s
      {2, 5030.0, rt::Value(2)},   // 120 s
      {2, 5060.0, rt::Value(2)},   // 150 s
      {3, 5000.0, rt::Value(1.5)},  // 90 s
      {3, 5010.0, rt::Value(1.67)},
  };
  for (const Case& c : cases) {
    rt::Value v = w.Display(c.style, c.now, 0);
    EXPECT_EQ(v.AsNumber(), c.shown.AsNumber()) << "style " << c.style << " at " << c.now;
  }
  EXPECT_TRUE(w.Display(1, 5000.0, 0).IsInteger());
  EXPECT_TRUE(w.Display(4, 5000.0, 0).IsNil()) << "other styles change nothing";
  EXPECT_EQ(w.Display(0, 5000.0, 23 * 3600 + 59 * 60 + 50.7).AsString(), "23:59:50");
}

// The failed second Start keeps the first start time, so at 30 the count is 30 - 10 = 20.
TEST(Stopwatch, ASecondStartKeepsTheFirstAndResetClearsAll) {
  Stopwatch w;
  ASSERT_TRUE(w.Start(10.0));
  EXPECT_FALSE(w.Start(15.0));
  EXPECT_EQ(w.Display(1, 30.0, 0).AsNumber(), 20);
  EXPECT_TRUE(w.Stop(30.0));
  EXPECT_FALSE(w.Stop(40.0)) << "stopped already";
  EXPECT_EQ(w.Elapsed(), 20);
  EXPECT_EQ(w.Display(1, 100.0, 0).AsNumber(), 20) << "a stopped watch keeps its count";
  w.Reset();
  EXPECT_FALSE(w.Running());
  EXPECT_EQ(w.Display(1, 100.0, 0).AsNumber(), 0);
}

// A now earlier than the start counts 0 rather than a negative number, both while running and when
// stopped.
TEST(Stopwatch, AClockThatGoesBackCountsNothingNegative) {
  Stopwatch w;
  w.Start(100.0);
  EXPECT_EQ(w.RunSeconds(90.0), 0);
  w.Stop(90.0);
  EXPECT_EQ(w.Elapsed(), 0);
}

// Fractions of a second are cut off: 86399.99 is shown as 23:59:59.
TEST(TimeOfDay, HoursMinutesSeconds) {
  EXPECT_EQ(qx::timer::TimeOfDay(0), "00:00:00");
  EXPECT_EQ(qx::timer::TimeOfDay(10.9), "00:00:10");
  EXPECT_EQ(qx::timer::TimeOfDay(13 * 3600 + 5 * 60 + 7), "13:05:07");
  EXPECT_EQ(qx::timer::TimeOfDay(86399.99), "23:59:59");
}

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// The program's timer rules, on the manual clock.
#include "core/timer.h"

#include "fakes/manual_clock.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <vector>

namespace veloxa {
namespace {

struct Ticks {
  explicit Ticks(Timer& timer, ManualClock& clock) {
    timer.signal_timer.connect([this, &clock] { at.push_back(clock.NowMs()); });
  }
  std::vector<std::int64_t> at;
};

TEST(TimerTest, FiresEveryIntervalWhileEnabled) {
  ManualClock clock;
  Timer timer(clock, 200, true);
  Ticks ticks(timer, clock);
  clock.Advance(650);
  EXPECT_EQ(ticks.at, (std::vector<std::int64_t>{200, 400, 600}));
  timer.SetEnabled(false);
  clock.Advance(1000);
  EXPECT_EQ(ticks.at.size(), 3u);
}

TEST(TimerTest, IntervalZeroNeverFires) {
  ManualClock clock;
  Timer timer(clock, 0, true);
  Ticks ticks(timer, clock);
  clock.Advance(100000);
  EXPECT_TRUE(ticks.at.empty());
  timer.SetInterval(5000);
  clock.Advance(5000);
  EXPECT_EQ(ticks.at, (std::vector<std::int64_t>{105000}));
}

TEST(TimerTest, EnablingAnEnabledTimerKeepsItsCount) {
  ManualClock clock;
  Timer timer(clock, 5000, true);
  Ticks ticks(timer, clock);
  // As the reload lock does on every 200 ms tick.
  for (int i = 0; i < 30; ++i) {
    clock.Advance(200);
    timer.SetEnabled(true);
  }
  EXPECT_EQ(ticks.at, (std::vector<std::int64_t>{5000}));
}

TEST(TimerTest, ReEnablingAStoppedTimerCountsFromThen) {
  ManualClock clock;
  Timer timer(clock, 1000, true);
  Ticks ticks(timer, clock);
  clock.Advance(700);
  timer.SetEnabled(false);
  clock.Advance(100);
  timer.SetEnabled(true);
  clock.Advance(1000);
  EXPECT_EQ(ticks.at, (std::vector<std::int64_t>{1800}));
}

TEST(TimerTest, ChangingTheIntervalRestartsTheCount) {
  ManualClock clock;
  Timer timer(clock, 1000, true);
  Ticks ticks(timer, clock);
  clock.Advance(900);
  timer.SetInterval(500);
  clock.Advance(499);
  EXPECT_TRUE(ticks.at.empty());
  clock.Advance(1);
  EXPECT_EQ(ticks.at, (std::vector<std::int64_t>{1400}));
}

TEST(TimerTest, HandlerIsNeverReenteredAndTicksDueMeanwhileAreDropped) {
  ManualClock clock;
  Timer timer(clock, 200, true);
  int depth = 0, max_depth = 0;
  std::vector<std::int64_t> ends;
  timer.signal_timer.connect([&] {
    max_depth = std::max(max_depth, ++depth);
    // A modal box inside the handler: time goes on under it.
    if (ends.empty()) clock.Advance(1000);
    ends.push_back(clock.NowMs());
    --depth;
  });
  clock.Advance(1500);
  EXPECT_EQ(max_depth, 1);
  // First tick at 200 ran until 1200; ticks due at 400..1200 were dropped.
  EXPECT_EQ(ends, (std::vector<std::int64_t>{1200, 1400}));
}

TEST(TimerTest, AHandlerMayStopItsOwnTimer) {
  ManualClock clock;
  Timer timer(clock, 100, true);
  int ticks = 0;
  timer.signal_timer.connect([&] {
    ++ticks;
    timer.SetEnabled(false);
  });
  clock.Advance(1000);
  EXPECT_EQ(ticks, 1);
}

// The program's real clock: one source for the whole run, not re-entered
// from a nested main loop, and gone once cancelled from inside its call.
TEST(GlibClockTest, RepeatsUntilCancelledAndIsNotReenteredFromANestedLoop) {
  GlibClock clock;
  int calls = 0, depth = 0, max_depth = 0;
  Clock::Handle handle = 0;
  handle = clock.CallEvery(5, [&] {
    max_depth = std::max(max_depth, ++depth);
    ++calls;
    if (calls == 1) {
      // A modal box inside the call: the loop goes on under it.
      const gint64 until = g_get_monotonic_time() + 50'000;
      while (g_get_monotonic_time() < until) g_main_context_iteration(nullptr, FALSE);
    }
    if (calls == 3) clock.Cancel(handle);
    --depth;
  });
  const gint64 until = g_get_monotonic_time() + 300'000;
  while (g_get_monotonic_time() < until) g_main_context_iteration(nullptr, FALSE);
  EXPECT_EQ(max_depth, 1);
  EXPECT_EQ(calls, 3);
}

}  // namespace
}  // namespace veloxa

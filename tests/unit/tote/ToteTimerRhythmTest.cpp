#include "core/tote/ToteTimerRhythm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace korvane {
namespace {

// One update: when it ran, the minutes to post it read, and the interval of the ticks after it.
struct Update {
  long atMs;
  int minutes;
  int interval;
  bool operator==(const Update&) const = default;
};

// The timer on a clock of its own: each tick comes one interval after the last, the tote
// answers with the minutes to post at that time, and every update is recorded.
std::vector<Update> run(const std::function<int(long ms)>& minutesAt, long untilMs) {
  ToteTimerRhythm timer;
  std::vector<Update> updates;
  int lastRead = minutesAt(0);  // the update of the opening
  for (long now = timer.Interval; now <= untilMs; now += timer.Interval) {
    if (!timer.Tick(lastRead)) continue;
    lastRead = minutesAt(now);
    updates.push_back({now, lastRead, timer.Interval});
  }
  return updates;
}

// Minutes to post from a start, one less each full minute, never below 0.
std::function<int(long)> countdown(int start) {
  return [start](long ms) { return std::max(0, start - int(ms / 60000)); };
}

TEST(ToteTimerRhythm, FarFromPostUpdatesEverySecondTickOfAMinute) {
  EXPECT_EQ(run([](long) { return 20; }, 6 * 60000),
            (std::vector<Update>{{120000, 20, 60000}, {240000, 20, 60000}, {360000, 20, 60000}}));
}

TEST(ToteTimerRhythm, QuickensAsPostNears) {
  const auto updates = run(countdown(9), 10 * 60000);
  // Every two minutes while the last read is above 7; then each 59999 ms, no tick skipped; each
  // 30 s after reading 3 or 2 minutes; each 15 s after reading 1 or 0.
  const std::vector<Update> expected = {{120000, 7, 60000}, {240000, 5, 59999}, {299999, 5, 59999},
                                        {359998, 4, 59999}, {419997, 3, 59999}, {479996, 2, 30000},
                                        {509996, 1, 30000}, {539996, 1, 15000}, {554996, 0, 15000},
                                        {569996, 0, 15000}, {584996, 0, 15000}, {599996, 0, 15000}};
  EXPECT_EQ(updates, expected);
}

TEST(ToteTimerRhythm, StaysAtFifteenSecondsWhenTheNextRaceIsFarAway) {
  ToteTimerRhythm timer;
  timer.Interval = 15000;
  EXPECT_TRUE(timer.Tick(25));
  EXPECT_EQ(timer.Interval, 15000);
  EXPECT_TRUE(timer.Tick(25));
}

TEST(ToteTimerRhythm, TheFirstTickOfAMinuteIsSkipped) {
  ToteTimerRhythm timer;
  EXPECT_FALSE(timer.Tick(20));
  EXPECT_TRUE(timer.SkipTick);
  EXPECT_TRUE(timer.Tick(20));
  EXPECT_FALSE(timer.SkipTick);
  EXPECT_EQ(timer.Interval, 60000);
}

}  // namespace
}  // namespace korvane

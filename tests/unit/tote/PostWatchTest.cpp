/*
 * Tests the helpers that watch the tote viewer around post time. ReadAgoText words how long ago a
 * reading was, and RaceInTitle reads the race number a window title names. PostWatch holds a wait
 * that ends once the viewer shows a race other than the one that reached post.
 */
#include "core/tote/PostWatch.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace korvane::testing {
namespace {

TEST(ReadAgoText, SecondsThenMinutes) {
  struct Case {
    long long seconds;
    const char* text;
  };
  // Under 600 seconds the text gives minutes and seconds, from 600 on it gives whole minutes only
  // (3725 is 62 min 5 s), and a negative age reads as 0.
  for (const Case& c :
       {Case{0, "read 0 s ago"}, Case{12, "read 12 s ago"}, Case{59, "read 59 s ago"},
        Case{60, "read 1 min 0 s ago"}, Case{185, "read 3 min 5 s ago"},
        Case{599, "read 9 min 59 s ago"}, Case{600, "read 10 min ago"},
        Case{3725, "read 62 min ago"}, Case{-3, "read 0 s ago"}})
    EXPECT_EQ(ReadAgoText(c.seconds), c.text) << c.seconds;
}

TEST(RaceInTitle, ReadsTheRaceTheTitleNames) {
  struct Case {
    const char* title;
    std::optional<int> race;
  };
  // With two race numbers in a title the last one counts, and a title ending in "Race " without
  // digits gives none.
  for (const Case& c : {Case{"Web Bet - Race 5", 5}, Case{"Paydog Link2Tote - Race 12", 12},
                        Case{"Race 3 - Web Bet - Race 4", 4}, Case{"Web Bet", std::nullopt},
                        Case{"Web Bet - Race ", std::nullopt}, Case{"", std::nullopt}})
    EXPECT_EQ(RaceInTitle(c.title), c.race) << c.title;
}

TEST(PostWatch, WaitsUntilTheViewerShowsAnotherRace) {
  PostWatch watch;
  EXPECT_FALSE(watch.waiting());
  EXPECT_FALSE(watch.showsNewRace("Web Bet - Race 6"));  // nothing to wait for

  watch.postReached(5, "Web Bet - Race 5");
  EXPECT_TRUE(watch.waiting());
  EXPECT_FALSE(watch.showsNewRace("Web Bet - Race 5"));
  EXPECT_TRUE(watch.waiting());
  // The first title naming another race ends the wait.
  EXPECT_TRUE(watch.showsNewRace("Web Bet - Race 6"));
  EXPECT_FALSE(watch.waiting());

  // A title without a race number: another race is a changed title.
  watch.postReached(5, "Web Bet");
  EXPECT_FALSE(watch.showsNewRace("Web Bet"));
  EXPECT_TRUE(watch.showsNewRace("Web Bet (Tampa)"));

  watch.postReached(5, "Web Bet - Race 5");
  // stop ends the wait without any new title.
  watch.stop();
  EXPECT_FALSE(watch.waiting());
}

}  // namespace
}  // namespace korvane::testing

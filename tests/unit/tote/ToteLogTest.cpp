/*
 * Tests the tote log. ToteLogRows writes one CSV line per runner of a capture, giving time, race,
 * minutes to post, post, odds, the runner's share of each pool to two decimals and the pool
 * totals. ToteLogStopAfter tells whether a later capture ends logging.
 */
#include "core/tote/ToteLog.h"

#include <gtest/gtest.h>

#include "ToteCaptures.h"

namespace korvane {
namespace {

using testing::capture;

TEST(ToteLog, OneLinePerRunnerFoundWithSharesAndTotals) {
  WpsCapture c = capture(4, 3, {500, 300, 200});
  c.pools[2][2] = std::nullopt;  // an unreadable show pool leaves its share empty
  // Runner 1 holds 500 of the 1000 win pool, 50.00, and 100 of each 300 place and show pool,
  // 33.33.
  EXPECT_EQ(ToteLogRows(c, "12/13/2026 8:01:02 AM"),
            "12/13/2026 8:01:02 AM,4,3,1,2,50.00,33.33,33.33,1000,300,300\n"
            "12/13/2026 8:01:02 AM,4,3,2,5-2,30.00,33.33,33.33,1000,300,300\n"
            "12/13/2026 8:01:02 AM,4,3,3,3,20.00,33.33,,1000,300,300\n");
  // A capture without runners writes no lines.
  EXPECT_EQ(ToteLogRows(WpsCapture{}, "t"), "");
}

TEST(ToteLog, StopsAtPostAndWhenTheToteMovesOn) {
  const WpsCapture first = capture(4, 5, {1, 1, 1});
  EXPECT_EQ(ToteLogStopAfter(first, capture(4, 1, {1, 1, 1})), ToteLogStop::None);
  EXPECT_EQ(ToteLogStopAfter(first, capture(4, 0, {1, 1, 1})), ToteLogStop::Post);
  // A new race ends the log whatever its minutes to post.
  EXPECT_EQ(ToteLogStopAfter(first, capture(5, 12, {1, 1, 1})), ToteLogStop::RaceChanged);
}

}  // namespace
}  // namespace korvane

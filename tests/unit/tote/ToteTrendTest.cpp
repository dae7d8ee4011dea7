#include "core/tote/ToteTrend.h"

#include <gtest/gtest.h>

#include "ToteCaptures.h"

namespace korvane {
namespace {

using testing::capture;

TEST(ToteTrend, LateMoneyIsTheWinShareGainedOverTheLastTwoCaptures) {
  ToteTrend trend;
  trend.add(capture(4, 5, {500, 300, 200}));
  EXPECT_FALSE(trend.winShareGain(1));  // one capture: nothing to compare
  trend.add(capture(4, 4, {600, 330, 270}));
  // Runner 3: 20% then 22.5%; runner 1: 50% then 50%.
  EXPECT_DOUBLE_EQ(*trend.winShareGain(3), 2.5);
  EXPECT_DOUBLE_EQ(*trend.winShareGain(1), 0);
  EXPECT_FALSE(trend.lateMoney(3, 3));
  EXPECT_TRUE(trend.lateMoney(3, 2.5));  // the gain reaches the figure exactly
  // Only the last two count: 22.5% then 30% is 7.5 points.
  trend.add(capture(4, 3, {500, 200, 300}));
  EXPECT_NEAR(*trend.winShareGain(3), 30.0 - 22.5, 1e-9);
  EXPECT_TRUE(trend.lateMoney(3, 3));
  EXPECT_FALSE(trend.lateMoney(1, 3));
  // Runner 8 was not found: no share, no mark.
  EXPECT_FALSE(trend.winShareGain(8));
  EXPECT_FALSE(trend.lateMoney(8, 0));
}

TEST(ToteTrend, OddsLineFollowsTheCapturesAndANewRaceStartsAgain) {
  ToteTrend trend;
  trend.add(capture(4, 5, {500, 300, 200}, {"2", "5-2", "3"}));
  trend.add(capture(4, 4, {500, 300, 200}, {"9-5", "0", "7-2"}));
  const auto line = trend.oddsLine(2);
  ASSERT_EQ(line.size(), 2u);
  EXPECT_DOUBLE_EQ(*line[0], 2.5);
  EXPECT_FALSE(line[1]);  // scratched
  EXPECT_DOUBLE_EQ(*trend.oddsLine(1)[1], 1.8);

  trend.add(capture(5, 12, {500, 300, 200}));
  EXPECT_EQ(trend.captures().size(), 1u);
  EXPECT_FALSE(trend.winShareGain(1));
}

}  // namespace
}  // namespace korvane

#include "core/tote/ToteOdds.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(OddsToPercent, ReadsTheTableExactlyAndGivesMinusOneElsewhere) {
  EXPECT_FLOAT_EQ(OddsToPercent("5-2", PoolKind::Place), 15.4f);
  EXPECT_FLOAT_EQ(OddsToPercent("5-2", PoolKind::Show), 13.71f);
  EXPECT_FLOAT_EQ(OddsToPercent("1-10", PoolKind::Place), 48.55f);
  EXPECT_FLOAT_EQ(OddsToPercent("1-9", PoolKind::Show), 43.22f);
  EXPECT_FLOAT_EQ(OddsToPercent("1", PoolKind::Place), 26.95f);
  EXPECT_FLOAT_EQ(OddsToPercent("4", PoolKind::Show), 9.59f);
  // Texts are compared as they stand: longer odds, other spellings and scratches have no value.
  for (const char* odds : {"9-2", "5", "2-1", " 2", "5/2", "0", ""}) {
    SCOPED_TRACE(odds);
    EXPECT_EQ(OddsToPercent(odds, PoolKind::Place), -1);
    EXPECT_EQ(OddsToPercent(odds, PoolKind::Show), -1);
  }
  EXPECT_EQ(OddsToPercent("5-2", PoolKind::Win), 0);
}

TEST(RatingToPercent, FollowsTheThreeLinesOfEachKind) {
  // Takeout 20: 0.8 x (120.48 - 1.31 x 60) and 0.8 x (23.17 + 0.32 x 90) / 3.
  EXPECT_FLOAT_EQ(RatingToPercent(60, PoolKind::Win, 20), 33.504f);
  EXPECT_NEAR(RatingToPercent(90, PoolKind::Show, 20), 13.859, 0.0005);
  EXPECT_FLOAT_EQ(RatingToPercent(90, PoolKind::Show, 20), float(0.8 * (23.17 + 0.32 * 90) / 3));
  // The lines change at 70 and 86.
  EXPECT_FLOAT_EQ(RatingToPercent(69, PoolKind::Win, 0), float(120.48 - 1.31 * 69));
  EXPECT_FLOAT_EQ(RatingToPercent(70, PoolKind::Win, 0), float(47.17 - 0.28 * 70));
  EXPECT_FLOAT_EQ(RatingToPercent(85, PoolKind::Place, 0), float((65 - 0.3 * 85) / 2));
  EXPECT_FLOAT_EQ(RatingToPercent(86, PoolKind::Place, 0), float((72.83 - 0.32 * 86) / 2));
  EXPECT_FLOAT_EQ(RatingToPercent(50, PoolKind::Show, 16), float(0.84 * (102.33 - 0.67 * 50) / 3));
  EXPECT_FLOAT_EQ(RatingToPercent(75, PoolKind::Show, 16), float(0.84 * (77.83 - 0.32 * 75) / 3));
  // Above 85 the show line rises with the rating.
  EXPECT_GT(RatingToPercent(100, PoolKind::Show, 18), RatingToPercent(90, PoolKind::Show, 18));
}

TEST(OddsValue, ReadsTheToteOddsToOne) {
  EXPECT_DOUBLE_EQ(*OddsValue("5-2"), 2.5);
  EXPECT_DOUBLE_EQ(*OddsValue("2"), 2);
  EXPECT_DOUBLE_EQ(*OddsValue(" 1-9 "), 1.0 / 9);
  EXPECT_DOUBLE_EQ(*OddsValue("99"), 99);
  // A scratched runner ("SC" and "Scr" read as 0) and what is no odds have none.
  for (const char* odds : {"0", "", "-", "5-", "-2", "5-0", "SC", "x"}) {
    SCOPED_TRACE(odds);
    EXPECT_FALSE(OddsValue(odds));
  }
}

TEST(ExpectedReturn, IsThePublishedLineOfTheShareRatio) {
  // A runner with a fifth of the win pool and a tenth of the place pool: ratio 2.
  EXPECT_DOUBLE_EQ(*ExpectedReturn(0.2, 0.1, PoolKind::Place), 0.319 + 0.559 * 2);
  EXPECT_DOUBLE_EQ(*ExpectedReturn(0.2, 0.1, PoolKind::Show), 0.543 + 0.369 * 2);
  EXPECT_FALSE(ExpectedReturn(0.2, 0, PoolKind::Place));
  EXPECT_FALSE(ExpectedReturn(0.2, 0.1, PoolKind::Win));
}

}  // namespace
}  // namespace korvane

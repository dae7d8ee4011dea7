#include <gtest/gtest.h>

#include "core/stats/PostStatistics.h"
#include "unit/stats/StatsHistoryFixture.h"

namespace korvane::testing {
namespace {

using C = PostStatistics;

class PostStatisticsTest : public StatsHistoryFixture {
 protected:
  void expectRowsMatch(int track) {
    const PostStatistics table = ComputePostStatistics(sql(), Track(track));
    const auto expected = expect::postStatistics(sql(), track);
    for (std::size_t row = 1; row <= 8; ++row)
      for (std::size_t col = 0; col < C::kColumns; ++col)
        EXPECT_EQ(table.cells[row][col], expected[row][col])
            << "track " << track << " post " << row << " column " << col;
  }
};

TEST_F(PostStatisticsTest, EveryCellEqualsItsOwnQuery) {
  addVariedHistory(150, 7, {addKennel("Alpha"), addKennel("Beta"), addKennel("Gamma")});
  // Both first-turn statements: with and without the lower time bound.
  for (int track : {0, 1, 2, 3}) expectRowsMatch(track);
}

TEST_F(PostStatisticsTest, HeadersFollowTheTrack) {
  EXPECT_EQ(
      ComputePostStatistics(sql(), Track(0)).cells[0],
      (std::array<std::string, C::kColumns>{"Post", "Avg Time 550", "Avg Time 660", "St Dev",
                                            "Win Odds", "Post Odds", "Win %", "Place%", "Show%"}));
  EXPECT_EQ(ComputePostStatistics(sql(), Track(1)).cells[0][C::kAvgTimeShort], "Avg Time 545");
  EXPECT_EQ(ComputePostStatistics(sql(), Track(2)).cells[0][C::kAvgTimeLong], "Avg Time 685");
}

TEST_F(PostStatisticsTest, AHandCountedHistory) {
  const auto dog = addDog("Runner", addKennel("Solo"));
  const auto race = addGradedRace("A", 550, 30.0);
  // Post 1: 30.10 and 30.30 (short), 38.00 (long); post 2: 30.00 and a 36.00 that counts in
  // neither range; post 3: a 5-2 and a missing price, left out of the odds.
  addRun({race, dog, 1, 2, 0, 0, 1, 30.10, "2.00"});
  addRun({race, dog, 1, 4, 0, 0, 1, 30.30, "3.00"});
  addRun({race, dog, 1, 1, 0, 0, 2, 38.00, "4.00"});
  addRun({race, dog, 2, 3, 0, 0, 1, 30.00, "1.00"});
  addRun({race, dog, 2, 5, 0, 0, 3, 36.00, "6.00"});
  addRun({race, dog, 3, 6, 0, 0, 2, 30.90, "5-2"});
  addRun({race, dog, 3, 7, 0, 0, 3, 40.00, "----"});

  const PostStatistics table = ComputePostStatistics(sql(), Track(0));
  const auto& p1 = table.cells[1];
  const auto& p2 = table.cells[2];
  const auto& p3 = table.cells[3];
  EXPECT_EQ(p1[C::kAvgTimeShort], "0.000");
  EXPECT_EQ(p1[C::kAvgTimeLong], "0.000");
  EXPECT_EQ(p2[C::kAvgTimeShort], "-0.200");
  EXPECT_EQ(p2[C::kAvgTimeLong], "N/A");
  EXPECT_EQ(p3[C::kAvgTimeShort], "0.700");
  EXPECT_EQ(p3[C::kAvgTimeLong], "2.000");
  EXPECT_EQ(p1[C::kStDev], "1.50");   // 4.5 - (2 + 4) / 2; the long run is not counted
  EXPECT_EQ(p2[C::kStDev], "1.50");   // the 36.00 run is not short
  EXPECT_EQ(p1[C::kWinOdds], "2.0");  // finishers in first place: 2, 3 and 1
  EXPECT_EQ(p2[C::kWinOdds], "4.0");  // second place: 4.00 only (5-2 left out)
  EXPECT_EQ(p3[C::kWinOdds], "6.0");
  EXPECT_EQ(p3[C::kPostOdds], "N/A");      // both prices left out
  EXPECT_EQ(p1[C::kWinPercent], "66.7%");  // 2 of 3 wins, rounded to 0.667 first
  EXPECT_EQ(p2[C::kWinPercent], "33.3%");
  EXPECT_EQ(p3[C::kWinPercent], "0%");
  // One decimal, not thirteen; a post without seconds or thirds shows 0.0%.
  EXPECT_EQ(p1[C::kPlacePercent], "33.3%");
  EXPECT_EQ(p3[C::kShowPercent], "33.3%");
  EXPECT_EQ(p2[C::kPlacePercent], "0.0%");
  EXPECT_EQ(table.winPercent[0], 66.7);
  for (std::size_t post = 4; post <= 8; ++post) {
    for (auto col : {C::kAvgTimeShort, C::kAvgTimeLong, C::kStDev, C::kPostOdds})
      EXPECT_EQ(table.cells[post][col], "N/A") << post << " " << col;
    EXPECT_EQ(table.cells[post][C::kWinPercent], "0%");
  }
}

TEST_F(PostStatisticsTest, UndefinedCellsShowNotAvailable) {
  const auto dog = addDog("Runner", addKennel("Solo"));
  const auto race = addGradedRace("A", 550, 30.0);
  // No win anywhere, no long race, and post 1 never ran: nothing to share out or compare with.
  addRun({race, dog, 2, 1, 0, 0, 4, 30.20, "3.00"});
  addRun({race, dog, 3, 2, 0, 0, 5, 30.40, "5.00"});

  const PostStatistics table = ComputePostStatistics(sql(), Track(0));
  for (std::size_t post = 1; post <= 8; ++post) {
    for (auto col :
         {C::kAvgTimeShort, C::kAvgTimeLong, C::kWinPercent, C::kPlacePercent, C::kShowPercent})
      EXPECT_EQ(table.cells[post][col], "N/A") << post << " " << col;
    EXPECT_FALSE(table.winPercent[post - 1]);
  }
  EXPECT_EQ(table.cells[2][C::kStDev], "3.50");
  EXPECT_EQ(table.cells[4][C::kWinOdds], "3.0");
  EXPECT_EQ(table.cells[1][C::kWinOdds], "N/A");
}

}  // namespace
}  // namespace korvane::testing

#include "core/app/ToteChances.h"

#include <gtest/gtest.h>

#include "core/tote/ToteBoard.h"

namespace korvane {
namespace {

TEST(KellyStake, IsAQuarterOfTheKellyFractionRoundedDownToTheBetWindowsAmounts) {
  // Chance 30% at 4-1: edge 0.3 x 5 - 1 = 0.5, Kelly 0.5 / 4 = 0.125, a quarter 0.03125.
  const double edge = 0.3 * (4 + 1) - 1;
  struct Case {
    Cents bankroll;
    std::optional<int> stake;
  };
  for (const Case& c : {Case{50000, 15},           // $15.63: $15 is offered
                        Case{30000, 9},            // $9.38
                        Case{70000, 20},           // $21.88: the window offers $20, then $25
                        Case{100000, 25},          // $31.25: the most the window offers
                        Case{2000, std::nullopt},  // $0.63: below the least amount
                        Case{0, std::nullopt}, Case{-10000, std::nullopt}}) {
    SCOPED_TRACE(c.bankroll);
    EXPECT_EQ(KellyStake(edge, 4, c.bankroll), c.stake);
  }
  EXPECT_EQ(KellyStake(0, 4, 50000), std::nullopt);
  EXPECT_EQ(KellyStake(-0.5, 4, 50000), std::nullopt);
}

TEST(ToteChanceTable, ChanceFairOddsEdgeMarkedAboveTheThresholdAndStake) {
  WpsCapture wps;
  wps.odds = {"4", "4", "0", "6-5", "", "", "", ""};
  // Post 3 is scratched: it runs in no field, so it has no chance to show.
  const std::vector<RunnerChance> chances = {{1, 11, 0.30}, {2, 12, 0.10}, {4, 14, 0.47}};
  const ToteGrid grid = ToteChanceTable(chances, wps, 5, 50000);
  const auto row = [&grid](int r) {
    std::vector<std::string> cells;
    for (int c = 0; c < grid.columns(); ++c) cells.push_back(grid.at(r, c));
    return cells;
  };
  using Row = std::vector<std::string>;
  EXPECT_EQ(row(0), (Row{"Post", "Chance", "Fair Odds", "Edge", "Stake"}));
  EXPECT_EQ(row(1), (Row{"1", "30.0%", "2.3", "+50.0%", "$15"}));
  EXPECT_EQ(row(2), (Row{"2", "10.0%", "9.0", "-50.0%", ""}));
  EXPECT_EQ(row(3), (Row{"3", "", "", "", ""}));
  // 0.47 x 2.2 - 1 = +3.4%: positive, below the threshold; a stake all the same.
  EXPECT_EQ(row(4), (Row{"4", "47.0%", "1.1", "+3.4%", "$3"}));
  EXPECT_EQ(row(5), (Row{"5", "", "", "", ""}));
  EXPECT_EQ(grid.rows(), 9);
  EXPECT_TRUE(grid.marked(1, ChanceEdge));
  EXPECT_FALSE(grid.marked(2, ChanceEdge));
  EXPECT_FALSE(grid.marked(4, ChanceEdge));
  // No bankroll, no stakes.
  EXPECT_EQ(ToteChanceTable(chances, wps, 5, std::nullopt).at(1, ChanceStake), "");
  EXPECT_EQ(ToteChanceTable(chances, wps, 5, 0).at(1, ChanceStake), "");
}

}  // namespace
}  // namespace korvane

/*
 * Tests the betting summary built from the Bets table through the fixture's database.
 * FillBetAnalysis returns a grid: row 0 holds column headings, column 0 holds row labels, and
 * columns 1 to 10 hold one kind each plus a total. TallyByKind gives the underlying tallies,
 * including a Superfecta tally that the grid leaves out. StoredBets reads rows in entry order with
 * a running bankroll in cents. BankrollByDay turns those rows into one point per day. The
 * fixture's database starts with one opening row of bet ID 0, which several tests count on.
 */
#include <gtest/gtest.h>

#include "core/bets/BetAnalysis.h"
#include "core/bets/BetRecords.h"
#include "unit/TrackDbFixture.h"

namespace korvane::testing {
namespace {

class BetAnalysisTest : public TrackDbFixture {
 protected:
  // Stores a bet with fixed picks, date and race, so that only the kind, the whole-dollar stake
  // and the return vary.
  void add(int kind, int stake, const std::string& won) {
    BetEntry b;
    b.kind = kind;
    b.amount = "$" + std::to_string(stake);
    b.amountWon = won;
    b.picks = {"1", "2", "3", "4"};
    b.date = "3/05/2008";
    b.timeOfDay = "Evening";
    b.raceNumber = "1";
    AddBet(*db_, b);
  }

  std::vector<std::string> column(const BetAnalysisTable& table, std::size_t c) {
    std::vector<std::string> cells;
    for (const auto& row : table) cells.push_back(row[c]);
    return cells;
  }
};

using Cells = std::vector<std::string>;

// The delete also removes the opening row, so every count is 0. The interval row stays empty
// because there is no proportion to bound.
TEST_F(BetAnalysisTest, EmptyTableShowsZerosAndNoBound) {
  sql().execute("DELETE * FROM Bets");
  const BetAnalysisTable table = FillBetAnalysis(sql());
  EXPECT_EQ(column(table, 0),
            (Cells{"", "# Bet", "# Won", "$ Bet", "$ Won", "% Won", "% ROI", "% Won 95CI"}));
  const Cells headings(table[0].begin(), table[0].end());
  EXPECT_EQ(headings,
            (Cells{"", "W", "P", "S", "Perf", "Quin", "QB3", "Tri", "TB3", "Pick3", "Total"}));
  for (std::size_t c = 1; c <= 10; ++c)
    EXPECT_EQ(column(table, c), (Cells{table[0][c], "0", "0", "0", "0", "0", "0", ""}));
}

// Without the delete, the opening row counts as one Win bet that staked nothing. ROI shows a bare
// 0 rather than a percentage when nothing was staked.
TEST_F(BetAnalysisTest, TheOpeningRowIsAWinBetOfNothing) {
  const BetAnalysisTable table = FillBetAnalysis(sql());
  EXPECT_EQ(column(table, 1), (Cells{"W", "1", "0", "0", "0", "0.0%", "0", "0.0%"}));
  EXPECT_EQ(column(table, 10), (Cells{"Total", "1", "0", "0", "0", "0.0%", "0", "0.0%"}));
  EXPECT_EQ(column(table, 2), (Cells{"P", "0", "0", "0", "0", "0", "0", ""}));
}

TEST_F(BetAnalysisTest, ColumnsOfASmallBook) {
  sql().execute("DELETE * FROM Bets");
  // Ten Win bets, three of them won.
  for (const char* won : {"5.20", "0", "0", "4.60", "0", "0", "0", "5.80", "0", "0"})
    add(0, 2, won);
  // One Place bet won out of two: the bound is below zero.
  add(1, 5, "6.40");
  add(1, 5, "0");
  // Superfecta bets count only in the total.
  add(9, 2, "0");
  add(9, 2, "150.25");

  const BetAnalysisTable table = FillBetAnalysis(sql());
  // Traced: the return is 5.20 + 4.60 + 5.80 = 15.6 on $20, so ROI is (15.6 - 20) / 20 = -22.0%.
  // The bound is 0.3 - 2 * sqrt(0.3 * 0.7 / 10) = 0.0102, shown as 1.0%.
  EXPECT_EQ(column(table, 1), (Cells{"W", "10", "3", "20", "15.6", "30.0%", "-22.0%", "1.0%"}));
  // Here the bound is 0.5 - 2 * sqrt(0.25 / 2) = -0.207, which the table shows as a negative
  // figure rather than clamping it.
  EXPECT_EQ(column(table, 2), (Cells{"P", "2", "1", "10", "6.4", "50.0%", "-36.0%", "-20.7%"}));
  for (std::size_t c = 3; c <= 9; ++c)
    EXPECT_EQ(column(table, c), (Cells{table[0][c], "0", "0", "0", "0", "0", "0", ""}));
  // 14 bets, 5 won: 35.7% as shown gives 0.357 - 2 * sqrt(0.357 * 0.643 / 14) = 10.1%.
  EXPECT_EQ(column(table, 10),
            (Cells{"Total", "14", "5", "34", "172.25", "35.7%", "406.6%", "10.1%"}));

  const std::vector<KindTally> tallies = TallyByKind(sql());
  ASSERT_EQ(tallies.size(), 11u);
  EXPECT_EQ(tallies[0].caption, "Win");
  // 15.6 returned over 20 staked.
  EXPECT_DOUBLE_EQ(*tallies[0].tally.returnPerDollar(), 0.78);
  // Index 3 is Perfecta: with nothing staked there is no ratio.
  EXPECT_EQ(tallies[3].tally.returnPerDollar(), std::nullopt);
  EXPECT_EQ(tallies[9].heading, "Super");
  EXPECT_DOUBLE_EQ(*tallies[9].tally.returnPerDollar(), 37.5625);
  // The same column figures for the kind the table leaves out.
  EXPECT_EQ(
      AnalysisColumn(tallies[9].heading, tallies[9].tally),
      (std::array<std::string, 8>{"Super", "2", "1", "4", "150.25", "50.0%", "3656.3%", "-20.7%"}));
  EXPECT_EQ(tallies[10].caption, "Total");
  EXPECT_FALSE(tallies[10].kind.has_value());
  // Tallies hold cents, so $172.25 is 17225.
  EXPECT_EQ(tallies[10].tally.returned, 17225);
}

TEST_F(BetAnalysisTest, StoredBetsFollowEntryOrder) {
  add(0, 2, "0");
  add(6, 1, "31.40");
  // The opening row comes first, so the two added bets are at indexes 1 and 2.
  const std::vector<StoredBet> bets = StoredBets(sql());
  ASSERT_EQ(bets.size(), 3u);
  EXPECT_EQ(bets[0].betID, 0);
  EXPECT_EQ(bets[0].date, "1/1/2000");
  EXPECT_EQ(bets[1].bankroll, -200);
  EXPECT_EQ(bets[2].kind, 6);
  EXPECT_EQ(bets[2].staked, 100);
  EXPECT_EQ(bets[2].won, 3140);
  // The running sum in cents is 0 - 200, then -200 - 100 + 3140 = 2840.
  EXPECT_EQ(bets[2].bankroll, 2840);
  EXPECT_EQ(bets[2].picks, (std::array<std::string, kPickLists>{"1", "2", "3", "4"}));
  EXPECT_EQ(bets[2].timeOfDay + " " + bets[2].date + " " + bets[2].raceNumber,
            "Evening 3/05/2008 1");
}

// Each day's point is the bankroll of that day's last row in entry order. The opening row and rows
// whose date does not parse give no point, and the points come out sorted by date.
TEST_F(BetAnalysisTest, BankrollByDayEndsEachDayAtItsLastBetAfterTheOpeningRow) {
  const auto stored = [](const char* date, Cents staked, Cents bankroll) {
    StoredBet b;
    b.date = date;
    b.staked = staked;
    b.bankroll = bankroll;
    return b;
  };
  const std::vector<StoredBet> bets = {
      stored("1/1/2000", 0, 50000),  // the opening row, its bankroll set by hand
      stored("3/05/2008", 200, 49800), stored("3/05/2008", 200, 49600),
      stored("not a date", 200, 49400), stored("3/6/2008", 500, 48900),
      // Entered late, for an earlier day: it ends that day, and the days stay in date order.
      stored("3/4/2008", 100, 48800)};
  EXPECT_EQ(OpeningBankroll(bets), 50000);
  EXPECT_EQ(BankrollByDay(bets),
            (std::vector<BankrollDay>{
                {{2008, 3, 4}, 48800}, {{2008, 3, 5}, 49600}, {{2008, 3, 6}, 48900}}));
  // Three bets of one day are one point, whatever their number.
  EXPECT_EQ(BankrollByDay({bets[0], bets[1], bets[2]}).size(), 1u);
  // The opening row alone is no bet at all.
  EXPECT_TRUE(BankrollByDay({bets.front()}).empty());
  EXPECT_EQ(OpeningBankroll({bets.front()}), 50000);
  // A first row that is not the opening row gives no opening bankroll.
  EXPECT_FALSE(OpeningBankroll({bets[1]}));
  EXPECT_TRUE(BankrollByDay({}).empty());
}

}  // namespace
}  // namespace korvane::testing

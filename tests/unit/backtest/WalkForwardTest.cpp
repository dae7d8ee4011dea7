// The walk-forward on races made so that the best set changes: the first block only tunes,
// each later block is bet with what the blocks before it favoured; the races in the order
// they were run; and the per-race returns written for analysis elsewhere.
#include <gtest/gtest.h>

#include "core/backtest/RaceCalendar.h"
#include "core/backtest/RaceReturns.h"
#include "core/backtest/WalkForward.h"

namespace korvane::testing {
namespace {

// Two dogs: post 1 the fastest, post 2 the best breaker. Speed weight 1 with Break 0 picks
// post 1; with Break 2 it picks post 2.
RaceFacts twoDogs(std::int64_t raceID, int winner, double winPrice) {
  RaceFacts r;
  r.raceID = raceID;
  r.grade = "A";
  ReplayDog fast, breaker;
  fast.post = 1;
  fast.speedScore = 100;
  breaker.post = 2;
  breaker.breakAverage = 100;
  r.field = {fast, breaker};
  r.finish = {winner, 3 - winner};
  r.oddsByPost = {{1, {RunnerOdds::State::Number, 1}}, {2, {RunnerOdds::State::Number, 1}}};
  SetPrices(r, {winPrice, 2.2, 2.1, 0, 0, 0, 0});
  return r;
}

BacktestParameters breakSweep() {
  BacktestParameters p;
  p.from = 1;
  p.to = 30;
  p.sweep = true;
  p.weights = {{{1}, {0, 2}, {0}, {0}, {0}}};
  p.rules = ReadBetRules(SelectiveBetForm());
  p.customPattern = "12/12";
  return p;
}

TEST(WalkForward, EachBlockIsBetWithTheBestSetOfTheBlocksBeforeIt) {
  // Races 1-10 won by post 1 at $4; races 11-30 by post 2 at $6.
  std::vector<RaceFacts> races;
  for (int r = 1; r <= 30; ++r) races.push_back(twoDogs(r, r <= 10 ? 1 : 2, r <= 10 ? 4 : 6));
  const WalkForwardResult walk = WalkForward(races, 3, breakSweep());
  ASSERT_EQ(walk.blocks.size(), 3u);
  EXPECT_FALSE(walk.blocks[0].bet);
  EXPECT_EQ(walk.blocks[1].firstRaceID, 11);
  EXPECT_EQ(walk.blocks[2].lastRaceID, 30);

  // Block 2: tuned on block 1, where post 1 won every race (Win ROI +100%): it loses them all.
  const WalkForwardBlock& second = walk.blocks[1];
  EXPECT_EQ(second.chosen[0].breakAverage, 0);
  EXPECT_EQ(second.chosenROI[0], "100.0%");
  EXPECT_EQ(second.results[0].cell(BacktestResults::kRacesWon, BacktestKind::Win), "0");
  EXPECT_EQ(second.results[0].cell(BacktestResults::kPercentROI, BacktestKind::Win), "-100.0%");

  // Block 3: tuned on blocks 1 and 2, where post 2 returned $60 on $40 against post 1's $40.
  const WalkForwardBlock& third = walk.blocks[2];
  EXPECT_EQ(third.chosen[0].breakAverage, 2);
  EXPECT_EQ(third.chosenROI[0], "50.0%");
  EXPECT_EQ(third.results[0].cell(BacktestResults::kPercentROI, BacktestKind::Win), "200.0%");

  // Chained: $40 bet over 20 races, $60 back.
  const BacktestResults& chained = walk.chained[0];
  EXPECT_EQ(chained.cell(BacktestResults::kRacesBet, BacktestKind::Win), "20");
  EXPECT_EQ(chained.cell(BacktestResults::kDollarsWon, BacktestKind::Win), "60.00");
  EXPECT_EQ(chained.cell(BacktestResults::kPercentROI, BacktestKind::Win), "50.0%");
  ASSERT_EQ(walk.chainedLine[0].size(), 20u);
  EXPECT_EQ(walk.chainedLine[0][9].net, -20);
  EXPECT_EQ(walk.chainedLine[0].back().raceID, 30);
  EXPECT_EQ(walk.chainedLine[0].back().net, 20);
}

TEST(WalkForward, BlocksAsEvenAsCanBeAndNoMoreThanTheRaces) {
  std::vector<RaceFacts> races;
  for (int r = 1; r <= 7; ++r) races.push_back(twoDogs(r, 1, 4));
  const WalkForwardResult walk = WalkForward(races, 3, breakSweep());
  std::vector<std::size_t> sizes;
  for (const auto& block : walk.blocks) sizes.push_back(block.count);
  EXPECT_EQ(sizes, (std::vector<std::size_t>{2, 2, 3}));
  EXPECT_EQ(WalkForward(std::span(races).first(2), 6, breakSweep()).blocks.size(), 2u);
  EXPECT_TRUE(WalkForward({}, 6, breakSweep()).blocks.empty());
}

TEST(RaceCalendar, RacesInTheOrderTheyWereRun) {
  // A fill downloaded last gets the larger RaceIDs; a race without an order (no readable date)
  // comes first, and RaceID settles races of one order.
  const RaceOrders orders = {{1, 20080310'2'002},
                             {2, 20080302'2'009},
                             {3, 20080310'1'005},
                             {4, 20080310'2'001},
                             {7, 20080310'2'001}};
  std::vector<RaceFacts> races;
  for (std::int64_t id : {7, 6, 5, 4, 3, 2, 1}) {
    RaceFacts r;
    r.raceID = id;
    races.push_back(r);
  }
  std::vector<std::int64_t> order;
  for (const RaceFacts& r : InRaceOrder(races, orders)) order.push_back(r.raceID);
  EXPECT_EQ(order, (std::vector<std::int64_t>{5, 6, 2, 3, 4, 7, 1}));
}

TEST(RaceReturns, EveryKindOfEveryRaceCountedWithTheTicketsPicks) {
  std::vector<RaceFacts> races = {twoDogs(1, 1, 4), twoDogs(2, 2, 6)};
  races.push_back(twoDogs(3, 1, 4));
  races.back().grade = "Scl";  // schooling: not counted
  const std::vector<RaceReturn> rows =
      RaceReturns(races, {1, 0, 0, 0, 0}, ReadBetRules(SelectiveBetForm()), CustomBet("12/12"));
  ASSERT_EQ(rows.size(), 2 * kBetKinds);
  EXPECT_EQ(rows[0].raceID, 1);
  EXPECT_EQ(rows[0].picks, "1");
  EXPECT_EQ(rows[0].stake, 2);
  EXPECT_EQ(rows[0].returnCents, 400);
  EXPECT_EQ(rows[3].kind, BacktestKind::Quin);
  EXPECT_EQ(rows[3].picks, "1-2");
  EXPECT_EQ(rows[kBetKinds].raceID, 2);
  EXPECT_EQ(rows[kBetKinds].returnCents, 0);
  // The tri ticket names three picks; the field has two.
  EXPECT_EQ(rows[5].picks, "1-2");
}

}  // namespace
}  // namespace korvane::testing

// Races stored as the charts store them, in finishing order, replayed by every path that ranks
// or pays them: the sweep, the straightforward replay and the win chances' power-rating pick.
// No dog has history, so every rating ties: the picks must follow the posts, not the finish,
// and place and show must pay the price of the place the pick took.
#include <gtest/gtest.h>

#include "core/backtest/BacktestRace.h"
#include "core/backtest/DatabaseReplay.h"
#include "core/backtest/ReplayLoader.h"
#include "core/backtest/WeightSweep.h"
#include "core/chances/ChanceFit.h"
#include "unit/backtest/SameOutcome.h"
#include "unit/handicap/HandicapFixture.h"

namespace korvane::testing {
namespace {

struct Runner {
  int post;
  int finish;
};

struct Prices {
  double win1, place1, show1, place2, show2, show3;
};

class StoredFinishOrderTest : public HandicapFixture {
 protected:
  // A race of newcomers, their rows stored in the order given.
  std::int64_t race(int number, const std::vector<Runner>& rows, const Prices& p) {
    const std::int64_t id = addRace("3/1/2008", number, "Evening");
    for (const Runner& r : rows) {
      const std::int64_t dog =
          addDog("Dog " + std::to_string(number) + "-" + std::to_string(r.post));
      addRun(dog, {id, r.post, r.finish, r.finish, 30.0 + r.finish / 10.0});
    }
    sql().execute(
        "INSERT INTO Payouts (RaceID, Win1, Place1, Show1, Place2, Show2, Show3, Quin, Perf, Tri, "
        "Super) VALUES (?, ?, ?, ?, ?, ?, ?, 20, 40, 80, 160)",
        {Value(id), Value(p.win1), Value(p.place1), Value(p.show1), Value(p.place2), Value(p.show2),
         Value(p.show3)});
    return id;
  }

  void SetUp() override {
    HandicapFixture::SetUp();
    // Finish the reverse of the posts: post 1, the pick, runs last.
    first_ = race(1, {{8, 1}, {7, 2}, {6, 3}, {5, 4}, {4, 5}, {3, 6}, {2, 7}, {1, 8}},
                  {9.0, 5.0, 4.0, 6.0, 5.0, 3.0});
    // Post 1 second: place and show at the second dog's prices.
    race(2, {{2, 1}, {1, 2}, {3, 3}, {4, 4}}, {7.0, 4.2, 3.2, 4.6, 3.4, 2.6});
    // A dead heat for first: the stored order puts post 3, the pick, second.
    race(3, {{5, 1}, {3, 1}, {6, 3}}, {6.0, 3.8, 3.0, 3.6, 2.8, 2.4});
    // Post 2, the lowest, third: show at the third dog's price.
    race(4, {{4, 1}, {6, 2}, {2, 3}, {7, 4}}, {8.0, 4.4, 3.6, 5.0, 3.8, 2.2});
    settings_.NumberOfRaces = 6;
  }

  BacktestParameters parameters(bool sweep) {
    BacktestForm f;
    f.from = "1";
    f.to = "4";
    f.sweep = sweep;
    f.factors = {
        {{"0", "10", "10"}, {"0", "5", "5"}, {"5", "5", "5"}, {"5", "5", "5"}, {"5", "5", "5"}}};
    auto p = ReadBacktestParameters(f, settings_);
    EXPECT_TRUE(p) << p.error();
    return *p;
  }

  std::int64_t first_ = 0;
  HandicapSettings settings_;
};

TEST_F(StoredFinishOrderTest, TiesFollowThePostsAndPlaceAndShowPayThePicksOwnPlace) {
  for (const bool sweep : {false, true}) {
    SCOPED_TRACE(sweep ? "sweep" : "single pass");
    const BacktestParameters p = parameters(sweep);
    WeightSweep run(p, settings_, BacktestResults(p.customPattern), BestValues(), 2);
    run.run(sql());
    const BacktestOutcome& got = run.outcome();
    const BacktestOutcome want = ReplayByProcedure(*db_, port_, p, settings_,
                                                   BacktestResults(p.customPattern), BestValues());
    expectSameOutcome(got, want);

    const BacktestResults& t = got.results;
    EXPECT_EQ(t.raceCount(), 4);
    EXPECT_EQ(t.cell(BacktestResults::kRacesWon, BacktestKind::Win), "0");
    EXPECT_EQ(t.cell(BacktestResults::kRacesWon, BacktestKind::Place), "2");
    EXPECT_EQ(t.cell(BacktestResults::kRacesWon, BacktestKind::Show), "3");
    EXPECT_EQ(t.cell(BacktestResults::kRacesWon, BacktestKind::Perf), "0");
    EXPECT_EQ(t.cell(BacktestResults::kDollarsWon, BacktestKind::Win), "0");
    // Place2 of races 2 and 3; Show2 of races 2 and 3 and Show3 of race 4.
    EXPECT_EQ(t.cell(BacktestResults::kDollarsWon, BacktestKind::Place), "8.20");
    EXPECT_EQ(t.cell(BacktestResults::kDollarsWon, BacktestKind::Show), "8.40");
  }
  EXPECT_TRUE(port_.messages.empty());
}

TEST_F(StoredFinishOrderTest, ThePowerRatingPickOfTheWinChancesIsTheLowerPost) {
  ReplayLoader loader(sql(), settings_);
  const std::vector<RaceFacts> replayed = {loader.load(first_)};
  LeftOutRaces leftOut;
  const std::vector<ChanceRace> races =
      chanceRacesOf(replayed, weightsFor(settings_, LengthClass::Short), false, leftOut);
  ASSERT_EQ(races.size(), 1u);
  EXPECT_EQ(races[0].winner, 0u);                              // post 8, stored first
  EXPECT_EQ(races[0].topPicks, std::vector<std::size_t>{7u});  // post 1, stored last
  EXPECT_EQ(scoreTopPick(kPowerRatingModel, races).topPickWins, 0);
}

}  // namespace
}  // namespace korvane::testing

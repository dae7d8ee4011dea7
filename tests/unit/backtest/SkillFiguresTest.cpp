// The figures that weigh a system against the crowd and against luck: A/E from the crowd's
// chances (Harville for the places and exotics), and the ROI interval.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "core/backtest/BetEvaluation.h"
#include "core/backtest/CrowdChances.h"

namespace korvane::testing {
namespace {

RunnerOdds odds(double value) {
  return {RunnerOdds::State::Number, value};
}

// Four dogs on posts 1 to 4 at odds 1, 2, 3 and 5: the crowd's chances 6/15, 4/15, 3/15, 2/15.
RaceFacts fourDogs(FinishOrder finish) {
  RaceFacts r;
  r.raceID = 7;
  r.grade = "A";
  r.finish = finish;
  r.oddsByPost = {{1, odds(1)}, {2, odds(2)}, {3, odds(3)}, {4, odds(5)}};
  SetPrices(r, {3.00, 2.60, 2.20, 9.00, 14.00, 40.00, 90.00});
  return r;
}

PickList picks(std::array<int, 8> posts) {
  PickList p;
  p.post = posts;
  p.rating = {100, 80, 60, 40, 0, 0, 0, 0};
  return p;
}

BetRules alwaysBet() {
  return ReadBetRules(SelectiveBetForm());
}

double chance(BacktestKind kind, std::array<int, 8> posts, std::string_view custom = "") {
  return CrowdTicketChance(kind, fourDogs({1, 2, 3, 4}), picks(posts), CustomBet(custom))
      .value_or(-1);
}

TEST(CrowdChances, TheFavouriteThatWinsIsExpectedFourTimesInTenSoItsAEIsTwoAndAHalf) {
  BacktestResults table;
  EvaluateBets(table, fourDogs({1, 2, 3, 4}), picks({1, 2, 3, 4}), alwaysBet(), CustomBet(""));
  ASSERT_EQ(table.bets(BacktestKind::Win).size(), 1u);
  EXPECT_NEAR(table.bets(BacktestKind::Win)[0].expected, 0.40, 1e-12);
  EXPECT_EQ(table.cell(BacktestResults::kActualOverExpected, BacktestKind::Win), "2.50");
  // A losing ticket: nothing won against what was expected.
  BacktestResults lost;
  EvaluateBets(lost, fourDogs({2, 1, 3, 4}), picks({1, 2, 3, 4}), alwaysBet(), CustomBet(""));
  EXPECT_EQ(lost.cell(BacktestResults::kActualOverExpected, BacktestKind::Win), "0.00");
}

TEST(CrowdChances, HarvilleChancesWorkedByHand) {
  const double a = 6.0 / 15, b = 4.0 / 15, c = 3.0 / 15, d = 2.0 / 15;
  struct Case {
    BacktestKind kind;
    std::array<int, 8> posts;
    const char* custom;
    double expected;
  };
  const Case cases[] = {
      {BacktestKind::Win, {2, 1, 3, 4}, "", b},
      // Post 1 first, or second behind any of the others.
      {BacktestKind::Place,
       {1, 2, 3, 4},
       "",
       a + b * a / (1 - b) + c * a / (1 - c) + d * a / (1 - d)},
      {BacktestKind::Perf, {1, 2, 3, 4}, "", a * b / (1 - a)},
      {BacktestKind::Quin, {1, 2, 3, 4}, "", a * b / (1 - a) + b * a / (1 - b)},
      {BacktestKind::Tri, {1, 2, 3, 4}, "", a * b / (1 - a) * c / (1 - a - b)},
      {BacktestKind::TriKey,
       {1, 2, 3, 4},
       "",
       a * b / (1 - a) * c / (1 - a - b) + a * c / (1 - a) * b / (1 - a - c)},
      {BacktestKind::Super, {4, 3, 2, 1}, "", d * c / (1 - d) * b / (1 - d - c)},
      {BacktestKind::Custom, {1, 2, 3, 4}, "12/12", a * b / (1 - a) + b * a / (1 - b)},
      {BacktestKind::Custom, {1, 2, 3, 4}, "12/12/ALL", a * b / (1 - a) + b * a / (1 - b)},
      {BacktestKind::Custom, {1, 2, 3, 4}, "not a pattern", 0},
  };
  for (const Case& k : cases)
    EXPECT_NEAR(chance(k.kind, k.posts, k.custom), k.expected, 1e-12)
        << static_cast<int>(k.kind) << " " << k.custom;
}

TEST(CrowdChances, EveryDogsChancesAddUpToThePlacesPaid) {
  // Over the whole field, win chances add to 1, place to 2, show to 3; every box of three and
  // every order of four to 1.
  double win = 0, place = 0, show = 0, boxes = 0, supers = 0;
  for (int post = 1; post <= 4; ++post) {
    win += chance(BacktestKind::Win, {post});
    place += chance(BacktestKind::Place, {post});
    show += chance(BacktestKind::Show, {post});
    std::array<int, 3> others{};
    std::size_t n = 0;
    for (int o = 1; o <= 4; ++o)
      if (o != post) others[n++] = o;
    boxes += chance(BacktestKind::TriBox, {others[0], others[1], others[2]});
  }
  std::array<int, 4> order = {1, 2, 3, 4};
  do {
    supers += chance(BacktestKind::Super, {order[0], order[1], order[2], order[3]});
  } while (std::next_permutation(order.begin(), order.end()));
  EXPECT_NEAR(win, 1, 1e-12);
  EXPECT_NEAR(place, 2, 1e-12);
  EXPECT_NEAR(show, 3, 1e-12);
  EXPECT_NEAR(boxes, 1, 1e-12);
  EXPECT_NEAR(supers, 1, 1e-12);
}

TEST(CrowdChances, DogsWithoutOddsShareNothingAndARaceWithAPickWithoutOddsStaysOutOfAE) {
  RaceFacts race = fourDogs({1, 2, 3, 4});
  race.oddsByPost.push_back({5, RunnerOdds{}});  // "----"
  race.oddsByPost.push_back({6, {RunnerOdds::State::NotANumber, 0}});
  EXPECT_NEAR(CrowdTicketChance(BacktestKind::Win, race, picks({1, 5}), CustomBet("")).value(),
              0.40, 1e-12);
  // The second pick has no odds: the win ticket does not use it, the exacta does.
  EXPECT_FALSE(CrowdTicketChance(BacktestKind::Perf, race, picks({1, 5}), CustomBet("")));
  EXPECT_FALSE(CrowdTicketChance(BacktestKind::Win, race, picks({6, 1}), CustomBet("")));

  // A/E over two races: the one whose top pick has no odds is left out of it, and only of it.
  BacktestResults table;
  EvaluateBets(table, fourDogs({1, 2, 3, 4}), picks({1, 2, 3, 4}), alwaysBet(), CustomBet(""));
  RaceFacts noOdds = race;
  noOdds.finish = {5, 1, 2, 3, 4};
  EvaluateBets(table, noOdds, picks({5, 1, 2, 3}), alwaysBet(), CustomBet(""));
  EXPECT_EQ(table.cell(BacktestResults::kRacesWon, BacktestKind::Win), "2");
  EXPECT_EQ(table.cell(BacktestResults::kActualOverExpected, BacktestKind::Win), "2.50");
}

TEST(SkillFigures, TheRoiIntervalAndItsEdges) {
  // Every race returns the same: the interval closes on the ROI itself.
  std::vector<RaceBet> same(50, RaceBet{0, 2, 300, true, 0.5});
  auto interval = RoiInterval(same);
  ASSERT_TRUE(interval);
  EXPECT_NEAR(interval->first, 50, 1e-9);
  EXPECT_NEAR(interval->second, 50, 1e-9);

  // One winner at $20 in ten $2 bets: ROI 0%; the interval straddles it, and a run prints the
  // same figures again.
  std::vector<RaceBet> bets(10, RaceBet{0, 2, 0, false, 0.1});
  bets[3] = {3, 2, 2000, true, 0.1};
  interval = RoiInterval(bets);
  ASSERT_TRUE(interval);
  EXPECT_EQ(interval->first, -100);
  EXPECT_GT(interval->second, 0);
  EXPECT_EQ(RoiInterval(bets), interval);
  EXPECT_EQ(RoiLowText(bets), "-100.0%");

  // Nothing staked (a bet multiple that is no number) and nothing bet: no interval.
  EXPECT_EQ(RoiLowText(std::vector<RaceBet>(3, RaceBet{0, 0, 0, false, 0.2})), "n/a");
  EXPECT_EQ(RoiHighText({}), "n/a");
  EXPECT_EQ(AeText({}), "n/a");
}

TEST(SkillFigures, TheNewRowsOfTheTable) {
  const BacktestResults::Cells cleared = BacktestResults("12/12").cells();
  EXPECT_EQ(cleared[8][0], "A/E");
  EXPECT_EQ(cleared[9][0], "ROI 95% low");
  EXPECT_EQ(cleared[10][0], "ROI 95% high");
  for (std::size_t r = 8; r < 11; ++r)
    for (std::size_t c = 1; c < 11; ++c) EXPECT_EQ(cleared[r][c], "0");

  // A table that keeps no bets (a sweep's working one) leaves the rows blank.
  BacktestResults table;
  table.keepBets(0);
  EvaluateBets(table, fourDogs({1, 2, 3, 4}), picks({1, 2, 3, 4}), alwaysBet(), CustomBet(""));
  EXPECT_EQ(table.cell(BacktestResults::kActualOverExpected, BacktestKind::Win), "");
  EXPECT_EQ(table.cell(BacktestResults::kRoiLow, BacktestKind::Win), "");
  EXPECT_EQ(table.cell(BacktestResults::kPercentROI, BacktestKind::Win), "50.0%");
}

}  // namespace
}  // namespace korvane::testing

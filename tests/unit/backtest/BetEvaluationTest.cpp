// Scoring one race: which kinds win on a finish, what each bet costs and returns, the custom
// patterns, the races that are not counted, and the results table's texts.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/backtest/BetEvaluation.h"

namespace korvane::testing {
namespace {

// Posts as given, with ratings falling from 100 to 0 in pick order.
PickList picks(std::array<int, 8> posts) {
  PickList p;
  p.post = posts;
  p.rating = {100, 80, 60, 40, 20, 10, 5, 0};
  return p;
}

// Among these prices, Win is 8.40, Quin 21.60 and the trifecta 123.45.
RaceFacts race(FinishOrder finish, std::string grade = "A") {
  RaceFacts r;
  r.raceID = 10;
  r.grade = std::move(grade);
  r.finish = finish;
  SetPrices(r, {8.40, 4.20, 3.10, 21.60, 45.80, 123.45, 1001.10, 3.60, 2.80, 2.40});
  return r;
}

BetRules alwaysBet() {
  // A default SelectiveBetForm is read as Always Bet with every multiple at 1.
  return ReadBetRules(SelectiveBetForm());
}

// Always Bet, with the Bet Multiple box of one kind holding the given text.
BetRules withMultiple(BacktestKind kind, const char* multiple) {
  SelectiveBetForm form;
  form.betMultiple = true;
  // Only this kind's box is set; the others keep a multiple of 1.
  form.multiple[static_cast<std::size_t>(kind)] = multiple;
  return ReadBetRules(form);
}

// The top pick is post 3, then 5, 1 and 7.
const PickList kPicks = picks({3, 5, 1, 7, 2, 8, 4, 6});

bool won(BacktestKind kind, FinishOrder finish, std::string_view pattern = "") {
  return BetWon(kind, finish, kPicks, CustomBet(pattern));
}

// The picks' top three are posts 3, 5 and 1; the array starts sorted so next_permutation visits
// all six orders.
TEST(BetWon, TriBoxWinsOnEveryOrderOfTheTopThreeAndTriKeyOnTheTwoWithTheTopPickFirst) {
  std::array<int, 3> top = {1, 3, 5};  // the posts of picks 1 to 3, sorted for the permutations
  int orders = 0;
  do {
    const FinishOrder finish = {top[0], top[1], top[2], 2, 4, 6, 7, 8};
    EXPECT_TRUE(won(BacktestKind::TriBox, finish)) << top[0] << top[1] << top[2];
    EXPECT_EQ(won(BacktestKind::TriKey, finish), top[0] == 3) << top[0] << top[1] << top[2];
    EXPECT_EQ(won(BacktestKind::Tri, finish), top == (std::array<int, 3>{3, 5, 1}));
    ++orders;
  } while (std::next_permutation(top.begin(), top.end()));
  EXPECT_EQ(orders, 6);
  // Post 1 finishing fourth breaks the box.
  EXPECT_FALSE(won(BacktestKind::TriBox, {3, 5, 7, 1, 2, 4, 6, 8}));
}

TEST(BetWon, EachKindOnOneFinish) {
  struct Case {
    BacktestKind kind;
    FinishOrder finish;
    bool won;
  };
  // Win needs post 3 first, Place top two, Show top three; Quin takes 3 and 5 in either order;
  // Perf and Super need the exact pick order.
  const Case cases[] = {
      {BacktestKind::Win, {3, 5, 1, 7}, true},   {BacktestKind::Win, {5, 3, 1, 7}, false},
      {BacktestKind::Place, {5, 3, 1, 7}, true}, {BacktestKind::Place, {5, 1, 3, 7}, false},
      {BacktestKind::Show, {5, 1, 3, 7}, true},  {BacktestKind::Show, {5, 1, 7, 3}, false},
      {BacktestKind::Quin, {5, 3, 1, 7}, true},  {BacktestKind::Quin, {3, 1, 5, 7}, false},
      {BacktestKind::Perf, {3, 5, 7, 1}, true},  {BacktestKind::Perf, {5, 3, 1, 7}, false},
      {BacktestKind::Super, {3, 5, 1, 7}, true}, {BacktestKind::Super, {3, 5, 1, 2}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(won(c.kind, c.finish), c.won)
        << infoOf(c.kind).header << " " << c.finish[0] << c.finish[1] << c.finish[2] << c.finish[3];
}

TEST(BetWon, CustomPatterns) {
  struct Case {
    const char* pattern;
    FinishOrder finish;
    bool won;
  };
  // Digits name pick ranks, and slashes separate finishing places; ALL allows any dog.
  const Case cases[] = {
      {"12/12/ALL", {5, 3, 8}, true},  // the top two finish second and first
      {"12/12/ALL", {5, 1, 3}, false},
      {"1/23/234", {3, 1, 5}, true},  // P1 wins, P3 second, P2 third
      {"1/23/234", {3, 1, 7}, true},
      {"1/23/234", {3, 7, 5}, false},
      {"12/123", {5, 1, 8}, true},
      {"12/1234", {3, 7, 2}, true},
      {"123/123/12345", {1, 3, 2}, true},
      {"123/123/12345", {1, 3, 8}, false},
      {"12345/12345/12345", {2, 7, 1}, true},
      {"123/123/12345/12345", {5, 1, 7, 2}, true},
      {"1/23/234/2345", {3, 1, 7, 2}, true},
      {"1/23/234/2345", {3, 1, 7, 8}, false},
      {"12/12/3456/3456", {5, 3, 8, 2}, true},
      {"12/12/3456/3456", {5, 3, 8, 4}, false},
      {"12/12", {3, 5}, true},
      {"12/13", {3, 5, 1, 7}, false},  // no such pattern: never won
  };
  for (const Case& c : cases)
    EXPECT_EQ(won(BacktestKind::Custom, c.finish, c.pattern), c.won) << c.pattern;
}

TEST(CustomBetCost, TheTableAndTenForAnyOtherText) {
  // Two-place patterns cost $2 per combination and longer ones $1. For example, 12/123 has 4
  // combinations × 2 = 8, and 12/12/ALL has 2 orders × 6 other dogs = 12. A lower-case "all" or
  // empty text matches nothing and costs 10.
  const std::pair<const char*, int> costs[] = {{"12/12", 4},
                                               {"12/123", 8},
                                               {"12/1234", 12},
                                               {"12/123/ALL", 24},
                                               {"12/12/ALL", 12},
                                               {"1/23/234", 4},
                                               {"123/123/12345", 18},
                                               {"12345/12345/12345", 60},
                                               {"123/123/12345/12345", 36},
                                               {"1/23/234/2345", 8},
                                               {"12/12/3456/3456", 24},
                                               {"12/12/all", 10},
                                               {"", 10}};
  for (const auto& [text, cost] : costs) EXPECT_EQ(CustomBetCost(text), cost) << text;
  EXPECT_EQ(CustomPatterns().size(), 11u);
  EXPECT_EQ(CustomPatterns()[6].text, "123/123/12345");
}

TEST(GetPayOut, ThePriceNamedHalvedForTheDollarTicketsToTheCent) {
  const RacePrices prices{8.40, 4.20, 3.10, 21.60, 45.80, 123.45, 1001.10, 3.60, 2.80, 2.40};
  // Results are cents: index 5 gives 123.45 as 12345, while 6 and 7 halve it to 61.725, rounded to
  // 6173; 8 gives 1001.10 and 10 half of it.
  EXPECT_EQ(GetPayOut(0, prices), 840);
  EXPECT_EQ(GetPayOut(kPayPlace2, prices), 360);
  EXPECT_EQ(GetPayOut(kPayShow2, prices), 280);
  EXPECT_EQ(GetPayOut(kPayShow3, prices), 240);
  EXPECT_EQ(GetPayOut(2, prices), 310);
  EXPECT_EQ(GetPayOut(5, prices), 12345);
  EXPECT_EQ(GetPayOut(6, prices), 6173);  // 61.725 to the cent
  EXPECT_EQ(GetPayOut(7, prices), 6173);
  EXPECT_EQ(GetPayOut(8, prices), 100110);
  EXPECT_EQ(GetPayOut(10, prices), 50055);
  EXPECT_EQ(GetPayOut(0, RacePrices{}), 0);
}

TEST(EvaluateBets, ASchoolingRaceARaceWithoutFinishersAndAFieldWithoutPicksAreNotCounted) {
  BacktestResults table("12/12");
  // Grades "Scl" and "S", an empty finish and empty picks each return false and leave the table
  // unchanged; "AA" still counts.
  EXPECT_FALSE(
      EvaluateBets(table, race({3, 5, 1}, "Scl"), kPicks, alwaysBet(), CustomBet("12/12")));
  EXPECT_FALSE(EvaluateBets(table, race({3, 5, 1}, "S"), kPicks, alwaysBet(), CustomBet("12/12")));
  EXPECT_FALSE(EvaluateBets(table, race({}), kPicks, alwaysBet(), CustomBet("12/12")));
  EXPECT_FALSE(EvaluateBets(table, race({3, 5, 1}), PickList{}, alwaysBet(), CustomBet("12/12")));
  EXPECT_EQ(table, BacktestResults("12/12"));
  EXPECT_TRUE(EvaluateBets(table, race({3, 5, 1}, "AA"), kPicks, alwaysBet(), CustomBet("12/12")));
  EXPECT_EQ(table.raceCount(), 1);
}

TEST(EvaluateBets, StakesAndReturnsOfEveryKindOnOneRace) {
  BacktestResults table("12/12/ALL");
  // The top two finish second and first; the top pick is second.
  EvaluateBets(table, race({5, 3, 8, 1}), kPicks, alwaysBet(), CustomBet("12/12/ALL"));
  const BacktestResults::Cells cells = table.cells();
  const std::array<std::string, 11> bet = {"# Races Bet", "1", "1", "1", "1", "1",
                                           "1",           "1", "1", "1", "1"};
  EXPECT_EQ(cells[1], bet);
  EXPECT_EQ(cells[2], (std::array<std::string, 11>{"# Races Won", "0", "1", "1", "1", "0", "0", "0",
                                                   "0", "0", "1"}));
  // Tri-box costs 6 (six orders at $1) and 12/12/ALL costs 12 from its cost table.
  EXPECT_EQ(cells[4], (std::array<std::string, 11>{"$ Bet", "2", "2", "2", "2", "2", "2", "2", "6",
                                                   "2", "12"}));
  // Place and Show are paid at the second dog's prices; 12/12/ALL at half the trifecta.
  EXPECT_EQ(cells[5], (std::array<std::string, 11>{"$ Won", "0", "3.60", "2.80", "21.60", "0", "0",
                                                   "0", "0", "0", "61.73"}));
  EXPECT_EQ(cells[3][1], "0.0%");
  EXPECT_EQ(cells[3][2], "100.0%");
  EXPECT_EQ(cells[6][1], "-100.0%");
  // Place returns (3.60 - 2) / 2 = 80%; the custom column returns (61.73 - 12) / 12 = 414.4%.
  EXPECT_EQ(cells[6][2], "80.0%");
  EXPECT_EQ(cells[6][10], "414.4%");
  EXPECT_EQ(cells[7][1], "100.0%");
  EXPECT_EQ(cells[0],
            (std::array<std::string, 11>{"1", "Win", "Place", "Show", "Quin", "Perf", "Trifecta",
                                         "Tri-Key", "Tri-box", "Superfecta", "12/12/ALL"}));
}

TEST(EvaluateBets, TheTopPickThirdWinsShowAtTheThirdDogsShowPriceTimesItsMultiple) {
  BacktestResults table;
  // Finish 5, 1, 3 puts the top pick third: Show3 at 2.40 × 3 = 7.20 on a stake of 2 × 3 = 6.
  EvaluateBets(table, race({5, 1, 3}), kPicks, withMultiple(BacktestKind::Show, "3"),
               CustomBet(""));
  EXPECT_EQ(table.cell(BacktestResults::kDollarsWon, BacktestKind::Show), "7.20");
  EXPECT_EQ(table.cell(BacktestResults::kDollarsBet, BacktestKind::Show), "6");
  EXPECT_EQ(table.cell(BacktestResults::kRacesWon, BacktestKind::Place), "0");
}

TEST(EvaluateBets, PlaceAndShowPayThePriceOfThePlaceThePickTook) {
  // Prices: Place1 4.20, Place2 3.60; Show1 3.10, Show2 2.80, Show3 2.40. The top pick is post 3.
  struct Case {
    FinishOrder finish;
    const char* place;
    const char* show;
  };
  const Case cases[] = {
      {{3, 5, 1, 7}, "4.20", "3.10"},  // won
      {{5, 3, 1, 7}, "3.60", "2.80"},  // second
      {{5, 1, 3, 7}, "0", "2.40"},     // third
      {{5, 1, 7, 3}, "0", "0"},        // fourth
  };
  for (const Case& c : cases) {
    BacktestResults table;
    EvaluateBets(table, race(c.finish), kPicks, alwaysBet(), CustomBet(""));
    EXPECT_EQ(table.cell(BacktestResults::kDollarsWon, BacktestKind::Place), c.place)
        << c.finish[0] << c.finish[1] << c.finish[2];
    EXPECT_EQ(table.cell(BacktestResults::kDollarsWon, BacktestKind::Show), c.show)
        << c.finish[0] << c.finish[1] << c.finish[2];
  }
}

TEST(PayoffIndexOf, PlaceAndShowByThePicksPlaceInTheStoredFinishTheRestByKind) {
  struct Case {
    BacktestKind kind;
    FinishOrder finish;
    int index;
  };
  const Case cases[] = {
      {BacktestKind::Place, {3, 5}, kPayPlace1},      {BacktestKind::Place, {5, 3}, kPayPlace2},
      {BacktestKind::Show, {3, 5, 1}, kPayShow1},     {BacktestKind::Show, {5, 3, 1}, kPayShow2},
      {BacktestKind::Show, {5, 1, 3}, kPayShow3},     {BacktestKind::Win, {3, 5, 1}, kPayWin1},
      {BacktestKind::TriKey, {3, 1, 5}, kPayTriHalf},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PayoffIndexOf(c.kind, c.finish, kPicks, CustomBet("")), c.index)
        << infoOf(c.kind).header << " " << c.finish[0] << c.finish[1] << c.finish[2];
  EXPECT_EQ(PayoffIndexOf(BacktestKind::Custom, {3, 5, 1}, kPicks, CustomBet("1/23/234")),
            kPayTriHalf);
}

TEST(EvaluateBets, BetMultipleThreeTriplesStakesAndReturnsAndLeavesTheReturnRate) {
  const BetRules tripled = withMultiple(BacktestKind::Win, "3");
  BacktestResults once;
  BacktestResults thrice;
  for (const FinishOrder& finish :
       {FinishOrder{3, 5, 1}, FinishOrder{5, 3, 1}, FinishOrder{3, 1, 5}}) {
    // Post 3 wins the first and third races: 2 × 8.40 = 16.80, and tripled 50.40 on 3 × 2 × 3 = 18
    // staked, so both return (return − stake) / stake = 180%.
    EvaluateBets(once, race(finish), kPicks, alwaysBet(), CustomBet(""));
    EvaluateBets(thrice, race(finish), kPicks, tripled, CustomBet(""));
  }
  EXPECT_EQ(thrice.cell(BacktestResults::kDollarsBet, BacktestKind::Win), "18");
  EXPECT_EQ(thrice.cell(BacktestResults::kDollarsWon, BacktestKind::Win), "50.40");
  EXPECT_EQ(once.cell(BacktestResults::kDollarsWon, BacktestKind::Win), "16.80");
  EXPECT_EQ(thrice.cell(BacktestResults::kPercentROI, BacktestKind::Win),
            once.cell(BacktestResults::kPercentROI, BacktestKind::Win));
  EXPECT_EQ(thrice.cell(BacktestResults::kPercentROI, BacktestKind::Win), "180.0%");
  // The other kinds keep a multiple of 1.
  EXPECT_EQ(thrice.cell(BacktestResults::kDollarsBet, BacktestKind::Place), "6");
}

TEST(EvaluateBets, AMultipleThatIsNoNumberCountsTheBetButNeitherItsStakeNorItsReturn) {
  BacktestResults table;
  // A multiple of "x" still counts the race as bet and won, but adds 0 to the stake and the
  // return, so the ROI cell shows "0%".
  EvaluateBets(table, race({3, 5, 1}), kPicks, withMultiple(BacktestKind::Win, "x"), CustomBet(""));
  EXPECT_EQ(table.cell(BacktestResults::kRacesBet, BacktestKind::Win), "1");
  EXPECT_EQ(table.cell(BacktestResults::kRacesWon, BacktestKind::Win), "1");
  EXPECT_EQ(table.cell(BacktestResults::kDollarsBet, BacktestKind::Win), "0");
  EXPECT_EQ(table.cell(BacktestResults::kDollarsWon, BacktestKind::Win), "0");
  EXPECT_EQ(table.cell(BacktestResults::kPercentROI, BacktestKind::Win), "0%");
}

TEST(EvaluateBets, ATypedPatternThatMatchesNoneCostsTenAndNeverWins) {
  BacktestResults table("3/2/1");
  for (int i = 0; i < 3; ++i)
    EvaluateBets(table, race({3, 5, 1}), kPicks, withMultiple(BacktestKind::Custom, "2"),
                 CustomBet("3/2/1"));
  EXPECT_EQ(table.cell(BacktestResults::kRacesBet, BacktestKind::Custom), "3");
  EXPECT_EQ(table.cell(BacktestResults::kDollarsBet, BacktestKind::Custom), "60");
  EXPECT_EQ(table.cell(BacktestResults::kRacesWon, BacktestKind::Custom), "0");
  EXPECT_EQ(table.cell(BacktestResults::kRaceCount, BacktestKind::Custom), "3/2/1");
}

TEST(EvaluateBets, ARaceWithoutPricesStillCountsItsWins) {
  RaceFacts unpaid = race({3, 5, 1});
  // Cleared prices keep the win count but give $0.00.
  SetPrices(unpaid, {});
  BacktestResults table;
  EvaluateBets(table, unpaid, kPicks, alwaysBet(), CustomBet(""));
  EXPECT_EQ(table.cell(BacktestResults::kRacesWon, BacktestKind::Win), "1");
  EXPECT_EQ(table.cell(BacktestResults::kDollarsWon, BacktestKind::Win), "0.00");
}

TEST(BacktestResults, TheClearedTable) {
  // A cleared table shows "0" races, the pattern as the custom header, the row labels, and "0" in
  // every other cell.
  const BacktestResults::Cells cells = BacktestResults("123/123/12345").cells();
  EXPECT_EQ(cells[0][0], "0");
  EXPECT_EQ(cells[0][10], "123/123/12345");
  EXPECT_EQ(cells[0][8], "Tri-box");
  for (std::size_t r = 1; r < 8; ++r) {
    EXPECT_EQ(cells[r][0], kResultsRowLabels[r - 1]);
    for (std::size_t c = 1; c < 11; ++c) EXPECT_EQ(cells[r][c], "0");
  }
}

}  // namespace
}  // namespace korvane::testing

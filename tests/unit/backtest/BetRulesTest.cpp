// Selective betting: which kinds are bet on a race from the top pick's odds and the second
// pick's rating.
#include <gtest/gtest.h>

#include "core/backtest/BetEvaluation.h"
#include "core/backtest/BetRules.h"

namespace korvane::testing {
namespace {

// One row of the rule table: the four tick boxes, the four threshold texts that ReadBetRules
// parses, the top pick's odds as text, the second pick's rating, and whether a Win bet is
// expected.
struct RuleCase {
  const char* name;
  bool lowPR, highPR, lowOdds, highOdds;
  const char* prLow;
  const char* prHigh;
  const char* oddsLow;
  const char* oddsHigh;
  const char* odds;  // the top pick's OddsOff
  int r2;            // the second pick's rating
  bool allowed;
};

class BetAllowedTest : public ::testing::TestWithParam<RuleCase> {};

// Turns selective betting on and fills only slot 0 of each threshold array, then checks the Win
// kind alone.
TEST_P(BetAllowedTest, Win) {
  const RuleCase& c = GetParam();
  SelectiveBetForm form;
  form.selectiveBet = true;
  form.lowPR = c.lowPR;
  form.highPR = c.highPR;
  form.lowOdds = c.lowOdds;
  form.highOdds = c.highOdds;
  form.prLow[0] = c.prLow;
  form.prHigh[0] = c.prHigh;
  form.oddsLow[0] = c.oddsLow;
  form.oddsHigh[0] = c.oddsHigh;
  // ReadOdds turns "----" and blank text into missing odds and text like "5-2" into a value that
  // is no number.
  EXPECT_EQ(BetAllowed(ReadBetRules(form), BacktestKind::Win, ReadOdds(c.odds), c.r2), c.allowed);
}

// As the rows show: high odds pass at or above oddsHigh (4 passes 4, 3.90 is refused), low odds at
// or below oddsLow, low PR at or below prLow (60 passes, 61 is refused), high PR at or above
// prHigh. With both PR boxes ticked, a rating of 30 outside 40 to 70 refuses the race even though
// odds of 5 meet the high-odds limit of 4. Missing odds are refused under the high-odds box before
// PR is weighed, but the low-PR box still lets them through under low odds.
const RuleCase kRules[] = {
    {"NoBoxTicked", false, false, false, false, "0", "100", "0", "100", "----", 50, true},
    {"HighOddsMet", false, false, false, true, "0", "100", "0", "4", "5.10", 50, true},
    {"HighOddsEqual", false, false, false, true, "0", "100", "0", "4", "4", 50, true},
    {"HighOddsNotMet", false, false, false, true, "0", "100", "0", "4", "3.90", 50, false},
    {"HighOddsMissing", false, false, false, true, "0", "100", "0", "4", "----", 50, false},
    {"HighOddsEmpty", false, false, false, true, "0", "100", "0", "4", "  ", 50, false},
    {"LowOddsMet", false, false, true, false, "0", "100", "3", "100", "2.80", 50, true},
    {"LowOddsNotMet", false, false, true, false, "0", "100", "3", "100", "3.20", 50, false},
    {"LowOddsMissingDecidesNothing", false, false, true, false, "0", "100", "3", "100", "----", 50,
     false},
    {"BothOddsBetween", false, false, true, true, "0", "100", "2", "4", "3", 50, true},
    {"BothOddsAbove", false, false, true, true, "0", "100", "2", "4", "4.20", 50, false},
    {"LowPRAtTheLimit", true, false, false, false, "60", "100", "0", "100", "----", 60, true},
    {"LowPRAbove", true, false, false, false, "60", "100", "0", "100", "----", 61, false},
    {"HighPRMet", false, true, false, false, "0", "70", "0", "100", "----", 70, true},
    {"HighPRNotMet", false, true, false, false, "0", "70", "0", "100", "----", 69, false},
    {"BothPRBetween", true, true, false, false, "40", "70", "0", "100", "----", 55, true},
    {"BothPROutside", true, true, false, false, "40", "70", "0", "100", "----", 71, false},
    {"BothPROverruleTheOdds", true, true, false, true, "40", "70", "0", "4", "5", 30, false},
    {"MissingOddsLetThroughByLowPR", true, false, true, false, "60", "100", "3", "100", "----", 50,
     true},
    {"MissingOddsUnderHighOddsAreRefusedBeforePR", true, false, false, true, "60", "100", "0", "4",
     "----", 50, false},
    {"OddsThatAreNoNumberCannotRefuse", false, false, false, true, "0", "100", "0", "4", "5-2", 50,
     true},
    {"AThresholdThatIsNoNumberCannotRefuse", false, false, false, true, "0", "100", "0", "lots",
     "3", 50, true},
    {"APRThresholdThatIsNoNumberCannotRefuse", true, false, false, false, "x", "100", "0", "100",
     "----", 90, true},
    {"PRThresholdsAreWholeNumbers", true, false, false, false, "60.4", "100", "0", "100", "----",
     60, true},
};

// Each case is named after its name field, so every name must be unique and a valid test name.
INSTANTIATE_TEST_SUITE_P(Rules, BetAllowedTest, ::testing::ValuesIn(kRules),
                         [](const auto& info) { return std::string(info.param.name); });

// selectiveBet is never set here, so the ticked high-odds box with a limit of 1000 does not refuse
// odds of 2.
TEST(BetAllowed, AlwaysBetIgnoresTheBoxes) {
  SelectiveBetForm form;
  form.highOdds = true;
  // fill sets every slot, so the Super kind meets the limit of 1000 whichever slot it reads.
  form.oddsHigh.fill("1000");
  EXPECT_TRUE(BetAllowed(ReadBetRules(form), BacktestKind::Super, ReadOdds("2"), 0));
}

// Only the high-odds box is ticked and the thresholds are left as they are. The top pick is post
// 1, so its odds decide the race.
TEST(BetAllowed, OnlyHighOddsWithMissingOddsBetsNoKindAndLowersTheShareBet) {
  SelectiveBetForm form;
  form.selectiveBet = true;
  form.highOdds = true;
  const BetRules rules = ReadBetRules(form);
  RaceFacts priced;
  priced.grade = "B";
  priced.finish = {1, 2, 3, 4};
  priced.oddsByPost = {{1, ReadOdds("101")}, {2, ReadOdds("2")}};
  RaceFacts unpriced = priced;
  unpriced.oddsByPost = {{1, ReadOdds("----")}};
  PickList picks;
  picks.post = {1, 2, 3, 4, 0, 0, 0, 0};
  BacktestResults table;
  // Post 1 has "----", so no kind takes a bet on this race.
  EvaluateBets(table, unpriced, picks, rules, CustomBet(""));
  for (std::size_t k = 0; k < kBetKinds; ++k)
    EXPECT_EQ(table.kind(static_cast<BacktestKind>(k)).bets, 0) << k;
  EvaluateBets(table, priced, picks, rules, CustomBet(""));
  // The unpriced race still counts as a race, so one Win bet in two races gives 50.0%.
  EXPECT_EQ(table.raceCount(), 2);
  EXPECT_EQ(table.cell(BacktestResults::kPercentBet, BacktestKind::Win), "50.0%");
}

// No box is ticked, so every kind is bet on both races and each shows 100.0%.
TEST(BetAllowed, SelectiveWithNoBoxTickedBetsEveryKindOnEveryRace) {
  SelectiveBetForm form;
  form.selectiveBet = true;
  RaceFacts r;
  r.grade = "C";
  r.finish = {2, 1};
  PickList picks;
  picks.post = {1, 2, 0, 0, 0, 0, 0, 0};
  BacktestResults table;
  // The "12/12" pattern gives the Custom kind a ticket to bet, so it reaches 100% as well.
  EvaluateBets(table, r, picks, ReadBetRules(form), CustomBet("12/12"));
  EvaluateBets(table, r, picks, ReadBetRules(form), CustomBet("12/12"));
  for (std::size_t k = 0; k < kBetKinds; ++k)
    EXPECT_EQ(table.cell(BacktestResults::kPercentBet, static_cast<BacktestKind>(k)), "100.0%");
}

}  // namespace
}  // namespace korvane::testing

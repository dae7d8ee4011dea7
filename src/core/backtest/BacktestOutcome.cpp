/*
 * Replays stored races under factor weights and scores their bets. ScoreRaces fills one table,
 * ScoreBestSets scores each best set on its own fresh table, and RunningReturn records one kind's
 * net after every race.
 */
#include "core/backtest/BacktestOutcome.h"

#include "core/backtest/BacktestRace.h"

namespace korvane {

void ScoreRaces(BacktestResults& table, std::span<const RaceFacts> races,
                const FactorWeights& weights, const BetRules& rules, const CustomBet& custom) {
  for (const RaceFacts& race : races)
    EvaluateBets(table, race, BacktestRace(race, weights), rules, custom);
}

std::array<std::string, BestValues::kSets> ScoreBestSets(const BestValues& best,
                                                         std::span<const RaceFacts> races,
                                                         const BetRules& rules,
                                                         const CustomBet& custom) {
  std::array<std::string, BestValues::kSets> values;
  for (std::size_t s = 0; s < BestValues::kSets; ++s) {
    const auto set = static_cast<BestValues::Set>(s);
    // Each set gets its own table, so no set's scoring reaches another set's cell.
    BacktestResults table;
    table.keepBets(0);
    ScoreRaces(table, races, best[set].exact, rules, custom);
    values[s] = BestValues::comparedText(table, set);
  }
  return values;
}

std::vector<ReturnPoint> RunningReturn(std::span<const RaceFacts> races,
                                       const FactorWeights& weights, BacktestKind kind,
                                       const BetRules& rules, const CustomBet& custom) {
  std::vector<ReturnPoint> points;
  points.reserve(races.size());
  BacktestResults table;
  table.keepBets(0);
  // The table accumulates, so each point is the total up to and including that race.
  for (const RaceFacts& race : races) {
    EvaluateBets(table, race, BacktestRace(race, weights), rules, custom);
    const BacktestResults::Kind& k = table.kind(kind);
    // wonCents is in cents and staked in dollars: 1250 cents won on 10 dollars staked gives a net
    // of 2.5.
    points.push_back({race.raceID, static_cast<double>(k.wonCents) / 100 - k.staked});
  }
  return points;
}

}  // namespace korvane

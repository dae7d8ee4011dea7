/*
 * Replays each race with one weight set, scores its bets and turns the outcome into one row per
 * bet kind, in kind order. Each row holds the posts the ticket names, the dollars staked and the
 * cents returned. A race that EvaluateBets turns down yields no rows at all.
 */
#include "core/backtest/RaceReturns.h"

#include "core/backtest/BacktestRace.h"
#include "core/backtest/CrowdChances.h"

namespace korvane {

std::vector<RaceReturn> RaceReturns(std::span<const RaceFacts> races, const FactorWeights& weights,
                                    const BetRules& rules, const CustomBet& custom) {
  std::vector<RaceReturn> rows;
  for (const RaceFacts& race : races) {
    const PickList picks = BacktestRace(race, weights);
    BacktestResults table;
    table.keepBets(0);
    // A race that cannot be evaluated is dropped whole, so a race gives either every kind's row or
    // none.
    if (!EvaluateBets(table, race, picks, rules, custom)) continue;
    for (std::size_t k = 0; k < kBetKinds; ++k) {
      const auto kind = static_cast<BacktestKind>(k);
      RaceReturn row;
      row.raceID = race.raceID;
      row.kind = kind;
      const std::size_t used = PicksUsed(kind, custom);
      for (std::size_t i = 0; i < used && i < picks.post.size(); ++i) {
        // A post of 0 ends the picks, so a ticket shorter than the kind's count writes only the
        // posts it has, e.g. "3-5" instead of "3-5-1".
        if (picks.post[i] == 0) break;
        row.picks += (i ? "-" : "") + std::to_string(picks.post[i]);
      }
      row.stake = table.kind(kind).staked;
      row.returnCents = table.kind(kind).wonCents;
      rows.push_back(std::move(row));
    }
  }
  return rows;
}

}  // namespace korvane

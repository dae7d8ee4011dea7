#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/backtest/BetEvaluation.h"
#include "core/handicap/PowerRatings.h"

namespace korvane {

// What one kind bet and returned in one race under a weight set, for analysis elsewhere.
struct RaceReturn {
  std::int64_t raceID = 0;
  BacktestKind kind = BacktestKind::Win;
  std::string picks;  // the posts the ticket names, "3-5-1"
  double stake = 0;   // dollars; 0 where the kind was not bet
  std::int64_t returnCents = 0;
};

// Every race the table counts, each kind in column order.
std::vector<RaceReturn> RaceReturns(std::span<const RaceFacts> races, const FactorWeights& weights,
                                    const BetRules& rules, const CustomBet& custom);

}  // namespace korvane

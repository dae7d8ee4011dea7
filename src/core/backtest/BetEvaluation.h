#pragma once

#include <cstdint>
#include <string_view>

#include "core/backtest/BacktestResults.h"
#include "core/backtest/BetRules.h"
#include "core/backtest/CustomPattern.h"
#include "core/backtest/RaceFacts.h"

namespace korvane {

// The custom kind of a run: its pattern (nullptr when the text matches none: it costs 10
// and never wins).
struct CustomBet {
  explicit CustomBet(std::string_view text)
      : pattern(FindCustomPattern(text)), cost(CustomBetCost(text)) {}
  const CustomPattern* pattern;
  int cost;
};

// The price named by a payoff index, halved for the $1 tickets, in cents; 0 where the race
// has no price.
std::int64_t GetPayOut(int payoffIndex, const RacePrices& prices);
// Sets the race's prices and the payoff of every index.
void SetPrices(RaceFacts& race, const RacePrices& prices);

// The payoff index that pays kind k when it wins: place and show by the place the top pick
// took (Place1 or Place2; Show1, Show2 or Show3), the rest as the kinds table says.
int PayoffIndexOf(BacktestKind kind, const FinishOrder& finish, const PickList& picks,
                  const CustomBet& custom);

// Whether the ranking wins kind k on this finish.
bool BetWon(BacktestKind kind, const FinishOrder& finish, const PickList& picks,
            const CustomBet& custom);

// Scores one race into the table: a schooling race (grade beginning with "S"), a race without
// a finisher and a field without a top pick are skipped; otherwise the race is counted, and
// every kind the rules allow is bet (stake x multiple), and credited with the real payoff
// (x multiple) when it wins. Returns whether the race was counted.
bool EvaluateBets(BacktestResults& results, const RaceFacts& race, const PickList& picks,
                  const BetRules& rules, const CustomBet& custom);

}  // namespace korvane

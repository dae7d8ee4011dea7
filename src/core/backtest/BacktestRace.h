#pragma once

#include "core/backtest/RaceFacts.h"
#include "core/handicap/PowerRatings.h"

namespace korvane {

// Ranks a replayed field under one weight set (one set for every race length): the rating is
// the weighted sum of the speed score and the four other factors, rescaled over the field to
// 0..100 ("##0"; all 0 when every rating is the same, and no rule zeroes a column of zeros).
// Slot by slot the highest rating among the dogs whose post is not yet placed takes the slot;
// a tie goes to the lower post.
PickList BacktestRace(const RaceFacts& race, const FactorWeights& weights);

// The "##0" rounding of a value known to lie in 0..100, as RoundWhole does it, without its
// text round trip unless the value lies next to a half.
double RoundScore(double value);

}  // namespace korvane

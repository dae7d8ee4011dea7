#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "core/backtest/BetEvaluation.h"

namespace korvane {

// The crowd's chance of each dog of a field winning, read from the final odds: 1/(odds + 1),
// scaled so that the dogs with odds share 1. Dogs without odds are left out.
std::vector<std::pair<int, double>> CrowdWinChances(const RaceFacts& race);

// The chance of the dogs finishing first, second, ... in the given order when each place goes
// to the remaining dogs in proportion to their win chances (Harville). 0 when a post has no
// chance or repeats.
double OrderChance(const std::vector<std::pair<int, double>>& chances, const int* posts,
                   std::size_t count);

// How many of the top picks the ticket of kind k names (the custom pattern's highest pick;
// "ALL" names none).
std::size_t PicksUsed(BacktestKind kind, const CustomBet& custom);

// The crowd's chance that the ticket of kind k on these picks pays: place and show by the
// top pick's position, the exotics, boxes, keys and the custom pattern summed over their
// orders. nullopt when a pick the ticket uses has no odds (such races stay out of A/E).
std::optional<double> CrowdTicketChance(BacktestKind kind, const RaceFacts& race,
                                        const PickList& picks, const CustomBet& custom);

}  // namespace korvane

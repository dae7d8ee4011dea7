#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "core/backtest/BacktestOutcome.h"
#include "core/backtest/BacktestParameters.h"

namespace korvane {

// The kinds a walk-forward re-tunes: Win, Place and Show, each by its best ROI set.
inline constexpr std::array<BestValues::Set, 3> kWalkForwardSets = {
    BestValues::kWinROI, BestValues::kPlaceROI, BestValues::kShowROI};

// One block of a walk-forward: its races, and from the second block on the best Win, Place and
// Show ROI sets of a sweep over every block before it, bet on this block.
struct WalkForwardBlock {
  std::size_t first = 0, count = 0;  // races, by their place in race order
  std::int64_t firstRaceID = 0, lastRaceID = 0;
  bool bet = false;  // false for the first block, which only tunes
  std::array<FactorWeights, 3> chosen{};
  std::array<std::string, 3> chosenROI;  // "% ROI" the set had on the blocks before
  // Each kind's column under its chosen set, on this block alone.
  std::array<BacktestResults, 3> results;
};

struct WalkForwardResult {
  std::vector<WalkForwardBlock> blocks;
  // Every block bet, one after another: what re-tuning at every block returned.
  std::array<BacktestResults, 3> chained;
  // The running net return of the chained bets, race by race.
  std::array<std::vector<ReturnPoint>, 3> chainedLine;
};

// Splits the races (already in race order) into `blocks` runs of consecutive races, as even as
// can be, and walks forward through them with the run's weight ranges, rules and custom bet.
// Fewer races than blocks gives as many blocks as races.
WalkForwardResult WalkForward(std::span<const RaceFacts> ordered, int blocks,
                              const BacktestParameters& p);

}  // namespace korvane

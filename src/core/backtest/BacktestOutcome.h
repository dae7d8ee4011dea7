#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/backtest/BacktestResults.h"
#include "core/backtest/BestValues.h"
#include "core/backtest/BetEvaluation.h"
#include "core/backtest/RaceFacts.h"
#include "core/handicap/PowerRatings.h"

namespace korvane {

// The net return (dollars won less dollars bet) of one kind after a race.
struct ReturnPoint {
  std::int64_t raceID = 0;
  double net = 0;
  friend bool operator==(const ReturnPoint&, const ReturnPoint&) = default;
};

// What a run leaves on view.
struct BacktestOutcome {
  BestValues best;
  BacktestResults results;     // the last iteration's table, or the stopped one's partial one
  FactorWeights shownWeights;  // that iteration's weights (the current values)
  std::int64_t lastRace = 0;   // the last RaceID it replayed
  std::int64_t completedIterations = 0;
  std::int64_t processed = 0;  // races replayed over the whole run
  bool stopped = false;
  // Out of sample: each best set's compared cell over the held-out races.
  std::optional<std::array<std::string, BestValues::kSets>> holdoutValues;
  // The running net return of the best Win, Place and Show ROI sets over the whole range.
  std::array<std::vector<ReturnPoint>, 3> runningReturns;
  // "Luck p" of each best set: the chance that a set this good turns up by luck among the sets
  // swept. Empty when it was not worked out, and luckNote then says why.
  std::array<std::optional<double>, BestValues::kSets> luck{};
  std::string luckNote;
  // A failure of the database that ended the run, as the box shows it.
  std::optional<std::string> failure;
};

// One iteration: every race ranked under the weights and scored into the table, in order.
void ScoreRaces(BacktestResults& table, std::span<const RaceFacts> races,
                const FactorWeights& weights, const BetRules& rules, const CustomBet& custom);

// Each best set scored on other races: the cell it was chosen by, from a cleared table.
std::array<std::string, BestValues::kSets> ScoreBestSets(const BestValues& best,
                                                         std::span<const RaceFacts> races,
                                                         const BetRules& rules,
                                                         const CustomBet& custom);

// The net return of one kind under the weights, race by race.
std::vector<ReturnPoint> RunningReturn(std::span<const RaceFacts> races,
                                       const FactorWeights& weights, BacktestKind kind,
                                       const BetRules& rules, const CustomBet& custom);

}  // namespace korvane

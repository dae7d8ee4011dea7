#pragma once

#include <cstdint>

#include "core/backtest/BacktestOutcome.h"
#include "core/backtest/BacktestParameters.h"
#include "core/base/HandicapSettings.h"

namespace korvane {

struct TrackDatabase;
class UserPort;

// The straightforward replay: every race of every iteration read again from the database, each
// factor by its own procedure, the post, length, grade and payouts by their lookups. It costs
// what the program's design costs; the sweep is held to give exactly its results.

// One race read through the procedures (failures of the three that tell the person go to port).
RaceFacts ReadRaceFactsByProcedure(TrackDatabase& db, UserPort& port, std::int64_t raceID,
                                   const HandicapSettings& settings);

// A whole run, iteration after iteration in the loop order, from the given table and best sets
// (box 5 reset as a run does). No stop, no progress: it is the yardstick.
BacktestOutcome ReplayByProcedure(TrackDatabase& db, UserPort& port, const BacktestParameters& p,
                                  const HandicapSettings& settings, BacktestResults start,
                                  BestValues best);

}  // namespace korvane

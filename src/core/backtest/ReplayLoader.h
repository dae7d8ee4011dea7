#pragma once

#include <cstdint>
#include <unordered_map>

#include "core/backtest/RaceFacts.h"
#include "core/base/HandicapSettings.h"
#include "core/handicap/DogHistory.h"

namespace korvane {

class Database;

// Reads past races for a sweep: each race's field, factors, finish, odds and prices in a few
// queries, with each dog's history read once and cut at every race it ran in. The factors are
// the race card's, with the backtest's own rules. Failures of the database reach the caller.
class ReplayLoader {
 public:
  // Serves races up to lastRace; works on the connection of the calling thread.
  ReplayLoader(Database& db, const HandicapSettings& settings, std::int64_t lastRace);

  RaceFacts load(std::int64_t raceID);

 private:
  const DogHistory& historyOf(std::int64_t dogID);

  Database& db_;
  HandicapSettings settings_;
  std::int64_t bound_;
  std::unordered_map<std::int64_t, DogHistory> histories_;
};

}  // namespace korvane

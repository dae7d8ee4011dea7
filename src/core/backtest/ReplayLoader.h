#pragma once

#include <cstdint>
#include <unordered_map>

#include "core/backtest/RaceFacts.h"
#include "core/base/HandicapSettings.h"
#include "core/handicap/DogHistory.h"
#include "core/handicap/HandicapFactors.h"

namespace korvane {

class Database;

// A dog of a field to replay: its post and its history as it stood before the race.
struct ReplayEntry {
  int post = 0;
  DogHistory history;
};

// The replay's factors of a field, in its order: speed, break, close, class and trouble from
// each dog's history by the backtest's rules, speed rescaled over the field. The replay of a
// stored race and the chances of a card race both score their fields here.
std::vector<ReplayDog> ReplayField(const std::vector<ReplayEntry>& entries, LengthClass lengthClass,
                                   const HandicapSettings& settings);

// Reads past races for a sweep: each race's field, factors, finish, odds and prices in a few
// queries, with each dog's history read once and cut before every race it ran in (in race
// order). The factors are the race card's, with the backtest's own rules. Failures of the
// database reach the caller.
class ReplayLoader {
 public:
  // Works on the connection of the calling thread.
  ReplayLoader(Database& db, const HandicapSettings& settings);

  RaceFacts load(std::int64_t raceID);

 private:
  const DogHistory& historyOf(std::int64_t dogID);

  Database& db_;
  HandicapSettings settings_;
  RaceOrders orders_;
  std::unordered_map<std::int64_t, DogHistory> histories_;
};

}  // namespace korvane

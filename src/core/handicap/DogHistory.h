#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/db/RaceOrder.h"

namespace korvane {

class Database;

// A dog's past races before a race, newest first in race order (date, card, race number): what
// the five factors read. One query gives all of it, so a race card costs one query per dog.
struct DogHistory {
  struct Row {
    std::int64_t RaceID = 0;
    std::int64_t RaceOrder = 0;  // its race's place in race order; 0 where it has none
    std::optional<int> PostPosition;
    std::optional<int> FirstTurnPosition;
    std::optional<int> FinishPosition;
    std::optional<float> FinishTime;
    bool clean = false;  // passes TroubleFilter; a row without a comment never does
    // The race's grade, trimmed, for a top-three finish (the only rows the class factor scores);
    // "Scl" when the race is not stored. Empty for other finishes.
    std::string grade;
  };

  std::vector<Row> rows;

  // The rows of DogRaceHistory of the dog whose races come before race maxRaceID (RaceBound:
  // a RaceID not stored, such as 999999, takes the rows below it), newest first.
  static DogHistory Load(Database& db, std::int64_t dogID, std::int64_t maxRaceID);
  static DogHistory Load(Database& db, std::int64_t dogID, const RaceBound& bound);

  // Every row of the dog, newest first in race order, with the races' orders as
  // ReadRaceOrders gives them (for reading many dogs).
  static DogHistory LoadAll(Database& db, std::int64_t dogID, const RaceOrders& orders);

  // The rows the bound admits: the history as it stood before that race.
  DogHistory below(const RaceBound& bound) const;
};

}  // namespace korvane

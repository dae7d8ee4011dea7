#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvane {

class Database;

// A dog's past races below a RaceID bound, newest first: what the five factors read. One query
// gives all of it, so a race card costs one query per dog.
struct DogHistory {
  struct Row {
    std::int64_t RaceID = 0;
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

  // The rows of DogRaceHistory of the dog with RaceID < maxRaceID, newest first.
  static DogHistory Load(Database& db, std::int64_t dogID, std::int64_t maxRaceID);

  // The rows with RaceID < bound: the history as it stood before that race.
  DogHistory below(std::int64_t bound) const;
};

}  // namespace korvane

#pragma once

#include <cstdint>
#include <string>

namespace korvane {

class Database;

// The span of a track database's races: the first and the last RaceID, and the dates of the
// first and the last race run.
struct RaceSpan {
  std::int64_t first = 0, last = 0;
  std::string firstDate, lastDate;

  // "Number of Races = " + the span of RaceIDs (not a count of rows); 0 for a single race.
  std::string numberOfRacesText() const;
  // "Earliest Race Date = ...", a line break, "Latest Race Date = ...".
  std::string datesText() const;
  // The race range a run starts from: the last 1001 RaceIDs, from 1 at the earliest.
  std::int64_t defaultFrom() const { return last - 1000 > 1 ? last - 1000 : 1; }
  std::int64_t defaultTo() const { return last; }
};

// Fails with 3021 (no current record) when the database holds no race.
RaceSpan ReadRaceSpan(Database& db);

}  // namespace korvane

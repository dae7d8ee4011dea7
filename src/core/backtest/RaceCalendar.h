#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "core/backtest/RaceFacts.h"
#include "core/base/CalendarDate.h"

namespace korvane {

class Database;

// When a stored race was run: its date as stored ("3/5/2008"), its time of day and number.
struct RaceWhen {
  std::string date;
  std::string timeOfDay;
  std::int64_t raceNumber = 0;
};

// The Races rows of RaceIDs from..to, by RaceID (a RaceID without a row has none).
std::map<std::int64_t, RaceWhen> ReadRaceCalendar(Database& db, std::int64_t from, std::int64_t to);

// The races in the order they were run: by date (read as a date), afternoon before evening,
// race number, then RaceID; races without a readable date keep their RaceID order at the end.
std::vector<RaceFacts> InRaceOrder(std::span<const RaceFacts> races,
                                   const std::map<std::int64_t, RaceWhen>& calendar);

}  // namespace korvane

#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "core/backtest/RaceFacts.h"
#include "core/db/RaceOrder.h"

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

// The races in the order they were run, by their RaceOrder then RaceID (ReadRaceOrders): a
// race without one comes first, as everywhere else the program orders stored races.
std::vector<RaceFacts> InRaceOrder(std::span<const RaceFacts> races, const RaceOrders& orders);

}  // namespace korvane

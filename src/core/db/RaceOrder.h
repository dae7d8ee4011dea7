#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/db/Value.h"

namespace korvane {

class Database;

// Races in the order they were run: by date, time of day and race number. RaceIDs grow in
// download order, which is the order run only while dates are downloaded in date order; a
// date filled in later gets larger RaceIDs than the days after it. Wherever the program takes
// "the last N races", "the races before this one" or the first and last date of a span, it
// orders by the race's RaceOrder and then its RaceID.

// The expression of the generated column Races.RaceOrder: yyyymmdd, a digit for the time of
// day (afternoon 1, evening 2, schooling 3, anything else 4, as a day's cards are fetched) and
// three for the race number, as one whole number. NULL when the date is no month/day/year (the
// stored text is M/D/YYYY, the day sometimes with a leading zero, so text order would not do).
std::string raceOrderColumnExpression();

// A race's place in race order: its RaceOrder (0 when it has none, so such races come first),
// then its RaceID, which orders the races of one date, card and number among themselves.
struct RacePlace {
  std::int64_t order = 0;
  std::int64_t raceID = 0;
  friend auto operator<=>(const RacePlace&, const RacePlace&) = default;
};

// Each stored race's RaceOrder by RaceID (races without one left out), read in one pass.
using RaceOrders = std::unordered_map<std::int64_t, std::int64_t>;
RaceOrders ReadRaceOrders(Database& db);

// The cut-off of "the races before this one". A stored race with a date bounds by race order;
// a RaceID that is not stored (the card of a race not yet run shows 999999) or a race without
// a readable date bounds by RaceID, as the RaceIDs below it.
struct RaceBound {
  std::int64_t raceID = 0;
  std::optional<std::int64_t> order;

  // Every race.
  static RaceBound all();
  // The bound of a race as the database holds it.
  static RaceBound of(Database& db, std::int64_t raceID);

  bool admits(const RacePlace& place) const {
    return order ? place < RacePlace{*order, raceID} : place.raceID < raceID;
  }

  // The SQL condition "the row's race comes before the bound", for a row whose race's RaceID
  // and RaceOrder (NULL where its race is not stored) are the given expressions; bind it with
  // params(), in place.
  static std::string condition(std::string_view raceOrder, std::string_view raceID);
  std::vector<Value> params() const;
};

}  // namespace korvane

/*
 * Reads when each stored race was run, and sorts replayed races into race order. ReadRaceCalendar
 * and InRaceOrder do not depend on each other.
 */
#include "core/backtest/RaceCalendar.h"

#include <algorithm>

#include "core/base/Text.h"
#include "core/db/Database.h"

namespace korvane {

std::map<std::int64_t, RaceWhen> ReadRaceCalendar(Database& db, std::int64_t from,
                                                  std::int64_t to) {
  const QueryResult rows = db.query(
      "SELECT RaceID, Date, TimeofDay, RaceNumber FROM Races WHERE RaceID BETWEEN ? AND ? "
      "ORDER BY RaceID, rowid",
      {Value(from), Value(to)});
  std::map<std::int64_t, RaceWhen> calendar;
  for (std::size_t r = 0; r < rows.rowCount(); ++r) {
    const auto raceID = wholeNumberOf(rows.value(r, 0));
    if (!raceID) continue;
    // A later row for the same RaceID overwrites the earlier one. Date and time are trimmed, and a
    // race number that is not a whole number becomes 0.
    calendar[*raceID] = {std::string(trimSpaces(valueText(rows.value(r, 1)))),
                         std::string(trimSpaces(valueText(rows.value(r, 2)))),
                         wholeNumberOf(rows.value(r, 3)).value_or(0)};
  }
  return calendar;
}

std::vector<RaceFacts> InRaceOrder(std::span<const RaceFacts> races, const RaceOrders& orders) {
  const auto placeOf = [&](const RaceFacts& race) {
    const auto order = orders.find(race.raceID);
    // A race missing from orders gets order 0, so it sorts before the ordered ones, with RaceID
    // breaking ties.
    return RacePlace{order == orders.end() ? 0 : order->second, race.raceID};
  };
  std::vector<RaceFacts> ordered(races.begin(), races.end());
  // The stable sort keeps the input order of races with equal places.
  std::stable_sort(ordered.begin(), ordered.end(),
                   [&](const RaceFacts& a, const RaceFacts& b) { return placeOf(a) < placeOf(b); });
  return ordered;
}

}  // namespace korvane

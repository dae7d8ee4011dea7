#include "core/backtest/RaceCalendar.h"

#include <algorithm>
#include <optional>
#include <tuple>

#include "core/base/Text.h"
#include "core/db/Database.h"

namespace korvane {

namespace {

int timeRank(std::string_view timeOfDay) {
  if (equalsNoCase(timeOfDay, "Afternoon")) return 0;
  if (equalsNoCase(timeOfDay, "Evening")) return 1;
  return 2;
}

}  // namespace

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
    calendar[*raceID] = {std::string(trimSpaces(valueText(rows.value(r, 1)))),
                         std::string(trimSpaces(valueText(rows.value(r, 2)))),
                         wholeNumberOf(rows.value(r, 3)).value_or(0)};
  }
  return calendar;
}

std::vector<RaceFacts> InRaceOrder(std::span<const RaceFacts> races,
                                   const std::map<std::int64_t, RaceWhen>& calendar) {
  using Key = std::tuple<bool, CalendarDate, int, std::int64_t, std::int64_t>;
  std::vector<std::pair<Key, std::size_t>> keyed;
  for (std::size_t i = 0; i < races.size(); ++i) {
    const auto when = calendar.find(races[i].raceID);
    std::optional<CalendarDate> date;
    if (when != calendar.end()) date = CalendarDate::parse(when->second.date);
    Key key{!date, date.value_or(CalendarDate{}), 3, 0, races[i].raceID};
    if (date)
      key = {false, *date, timeRank(when->second.timeOfDay), when->second.raceNumber,
             races[i].raceID};
    keyed.emplace_back(key, i);
  }
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<RaceFacts> ordered;
  ordered.reserve(races.size());
  for (const auto& [key, index] : keyed) ordered.push_back(races[index]);
  return ordered;
}

}  // namespace korvane

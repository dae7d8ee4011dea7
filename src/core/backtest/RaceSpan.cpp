#include "core/backtest/RaceSpan.h"

#include "core/db/Database.h"

namespace korvane {

std::string RaceSpan::numberOfRacesText() const {
  const std::int64_t span = last - first;
  return "Number of Races = " + std::to_string(span <= 0 ? 0 : span + 1);
}

std::string RaceSpan::datesText() const {
  return "Earliest Race Date = " + firstDate + "\nLatest Race Date = " + lastDate;
}

RaceSpan ReadRaceSpan(Database& db) {
  const QueryResult first = db.query("SELECT RaceID, Date FROM Races ORDER BY RaceID LIMIT 1");
  const QueryResult last = db.query("SELECT RaceID, Date FROM Races ORDER BY RaceID DESC LIMIT 1");
  if (first.empty() || last.empty()) throw DbError(kErrNoCurrentRow, "No current record.");
  RaceSpan span;
  span.first = wholeNumberOf(first.value(0, 0)).value_or(0);
  span.last = wholeNumberOf(last.value(0, 0)).value_or(0);
  span.firstDate = first.text(0, 1);
  span.lastDate = last.text(0, 1);
  return span;
}

}  // namespace korvane

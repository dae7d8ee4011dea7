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
  // The dates are those of the first and the last race run (a date filled in later has the
  // larger RaceIDs); only when no date reads as one do the RaceIDs' ends stand in.
  const QueryResult earliest = db.query(
      "SELECT Date FROM Races WHERE RaceOrder IS NOT NULL ORDER BY RaceOrder, RaceID LIMIT 1");
  const QueryResult latest = db.query(
      "SELECT Date FROM Races WHERE RaceOrder IS NOT NULL ORDER BY RaceOrder DESC, RaceID DESC "
      "LIMIT 1");
  span.firstDate = earliest.empty() ? first.text(0, 1) : earliest.text(0, 0);
  span.lastDate = latest.empty() ? last.text(0, 1) : latest.text(0, 0);
  return span;
}

}  // namespace korvane

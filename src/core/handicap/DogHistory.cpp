#include "core/handicap/DogHistory.h"

#include <algorithm>

#include "core/base/Text.h"
#include "core/db/Database.h"
#include "core/db/QueryTranslator.h"
#include "core/handicap/HandicapFactors.h"

namespace korvane {

namespace {

std::optional<int> wholeValue(const Value& v) {
  if (const auto whole = wholeNumberOf(v)) return static_cast<int>(*whole);
  return std::nullopt;
}

std::optional<float> singleValue(const Value& v) {
  if (const auto* d = std::get_if<double>(&v)) return static_cast<float>(*d);
  if (const auto* i = std::get_if<std::int64_t>(&v)) return static_cast<float>(*i);
  return std::nullopt;
}

const std::string& historyQuery() {
  // The trouble condition is evaluated by the database, exactly as the filter reads. The grade
  // is looked up only for the top-three finishes, the only rows the class factor scores.
  static const std::string sql = translateQuery(
      "SELECT h.RaceID, PostPosition, FirstTurnPosition, FinishPosition, FinishTime, (" +
      TroubleFilter() +
      ") AS Clean, CASE WHEN FinishPosition <= 3 THEN (SELECT ifnull(Grade, '') FROM Races "
      "WHERE Races.RaceID = h.RaceID) END AS Grade FROM DogRaceHistory h WHERE h.RaceID < ? AND "
      "h.DogID = ? ORDER BY h.RaceID DESC");
  return sql;
}

}  // namespace

DogHistory DogHistory::Load(Database& db, std::int64_t dogID, std::int64_t maxRaceID) {
  const CachedStatement st = db.prepare(historyQuery());
  st->bind({Value(maxRaceID), Value(dogID)});
  DogHistory history;
  while (st->step()) {
    Row row;
    const Value id = st->column(0);
    if (const auto* whole = std::get_if<std::int64_t>(&id)) row.RaceID = *whole;
    row.PostPosition = wholeValue(st->column(1));
    row.FirstTurnPosition = wholeValue(st->column(2));
    row.FinishPosition = wholeValue(st->column(3));
    row.FinishTime = singleValue(st->column(4));
    row.clean = wholeValue(st->column(5)).value_or(0) != 0;
    if (row.FinishPosition && *row.FinishPosition <= 3) {
      const Value grade = st->column(6);
      row.grade = isNull(grade) ? std::string("Scl") : std::string(trimSpaces(valueText(grade)));
    }
    history.rows.push_back(std::move(row));
  }
  return history;
}

DogHistory DogHistory::below(std::int64_t bound) const {
  // Newest first: the rows below the bound are a tail.
  const auto first = std::find_if(rows.begin(), rows.end(),
                                  [bound](const Row& row) { return row.RaceID < bound; });
  DogHistory earlier;
  earlier.rows.assign(first, rows.end());
  return earlier;
}

}  // namespace korvane

#include "core/handicap/DogHistory.h"

#include <algorithm>
#include <iterator>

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
  // counts only for the top-three finishes, the only rows the class factor scores; a row whose
  // race is not stored has none (NULL).
  static const std::string sql =
      translateQuery(
          "SELECT h.RaceID, PostPosition, FirstTurnPosition, FinishPosition, "
          "FinishTime, (" +
          TroubleFilter() +
          ") AS Clean, CASE WHEN FinishPosition <= 3 AND r.RaceID IS NOT NULL THEN "
          "ifnull(r.Grade, '') END AS Grade, ifnull(r.RaceOrder, 0) AS RaceOrder "
          "FROM DogRaceHistory h LEFT JOIN Races r ON r.RaceID = h.RaceID WHERE "
          "h.DogID = ? AND ") +
      RaceBound::condition("r.RaceOrder", "h.RaceID") +
      " ORDER BY ifnull(r.RaceOrder, 0) DESC, h.RaceID DESC, h.rowid DESC";
  return sql;
}

// Every row of the dog, by RaceID: the order is put on in memory from a map read once, which
// spares the database working the generated column out for each row of each dog.
const std::string& allRowsQuery() {
  static const std::string sql = translateQuery(
      "SELECT h.RaceID, PostPosition, FirstTurnPosition, FinishPosition, FinishTime, (" +
      TroubleFilter() +
      ") AS Clean, CASE WHEN FinishPosition <= 3 THEN (SELECT ifnull(Grade, '') FROM Races "
      "WHERE Races.RaceID = h.RaceID) END AS Grade FROM DogRaceHistory h WHERE h.DogID = ? "
      "ORDER BY h.RaceID DESC, h.rowid DESC");
  return sql;
}

void readRows(Statement& st, DogHistory& history, bool withOrder) {
  while (st.step()) {
    DogHistory::Row row;
    const Value id = st.column(0);
    if (const auto* whole = std::get_if<std::int64_t>(&id)) row.RaceID = *whole;
    row.PostPosition = wholeValue(st.column(1));
    row.FirstTurnPosition = wholeValue(st.column(2));
    row.FinishPosition = wholeValue(st.column(3));
    row.FinishTime = singleValue(st.column(4));
    row.clean = wholeValue(st.column(5)).value_or(0) != 0;
    if (row.FinishPosition && *row.FinishPosition <= 3) {
      const Value grade = st.column(6);
      row.grade = isNull(grade) ? std::string("Scl") : std::string(trimSpaces(valueText(grade)));
    }
    if (withOrder)
      if (const auto order = wholeNumberOf(st.column(7))) row.RaceOrder = *order;
    history.rows.push_back(std::move(row));
  }
}

}  // namespace

DogHistory DogHistory::LoadAll(Database& db, std::int64_t dogID, const RaceOrders& orders) {
  const CachedStatement st = db.prepare(allRowsQuery());
  st->bind({Value(dogID)});
  DogHistory history;
  readRows(*st, history, false);
  for (Row& row : history.rows)
    if (const auto it = orders.find(row.RaceID); it != orders.end()) row.RaceOrder = it->second;
  // Newest first in race order; the rows of one race keep their order.
  std::stable_sort(history.rows.begin(), history.rows.end(), [](const Row& a, const Row& b) {
    return RacePlace{a.RaceOrder, a.RaceID} > RacePlace{b.RaceOrder, b.RaceID};
  });
  return history;
}

DogHistory DogHistory::Load(Database& db, std::int64_t dogID, std::int64_t maxRaceID) {
  return Load(db, dogID, RaceBound::of(db, maxRaceID));
}

DogHistory DogHistory::Load(Database& db, std::int64_t dogID, const RaceBound& bound) {
  const CachedStatement st = db.prepare(historyQuery());
  std::vector<Value> params = {Value(dogID)};
  for (Value& v : bound.params()) params.push_back(std::move(v));
  st->bind(params);
  DogHistory history;
  readRows(*st, history, true);
  return history;
}

DogHistory DogHistory::below(const RaceBound& bound) const {
  DogHistory earlier;
  std::copy_if(rows.begin(), rows.end(), std::back_inserter(earlier.rows),
               [&bound](const Row& row) {
                 return bound.admits({row.RaceOrder, row.RaceID});
               });
  return earlier;
}

}  // namespace korvane

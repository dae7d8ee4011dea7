/*
 * Builds the SQL of the generated RaceOrder column and reads race order back, either as a map over
 * every stored race or as the bound of one race. RaceBound::of keeps the race's order only when
 * the stored value is a whole number. condition() and params() turn a bound into SQL whose four
 * placeholders take the order, the RaceID, the order and the RaceID again.
 */
#include "core/db/RaceOrder.h"

#include <limits>

#include "core/db/Database.h"

namespace korvane {

namespace {

// Replaces every "$" in the pattern with the text.
std::string substitute(std::string_view pattern, std::string_view text) {
  std::string out;
  for (const char c : pattern) {
    if (c == '$')
      out += text;
    else
      out += c;
  }
  return out;
}

}  // namespace

std::string raceOrderColumnExpression() {
  // The pieces of the date text between its two slashes; a generated column may use neither
  // subqueries nor other columns' aliases, so each piece is spelt out.
  const std::string date = "trim(Date)";
  // For a date of 3/7/2021, afterMonth is 7/2021, month 3, day 7 and year 2021.
  const std::string afterMonth = substitute("substr($, instr($, '/') + 1)", date);
  const std::string month = substitute("CAST(substr($, 1, instr($, '/') - 1) AS INTEGER)", date);
  const std::string day =
      substitute("CAST(substr($, 1, instr($, '/') - 1) AS INTEGER)", afterMonth);
  const std::string year = substitute("CAST(substr($, instr($, '/') + 1) AS INTEGER)", afterMonth);
  const std::string timeOfDay =
      "CASE lower(trim(TimeofDay)) WHEN 'afternoon' THEN 1 WHEN 'matinee' THEN 1 "
      "WHEN 'evening' THEN 2 WHEN 'schooling' THEN 3 ELSE 4 END";
  // Clamped to 0..999 so a race number never spills into the time-of-day digit.
  const std::string number = "min(max(ifnull(RaceNumber, 0), 0), 999)";
  // Both slashes need text before them, and month, day and year must be in range, else the CASE
  // yields NULL. For 3/7/2021, evening, race 5: ((20210307 * 10 + 2) * 1000 + 5) = 202103072005.
  return "CASE WHEN instr(" + date + ", '/') > 1 AND instr(" + afterMonth + ", '/') > 1 AND " +
         month + " BETWEEN 1 AND 12 AND " + day + " BETWEEN 1 AND 31 AND " + year +
         " BETWEEN 1000 AND 9999 THEN ((" + year + " * 10000 + " + month + " * 100 + " + day +
         ") * 10 + " + timeOfDay + ") * 1000 + " + number + " END";
}

RaceOrders ReadRaceOrders(Database& db) {
  RaceOrders orders;
  const CachedStatement st =
      db.prepare("SELECT RaceID, RaceOrder FROM Races WHERE RaceOrder IS NOT NULL");
  st->bind({});
  while (st->step()) {
    const Value id = st->column(0);
    const Value order = st->column(1);
    const auto* i = std::get_if<std::int64_t>(&id);
    const auto* o = std::get_if<std::int64_t>(&order);
    // A row whose RaceID or RaceOrder is not a whole number is left out.
    if (i && o) orders.emplace(*i, *o);
  }
  return orders;
}

RaceBound RaceBound::all() {
  return {std::numeric_limits<std::int64_t>::max(), std::nullopt};
}

RaceBound RaceBound::of(Database& db, std::int64_t raceID) {
  RaceBound bound{raceID, std::nullopt};
  const CachedStatement st = db.prepare("SELECT RaceOrder FROM Races WHERE RaceID = ?");
  st->bind({Value(raceID)});
  if (st->step()) {
    const Value order = st->column(0);
    if (const auto* whole = std::get_if<std::int64_t>(&order)) bound.order = *whole;
  }
  return bound;
}

std::string RaceBound::condition(std::string_view raceOrder, std::string_view raceID) {
  const std::string id(raceID);
  // A NULL order parameter compares RaceIDs alone; otherwise a row-value comparison orders by the
  // row's RaceOrder (0 when NULL) and then its RaceID.
  return "(CASE WHEN ? IS NULL THEN " + id + " < ? ELSE (ifnull(" + std::string(raceOrder) +
         ", 0), " + id + ") < (?, ?) END)";
}

std::vector<Value> RaceBound::params() const {
  const Value o = order ? Value(*order) : Value();
  return {o, Value(raceID), o, Value(raceID)};
}

}  // namespace korvane

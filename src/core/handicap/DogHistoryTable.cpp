/*
 * Builds the history grid's text from a dog's stored races. Load parses both ids and reads
 * DogRaceHistory under the RaceBound condition of the card's race. It copies each named column
 * into its fixed Column slot, writes the finish time with two decimals, and fills grade and date
 * through GetGrade and GetDate. DogHistoryCountText and IsTroubleComment give the count label and
 * the red-marking test for the same grid.
 */
#include "core/handicap/DogHistoryTable.h"

#include <optional>

#include "core/base/Numbers.h"
#include "core/base/Text.h"
#include "core/db/Lookups.h"
#include "core/db/RaceOrder.h"
#include "core/db/TrackDatabase.h"

namespace korvane {

namespace {

// Ids as the card and the history hold them; spaces around are allowed.
std::optional<std::int64_t> idNumber(std::string_view text) {
  return readWholeNumber(trimSpaces(text));
}

std::string twoDecimals(const Value& v) {
  double seconds = 0;
  if (const auto* d = std::get_if<double>(&v)) {
    seconds = *d;
  } else if (const auto* i = std::get_if<std::int64_t>(&v)) {
    seconds = double(*i);
  } else {
    // A value that is neither a double nor a whole number (null or text) is shown as its text,
    // unformatted.
    return valueText(v);
  }
  return FormatFixedBinary(seconds, 2);
}

}  // namespace

const DogHistoryTable::Row& DogHistoryTable::headings() {
  static const Row kHeadings = {"Grade", "Date",        "PP",   "Off",      "1/8",    "Str",
                                "Fin",   "Finish Time", "Odds", "Comments", "Weight", "RaceID"};
  return kHeadings;
}

DogHistoryTable DogHistoryTable::Load(TrackDatabase& db, UserPort& port, std::string_view dogID,
                                      std::string_view maxRaceID) {
  DogHistoryTable table;
  table.rows.push_back(headings());
  const auto dog = idNumber(dogID);
  const auto bound = idNumber(maxRaceID);
  // The headings row is already in, so a bad id still gives raceCount() 0 rather than an empty
  // table.
  if (!dog || !bound) return table;

  // Newest first in race order, before the card's race (its RaceID, or all for one not stored).
  std::vector<Value> params = {Value(*dog)};
  // The dog id comes first because its placeholder precedes those of the RaceBound condition in
  // the query text.
  for (Value& v : RaceBound::of(*db.dbTrack, *bound).params()) params.push_back(std::move(v));
  // Races with no stored order sort as 0, so they come last; rows tie-break by RaceID, then by
  // insertion order, newest first.
  const QueryResult history = db.dbTrack->query(
      "SELECT h.* FROM DogRaceHistory h LEFT JOIN Races r ON r.RaceID = h.RaceID WHERE h.DogID = "
      "? AND " +
          RaceBound::condition("r.RaceOrder", "h.RaceID") +
          " ORDER BY ifnull(r.RaceOrder, 0) DESC, h.RaceID DESC, h.rowid DESC",
      params);
  for (std::size_t r = 0; r < history.rowCount(); ++r) {
    Row row;
    row[RaceID] = history.text(r, "RaceID");
    row[PP] = history.text(r, "PostPosition");
    row[Off] = history.text(r, "FirstTurnPosition");
    row[Eighth] = history.text(r, "StretchPosition");
    row[Str] = history.text(r, "FinalTurnPosition");
    row[Fin] = history.text(r, "FinishPosition");
    row[FinishTime] = twoDecimals(history.value(r, "FinishTime"));
    row[Odds] = history.text(r, "OddsOff");
    row[Comments] = history.text(r, "Comments");
    row[Weight] = history.text(r, "Weight");
    // Grade and Date stay empty when the RaceID cell does not read as a whole number.
    if (const auto race = idNumber(row[RaceID])) {
      row[Grade] = GetGrade(db, port, *race);
      row[Date] = GetDate(db, port, *race);
    }
    table.rows.push_back(std::move(row));
  }
  return table;
}

std::string DogHistoryCountText(std::string_view dogName, std::size_t races) {
  // For "Rex" and 3 this gives " Rex has 3  Races in the Database", with two spaces before
  // "Races".
  return " " + std::string(dogName) + " has " + std::to_string(races) + "  Races in the Database";
}

bool IsTroubleComment(std::string_view comment) {
  static constexpr std::string_view kWords[] = {"rowded", "ump",    "bmpd",   "rwdd",
                                                "mpeded", "inched", "locked", "lckd",
                                                "ollid",  "coll",   "rbl"};
  // A plain, case-sensitive substring test: the first word found decides, and an empty comment
  // gives false.
  for (std::string_view word : kWords)
    if (comment.find(word) != std::string_view::npos) return true;
  return false;
}

}  // namespace korvane

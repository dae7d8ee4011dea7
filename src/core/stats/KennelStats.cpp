/*
 * Rates kennels by their dogs' finishes. readFigures gathers each kennel's run figures in one
 * grouped query, and ComputeKennelStats joins them to every row of Kennels, derives raw ratings
 * and shifts them so the best is 100. SaveKennelRatings writes the ratings back into
 * Kennels.TrackID. SortKennelRows orders the rows by the text that cells() gives for one column,
 * so the sort follows what the table shows.
 */
#include "core/stats/KennelStats.h"

#include <strings.h>

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "core/base/Numbers.h"
#include "core/db/Database.h"
#include "core/db/TrackDatabase.h"
#include "core/stats/TrackStatsLayout.h"

namespace korvane {

namespace {

struct KennelFigures {
  std::optional<double> avgFinish;
  double wins = 0, places = 0, shows = 0, total = 0;
};

// One grouped pass over the runs instead of five queries per kennel; each figure equals the
// kennel's own query.
std::unordered_map<std::int64_t, KennelFigures> readFigures(Database& db) {
  // Summing FinishPosition where it equals 2 and dividing by 2 counts second places (four seconds:
  // 8 / 2 = 4); thirds work the same way with 3, and the sum for wins is the win count directly.
  const QueryResult byKennel = db.query(
      "SELECT Dogs.KennelID, Avg(DogRaceHistory.FinishPosition), "
      "Sum(CASE WHEN DogRaceHistory.FinishPosition = 1 THEN DogRaceHistory.FinishPosition END), "
      "Sum(CASE WHEN DogRaceHistory.FinishPosition = 2 THEN DogRaceHistory.FinishPosition END)/2, "
      "Sum(CASE WHEN DogRaceHistory.FinishPosition = 3 THEN DogRaceHistory.FinishPosition END)/3, "
      "Count(DogRaceHistory.FinishPosition) "
      "FROM DogRaceHistory, Dogs WHERE DogRaceHistory.DogID = Dogs.DogID "
      "GROUP BY Dogs.KennelID");
  std::unordered_map<std::int64_t, KennelFigures> figures;
  for (std::size_t r = 0; r < byKennel.rowCount(); ++r) {
    const auto id = valueNumber(byKennel.value(r, 0));
    // A group whose KennelID gives no number is dropped.
    if (!id) continue;
    KennelFigures& f = figures[static_cast<std::int64_t>(*id)];
    f.avgFinish = valueNumber(byKennel.value(r, 1));
    f.wins = valueNumber(byKennel.value(r, 2)).value_or(0);
    f.places = valueNumber(byKennel.value(r, 3)).value_or(0);
    f.shows = valueNumber(byKennel.value(r, 4)).value_or(0);
    f.total = valueNumber(byKennel.value(r, 5)).value_or(0);
  }
  return figures;
}

int compareCells(const std::string& a, const std::string& b) {
  const auto x = ToDouble(a);
  const auto y = ToDouble(b);
  if (x && y) return *x < *y ? -1 : (*y < *x ? 1 : 0);
  // "N/A" cells compare as text, so in ascending order they follow every numeric cell.
  if (x) return -1;
  if (y) return 1;
  return strcasecmp(a.c_str(), b.c_str());
}

}  // namespace

std::array<std::string, KennelRow::kColumns> KennelRow::cells() const {
  return {std::to_string(kennelID), name, storedRating, avgFinish, wins, places, shows, total,
          std::to_string(rating)};
}

KennelStats ComputeKennelStats(Database& db) {
  const auto figures = readFigures(db);
  KennelStats stats;
  stats.headers = {"#", "Name", "", "Avg Fin", "Win", "Place", "Show", "Total", "Rating"};

  const QueryResult kennels =
      db.query("SELECT KennelID, Name, TrackID FROM Kennels ORDER BY KennelID");
  std::vector<int> raw;
  int best = 0;
  for (std::size_t r = 0; r < kennels.rowCount(); ++r) {
    KennelRow row;
    row.kennelID = static_cast<std::int64_t>(valueNumber(kennels.value(r, 0)).value_or(0));
    row.name = kennels.text(r, 1);
    row.storedRating = kennels.text(r, 2);
    KennelFigures f;
    // A kennel with no runs keeps the default figures: total 0, so hasRuns is false, its counts
    // show 0 and its average finish shows N/A.
    if (const auto found = figures.find(row.kennelID); found != figures.end()) f = found->second;
    row.hasRuns = f.total > 0;
    row.avgFinish = f.avgFinish ? FormatUpTo(*f.avgFinish, 2) : kNotAvailable;
    row.wins = FormatUpTo(f.wins, 0);
    row.places = FormatUpTo(f.places, 0);
    row.shows = FormatUpTo(f.shows, 0);
    row.total = FormatUpTo(f.total, 0);
    int rawRating = 0;
    if (row.hasRuns) {
      // Example: 10 runs with 2 wins, 1 second and 1 third score (10 + 3 + 1) * 100 / 50 = 28.
      rawRating = static_cast<int>(
          RoundHalfAway((5 * f.wins + 3 * f.places + f.shows) * 100 / (5 * f.total), 0));
      best = std::max(best, rawRating);
    }
    raw.push_back(rawRating);
    stats.rows.push_back(std::move(row));
  }
  // This second pass is needed because best is known only after every row. With a best raw rating
  // of 40, a kennel at 28 gets 28 + 60 = 88 and the best kennel gets 100.
  for (std::size_t i = 0; i < stats.rows.size(); ++i) {
    KennelRow& row = stats.rows[i];
    // Without runs there is nothing to rate: shifting a 0 up would make a rating of nothing.
    row.rating = row.hasRuns ? raw[i] + (100 - best) : 0;
  }
  return stats;
}

void SaveKennelRatings(TrackDatabase& db, const std::vector<KennelRow>& rows) {
  Recordset& kennels = db.rsKennels;
  if (kennels.empty()) return;
  Transaction tx(*db.dbTrack);
  for (const KennelRow& row : rows) {
    if (!kennels.FindLast({{"KennelID", Value(row.kennelID)}})) continue;
    kennels.Edit();
    kennels.set("TrackID", Value(static_cast<std::int64_t>(row.rating)));
    kennels.Update();
  }
  tx.commit();
}

void SortKennelRows(std::vector<KennelRow>& rows, int column, bool ascending) {
  if (column < 0 || column >= KennelRow::kColumns) return;
  const auto index = static_cast<std::size_t>(column);
  std::vector<std::pair<std::string, KennelRow>> keyed;
  keyed.reserve(rows.size());
  for (KennelRow& row : rows) {
    // The key is taken from cells() before the row is moved out, so each row carries its shown
    // text for the column.
    std::string key = row.cells()[index];
    keyed.emplace_back(std::move(key), std::move(row));
  }
  // stable_sort with a strict order in both directions keeps equal rows in their prior order, even
  // when descending.
  std::stable_sort(keyed.begin(), keyed.end(), [ascending](const auto& a, const auto& b) {
    const int order = compareCells(a.first, b.first);
    return ascending ? order < 0 : order > 0;
  });
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = std::move(keyed[i].second);
}

}  // namespace korvane

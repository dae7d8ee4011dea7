#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace korvane {

class Database;
struct TrackDatabase;

// One kennel of the kennel analysis with the results of its dogs, as the window shows them.
struct KennelRow {
  enum Column {
    kID,
    kName,
    kStoredRating,
    kAvgFinish,
    kWin,
    kPlace,
    kShow,
    kTotal,
    kRating,
    kColumns
  };

  std::int64_t kennelID = 0;
  std::string name;
  std::string storedRating;  // TrackID as stored before this analysis (the hidden column)
  std::string avgFinish;     // "#.##", or "N/A" for a kennel without runs
  std::string wins, places, shows, total;  // whole numbers; "0" where there are none
  // The best kennel has 100 and the others keep their distance to it; a kennel without runs
  // has 0.
  int rating = 0;
  bool hasRuns = false;

  std::array<std::string, kColumns> cells() const;
};

struct KennelStats {
  // Column 2 has no header: it is hidden.
  std::array<std::string, KennelRow::kColumns> headers;
  std::vector<KennelRow> rows;  // every kennel, in the table's order
};

// The results of every kennel's dogs and the kennel ratings. A kennel's raw rating is the share,
// in percent, of the points it would have if every run were a win (5 a win, 3 a second place,
// 1 a third); the ratings are then shifted so that the best is 100.
KennelStats ComputeKennelStats(Database& db);

// Stores each row's rating in its kennel's TrackID, in one transaction. Rows whose kennel is
// gone are passed over.
void SaveKennelRatings(TrackDatabase& db, const std::vector<KennelRow>& rows);

// The window's header-click sort: by one column, numbers compared as numbers, text as text
// (without regard to case), numbers before text; rows that compare equal keep their order.
void SortKennelRows(std::vector<KennelRow>& rows, int column, bool ascending);

// Height of the kennel table: 250 twips per row, the header included.
constexpr int kennelGridHeightTwips(std::size_t kennels) {
  return static_cast<int>(250 * (kennels + 1));
}

}  // namespace korvane

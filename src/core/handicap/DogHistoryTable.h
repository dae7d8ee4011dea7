#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

struct TrackDatabase;
class UserPort;

// The selected dog's past races as the main window's history grid shows them: row 0 the
// headings, then one row per race below the card's RaceID bound, newest first, every cell as
// text.
struct DogHistoryTable {
  enum Column : std::size_t {
    Grade = 0,
    Date = 1,
    PP = 2,
    Off = 3,
    Eighth = 4,  // "1/8": the stretch call
    Str = 5,     // the final turn call
    Fin = 6,
    FinishTime = 7,  // two decimals
    Odds = 8,
    Comments = 9,
    Weight = 10,
    RaceID = 11,
  };
  static constexpr std::size_t kColumns = 12;
  using Row = std::array<std::string, kColumns>;

  std::vector<Row> rows;

  std::size_t raceCount() const { return rows.empty() ? 0 : rows.size() - 1; }

  static const Row& headings();

  // The dog's rows of DogRaceHistory with a RaceID below maxRaceID, each with the grade and
  // date of its race. Both bounds are the card's texts; one that is not a whole number gives
  // the headings alone.
  static DogHistoryTable Load(TrackDatabase& db, UserPort& port, std::string_view dogID,
                              std::string_view maxRaceID);
};

// " " + name + " has " + count + "  Races in the Database".
std::string DogHistoryCountText(std::string_view dogName, std::size_t races);

// Whether a trip comment names trouble, by the words (exact letter case) that the history
// grid marks in red when trouble races are not used.
bool IsTroubleComment(std::string_view comment);

}  // namespace korvane

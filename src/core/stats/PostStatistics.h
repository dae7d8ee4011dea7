#pragma once

#include <array>
#include <optional>
#include <string>

#include "core/base/Track.h"

namespace korvane {

class Database;

// Statistics by post position, as the "Post Adjust" window's lower table shows them.
struct PostStatistics {
  enum Column {
    kPost,
    kAvgTimeShort,  // finish time against post 1 in short races, "0.000"
    kAvgTimeLong,   // the same in long races
    kStDev,         // 4.5 minus the average first-turn position, "0.00" (no standard deviation)
    kWinOdds,       // average odds of the dogs finishing in this position, "0.0"
    kPostOdds,      // average odds of the dogs from this post, "0.0"
    kWinPercent,    // wins from the post out of all wins, "12.5%"
    kPlacePercent,  // second places from the post out of all wins, "13.2%"
    kShowPercent,   // third places from the post out of all wins, "13.2%"
    kColumns
  };
  // [row][column]: row 0 the headers, rows 1 to 8 the posts 1 to 8. A cell whose statistic has
  // no rows (a post that never ran, no long races, no wins at all) shows "N/A"; so does a
  // time column whose post 1 has no runs to compare with.
  std::array<std::array<std::string, kColumns>, 9> cells;
  // The win shares behind column kWinPercent, in percent, for posts 1 to 8.
  std::array<std::optional<double>, 8> winPercent;
};

// Short races are runs timed above 25 and below 36 seconds, long races above 36 and below 50.
// The first-turn column of Derby Lane and Gulf Park counts short runs only; Palm Beach and
// Phoenix count every run below 36 seconds.
PostStatistics ComputePostStatistics(Database& db, Track track);

}  // namespace korvane

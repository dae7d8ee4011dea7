#pragma once

#include <array>
#include <optional>
#include <string>

#include "core/stats/TrackStatsLayout.h"

namespace korvane {

class UserPort;

class Database;

// The average winning time of each grade at the track's two lengths, as the "Post Adjust"
// window's upper table shows it.
struct GradeTimes {
  // [row][column]: row 0 "Grade" and the six grades, rows 1 and 2 the short and the long
  // length with an average per grade ("00.00", or "N/A" where no race has that grade and
  // length).
  std::array<std::array<std::string, 7>, 3> cells;
  // [length][grade], the averages behind rows 1 and 2; nullopt where the cell shows "N/A".
  std::array<std::array<std::optional<double>, 6>, 2> averages;
};

// One average query per grade and length over Races. Its progress goes to the port given,
// counting to 18.
GradeTimes ComputeGradeTimes(Database& db, Track track, UserPort* progress = nullptr);

}  // namespace korvane

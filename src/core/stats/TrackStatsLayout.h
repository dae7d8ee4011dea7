#pragma once

#include <array>
#include <string>

#include "core/base/Track.h"

namespace korvane {

// What the statistics tables of a track show: its two race lengths (short, long) and the six
// grades of the grade-times table, in column order.
struct TrackStatsLayout {
  std::array<int, 2> lengths;
  std::array<std::string, 6> grades;
};

// The layout of track 0 to 3.
const TrackStatsLayout& trackStatsLayout(Track track);

// What a table cell shows where its statistic has no rows to work on.
inline constexpr const char* kNotAvailable = "N/A";

}  // namespace korvane

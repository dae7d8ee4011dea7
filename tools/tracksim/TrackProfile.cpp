/*
 * Holds a fixed profile per track in a table indexed by track number. Alongside it are the dates
 * on which track sites changed their pages or betting, and the span of dates served.
 */
#include "TrackProfile.h"

namespace korvane::tracksim {

namespace {

// Sets bit w for each weekday w, so {1, 3, 6} gives 2 + 8 + 64 = 74.
constexpr std::uint8_t days(std::initializer_list<int> weekdays) {
  std::uint8_t mask = 0;
  for (int w : weekdays) mask = static_cast<std::uint8_t>(mask | (1u << w));
  return mask;
}

// Weekdays: 0 Sunday, 1 Monday, ... 6 Saturday.
const TrackProfile kProfiles[kTrackCount] = {
    {0, "Derby Lane", 550, 660, 30.95, 37.80, 17, false, false, days({1, 2, 3, 4, 5, 6}),
     days({1, 3, 6}), days({0, 2, 4}), 30000, 14000, 0.18, 0.24, 18, 640, 0.012},
    {1, "Palm Beach", 545, 660, 30.70, 37.95, 19, false, false, days({0, 1, 3, 4, 5, 6}),
     days({0, 3, 6}), days({2, 5}), 24000, 12000, 0.18, 0.22, 17, 620, 0.010},
    {2, "Phoenix", 550, 685, 30.90, 39.30, 17, false, false, days({0, 1, 2, 4, 5, 6}),
     days({0, 2, 6}), days({3, 5}), 12000, 7000, 0.20, 0.25, 16, 600, 0.015},
    {3, "Gulf Park", 550, 660, 31.05, 38.15, 18, true, true, days({2, 3, 4, 5, 6}), days({0, 3, 6}),
     days({1, 4}), 9000, 5000, 0.19, 0.25, 15, 520, 0.014},
};

}  // namespace

const TrackProfile& trackProfile(int track) {
  // `track` must lie in 0..kTrackCount - 1. Each entry's first field equals its position in the
  // table.
  return kProfiles[track];
}

Date phoenixChartSwitch() {
  return Date::fromYmd(2008, 3, 7);
}
Date phoenixProgramSwitch() {
  return Date::fromYmd(2008, 3, 10);
}
Date palmBeachSchoolingLineSwitch() {
  return Date::fromYmd(2007, 8, 8);
}
Date gulfDimeSuperfectaStart() {
  return Date::fromYmd(2008, 6, 1);
}
// TrackSim's page, chart, program and truth calls all return nothing for dates outside
// firstServedDate()..lastServedDate().
Date firstServedDate() {
  return Date::fromYmd(2006, 1, 1);
}
Date lastServedDate() {
  return Date::fromYmd(2028, 12, 31);
}

}  // namespace korvane::tracksim

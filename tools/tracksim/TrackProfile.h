#pragma once

#include <cstdint>

#include "Date.h"

namespace korvane::tracksim {

inline constexpr int kTrackCount = 4;

// What distinguishes one track's site and racing from another's.
struct TrackProfile {
  int index;
  const char* name;
  int shortYards;
  int longYards;
  double shortPar;  // typical time of a C-grade dog over the short course
  double longPar;
  int maxNameLength;  // narrowest name column among the track's pages
  bool hasAA;         // Gulf Park grades its best dogs AA ...
  bool maidenIsJ;     // ... and its maidens J
  // Weekdays (bit 0 = Sunday) on which each performance is normally held.
  std::uint8_t eveningDays;
  std::uint8_t matineeDays;
  std::uint8_t schoolingDays;
  double eveningWinPool;  // typical win pool in dollars
  double matineeWinPool;
  double takeoutWps;
  double takeoutExotic;
  int kennelCount;
  int activeDogs;   // dogs in the compound at any time
  double postBias;  // seconds per post slower than the rail (track shape)
};

const TrackProfile& trackProfile(int track);

// Phoenix changed its chart pages on this date and its programs a few days later.
Date phoenixChartSwitch();    // 3/7/2008
Date phoenixProgramSwitch();  // 3/10/2008
// Palm Beach added a line below each schooling race from this date.
Date palmBeachSchoolingLineSwitch();  // 8/8/2007
// Gulf Park began selling ten-cent superfectas on its evening cards.
Date gulfDimeSuperfectaStart();  // 6/1/2008

// The span of dates the site knows.
Date firstServedDate();  // 1/1/2006
Date lastServedDate();   // 12/31/2028

}  // namespace korvane::tracksim

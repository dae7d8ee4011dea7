#pragma once

#include <cstdint>

#include "Card.h"
#include "Date.h"
#include "TrackProfile.h"

namespace korvane::tracksim {

// Which performances a track holds on a date and how many races each one has: the track's
// weekly pattern, with holidays and occasional cancellations (weather, a short kennel).
struct DaySchedule {
  bool held[3] = {false, false, false};  // indexed by Card
  int races[3] = {0, 0, 0};              // target number of races
  int longRaces[3] = {0, 0, 0};
};

class Schedule {
 public:
  static DaySchedule of(std::uint64_t seed, const TrackProfile& track, Date date);
};

}  // namespace korvane::tracksim

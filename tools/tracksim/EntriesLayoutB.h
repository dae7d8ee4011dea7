#pragma once

#include <string>

#include "CardView.h"

namespace korvane::tracksim {

// Programs of Palm Beach, and of Phoenix from 3/10/2008: marked-up text. Each race starts at
// the track's marker ("Palm Beach", "Phoenix - ") with the race's information ending in its
// distance; each dog starts at "<B>" and its post, followed by its kennel, breedline, sire and
// dam.
class EntriesLayoutB {
 public:
  static std::string render(const CardView& view);
  static std::string marker(int track);  // "Palm Beach" or "Phoenix - "
  // The text right after the marker, up to the end of the race's heading line.
  static std::string raceHeading(const CardView& view, const Race& race);
  static std::string dogRecord(const CardView& view, const Runner& runner);
};

}  // namespace korvane::tracksim

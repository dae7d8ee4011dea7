#pragma once

#include <cstdint>
#include <string>

#include "Date.h"

namespace korvane::tracksim {

// One greyhound of a track's roster: what the pages print, and the hidden abilities behind its
// runs, which no page shows.
struct Dog {
  std::string name;  // as printed, up to the track's name column
  char sex = 'M';    // 'M' or 'F'
  std::uint8_t color = 0;
  Date whelped;
  std::uint16_t sire = 0;
  std::uint32_t dam = 0;
  std::uint16_t kennel = 0;
  Date careerStart;  // may school from this date
  Date retired;      // races only before this date

  float speed = 0;       // seconds off the track's par; negative is faster
  float stamina = 0;     // extra seconds over the long course
  float early = 0;       // break and early pace, standard units
  float late = 0;        // finishing kick, standard units
  std::int8_t path = 0;  // -1 rail runner, 0 midtrack, +1 wide runner
  float trouble = 0;     // how readily it meets trouble
  float weight = 0;      // racing weight in pounds
  std::uint8_t schoolsNeeded = 2;
  bool stayer = false;  // drawn for the long races
};

}  // namespace korvane::tracksim

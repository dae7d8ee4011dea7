#pragma once

#include <cstdint>

namespace korvane::tracksim {

// One dog entered in one race, and how its run went.
struct Runner {
  std::uint32_t dog = 0;  // roster id
  std::uint8_t post = 0;  // box 1..8
  bool scratched = false;
  std::uint8_t calls[3] = {0, 0, 0};  // running positions at the three calls
  std::uint8_t finish = 0;
  // Lengths at the calls and the finish: the leader's lead over the next dog, for the others the
  // distance behind the leader.
  float margins[4] = {0, 0, 0, 0};
  std::int32_t timeCs = 0;       // finish time in hundredths of a second
  std::int32_t oddsTenths = -1;  // final odds to one, in tenths; -1 without betting
  bool favourite = false;
  float winMoney = 0;             // dollars bet on it in the win pool
  std::uint8_t morningLine = 0;   // index of the program's morning line odds
  std::uint8_t weightHalves = 0;  // racing weight in half pounds
  std::uint16_t comment = 0;      // trip comment code (TripComments)
};

}  // namespace korvane::tracksim

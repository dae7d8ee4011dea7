#pragma once

#include <span>
#include <string>

#include "CardView.h"
#include "PrintFormat.h"
#include "TrackSim.h"

namespace korvane::tracksim::test {

// One simulated site for all tests of a run; its meets are built once.
inline const TrackSim& sharedSim() {
  static const TrackSim sim(1);
  return sim;
}

inline std::string withoutApostrophes(std::string s) {
  std::erase(s, '\'');
  return s;
}

inline double dollars(std::int64_t cents) {
  return static_cast<double>(cents) / 100.0;
}

inline Date mdy(int m, int d, int y) {
  return Date::fromYmd(y, m, d);
}

}  // namespace korvane::tracksim::test

#pragma once

#include <array>

#include "core/tote/ToteBoard.h"

namespace korvane::testing {

// A capture with three runners: win pools as given, place and show pools of 100.
inline WpsCapture capture(int race, int mtp, std::array<double, 3> win,
                          std::array<const char*, 3> odds = {"2", "5-2", "3"}) {
  WpsCapture c;
  c.race = race;
  c.minutesToPost = mtp;
  for (std::size_t r = 0; r < 3; ++r) {
    c.odds[r] = odds[r];
    c.pools[r] = {win[r], 100, 100};
    c.totals[0] += std::int64_t(win[r]);
  }
  c.totals[1] = c.totals[2] = 300;
  return c;
}

}  // namespace korvane::testing

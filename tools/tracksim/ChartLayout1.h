#pragma once

#include <string>

#include "CardView.h"

namespace korvane::tracksim {

// Result charts of Derby Lane, and of Phoenix before 3/7/2008: an HTML page holding one
// preformatted block, each race starting at the track's marker ("DERBY LANE", or "Phoenix"
// and ten blanks) with fixed-column header, runner, pedigree and payoff lines.
class ChartLayout1 {
 public:
  static std::string render(const CardView& view);
  // The text that starts each race block.
  static std::string marker(int track);
  // One runner line and the race's header line (the part after the marker), for tests.
  static std::string runnerLine(const CardView& view, const Race& race, const Runner& runner);
  static std::string headerLine(const CardView& view, const Race& race);
};

}  // namespace korvane::tracksim

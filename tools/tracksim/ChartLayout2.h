#pragma once

#include <string>

#include "CardView.h"

namespace korvane::tracksim {

// Result charts of Palm Beach, and of Phoenix from 3/7/2008: an HTML page with one
// preformatted block per race, each starting at "Grade: ". Runners stand in finishing order,
// scratched dogs last with "S" in the finish column; the payoffs follow under two-letter bet
// codes.
class ChartLayout2 {
 public:
  static std::string render(const CardView& view);
  static std::string headerLine(const CardView& view, const Race& race);  // after "Grade: "
  static std::string runnerLine(const CardView& view, const Race& race, const Runner& runner);
};

}  // namespace korvane::tracksim

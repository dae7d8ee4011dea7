#pragma once

#include <string>

#include "CardView.h"

namespace korvane::tracksim {

// Gulf Park's result charts: a plain text file per performance ("Matinee", "Evening" or
// "Schooling" in its heading), each race starting at "RACE ", runners in finishing order and
// the payoffs with their dollar signs below.
class ChartLayout3 {
 public:
  static std::string render(const CardView& view);
  static std::string headerLine(const CardView& view, const Race& race);  // after "RACE "
  static std::string runnerLine(const CardView& view, const Race& race, const Runner& runner);
};

}  // namespace korvane::tracksim

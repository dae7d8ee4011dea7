#pragma once

#include <string>

#include "CardView.h"

namespace korvane::tracksim {

// Programs of Derby Lane, and of Phoenix before 3/10/2008: an HTML page with one preformatted
// block. Each race starts at the track's marker; each dog has a line that begins with its
// post, a breeding line, and two lines below it its colour, sex and whelping date.
class EntriesLayoutA {
 public:
  static std::string render(const CardView& view);
  static std::string headerLine(const CardView& view, const Race& race);  // after the marker
  static std::string dogLine(const CardView& view, const Runner& runner);
  static std::string colorLine(const CardView& view, const Runner& runner);
};

}  // namespace korvane::tracksim

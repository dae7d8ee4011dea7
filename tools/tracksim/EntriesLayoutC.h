#pragma once

#include <string>

#include "CardView.h"

namespace korvane::tracksim {

// Gulf Park's programs: a plain text file. Each race ends with the track's notice that the data
// may be revised; its heading line names the park, the date and the performance, the line
// below gives distance and grade. Each dog's line starts " (post)", with its kennel on the line
// above and its colour, sex, whelping date, sire and dam on the line below.
class EntriesLayoutC {
 public:
  static std::string render(const CardView& view);
  static constexpr const char* kRaceEnd = "This data may be subject to revision prior to post time";
  static std::string headingLine(const CardView& view, const Race& race);
  static std::string conditionsLine(const CardView& view, const Race& race);
  static std::string kennelLine(const CardView& view, const Runner& runner);
  static std::string dogLine(const CardView& view, const Runner& runner);
  static std::string detailsLine(const CardView& view, const Runner& runner);
};

}  // namespace korvane::tracksim

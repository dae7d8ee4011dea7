#pragma once

#include <string>

#include "core/db/CalendarDate.h"

namespace korvane {

// The column layouts of the tracks' result charts.
enum class ChartLayout {
  One,    // Derby Lane; Phoenix before 3/7/2008
  Two,    // Palm Beach; Phoenix from 3/7/2008
  Three,  // Gulf Park
};

inline constexpr CalendarDate kPhoenixChartSwitch{2008, 3, 7};

ChartLayout chartLayout(int track, const CalendarDate& calendarDate);

// What the download passes to the chart readers with each race block: the track, the
// calendar date it works on (it decides the Phoenix layout and the schooling rule), and the
// chart's date text and card, which the driver or the chart itself sets.
struct ChartContext {
  int TrackIndex = 0;
  CalendarDate calendarDate;
  std::string ChartDate;
  std::string ChartTimeOfDay;
};

}  // namespace korvane

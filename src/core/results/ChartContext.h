#pragma once

#include <string>

#include "core/base/CalendarDate.h"
#include "core/base/Track.h"

namespace korvane {

// What the download passes to the chart readers with each race block: the track, the
// calendar date it works on (it decides the Phoenix layout and the schooling rule), and the
// chart's date text and card, which the driver or the chart itself sets.
struct ChartContext {
  Track track;
  CalendarDate calendarDate;
  std::string ChartDate;
  std::string ChartTimeOfDay;
  // Runners the readers left out for want of a name, counted for the download's summary.
  int runnersWithoutName = 0;

  ChartLayout layout() const { return track.chartLayout(calendarDate); }
};

}  // namespace korvane

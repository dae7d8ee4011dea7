#pragma once

#include <string>

#include "core/base/CalendarDate.h"
#include "core/base/Track.h"

namespace korvane {

// The three result pages of a date, fetched in this order.
enum class ChartCard { Afternoon = 0, Evening = 1, Schooling = 2 };

const char* cardName(ChartCard card);

inline constexpr CalendarDate kPhoenixPathSwitch{2008, 3, 7};

// The path of a track's result page for a date and card. Derby Lane and old Phoenix name
// their pages differently while a new database is being filled.
std::string ResultsPath(Track track, const CalendarDate& date, ChartCard card, bool filling);

inline std::string ResultsUrl(const std::string& host, Track track, const CalendarDate& date,
                              ChartCard card, bool filling) {
  return host + ResultsPath(track, date, card, filling);
}

}  // namespace korvane

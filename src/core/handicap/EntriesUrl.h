#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/base/CalendarDate.h"
#include "core/base/Track.h"

namespace korvane {

// The two cards a track publishes entries for.
enum class CardTime { Afternoon, Evening };

// "Afternoon" or "Evening".
const char* cardTimeName(CardTime time);
// "Afternoon" / "Evening" in any letter case.
std::optional<CardTime> parseCardTime(std::string_view text);

// The path of a track's entries page on its web site.
std::string EntriesPath(Track track, const CalendarDate& date, CardTime time);

inline std::string EntriesUrl(const std::string& host, Track track, const CalendarDate& date,
                              CardTime time) {
  return host + EntriesPath(track, date, time);
}

}  // namespace korvane

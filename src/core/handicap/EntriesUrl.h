#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/db/CalendarDate.h"

namespace korvane {

// The two cards a track publishes entries for.
enum class CardTime { Afternoon, Evening };

// "Afternoon" or "Evening".
const char* cardTimeName(CardTime time);
// "Afternoon" / "Evening" in any letter case.
std::optional<CardTime> parseCardTime(std::string_view text);

// The page layouts of the tracks' entries.
enum class EntriesLayout {
  A,  // Derby Lane; Phoenix before 3/10/2008: a preformatted block in a page
  B,  // Palm Beach; Phoenix from 3/10/2008: marked-up text, one "<B>" per post
  C,  // Gulf Park: a plain text file
};

inline constexpr CalendarDate kPhoenixEntriesSwitch{2008, 3, 10};

EntriesLayout entriesLayout(int track, const CalendarDate& calendarDate);

// The path of a track's entries page on its web site.
std::string EntriesPath(int track, const CalendarDate& date, CardTime time);

inline std::string EntriesUrl(const std::string& host, int track, const CalendarDate& date,
                              CardTime time) {
  return host + EntriesPath(track, date, time);
}

}  // namespace korvane

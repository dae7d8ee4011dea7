/*
 * Names the two cards and builds each track's entries page path from the date and card.
 * kDerbyLane, kPalmBeach and kPhoenix each have their own pattern, Phoenix changing its form at
 * kPhoenixEntriesSwitch. Any other track takes the greyhounds/programs text path.
 */
#include "core/handicap/EntriesUrl.h"

#include "core/base/Text.h"
#include "core/db/Conversions.h"

namespace korvane {

const char* cardTimeName(CardTime time) {
  // Every value other than Afternoon gives "Evening".
  return time == CardTime::Afternoon ? "Afternoon" : "Evening";
}

std::optional<CardTime> parseCardTime(std::string_view text) {
  if (equalsNoCase(text, "Afternoon")) return CardTime::Afternoon;
  if (equalsNoCase(text, "Evening")) return CardTime::Evening;
  return std::nullopt;
}

std::string EntriesPath(Track track, const CalendarDate& date, CardTime time) {
  const bool afternoon = time == CardTime::Afternoon;
  const std::string dashed = date.mmddyyyy();
  // MonthAbbrev takes the month number as text, not as a number.
  const std::string mmm = MonthAbbrev(std::to_string(date.month));
  const std::string program = afternoon ? "Afternoon-Program" : "Evening-Program";
  if (track == kDerbyLane)
    return "/EntriesResult/SP" + dashed + (afternoon ? "aENT.htm" : "eENT.htm");
  if (track == kPalmBeach)
    return "/trackdata/Palm Beach-" + mmm + date.dd() + "-" + date.weekdayName() + "-" + program +
           ".html";
  if (track == kPhoenix) {
    // Dates before the switch use the dashed mmddyyyy form; later ones use the month abbreviation
    // and the day without padding.
    if (date < kPhoenixEntriesSwitch)
      return "/text/" + dashed + (afternoon ? "PHaENT.htm" : "PHeENT.htm");
    return "/text/PHOENIX-" + mmm + std::to_string(date.day) + "-" + date.weekdayName() + "-" +
           program + ".htm";
  }
  return "/greyhounds/programs/" + mmm + date.yy() + (afternoon ? "/ggmp" : "/ggep") + date.mm() +
         date.dd() + ".txt";
}

}  // namespace korvane

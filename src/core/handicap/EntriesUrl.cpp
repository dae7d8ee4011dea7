#include "core/handicap/EntriesUrl.h"

#include <cctype>

#include "core/db/Conversions.h"

namespace korvane {

namespace {

constexpr int kDerbyLane = 0;
constexpr int kPalmBeach = 1;
constexpr int kPhoenix = 2;

bool sameWordNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

}  // namespace

const char* cardTimeName(CardTime time) {
  return time == CardTime::Afternoon ? "Afternoon" : "Evening";
}

std::optional<CardTime> parseCardTime(std::string_view text) {
  if (sameWordNoCase(text, "Afternoon")) return CardTime::Afternoon;
  if (sameWordNoCase(text, "Evening")) return CardTime::Evening;
  return std::nullopt;
}

EntriesLayout entriesLayout(int track, const CalendarDate& calendarDate) {
  switch (track) {
    case kDerbyLane:
      return EntriesLayout::A;
    case kPalmBeach:
      return EntriesLayout::B;
    case kPhoenix:
      return calendarDate < kPhoenixEntriesSwitch ? EntriesLayout::A : EntriesLayout::B;
    default:
      return EntriesLayout::C;
  }
}

std::string EntriesPath(int track, const CalendarDate& date, CardTime time) {
  const bool afternoon = time == CardTime::Afternoon;
  const std::string dashed = date.mmddyyyy();
  const std::string mmm = MonthAbbrev(std::to_string(date.month));
  const std::string program = afternoon ? "Afternoon-Program" : "Evening-Program";
  switch (track) {
    case kDerbyLane:
      return "/EntriesResult/SP" + dashed + (afternoon ? "aENT.htm" : "eENT.htm");
    case kPalmBeach:
      return "/trackdata/Palm Beach-" + mmm + date.dd() + "-" + date.weekdayName() + "-" + program +
             ".html";
    case kPhoenix:
      if (date < kPhoenixEntriesSwitch)
        return "/text/" + dashed + (afternoon ? "PHaENT.htm" : "PHeENT.htm");
      return "/text/PHOENIX-" + mmm + std::to_string(date.day) + "-" + date.weekdayName() + "-" +
             program + ".htm";
    default:
      return "/greyhounds/programs/" + mmm + date.yy() + (afternoon ? "/ggmp" : "/ggep") +
             date.mm() + date.dd() + ".txt";
  }
}

}  // namespace korvane

/*
 * Builds the path of a track's result page for a date and card. cardName and resEnding supply the
 * card's part of the name, and namedDay supplies the month, day and weekday part. ResultsPath then
 * picks the track's pattern, and for Phoenix it also picks the pattern by date.
 */
#include "core/results/ResultsUrl.h"

#include "core/db/Conversions.h"

namespace korvane {

const char* cardName(ChartCard card) {
  switch (card) {
    case ChartCard::Afternoon:
      return "Afternoon";
    case ChartCard::Evening:
      return "Evening";
    default:
      return "Schooling";
  }
}

namespace {

// "aRES.htm" / "ARes.htm" and the like: the ending of Derby Lane and old Phoenix pages.
std::string resEnding(ChartCard card, bool filling) {
  switch (card) {
    case ChartCard::Afternoon:
      // Only the filling flag changes the letter's case; the Schooling card has one ending either
      // way.
      return filling ? "aRES.htm" : "ARes.htm";
    case ChartCard::Evening:
      return filling ? "eRES.htm" : "ERes.htm";
    default:
      return "SRes.htm";
  }
}

std::string namedDay(const CalendarDate& d) {
  return MonthAbbrev(std::to_string(d.month)) + d.dd() + "-" + d.weekdayName() + "-";
}

}  // namespace

std::string ResultsPath(Track track, const CalendarDate& d, ChartCard card, bool filling) {
  if (track == kDerbyLane) return "/EntriesResult/SP" + d.mmddyyyy() + resEnding(card, filling);
  if (track == kPalmBeach)
    return "/trackdata/Palm Beach-" + namedDay(d) + cardName(card) + "-Charts.html";
  if (track == kPhoenix) {
    // Dates before kPhoenixPathSwitch use the older name; that date itself and later dates take
    // the named-day form.
    if (d < kPhoenixPathSwitch) return "/text/PH" + d.mmddyyyy() + resEnding(card, filling);
    return "/text/PHOENIX-" + namedDay(d) + cardName(card) + "-Charts.htm";
  }
  static const char* kPrefix[] = {"/ggmr", "/gger", "/ggsr"};
  return "/greyhounds/results/" + MonthAbbrev(std::to_string(d.month)) + d.yy() +
         kPrefix[static_cast<int>(card)] + d.mm() + d.dd() + ".txt";
}

}  // namespace korvane

#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/base/CalendarDate.h"
#include "core/db/ResultCardStore.h"
#include "core/results/ResultsUrl.h"

namespace korvane {

class Database;

// Which result cards of the stored dates are missing: asked for and not read, where the track
// raced. A date counts as stored per card, not as a whole, so a card whose page came back bad
// is fetched again by the next download, fill or catch-up.
//
// A page that came back empty, cut short or as no result page is missing. A not-found page is
// the site saying the track held no such card, which is true of dark days and of the cards a
// track does not run on some weekdays; it counts as missing only when the track raced that
// date (another card of it was read) and its weekly pattern holds the card: the same card was
// read on that weekday more often than not in the four weeks either side. With no such week
// known the site is taken at its word. A card the site has answered twice in a row as not
// found is taken as not held (a cancelled performance), and so is a schooling card not found.
class CardLedger {
 public:
  explicit CardLedger(Database& db);

  bool missing(const CalendarDate& date, ChartCard card) const;
  std::vector<ChartCard> missingCards(const CalendarDate& date) const;
  // The dates from `from` up to (not including) `to` with a missing card, in order.
  std::vector<CalendarDate> datesWithMissingCards(const CalendarDate& from,
                                                  const CalendarDate& to) const;
  // A missing card the site answered with a page it could not give whole (empty, cut short, no
  // result page). A card it answered as not found is asked for again all the same, but not
  // reported: that is what a cancelled performance looks like too.
  bool notRead(const CalendarDate& date, ChartCard card) const;
  // Why a missing card was not stored, as the summary says it.
  std::string why(const CalendarDate& date, ChartCard card) const;

 private:
  const CardRecord* find(const CalendarDate& date, ChartCard card) const;
  bool read(const CalendarDate& date, ChartCard card) const;
  bool raced(const CalendarDate& date, ChartCard except) const;
  bool heldByPattern(const CalendarDate& date, ChartCard card) const;

  std::map<std::pair<CalendarDate, int>, CardRecord> records_;
};

// The missing cards of a download: "The Evening card of 3/5/2008 was not stored: the page came
// back empty."
struct LeftOutCard {
  CalendarDate date;
  ChartCard card = ChartCard::Evening;
  std::string why;
};

std::string leftOutText(const LeftOutCard& card);

}  // namespace korvane

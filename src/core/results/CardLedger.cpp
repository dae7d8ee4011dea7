/*
 * Loads every stored card record once, keyed by date and card, and then answers from memory
 * whether a card of a date is missing. For a not-found page the answer combines two checks. One is
 * whether another racing card of that day was read. The other is whether the same card on the same
 * weekday was read more often than it was not found in the four weeks either side. Records are
 * read only when the object is constructed.
 */
#include "core/results/CardLedger.h"

namespace korvane {

namespace {

// The order in which missingCards lists the cards of a date.
constexpr ChartCard kCards[] = {ChartCard::Afternoon, ChartCard::Evening, ChartCard::Schooling};
constexpr int kPatternWeeks = 4;

std::optional<ChartCard> cardNamed(const std::string& name) {
  for (ChartCard card : kCards)
    if (name == cardName(card)) return card;
  return std::nullopt;
}

}  // namespace

CardLedger::CardLedger(Database& db) {
  for (CardRecord& r : ResultCardStore(db).all()) {
    const auto date = CalendarDate::parse(r.date);
    const auto card = cardNamed(r.card);
    // A record whose date does not parse or whose card name is unknown is dropped. A later record
    // with the same key overwrites an earlier one.
    if (!date || !card) continue;
    records_[{*date, static_cast<int>(*card)}] = std::move(r);
  }
}

const CardRecord* CardLedger::find(const CalendarDate& date, ChartCard card) const {
  const auto it = records_.find({date, static_cast<int>(card)});
  return it == records_.end() ? nullptr : &it->second;
}

bool CardLedger::read(const CalendarDate& date, ChartCard card) const {
  const CardRecord* r = find(date, card);
  return r && r->state == CardState::Read;
}

bool CardLedger::raced(const CalendarDate& date, ChartCard except) const {
  // The racing cards tell a day of racing; a schooling card alone does not.
  for (ChartCard card : {ChartCard::Afternoon, ChartCard::Evening})
    if (card != except && read(date, card)) return true;
  return false;
}

bool CardLedger::heldByPattern(const CalendarDate& date, ChartCard card) const {
  int held = 0;
  int notHeld = 0;
  // Eight weeks, -4 to +4 without 0. A week with no record is not counted, and neither is a
  // not-found week on a day the track did not race.
  for (int week = -kPatternWeeks; week <= kPatternWeeks; ++week) {
    if (week == 0) continue;
    const CalendarDate other = date.addDays(7 * week);
    const CardRecord* r = find(other, card);
    if (!r) continue;
    if (r->state == CardState::Read)
      ++held;
    else if (r->state == CardState::NotFound && raced(other, card))
      ++notHeld;
  }
  if (held == 0 && notHeld == 0) return false;  // nothing known: the site's word stands
  // A tie fails: 3 read against 3 not-found gives false, while 2 against 1 gives true.
  return held > notHeld;
}

bool CardLedger::missing(const CalendarDate& date, ChartCard card) const {
  const CardRecord* r = find(date, card);
  if (!r) return false;  // never asked for, or asked for before the pages were recorded
  switch (r->state) {
    case CardState::Read:
      return false;
    case CardState::Empty:
    case CardState::Unreadable:
      return true;
    case CardState::NotFound:
      break;
  }
  // Schooling cards come and go from week to week: only a racing card is missed by its absence.
  if (r->tries >= 2 || card == ChartCard::Schooling) return false;
  return raced(date, card) && heldByPattern(date, card);
}

std::vector<ChartCard> CardLedger::missingCards(const CalendarDate& date) const {
  std::vector<ChartCard> cards;
  for (ChartCard card : kCards)
    if (missing(date, card)) cards.push_back(card);
  return cards;
}

std::vector<CalendarDate> CardLedger::datesWithMissingCards(const CalendarDate& from,
                                                            const CalendarDate& to) const {
  std::vector<CalendarDate> dates;
  // The map is ordered by date and then card, so the dates come out ascending and a date's records
  // sit together. Comparing with back() is enough to keep each date once.
  for (const auto& [key, record] : records_) {
    const CalendarDate& date = key.first;
    if (date < from || !(date < to)) continue;
    if ((dates.empty() || dates.back() != date) && missing(date, ChartCard(key.second)))
      dates.push_back(date);
  }
  return dates;
}

bool CardLedger::notRead(const CalendarDate& date, ChartCard card) const {
  const CardRecord* r = find(date, card);
  // Unlike missing, a not-found card never counts here.
  return r && (r->state == CardState::Empty || r->state == CardState::Unreadable);
}

std::string CardLedger::why(const CalendarDate& date, ChartCard card) const {
  const CardRecord* r = find(date, card);
  if (!r) return {};
  switch (r->state) {
    case CardState::NotFound:
      return "the site has no page for it, though the track raced that day";
    case CardState::Empty:
      return "the page came back empty";
    case CardState::Unreadable:
      return "the page was cut short or was no result page";
    case CardState::Read:
      break;
  }
  return {};
}

std::string leftOutText(const LeftOutCard& c) {
  return "The " + std::string(cardName(c.card)) + " card of " + c.date.text() +
         " was not stored: " + c.why + ".";
}

}  // namespace korvane

/*
 * Checks when CardLedger counts a card of a day as missing. Each case fills a ResultCardStore with
 * recorded download outcomes, names the card asked about on kDay, and gives the expected answer.
 * The same answer must appear in datesWithMissingCards over 40 days either side, which lists kDay
 * exactly when that card is missing. leftOutText is checked for the sentence that names a card
 * left out.
 */
#include <gtest/gtest.h>

#include "core/results/CardLedger.h"
#include "support/CaseName.h"
#include "unit/TrackDbFixture.h"

namespace korvane::testing {
namespace {

// What the downloads recorded of a card: date, card, state, tries.
struct Asked {
  CalendarDate date;
  ChartCard card;
  CardState state;
  // How many times the outcome is recorded. A not-found card recorded twice counts as a cancelled
  // card, not a missing one.
  int tries = 1;
};

struct LedgerCase {
  const char* what;
  std::vector<Asked> asked;
  ChartCard card;  // on kDay
  bool missing;
};

// kWeekBefore and kWeekAfter fall on the same weekday as kDay. A card read there shows the track
// runs that card on that weekday.
const CalendarDate kDay{2008, 3, 5};
const CalendarDate kWeekBefore = kDay.addDays(-7);
const CalendarDate kWeekAfter = kDay.addDays(7);
constexpr auto A = ChartCard::Afternoon;
constexpr auto E = ChartCard::Evening;
constexpr auto S = ChartCard::Schooling;
constexpr auto Read = CardState::Read;
constexpr auto NotFound = CardState::NotFound;

class CardLedgerTest : public TrackDbFixture, public ::testing::WithParamInterface<LedgerCase> {};

TEST_P(CardLedgerTest, TellsACardNotReadFromOneTheTrackDidNotHold) {
  const LedgerCase& c = GetParam();
  ResultCardStore store(sql());
  for (const Asked& a : c.asked)
    for (int i = 0; i < a.tries; ++i) store.record(a.date.text(), cardName(a.card), a.state);
  const CardLedger ledger(sql());
  EXPECT_EQ(ledger.missing(kDay, c.card), c.missing);
  // The span reaches past both neighbouring weeks, whose own cards are read or not found there. So
  // the result holds one date only when kDay's card is missing.
  EXPECT_EQ(ledger.datesWithMissingCards(kDay.addDays(-40), kDay.addDays(40)).size(),
            c.missing ? 1u : 0u);
}

// From the cases: an empty or unreadable card is missing. A not-found card is missing only when
// the same card was read a week away on that weekday, some racing card was read that day, and it
// was not found just once. Schooling counts as missing only when cut. A read schooling card alone
// does not make a racing day.
INSTANTIATE_TEST_SUITE_P(
    Cases, CardLedgerTest,
    ::testing::Values(
        LedgerCase{"read", {{kDay, A, Read}, {kDay, E, Read}}, A, false},
        LedgerCase{"empty", {{kDay, A, CardState::Empty}, {kDay, E, Read}}, A, true},
        LedgerCase{"cut or junk", {{kDay, A, CardState::Unreadable}, {kDay, E, Read}}, A, true},
        LedgerCase{
            "cut on a day nothing else was read", {{kDay, E, CardState::Unreadable}}, E, true},
        LedgerCase{"never asked for", {{kDay, E, Read}}, A, false},
        LedgerCase{"not found where the week before held it",
                   {{kDay, A, NotFound}, {kDay, E, Read}, {kWeekBefore, A, Read}},
                   A,
                   true},
        LedgerCase{"not found where the week after held it",
                   {{kDay, E, NotFound}, {kDay, A, Read}, {kWeekAfter, E, Read}},
                   E,
                   true},
        LedgerCase{"not found on a weekday without that card",
                   {{kDay, A, NotFound},
                    {kDay, E, Read},
                    {kWeekBefore, A, NotFound},
                    {kWeekBefore, E, Read}},
                   A,
                   false},
        LedgerCase{"not found on a dark day",
                   {{kDay, A, NotFound}, {kDay, E, NotFound}, {kWeekBefore, A, Read}},
                   A,
                   false},
        LedgerCase{
            "not found with no week known", {{kDay, A, NotFound}, {kDay, E, Read}}, A, false},
        LedgerCase{"not found twice in a row: a cancelled card",
                   {{kDay, A, NotFound, 2}, {kDay, E, Read}, {kWeekBefore, A, Read}},
                   A,
                   false},
        LedgerCase{"schooling not found: schooling comes and goes",
                   {{kDay, S, NotFound}, {kDay, E, Read}, {kWeekBefore, S, Read}},
                   S,
                   false},
        LedgerCase{
            "schooling cut short", {{kDay, S, CardState::Unreadable}, {kDay, E, Read}}, S, true},
        LedgerCase{"schooling read alone makes no racing day",
                   {{kDay, A, NotFound}, {kDay, S, Read}, {kWeekBefore, A, Read}},
                   A,
                   false}),
    [](const auto& info) { return caseName(info.param.what); });

TEST(CardLedgerText, NamesTheCardAndWhy) {
  // The reason follows a colon and gets a closing full stop; the date is printed without leading
  // zeros.
  EXPECT_EQ(leftOutText({kDay, E, "the page came back empty"}),
            "The Evening card of 3/5/2008 was not stored: the page came back empty.");
}

}  // namespace
}  // namespace korvane::testing

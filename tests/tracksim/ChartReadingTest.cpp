// The result charts of every layout, read by the program's rules, give back the races that were
// run: header, every runner's columns, the payoffs and the winner's pedigree.

#include <gtest/gtest.h>

#include "NameGenerator.h"
#include "PageReader.h"
#include "SharedSim.h"
#include "TripComments.h"
#include "support/CaseName.h"

namespace korvane::tracksim::test {
namespace {

// A track and an inclusive range of days; every card of every day in it is read.
struct Span {
  int track;
  Date from;
  Date to;
};

// gtest prints the parameter through this, as the track's name and the two dates.
std::ostream& operator<<(std::ostream& os, const Span& s) {
  return os << trackProfile(s.track).name << " " << s.from.mdy() << "-" << s.to.mdy();
}

class ChartReading : public ::testing::TestWithParam<Span> {};

// Track 1 always, and track 2 from the Phoenix chart switch on, store the date as `mdy()` gives
// it. The other tracks write the month unpadded, the day as two digits and the full year: 5 March
// 2008 gives "3/05/2008".
std::string storedDate(int track, Date d) {
  if (track == 1 || (track == 2 && !(d < phoenixChartSwitch()))) return d.mdy();
  return std::to_string(d.month()) + "/" + twoDigits(d.day()) + "/" + std::to_string(d.year());
}

// For each day and card in the span, a results page exists exactly when the meet ran races on that
// card. Each page read back must match the races run.
TEST_P(ChartReading, ReadsBackWhatWasRun) {
  const Span span = GetParam();
  const TrackSim& sim = sharedSim();
  const Roster& roster = sim.roster(span.track);
  int pagesRead = 0;
  for (Date d = span.from; d <= span.to; d = d.plusDays(1)) {
    for (Card card : {Card::Afternoon, Card::Evening, Card::Schooling}) {
      const auto page = sim.resultsPage(span.track, d, card);
      const auto meet = sim.meet(span.track, d.year());
      const std::span<const Race> run = meet->card(d, card);
      ASSERT_EQ(page.has_value(), !run.empty());
      if (!page) continue;
      ++pagesRead;
      SCOPED_TRACE(d.mdy() + " " + cardName(card));
      // No generated page may contain a '~' anywhere.
      EXPECT_EQ(page->find('~'), std::string::npos);
      // Races come back in the order they were run, so the i-th read race is compared with the
      // i-th race of the card.
      const std::vector<ChartRace> read = readResults(span.track, d, card, *page);
      ASSERT_EQ(read.size(), run.size());
      for (std::size_t i = 0; i < run.size(); ++i) {
        const Race& race = run[i];
        const ChartRace& got = read[i];
        SCOPED_TRACE("race " + std::to_string(race.number));
        const TrackProfile& t = trackProfile(span.track);
        EXPECT_EQ(got.date, storedDate(span.track, d));
        EXPECT_EQ(got.timeOfDay, cardName(card));
        EXPECT_EQ(got.raceNumber, race.number);
        // The letters depend on whether the track writes its maiden grade as J.
        EXPECT_EQ(got.grade, gradeLetters(race.grade, t.maidenIsJ));
        EXPECT_EQ(got.length, race.longRace ? t.longYards : t.shortYards);
        // Times are kept in hundredths, so 3051 must read back as 30.51.
        EXPECT_DOUBLE_EQ(got.winningTime, race.winningTimeCs() / 100.0);

        // Runners in finishing order; scratched dogs are never read as runners.
        std::vector<const Runner*> starters;
        // `chartOrder` gives finishing order. Scratched dogs are dropped here, which keeps the
        // k-th read runner aligned with the k-th starter.
        for (const Runner* r : CardView::chartOrder(race)) {
          if (!r->scratched) starters.push_back(r);
        }
        ASSERT_EQ(got.runners.size(), starters.size());
        for (std::size_t k = 0; k < starters.size(); ++k) {
          const Runner& r = *starters[k];
          const ChartRunner& g = got.runners[k];
          SCOPED_TRACE("runner " + roster.dog(r.dog).name);
          EXPECT_EQ(g.name, roster.dog(r.dog).name);
          EXPECT_EQ(g.weight, PrintFormat::weight(r.weightHalves));
          EXPECT_EQ(g.post, r.post);
          EXPECT_EQ(g.first, r.calls[0]);
          EXPECT_EQ(g.stretch, r.calls[1]);
          EXPECT_EQ(g.finalTurn, r.calls[2]);
          EXPECT_EQ(g.finish, r.finish);
          EXPECT_DOUBLE_EQ(g.time, r.timeCs / 100.0);
          // Only betting races print odds; in every other race the column must read "----".
          EXPECT_EQ(g.odds, race.betting() ? PrintFormat::oddsPlain(r.oddsTenths) : "----");
          EXPECT_EQ(g.comments, TripComments::text(r.comment));
        }

        // A race without betting must store no payouts, and the payoff and pedigree checks below
        // are skipped for it.
        if (!race.betting()) {
          EXPECT_FALSE(got.payouts.stored);
          continue;
        }
        const Payoffs& p = race.payoffs;
        ASSERT_TRUE(got.payouts.stored);
        EXPECT_DOUBLE_EQ(got.payouts.win1, dollars(p.win));
        EXPECT_DOUBLE_EQ(got.payouts.place1, dollars(p.place1));
        EXPECT_DOUBLE_EQ(got.payouts.show1, dollars(p.show1));
        EXPECT_DOUBLE_EQ(got.payouts.place2, dollars(p.place2));
        EXPECT_DOUBLE_EQ(got.payouts.show2, dollars(p.show2));
        EXPECT_DOUBLE_EQ(got.payouts.show3, dollars(p.show3));
        EXPECT_DOUBLE_EQ(got.payouts.quin, dollars(p.quiniela));
        EXPECT_DOUBLE_EQ(got.payouts.perf, dollars(p.perfecta));
        EXPECT_DOUBLE_EQ(got.payouts.tri, dollars(p.trifecta));
        // Unlike the other payoffs, the superfecta is compared within 1e-6, because the expected
        // value comes from `superfectaPerTwoDollars()`.
        EXPECT_NEAR(got.payouts.super, dollars(p.superfectaPerTwoDollars()), 1e-6);

        // Layout 1 reads the winner's pedigree line.
        if (got.winner.read) {
          // The winner is whoever finished first, found through `finisher(1)`, not the first
          // runner of the race.
          const Dog& w = roster.dog(race.finisher(1)->dog);
          EXPECT_EQ(got.winner.name, w.name);
          // The kennel is expected without apostrophes, so a name that has one is compared with
          // them removed.
          EXPECT_EQ(got.winner.kennel, withoutApostrophes(roster.kennel(w.kennel).name));
          EXPECT_EQ(got.winner.colour, NameGenerator::colorName(w.color));
          EXPECT_EQ(got.winner.sex, std::string(1, w.sex));
          EXPECT_EQ(got.winner.birth, w.whelped.mdy());
          EXPECT_EQ(got.winner.sire, roster.sire(w.sire));
          EXPECT_EQ(got.winner.dam, roster.dam(w.dam));
        }
      }
    }
  }
  // Fails if no card fell inside the span, so an empty range cannot pass without reading anything.
  EXPECT_GT(pagesRead, 0);
}

// Dates around the Phoenix change of 2008 and Palm Beach's schooling line of 2007, and around
// the present.
INSTANTIATE_TEST_SUITE_P(
    Tracks, ChartReading,
    ::testing::Values(
        Span{0, mdy(3, 1, 2008), mdy(3, 14, 2008)},
        Span{0, mdy(12, 26, 2007), mdy(1, 5, 2008)},  // a new meet
        Span{0, mdy(11, 20, 2026), mdy(11, 30, 2026)}, Span{1, mdy(8, 1, 2007), mdy(8, 14, 2007)},
        Span{1, mdy(3, 1, 2008), mdy(3, 10, 2008)}, Span{1, mdy(12, 1, 2026), mdy(12, 8, 2026)},
        Span{2, mdy(3, 1, 2008), mdy(3, 16, 2008)}, Span{2, mdy(10, 1, 2026), mdy(10, 8, 2026)},
        Span{3, mdy(5, 25, 2008), mdy(6, 8, 2008)}, Span{3, mdy(12, 1, 2026), mdy(12, 8, 2026)}),
    korvane::testing::NamedByItsWords());

}  // namespace
}  // namespace korvane::tracksim::test

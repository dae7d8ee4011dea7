// The programs of every layout, read by the program's rules, name the dogs that run that card,
// with their kennels and breeding, and give the race key that the charts are stored under.

#include <gtest/gtest.h>

#include "NameGenerator.h"
#include "PageReader.h"
#include "SharedSim.h"
#include "support/CaseName.h"

namespace korvane::tracksim::test {
namespace {

// A track and an inclusive range of days whose programs are read.
struct Span {
  int track;
  Date from;
  Date to;
};

// gtest prints the parameter through this, as the track's name and the two dates.
std::ostream& operator<<(std::ostream& os, const Span& s) {
  return os << trackProfile(s.track).name << " " << s.from.mdy() << "-" << s.to.mdy();
}

class EntriesReading : public ::testing::TestWithParam<Span> {};

// Walks only the afternoon and evening cards of each day. A program page must exist exactly when
// races were run, and each one must list the same races and dogs.
TEST_P(EntriesReading, NamesTheDogsThatRun) {
  const Span span = GetParam();
  const TrackSim& sim = sharedSim();
  const Roster& roster = sim.roster(span.track);
  const TrackProfile& t = trackProfile(span.track);
  int pagesRead = 0;
  for (Date d = span.from; d <= span.to; d = d.plusDays(1)) {
    for (Card card : {Card::Afternoon, Card::Evening}) {
      const auto page = sim.entriesPage(span.track, d, card);
      const auto meet = sim.meet(span.track, d.year());
      const std::span<const Race> run = meet->card(d, card);
      ASSERT_EQ(page.has_value(), !run.empty());
      if (!page) continue;
      ++pagesRead;
      SCOPED_TRACE(d.mdy() + " " + cardName(card));
      EXPECT_EQ(page->find('~'), std::string::npos);
      // Unlike the chart reader, `readEntries` takes no card; the page alone tells which card it
      // is.
      const std::vector<EntryRace> read = readEntries(span.track, d, *page);
      ASSERT_EQ(read.size(), run.size());
      // Program layout B is used on track 1 always, and on track 2 from the Phoenix program switch
      // on.
      const bool layoutB = span.track == 1 || (span.track == 2 && !(d < phoenixProgramSwitch()));
      for (std::size_t i = 0; i < run.size(); ++i) {
        const Race& race = run[i];
        const EntryRace& got = read[i];
        SCOPED_TRACE("race " + std::to_string(race.number));
        const std::string length = std::to_string(race.longRace ? t.longYards : t.shortYards);
        // Asserting the size first stops a short info from reaching `substr` with a negative
        // start. The last three characters must be the race's distance in yards.
        ASSERT_GE(got.info.size(), 3u);
        EXPECT_EQ(got.info.substr(got.info.size() - 3), length);
        // Layouts other than B carry the card's date and time of day in the chart's stored form,
        // so 5 March 2008 must read "3/05/2008" with the card's name.
        if (!layoutB) {
          // The key under which the chart of the same race is stored.
          EXPECT_EQ(got.cardDate, std::to_string(d.month()) + "/" + twoDigits(d.day()) + "/" +
                                      std::to_string(d.year()));
          EXPECT_EQ(got.cardTimeOfDay, cardName(card));
        }
        // Every entered dog, scratched ones included, in post order.
        ASSERT_EQ(got.dogs.size(), race.runners.size());
        for (std::size_t k = 0; k < race.runners.size(); ++k) {
          const Dog& dog = roster.dog(race.runners[k].dog);
          const EntryDog& g = got.dogs[k];
          SCOPED_TRACE("dog " + dog.name);
          EXPECT_EQ(g.name, dog.name);
          EXPECT_EQ(g.kennel, roster.kennel(dog.kennel).name);
          EXPECT_EQ(g.colour, NameGenerator::colorName(dog.color));
          EXPECT_EQ(g.sex, std::string(1, dog.sex));
          EXPECT_EQ(g.birth, dog.whelped.mdy());
          // Sire and dam are checked on tracks 1 and 3 always, and on track 2 only in layout B;
          // track 0 is never checked for them.
          if (span.track != 0 && !(span.track == 2 && !layoutB)) {
            EXPECT_EQ(g.sire, roster.sire(dog.sire));
            EXPECT_EQ(g.dam, roster.dam(dog.dam));
          }
        }
      }
    }
  }
  // Fails if no program fell inside the span.
  EXPECT_GT(pagesRead, 0);
}

INSTANTIATE_TEST_SUITE_P(Tracks, EntriesReading,
                         ::testing::Values(Span{0, mdy(3, 1, 2008), mdy(3, 14, 2008)},
                                           Span{3, mdy(12, 26, 2007),
                                                mdy(1, 5, 2008)},  // a new meet
                                           Span{0, mdy(12, 10, 2026), mdy(12, 20, 2026)},
                                           Span{1, mdy(3, 1, 2008), mdy(3, 10, 2008)},
                                           Span{1, mdy(12, 10, 2026), mdy(12, 20, 2026)},
                                           Span{2, mdy(3, 3, 2008), mdy(3, 16, 2008)},
                                           Span{2, mdy(12, 10, 2026), mdy(12, 20, 2026)},
                                           Span{3, mdy(3, 1, 2008), mdy(3, 14, 2008)},
                                           Span{3, mdy(10, 1, 2026), mdy(10, 12, 2026)}),
                         korvane::testing::NamedByItsWords());

}  // namespace
}  // namespace korvane::tracksim::test

// Each field of generated lines stands at the columns the program cuts: one table row per
// layout and field, checked on every runner of a card.

#include <gtest/gtest.h>

#include "ChartLayout1.h"
#include "ChartLayout2.h"
#include "ChartLayout3.h"
#include "EntriesLayoutA.h"
#include "EntriesLayoutB.h"
#include "EntriesLayoutC.h"
#include "Market.h"
#include "NameGenerator.h"
#include "PageReader.h"
#include "SharedSim.h"
#include "TripComments.h"

namespace korvane::tracksim::test {
namespace {

// Which generated line a row is cut from. `EntryAbove` falls through the switch in `lineOf` to
// layout C's kennel line.
enum class Line { Runner, Header, EntryDog, EntryBelow, EntryAbove };

// Holds references to one card view, race and runner. It is built for a single comparison and must
// not outlive them.
struct Ctx {
  const CardView& view;
  const Race& race;
  const Runner& runner;
  const Dog& dog() const { return view.roster().dog(runner.dog); }
  const TrackProfile& track() const { return view.track(); }
};

using Expect = std::string (*)(const Ctx&);

// One field's place on one kind of line. `track` -2 stands for Phoenix before the chart switch, as
// `rowTrack` sets it below. `first` and `last` go to `cols`, or `first` alone to `from` when
// `last` is 0.
struct Row {
  int track;  // the layout is the track's at the case's date
  Line line;
  const char* field;
  int first;
  int last;  // 0: to the end of the line
  Expect expected;
};

// The expected-value functions take the value from the simulator through the same print helpers,
// so a row tests where a field stands, not how it is formatted.
std::string name(const Ctx& c) {
  return c.dog().name;
}
std::string weight(const Ctx& c) {
  return PrintFormat::weight(c.runner.weightHalves);
}
std::string post(const Ctx& c) {
  return std::to_string(c.runner.post);
}
std::string call1(const Ctx& c) {
  return std::to_string(c.runner.calls[0]);
}
std::string call2(const Ctx& c) {
  return std::to_string(c.runner.calls[1]);
}
std::string call3(const Ctx& c) {
  return std::to_string(c.runner.calls[2]);
}
std::string finish(const Ctx& c) {
  return std::to_string(c.runner.finish);
}
std::string time(const Ctx& c) {
  return PrintFormat::time(c.runner.timeCs);
}
std::string odds(const Ctx& c) {
  return PrintFormat::odds(c.runner);
}
std::string comment(const Ctx& c) {
  return TripComments::text(c.runner.comment);
}
std::string raceNumber(const Ctx& c) {
  return std::to_string(c.race.number);
}
std::string length(const Ctx& c) {
  return std::to_string(c.race.longRace ? c.track().longYards : c.track().shortYards);
}
std::string winTime(const Ctx& c) {
  return PrintFormat::time(c.race.winningTimeCs());
}
std::string kennel(const Ctx& c) {
  return c.view.roster().kennel(c.dog().kennel).name;
}
std::string grade(const Ctx& c) {
  return gradePrinted(c.race.grade, c.race.longRace, c.track().maidenIsJ);
}
// In layout 1 the grade's columns also hold the opening parenthesis, and the length's columns
// begin with ") ", so the expected text carries them.
std::string parenGrade(const Ctx& c) {
  return "(" + grade(c);
}
std::string parenLength(const Ctx& c) {
  return ") " + length(c);
}
// The header's date as weekday, short month, two-digit day, year and card name, joined by single
// spaces.
std::string dateField(const Ctx& c) {
  const Date d = c.view.date();
  return std::string(weekdayName(d.weekday())) + " " + monthShort(d.month()) + " " +
         twoDigits(d.day()) + " " + std::to_string(d.year()) + " " + cardName(c.view.card());
}
std::string slashDate(const Ctx& c) {
  return PrintFormat::slashDate(c.view.date());
}

// Cards whose lines are checked: Derby Lane and old Phoenix (layout 1), Palm Beach and new
// Phoenix (layout 2), Gulf Park (layout 3), and their programs (A, B, C).
struct Case {
  // One card whose first two races are checked.
  int track;
  Date date;
  Card card;
};

// The two Phoenix dates, 3/6 and 3/11, fall on either side of the chart switch, so both Phoenix
// row sets are used.
const Case kCases[] = {{0, mdy(3, 5, 2008), Card::Evening},
                       {1, mdy(3, 5, 2008), Card::Evening},
                       {2, mdy(3, 6, 2008), Card::Evening},
                       {2, mdy(3, 11, 2008), Card::Evening},
                       {3, mdy(3, 5, 2008), Card::Evening}};

// Rows apply only where `track` equals the case's `rowTrack`: rows marked 2 cover new Phoenix and
// rows marked -2 old Phoenix. No row here uses `EntryBelow`.
const Row kRows[] = {
    // Layout 1: Derby Lane (track 0) and Phoenix before 3/7/2008 (track 2 on 3/6/2008).
    {0, Line::Runner, "name", 1, 17, name},
    {0, Line::Runner, "weight", 18, 21, weight},
    {0, Line::Runner, "post", 22, 22, post},
    {0, Line::Runner, "off", 24, 24, call1},
    {0, Line::Runner, "1/8", 26, 26, call2},
    {0, Line::Runner, "str", 31, 31, call3},
    {0, Line::Runner, "fin", 36, 36, finish},
    {0, Line::Runner, "time", 44, 48, time},
    {0, Line::Runner, "odds", 50, 55, odds},
    {0, Line::Runner, "comment", 56, 0, comment},
    {0, Line::Header, "date", 20, 53, dateField},
    {0, Line::Header, "race", 59, 60, raceNumber},
    {0, Line::Header, "grade", 70, 73, parenGrade},
    {0, Line::Header, "length", 74, 81, parenLength},
    {0, Line::Header, "time", 88, 92, winTime},
    {-2, Line::Header, "date", 10, 43, dateField},
    {-2, Line::Header, "race", 52, 53, raceNumber},
    {-2, Line::Header, "grade", 62, 65, parenGrade},
    {-2, Line::Header, "time", 81, 85, winTime},
    {-2, Line::Runner, "name", 1, 17, name},
    {-2, Line::Runner, "post", 22, 22, post},
    {-2, Line::Runner, "fin", 36, 36, finish},
    {-2, Line::Runner, "odds", 50, 55, odds},
    // Layout 2: Palm Beach, and Phoenix from 3/7/2008.
    {1, Line::Runner, "name", 1, 19, name},
    {1, Line::Runner, "weight", 20, 25, weight},
    {1, Line::Runner, "post", 26, 26, post},
    {1, Line::Runner, "off", 29, 29, call1},
    {1, Line::Runner, "1/8", 32, 32, call2},
    {1, Line::Runner, "str", 41, 41, call3},
    {1, Line::Runner, "fin", 50, 50, finish},
    {1, Line::Runner, "time", 59, 63, time},
    {1, Line::Runner, "odds", 64, 72, odds},
    {1, Line::Runner, "comment", 73, 0, comment},
    {1, Line::Header, "grade", 1, 2, grade},
    {2, Line::Runner, "name", 1, 19, name},
    {2, Line::Runner, "post", 26, 26, post},
    {2, Line::Runner, "fin", 50, 50, finish},
    {2, Line::Runner, "time", 59, 63, time},
    // Layout 3: Gulf Park.
    {3, Line::Runner, "name", 1, 18, name},
    {3, Line::Runner, "weight", 19, 21, weight},
    {3, Line::Runner, "post", 23, 23, post},
    {3, Line::Runner, "off", 26, 26, call1},
    {3, Line::Runner, "1/8", 29, 29, call2},
    {3, Line::Runner, "str", 33, 33, call3},
    {3, Line::Runner, "fin", 38, 38, finish},
    {3, Line::Runner, "time", 45, 49, time},
    {3, Line::Runner, "odds", 51, 56, odds},
    {3, Line::Runner, "comment", 57, 0, comment},
    {3, Line::Header, "race", 1, 4, raceNumber},
    {3, Line::Header, "date", 6, 19, slashDate},
    {3, Line::Header, "length", 20, 24, length},
    // Program layout A (Derby Lane, old Phoenix): the dog's line and the line two below it.
    {0, Line::EntryDog, "name", 3, 20, name},
    {0, Line::EntryDog, "kennel", 31, 53, kennel},
    {-2, Line::EntryDog, "name", 3, 20, name},
    {-2, Line::EntryDog, "kennel", 31, 53, kennel},
    // Program layout C (Gulf Park): the dog's line and the kennel on the line above.
    {3, Line::EntryDog, "name", 8, 39, name},
    {3, Line::EntryAbove, "kennel", 74, 104, kennel},
};

// Chart lines come from the builder of the given layout, and any layout other than 1 or 2 falls to
// layout 3. Program lines use layout C only for layout 3 and layout A otherwise. `EntryAbove`
// always gives layout C's kennel line, and only track 3 rows ask for it.
std::string lineOf(Line kind, const CardView& view, const Race& race, const Runner& r, int layout) {
  switch (kind) {
    case Line::Runner:
      if (layout == 1) return ChartLayout1::runnerLine(view, race, r);
      if (layout == 2) return ChartLayout2::runnerLine(view, race, r);
      return ChartLayout3::runnerLine(view, race, r);
    case Line::Header:
      if (layout == 1) return ChartLayout1::headerLine(view, race);
      if (layout == 2) return ChartLayout2::headerLine(view, race);
      return ChartLayout3::headerLine(view, race);
    case Line::EntryDog:
      return layout == 3 ? EntriesLayoutC::dogLine(view, r) : EntriesLayoutA::dogLine(view, r);
    case Line::EntryBelow:
      return layout == 3 ? EntriesLayoutC::detailsLine(view, r)
                         : EntriesLayoutA::colorLine(view, r);
    case Line::EntryAbove:
      break;
  }
  return EntriesLayoutC::kennelLine(view, r);
}

// For each case, every starter of the first two races is cut at every row of its track.
TEST(LayoutColumns, EveryFieldStandsAtItsColumns) {
  const TrackSim& sim = sharedSim();
  for (const Case& c : kCases) {
    const auto meet = sim.meet(c.track, c.date.year());
    const CardView view(*meet, c.date, c.card);
    ASSERT_FALSE(view.empty()) << c.date.mdy();
    // Old Phoenix keeps the -2 rows, which the rows' own comments place before 3/7/2008. Its
    // program rows then go to layout A, since its layout is not 3.
    const bool oldPhoenix = c.track == 2 && c.date < phoenixChartSwitch();
    const int rowTrack = oldPhoenix ? -2 : c.track;
    // Layout 3 for track 3, layout 1 for track 0 and old Phoenix, and layout 2 for track 1 and new
    // Phoenix.
    const int layout = c.track == 3 ? 3 : (c.track == 0 || oldPhoenix ? 1 : 2);
    for (const Race& race : view.races().first(2)) {
      for (const Runner& r : race.runners) {
        // Scratched dogs are skipped, so only starters' lines are cut.
        if (r.scratched) continue;
        for (const Row& row : kRows) {
          if (row.track != rowTrack) continue;
          const std::string line = lineOf(row.line, view, race, r, layout);
          const std::string piece =
              row.last == 0 ? from(line, row.first) : cols(line, row.first, row.last);
          // Trimming ignores the padding around a field. A failure names the track, date and
          // field, and shows the whole line.
          EXPECT_EQ(trim(piece), row.expected(Ctx{view, race, r}))
              << trackProfile(c.track).name << " " << c.date.mdy() << " " << row.field
              << " in: " << line;
        }
      }
    }
  }
}

// The cases the program's rules single out, on hand-picked values.
TEST(LayoutColumns, FiguresAsTheTracksPrintThem) {
  // A result computed up front, paired with the text it must print as.
  struct Figure {
    std::string got;
    std::string want;
  };
  // `oddsPlain` takes tenths (42 gives "4.20", 5 gives "0.50") and `time` takes hundredths (3051
  // gives "30.51"). `moneyFitting` with width 9 keeps "$1,234.60" at exactly nine characters. At
  // 12,345.60 it drops the dollar sign, and at 123456.70 it also drops the comma to stay within
  // nine.
  const Figure figures[] = {
      {PrintFormat::weight(143), "71\xBD"},
      {PrintFormat::weight(144), "72"},
      {PrintFormat::lengths(0.05f, 5), "ns"},
      {PrintFormat::lengths(0.15f, 5), "hd"},
      {PrintFormat::lengths(0.3f, 5), "nk"},
      {PrintFormat::lengths(0.5f, 5), "\xBD"},
      {PrintFormat::lengths(1.75f, 5), "1\xBE"},
      {PrintFormat::lengths(2.95f, 5), "3"},
      {PrintFormat::lengths(12.5f, 2), "12"},
      {PrintFormat::oddsPlain(42), "4.20"},
      {PrintFormat::oddsPlain(5), "0.50"},
      {PrintFormat::money(123460, true), "1,234.60"},
      {PrintFormat::moneyFitting(123460, 9), "$1,234.60"},
      {PrintFormat::moneyFitting(1234560, 9), "12,345.60"},
      {PrintFormat::moneyFitting(12345670, 9), "123456.70"},
      {PrintFormat::time(3051), "30.51"},
  };
  // Each pair is checked separately, so one wrong figure does not hide the others.
  for (const Figure& f : figures) EXPECT_EQ(f.got, f.want);
}

// Layout B's heading must hold, in a 37-character window, "Race N, Grade: g, Distance: yards" once
// trimmed. The window starts at column 3 for track 1 and column 1 for track 2.
TEST(LayoutColumns, ProgramWindowsHoldTheRaceInformation) {
  const TrackSim& sim = sharedSim();
  // Layout B: 37 characters from the third after "Palm Beach" (the first after "Phoenix - ")
  // end with the distance.
  for (const Case& c :
       {Case{1, mdy(3, 5, 2008), Card::Evening}, Case{2, mdy(3, 11, 2008), Card::Evening}}) {
    const auto meet = sim.meet(c.track, c.date.year());
    const CardView view(*meet, c.date, c.card);
    for (const Race& race : view.races()) {
      const std::string heading = EntriesLayoutB::raceHeading(view, race);
      const std::string window = trim(mid(heading, c.track == 1 ? 3 : 1, 37));
      // Only the race and track feed `grade` and `length`, so any runner will do; the front one is
      // taken.
      const Ctx ctx{view, race, race.runners.front()};
      EXPECT_EQ(window, "Race " + std::to_string(race.number) + ", Grade: " + grade(ctx) +
                            ", Distance: " + length(ctx));
    }
  }
}

}  // namespace
}  // namespace korvane::tracksim::test

/*
 * Drives the chart readers SaveDogHistory, SaveRaceInfo, GetDogID and GetWinningDogInfo against
 * the database of TrackDbFixture, then checks the rows they leave in Races, DogRaceHistory, Dogs,
 * Kennels and Payouts and the messages sent to port_. Chart text is built with row and block,
 * which put each field at the column that the layout of the context's track expects, so each case
 * can change one field at a time. Parameterised suites cover odds cleaning, where runner lines
 * end, header reading, blocks that are not races and pedigree lines; single tests cover storing a
 * race twice, a refused field and nameless runners.
 */
#include <gtest/gtest.h>

#include "core/db/Lookups.h"
#include "core/results/ChartParser.h"
#include "support/CaseName.h"
#include "unit/TrackDbFixture.h"
#include "unit/results/ChartTestSupport.h"

namespace korvane::testing {
namespace {

using ChartParserTest = TrackDbFixture;

// Builds the context a reader gets: the track and date choose the layout through context.layout(),
// the calendar text must parse, and an empty chartDate falls back to the calendar text, so
// contextFor(0, "3/5/2008") gives ChartDate "3/5/2008" on the "Evening" card.
ChartContext contextFor(int track, const std::string& calendar, std::string timeOfDay = "Evening",
                        std::string chartDate = {}) {
  ChartContext context;
  context.track = Track(track);
  context.calendarDate = CalendarDate::parse(calendar).value();
  context.ChartTimeOfDay = std::move(timeOfDay);
  // The header test passes "3/5/2008" here whatever its calendar is, and layout 2 races take this
  // date: the "layout 2 blank grade" case has calendar 3/7/2008 but stores 3/5/2008.
  context.ChartDate = chartDate.empty() ? calendar : chartDate;
  return context;
}

// Runner lines of each layout with the odds at their columns.
std::string layout1Runner(std::string_view odds) {
  // In layout 1 the name sits at column 1, the figures at 18 to 36, the finish time 30.00 at 44,
  // the odds at 50 and the comment at 56; row reports a failure if a field overlaps the one before
  // it.
  return row({{1, "ODDS DOG"},
              {18, "70"},
              {22, "1"},
              {24, "1"},
              {26, "1"},
              {31, "1"},
              {36, "1"},
              {44, "30.00"},
              {50, odds},
              {56, "Led"}});
}
// The same fields in layout 2 sit further right, with the odds at column 64.
std::string layout2Runner(std::string_view odds) {
  return row({{1, "ODDS DOG"},
              {20, "70"},
              {26, "1"},
              {29, "1"},
              {32, "1"},
              {41, "1"},
              {50, "1"},
              {59, "30.00"},
              {64, odds},
              {73, "Led"}});
}
// In layout 3 the finish time is at column 45; ARefusedFieldLeavesTheRestOfTheRow reads it back as
// 30.
std::string layout3Runner(std::string_view odds) {
  return row({{1, "ODDS DOG"},
              {19, "70"},
              {23, "1"},
              {26, "1"},
              {29, "1"},
              {33, "1"},
              {38, "1"},
              {45, "30.00"},
              {51, odds},
              {57, "Led"}});
}

// The track and calendar choose the layout, printed goes in the odds columns, and stored is what
// OddsOff must hold afterwards; the printer names a failing case by its track, date and odds.
struct OddsCase {
  int track;
  std::string_view calendar;
  std::string_view printed;
  std::string_view stored;
  friend std::ostream& operator<<(std::ostream& out, const OddsCase& c) {
    return out << "track " << c.track << " " << c.calendar << " odds '" << c.printed << "'";
  }
};

class ChartOddsTest : public TrackDbFixture, public ::testing::WithParamInterface<OddsCase> {};

TEST_P(ChartOddsTest, StoresTheOddsAsEachLayoutCleansThem) {
  const OddsCase& c = GetParam();
  const ChartContext context = contextFor(c.track, std::string(c.calendar));
  std::string text;
  // Each layout needs its own ending before a runner is stored: layouts 1 and 2 need a pedigree
  // line and then a line that starts with a digit, and layout 3 needs a line that starts with a
  // blank.
  switch (context.layout()) {
    case ChartLayout::One:
      text = block({"", layout1Runner(c.printed), "PEDIGREE", "1"});
      break;
    case ChartLayout::Two: {
      const std::string runner = layout2Runner(c.printed);  // four lines: fewer store nothing
      text = block({"", runner, runner, runner, runner, "PEDIGREE", "1"});
      break;
    }
    case ChartLayout::Three:
      text = block({"", layout3Runner(c.printed), " "});
      break;
  }
  SaveDogHistory(*db_, port_, context, text, 1);
  // Only the first row is compared, because the four identical layout 2 runners give four rows
  // that all hold the same odds.
  const QueryResult odds = sql().query("SELECT OddsOff FROM DogRaceHistory");
  ASSERT_FALSE(odds.empty());
  EXPECT_EQ(odds.text(0, 0), c.stored) << "printed " << c.printed;
}

// The cases show that cleaning depends on the layout. On track 0 a leading asterisk is dropped
// ("*2.10" becomes "2.10"), empty text becomes "----", and "0" and "2..40" are kept. On track 1
// one doubled dot is merged ("2..40" becomes "2.40", "2...4" becomes "2..4"), and "0", empty,
// "**", "-5" and "N/A" all become "----". Track 3 drops a leading asterisk and keeps "0".
INSTANTIATE_TEST_SUITE_P(
    Layouts, ChartOddsTest,
    ::testing::Values(OddsCase{0, "3/5/2008", "*2.10", "2.10"}, OddsCase{0, "3/5/2008", "", "----"},
                      OddsCase{0, "3/5/2008", "0", "0"}, OddsCase{0, "3/5/2008", "2..40", "2..40"},
                      OddsCase{2, "3/6/2008", "*", "----"},
                      OddsCase{1, "3/5/2008", "2..40", "2.40"},
                      OddsCase{2, "3/7/2008", "*2..40", "2.40"},
                      OddsCase{1, "3/5/2008", "0", "----"}, OddsCase{1, "3/5/2008", "", "----"},
                      OddsCase{1, "3/5/2008", "**", "----"}, OddsCase{1, "3/5/2008", "-5", "----"},
                      OddsCase{1, "3/5/2008", "N/A", "----"}, OddsCase{1, "3/5/2008", ".50", ".50"},
                      OddsCase{1, "3/5/2008", "2...4", "2..4"},
                      OddsCase{3, "3/5/2008", "---", "----"}, OddsCase{3, "3/5/2008", "", "----"},
                      OddsCase{3, "3/5/2008", "*5", "5"}, OddsCase{3, "3/5/2008", "0", "0"}),
    korvane::testing::NamedByItsWords());

// lines are joined with a CRLF after each one, and runners is the count of DogRaceHistory rows to
// expect.
struct EndCase {
  const char* what;
  int track;
  std::vector<std::string> lines;
  int runners;
  friend std::ostream& operator<<(std::ostream& out, const EndCase& c) { return out << c.what; }
};

class ChartRunnerEndTest : public TrackDbFixture, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ChartRunnerEndTest, CountsTheRunnerLines) {
  const EndCase& c = GetParam();
  std::string text;
  // The last line gets a line break too, so that break can end the runners, as in the "nothing
  // ends" case.
  for (const std::string& line : c.lines) text += line + "\r\n";
  SaveDogHistory(*db_, port_, contextFor(c.track, "3/5/2008"), text, 1);
  EXPECT_EQ(sql().query("SELECT count(*) FROM DogRaceHistory").scalar(), std::to_string(c.runners))
      << c.what;
}

// Complete runner lines with fixed odds, shared by the end, not-a-race and layout 3 tests.
const std::string kL1 = layout1Runner("2.00");
const std::string kL2 = layout2Runner("2.00");
const std::string kL3 = layout3Runner("2.00");

// Counting from the cases: {"", kL1, kL1, "PED", "8"} stores 2. An empty line, or a line that
// starts with a blank, placed before the second kL1 stops the count at 1, so runner lines after
// the end are never read. "9 X" is read as a runner line rather than an end.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ChartRunnerEndTest,
    ::testing::Values(
        EndCase{"a digit 8 ends", 0, {"", kL1, kL1, "PED", "8"}, 2},
        EndCase{"a 9 does not end", 0, {"", kL1, "9 X", "PED", "1"}, 2},
        EndCase{"an empty line ends", 0, {"", kL1, "PED", "", kL1}, 1},
        EndCase{"a blank ends", 0, {"", kL1, "PED", " x", kL1}, 1},
        EndCase{"no pedigree line leaves n at 0", 0, {"", kL1, "1"}, 0},
        EndCase{"nothing ends: the line break after the last line does", 0, {"", kL1, "PED"}, 1},
        EndCase{"layout 2 needs four", 1, {"", kL2, kL2, kL2, "PED", "1"}, 0},
        EndCase{"layout 2 with four", 1, {"", kL2, kL2, kL2, kL2, "PED", "1"}, 4},
        // The empty line is the third runner line; having no name, it stores no runner.
        EndCase{"layout 3 ends at a blank only", 3, {"", kL3, "9 X", "", " x"}, 2},
        EndCase{"layout 3 without a blank line stores none", 3, {"", kL3, "$2.00"}, 0}),
    korvane::testing::NamedByItsWords());

TEST_F(ChartParserTest, RunnerWithoutAFinishLineIsNotStoredInLayout3) {
  // The last line has no line break after it, so no line begins with a blank.
  SaveDogHistory(*db_, port_, contextFor(3, "3/5/2008"), "\r\n" + kL3, 1);
  EXPECT_EQ(sql().query("SELECT count(*) FROM DogRaceHistory").scalar(), "0");
}

// race holds the expected Races row as its six cells joined by '|', with NULL for null cells; an
// empty race means no row may be written.
struct HeaderCase {
  const char* what;
  int track;
  std::string_view calendar;
  std::string header;
  std::string race;  // Date|TimeofDay|RaceNumber|Grade|Length|WinningTime
  friend std::ostream& operator<<(std::ostream& out, const HeaderCase& c) { return out << c.what; }
};

class ChartHeaderTest : public TrackDbFixture, public ::testing::WithParamInterface<HeaderCase> {};

// Below a header: one runner line (whose time does not read) and what ends the runners, so
// that the block is a race; in layout 2 too few lines for a runner to be stored.
std::string runnerTail(int track, std::string_view calendar) {
  ChartContext context = contextFor(track, std::string(calendar));
  // Layout 3 runners end at a line that starts with a blank; the other layouts end at a pedigree
  // line followed by a line that starts with a digit.
  if (context.layout() == ChartLayout::Three) return block({"RUNNER", " "});
  return block({"RUNNER", "KENNEL'S PEDIGREE", "1 RUNNER"});
}

TEST_P(ChartHeaderTest, ReadsTheRaceFromTheHeader) {
  const HeaderCase& c = GetParam();
  // The race number 4 passed to SaveRaceInfo is the number that a header without a readable one
  // ends up with.
  ChartContext context = contextFor(c.track, std::string(c.calendar), "Evening", "3/5/2008");
  SaveRaceInfo(*db_, port_, context, c.header + "\r\n" + runnerTail(c.track, c.calendar), 4);
  const QueryResult race =
      sql().query("SELECT Date, TimeofDay, RaceNumber, Grade, Length, WinningTime FROM Races");
  if (c.race.empty()) {
    EXPECT_EQ(race.rowCount(), 0u) << c.what;
    return;
  }
  ASSERT_EQ(race.rowCount(), 1u) << c.what;
  std::string text;
  // Joins the cells into one string so a case compares the whole row in one expectation and prints
  // it whole when it fails.
  for (size_t i = 0; i < race.columnCount(); ++i)
    text += (i ? "|" : "") + cellText(race.value(0, i));
  EXPECT_EQ(text, c.race) << c.what;
}

// Layout 1 header columns. From the cases: "Wed March 05 2008 Evening" gives date 3/05/2008 and
// card Evening, "(TA" gives grade A, " (550) " gives 550, and "30.51" stays 30.51. An unreadable
// time or length gives 0, an unreadable number keeps the 4 passed in, a date without a card stores
// an empty card rather than NULL, "31.00" is stored as 31, and an unknown month or too few date
// words stores no race.
std::string derby(std::string_view date, std::string_view number, std::string_view grade,
                  std::string_view length, std::string_view time) {
  return row({{20, date}, {59, number}, {71, grade}, {74, length}, {88, time}});
}
// The same fields at other columns; in both phoenix cases " Sc" and "(Sc" are stored as "Scl".
std::string phoenix(std::string_view date, std::string_view number, std::string_view grade,
                    std::string_view length, std::string_view time) {
  return row({{10, date}, {52, number}, {63, grade}, {67, length}, {81, time}});
}
// The grade takes columns 1 and 2 and the rest starts at 3. Layout 2 stores a NULL WinningTime,
// the ChartDate and the race number passed in. "TA" gives A, "T" stays T, "TT" gives an empty
// grade, and a blank grade on track 2 gives "Scl".
std::string layout2(std::string_view grade, std::string_view rest) {
  return row({{1, grade}, {3, rest}});
}

// The layout 3 cases read the number from column 1 and the date from column 6, keeping
// "12/05/2008" but turning "03/05/2008" into 3/05/2008. "GRADE  TAA" gives AA, "5 50" gives length
// 0, an unreadable number "x" keeps 4, and WinningTime is 0.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ChartHeaderTest,
    ::testing::Values(
        HeaderCase{"derby lane", 0, "3/5/2008",
                   derby("Wed March 05 2008 Evening", "12", "(TA", " (550) ", "30.51"),
                   "3/05/2008|Evening|12|A|550|30.51"},
        HeaderCase{"derby lane keeps Sc", 0, "3/5/2008",
                   derby("Wed Dec 31 2007 Afternoon", " 1", "(Sc", "685", "x"),
                   "12/31/2007|Afternoon|1|Sc|685|0"},
        HeaderCase{"a race number that does not read keeps the one given", 0, "3/5/2008",
                   derby("Wed Mar 05 2008 Evening", "A", " t ", "(abc)", ""),
                   "3/05/2008|Evening|4|t|0|0"},
        HeaderCase{"an unknown month is no date: no race", 0, "3/5/2008",
                   derby("Wed Marzo 05 2008 Evening", "1", " t ", "(abc)", ""), ""},
        HeaderCase{"a date field without the card keeps the card empty", 0, "3/5/2008",
                   derby("Wed March 06 2008", "3", "TD", "550", "31.00"), "3/06/2008||3|D|550|31"},
        HeaderCase{"a date field of fewer words is no date: no race", 0, "3/5/2008",
                   derby("Wed March", "3", "TD", "550", "31.00"), ""},
        HeaderCase{"phoenix trims before Sc", 2, "3/6/2008",
                   phoenix("Thu March 06 2008 Evening", "2", " Sc", "(550)", "30.12"),
                   "3/06/2008|Evening|2|Scl|550|30.12"},
        HeaderCase{"phoenix (Sc", 2, "3/6/2008",
                   phoenix("Thu March 06 2008 Evening", "2", "(Sc", "550", "30.12"),
                   "3/06/2008|Evening|2|Scl|550|30.12"},
        HeaderCase{"layout 2", 1, "3/5/2008", layout2("TA", "  Distance: 550   Time: 30.12"),
                   "3/5/2008|Evening|4|A|550|NULL"},
        HeaderCase{"layout 2 one-letter T grade keeps it", 1, "3/5/2008",
                   layout2("T", "  Distance: 685"), "3/5/2008|Evening|4|T|685|NULL"},
        HeaderCase{"layout 2 TT", 1, "3/5/2008", layout2("TT", "  Distance: 685"),
                   "3/5/2008|Evening|4||685|NULL"},
        HeaderCase{"layout 2 blank grade", 2, "3/7/2008", layout2("", "  Distance: xx"),
                   "3/5/2008|Evening|4|Scl|0|NULL"},
        HeaderCase{"layout 2 short header", 1, "3/5/2008", "A", "3/5/2008|Evening|4|A|0|NULL"},
        HeaderCase{"layout 2 distance at the end of its line", 1, "3/5/2008", "B   Dist:550",
                   "3/5/2008|Evening|4|B|550|NULL"},
        HeaderCase{"layout 3", 3, "3/5/2008",
                   row({{1, "11"}, {6, "12/05/2008"}, {20, "550"}, {30, "GRADE  TAA"}}),
                   "12/05/2008|Evening|11|AA|550|0"},
        HeaderCase{"layout 3 without a grade", 3, "3/5/2008",
                   row({{1, "x"}, {6, "03/05/2008"}, {20, "5 50"}}), "3/05/2008|Evening|4||0|0"}),
    korvane::testing::NamedByItsWords());

TEST_F(ChartParserTest, RunnersAndPayoffsOfARaceThatWasNotStoredAreLeftOut) {
  // The card is longer than the TimeofDay field: the race is added without it and cannot be
  // found again, so its runners and payoffs would hang on no race.
  ChartContext context = contextFor(3, "3/5/2008", "Evening Performance");
  const std::string text =
      block({row({{1, "1"}, {6, "03/05/2008"}, {20, "550"}, {26, "GRADE A"}}),
             layout3Runner("2.00"), " ", row({{6, "ODDS DOG"}, {27, "$4.00"}})});
  // Race number 0 is passed, and the header's own number 1 is read.
  SaveRaceInfo(*db_, port_, context, text, 0);
  EXPECT_EQ(sql().query("SELECT count(*) FROM Races WHERE TimeofDay IS NULL").scalar(), "1");
  EXPECT_EQ(sql().query("SELECT count(*) FROM DogRaceHistory").scalar(), "0");
  EXPECT_EQ(sql().query("SELECT count(*) FROM Payouts").scalar(), "0");
  // The runners and payoffs are dropped without any message to port_.
  EXPECT_TRUE(port_.messages.empty());
}

// Remains of a page cut short, a tilde in the text, junk: a block without a race number, a
// date or a runner line stores nothing at all.
struct NotARaceCase {
  const char* what;
  int track;
  const char* calendar;
  int raceNumber;  // the number the download passes
  std::string block;
  friend std::ostream& operator<<(std::ostream& out, const NotARaceCase& c) {
    return out << c.what;
  }
};

class NotARaceTest : public TrackDbFixture, public ::testing::WithParamInterface<NotARaceCase> {};

// Each block must return NotARace, leave all five tables empty and send no message.
TEST_P(NotARaceTest, StoresNothing) {
  const NotARaceCase& c = GetParam();
  ChartContext context = contextFor(c.track, c.calendar);
  EXPECT_EQ(SaveRaceInfo(*db_, port_, context, c.block, c.raceNumber), RaceBlockOutcome::NotARace);
  for (const char* table : {"Races", "DogRaceHistory", "Dogs", "Kennels", "Payouts"})
    EXPECT_EQ(sql().query(std::string("SELECT count(*) FROM ") + table).scalar(), "0") << table;
  EXPECT_TRUE(port_.messages.empty());
}

// A complete layout 1 header (race 3, grade "(A") and runner block, so that each case below
// changes only one thing.
const std::string kDerbyHeader =
    row({{20, "Wed Mar 05 2008 Evening"}, {59, " 3"}, {71, "(A"}, {74, " 550"}, {88, "30.51"}});
const std::string kDerbyRunners =
    block({layout1Runner("2.00"), "SMITH'S BLK M 3/15/2005 SIRE x DAM", "1 ODDS DOG  4.00"});
// The layout 3 pair: the blank line ends the runners and the "$4.00" line at column 27 yields the
// one Payouts row seen in ARaceAlreadyStoredIsNotStoredAgain.
const std::string kGulfHeader = row({{1, "3"}, {6, "03/05/2008"}, {20, "550"}, {26, "GRADE A"}});
const std::string kGulfRunners = block({layout3Runner("2.00"), " ", row({{27, "$4.00"}})});

// Each block is a stored race with one piece taken out: the runners, the end of the runners, the
// race number (or a number of 0) or the date. The palm beach case shows that a passed race number
// of 2 does not make up for missing runner lines.
INSTANTIATE_TEST_SUITE_P(
    Blocks, NotARaceTest,
    ::testing::Values(
        NotARaceCase{"derby lane without runner lines", 0, "3/5/2008", 0, kDerbyHeader + "\r\n"},
        NotARaceCase{"derby lane cut in its runners", 0, "3/5/2008", 0,
                     kDerbyHeader + "\r\n" + layout1Runner("2.00")},
        NotARaceCase{"derby lane race number 0", 0, "3/5/2008", 0,
                     row({{20, "Wed Mar 05 2008 Evening"}, {59, " 0"}, {88, "30.51"}}) + "\r\n" +
                         kDerbyRunners},
        NotARaceCase{
            "derby lane without a race number", 0, "3/5/2008", 0,
            row({{20, "Wed Mar 05 2008 Evening"}, {88, "30.51"}}) + "\r\n" + kDerbyRunners},
        NotARaceCase{"derby lane without a date", 0, "3/5/2008", 0,
                     row({{59, " 3"}, {88, "30.51"}}) + "\r\n" + kDerbyRunners},
        NotARaceCase{"junk after a tilde", 1, "3/5/2008", 7, "\x01\xFE\x7F junk\r\n\x90\x91"},
        NotARaceCase{"palm beach without runner lines", 1, "3/5/2008", 2, "TA   Distance: 550\r\n"},
        NotARaceCase{"gulf park without a race number", 3, "3/5/2008", 0,
                     row({{6, "03/05/2008"}, {20, "550"}}) + "\r\n" + kGulfRunners},
        NotARaceCase{"gulf park without a date", 3, "3/5/2008", 0,
                     row({{1, "3"}, {20, "550"}}) + "\r\n" + kGulfRunners},
        NotARaceCase{"gulf park cut in its runners", 3, "3/5/2008", 0,
                     kGulfHeader + "\r\n" + layout3Runner("2.00") + "\r\n"}),
    NamedByItsWords());

// The second call returns AlreadyStored and adds no row to any of the three tables; the card is
// part of what identifies a race, so changing it stores the race again.
TEST_F(ChartParserTest, ARaceAlreadyStoredIsNotStoredAgain) {
  ChartContext context = contextFor(3, "3/5/2008");
  const std::string text = kGulfHeader + "\r\n" + kGulfRunners;
  EXPECT_EQ(SaveRaceInfo(*db_, port_, context, text, 0), RaceBlockOutcome::Stored);
  EXPECT_EQ(SaveRaceInfo(*db_, port_, context, text, 0), RaceBlockOutcome::AlreadyStored);
  EXPECT_EQ(sql().query("SELECT count(*) FROM Races").scalar(), "1");
  EXPECT_EQ(sql().query("SELECT count(*) FROM DogRaceHistory").scalar(), "1");
  EXPECT_EQ(sql().query("SELECT count(*) FROM Payouts").scalar(), "1");
  // Another card of the same date and number is another race.
  context.ChartTimeOfDay = "Afternoon";
  EXPECT_EQ(SaveRaceInfo(*db_, port_, context, text, 0), RaceBlockOutcome::Stored);
}

TEST_F(ChartParserTest, ARefusedFieldLeavesTheRestOfTheRow) {
  // A comment longer than the field is left out; the runner is still stored.
  const std::string runner = layout3Runner("2.00") + std::string(120, 'c');
  SaveDogHistory(*db_, port_, contextFor(3, "3/5/2008"), block({"", runner, " "}), 1);
  const QueryResult history = sql().query("SELECT FinishTime, Comments FROM DogRaceHistory");
  ASSERT_EQ(history.rowCount(), 1u);
  // The finish time "30.00" is stored as 30, which shows that the rest of the row went in.
  EXPECT_EQ(history.text(0, 0), "30");
  EXPECT_TRUE(isNull(history.value(0, 1)));
}

// A runner line of the layout of `track` with `name` (up to eight bytes) in the name columns.
std::string runnerNamed(int track, std::string_view name) {
  const std::string line = track == 0   ? layout1Runner("2.00")
                           : track == 3 ? layout3Runner("2.00")
                                        : layout2Runner("2.00");
  std::string padded(name);
  // resize pads a short name with spaces or cuts a long one to eight bytes, the width of "ODDS
  // DOG", so replacing the first eight bytes leaves every other column in place.
  padded.resize(8, ' ');
  return padded + line.substr(8);
}

// Names that name nothing, each as the second of four runners: the runner is left out and
// counted, the other three keep dogs of their own, and no nameless dog is made. (In layouts 1
// and 2 a line that begins below '9' ends the runners, and in layout 3 one that begins with a
// blank: such names are tried where they do not.)
TEST_F(ChartParserTest, ARunnerWithoutANameIsLeftOutAndCounted) {
  struct NameCase {
    const char* what;
    std::string_view name;
    std::vector<int> tracks;
  };
  const NameCase names[] = {
      {"no-break spaces", "\xA0\xA0", {0, 1, 3}},
      {"no-break then tabs", "\xA0\t\t", {0, 1, 3}},
      {"tabs", "\t\t", {3}},
      {"a dot", ".", {3}},
      {"punctuation", "- . -", {3}},
  };
  for (const NameCase& c : names) {
    for (const int track : c.tracks) {
      const std::string_view name = c.name;
      const char* what = c.what;
      SCOPED_TRACE(std::string(what) + " on track " + std::to_string(track));
      // The rows of the previous case are cleared so that the counts below belong to this case
      // alone.
      sql().execute("DELETE FROM DogRaceHistory");
      sql().execute("DELETE FROM Dogs");
      std::vector<std::string> lines = {"", runnerNamed(track, "DOG A"), runnerNamed(track, name),
                                        runnerNamed(track, "DOG C"), runnerNamed(track, "DOG D")};
      if (track == 3) {
        lines.push_back(" ");
      } else {
        lines.push_back("PEDIGREE");
        lines.push_back("1");
      }
      std::string text;
      for (const std::string& line : lines) text += line + "\r\n";
      // The return value of 1 is the one nameless runner that was left out.
      EXPECT_EQ(SaveDogHistory(*db_, port_, contextFor(track, "3/5/2008"), text, 1), 1);
      // Three distinct DogIDs, three rows and three Dogs: the nameless runner neither takes
      // another runner's dog nor creates one.
      EXPECT_EQ(sql().query("SELECT count(DISTINCT DogID) FROM DogRaceHistory").scalar(), "3");
      EXPECT_EQ(sql().query("SELECT count(*) FROM DogRaceHistory").scalar(), "3");
      EXPECT_EQ(sql().query("SELECT count(*) FROM Dogs").scalar(), "3");
    }
  }
}

TEST_F(ChartParserTest, AWinnerOrKennelWithoutANameIsNotAdded) {
  const std::string line = "SMITH'S BLK M 3/15/2005 SIRE x DAM";
  // The dog name here has no letters, so neither the dog nor the kennel "SMITH" is added.
  GetWinningDogInfo(*db_, port_, line, "\t.\xC2\xA0");
  EXPECT_EQ(sql().query("SELECT count(*) FROM Dogs").scalar(), "0");
  EXPECT_EQ(sql().query("SELECT count(*) FROM Kennels").scalar(), "0");

  // The kennel part before the apostrophe is only a blank and a tab, so no kennel is added, yet
  // the sire is still read from the rest of the line.
  GetWinningDogInfo(*db_, port_, " \t' BLK M 3/15/2005 SIRE x DAM", "FLYER");
  EXPECT_EQ(sql().query("SELECT count(*) FROM Kennels").scalar(), "0");
  EXPECT_EQ(sql().query("SELECT Sire FROM Dogs WHERE Name = 'FLYER'").scalar(), "SIRE");
}

struct PedigreeCase {
  const char* what;
  std::string line;
  std::string dog;      // Color|Sex|BirthDate|Sire|Dame|kennel name, when the line reads
  std::string failure;  // the box, when it does not
  friend std::ostream& operator<<(std::ostream& out, const PedigreeCase& c) {
    return out << c.what;
  }
};

class WinningDogInfoTest : public TrackDbFixture,
                           public ::testing::WithParamInterface<PedigreeCase> {};

TEST_P(WinningDogInfoTest, ReadsThePedigreeLine) {
  const PedigreeCase& c = GetParam();
  std::string name = "FLYER";
  // GetDogID puts FLYER in Dogs first, so even a line that fails leaves exactly one row, with
  // every field NULL.
  GetDogID(*db_, port_, name);
  GetWinningDogInfo(*db_, port_, c.line, "FLYER");
  const QueryResult dog = sql().query(
      "SELECT d.Color, d.Sex, d.BirthDate, d.Sire, d.Dame, k.Name FROM Dogs d "
      "LEFT JOIN Kennels k ON k.KennelID = d.KennelID WHERE d.Name = 'FLYER'");
  ASSERT_EQ(dog.rowCount(), 1u);
  std::string text;
  for (size_t i = 0; i < dog.columnCount(); ++i) text += (i ? "|" : "") + cellText(dog.value(0, i));
  // An empty failure means the line must be read with no message; otherwise exactly one message,
  // matching the expected text, must reach port_.
  if (c.failure.empty()) {
    EXPECT_EQ(text, c.dog) << c.what;
    EXPECT_TRUE(port_.messages.empty()) << c.what;
  } else {
    EXPECT_EQ(text, "NULL|NULL|NULL|NULL|NULL|NULL") << c.what;
    ASSERT_EQ(port_.messages.size(), 1u) << c.what;
    EXPECT_EQ(port_.messages[0].text, c.failure) << c.what;
  }
}

// The message holds three lines: a code, the error text, and where it happened along with the
// dog's name.
const std::string kInvalidCall =
    "5\nInvalid procedure call or argument\nGetWinningDogInfo sub. Dog Name is FLYER";

// Apostrophes are removed and the kennel's "'S" dropped: "O'NEIL'S" gives kennel ONEIL and
// "KIOWA'S SWEET" gives sire KIOWAS SWEET. Blanks around the sire and dam are trimmed, and
// single-byte letters are stored as UTF-8. A line with no " x ", no date, no text or a date at the
// start gives kInvalidCall, and a kennel too long for its field gives the field-size message.
INSTANTIATE_TEST_SUITE_P(
    Lines, WinningDogInfoTest,
    ::testing::Values(
        PedigreeCase{"apostrophes in the kennel",
                     "O'NEIL'S BLK M 3/15/2005 KIOWA'S SWEET x DAM'S DELIGHT",
                     "BLK|M|3/15/2005|KIOWAS SWEET|DAMS DELIGHT|ONEIL", ""},
        PedigreeCase{"two-letter colour, female",
                     "SMITH'S BD F 12/01/2006  BIG SIRE  x  LITTLE DAM ",
                     "BD|F|12/01/2006|BIG SIRE|LITTLE DAM|SMITH", ""},
        PedigreeCase{"single-byte letters", "JOS\xC9'S F\xC1WN F 1/02/2006 S\xC9 x D\xC1M",
                     "F\xC3\x81WN|F|1/02/2006|S\xC3\x89|D\xC3\x81M|JOS\xC3\x89", ""},
        PedigreeCase{"no sire and dam mark", "SMITH'S BLK M 3/15/2005 SIRE", "", kInvalidCall},
        PedigreeCase{"no date", "SMITH'S BLK M SIRE x DAM", "", kInvalidCall},
        PedigreeCase{"empty line", "", "", kInvalidCall},
        PedigreeCase{"the date at the start", "3/15/2005 SIRE x DAM", "", kInvalidCall},
        PedigreeCase{"a kennel longer than its field",
                     std::string(60, 'K') + "'S BLK M 3/15/2005 SIRE x DAM", "",
                     "3163\nThe field is too small to accept the amount of data you attempted to "
                     "add.  Try inserting or pasting less data.\nGetWinningDogInfo sub. Dog "
                     "Name is FLYER"}),
    korvane::testing::NamedByItsWords());

}  // namespace
}  // namespace korvane::testing

/*
 * Tests RaceProgram, which parses a track's entries page into per-race DogID lists. It also keeps
 * race headers (layouts A and C) or race information (layout B), and stores dogs and kennels in
 * the track database. The parameterized tests run five fixture pages over four tracks and compare
 * every stored dog with the expected fields. SetRaceKey then derives one race's card date, time of
 * day and MaxRaceID from its label. The edge tests edit fixture pages to check race splitting,
 * empty pages, headings, key dates, reparsing, nameless dogs and oversized kennel names.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/base/Text.h"
#include "core/handicap/RaceProgram.h"
#include "unit/handicap/HandicapFixture.h"

namespace korvane {
namespace {

// The expected dog, in the fields storedDog reads back; kennel holds the kennel's name, not its
// id.
struct Dog {
  std::string name, color, sex, birthDate, sire, dam, kennel;
};

struct ProgramCase {
  const char* file;
  int track;
  CalendarDate date;
  CardTime time;
  std::vector<std::string> headers;  // RaceHeaders (A, C) or RaceInfo (B), from race 1
  std::vector<std::vector<Dog>> races;
  std::string cardDate, cardTimeOfDay;  // after race 1's key is set
};

// The Wednesday of three of the five fixtures.
const CalendarDate kWed{2008, 3, 5};

const std::vector<ProgramCase>& programCases() {
  // A function-local static builds the table once and keeps the returned reference valid for
  // ValuesIn. Palm Beach's card date keeps the unpadded 3/5/2008, while Derby Lane's and Gulf
  // Park's pad the day to 3/05/2008.
  static const std::vector<ProgramCase> cases = {
      {"derby_lane_evening.htm",
       0,
       kWed,
       CardTime::Evening,
       {"Wednesday March 05 2008 Evening Grade C 550",
        "Wednesday March 05 2008 Evening Grade TA 660"},
       {{{"OBriens Rocket", "Brindle", "M", "3/15/2005", "", "", "Hi-Way Kennel"},
         {"Kiowa Sweet Pea Xy", "Red Fawn", "F", "12/01/2004", "", "", "DArcy Kennels"},
         {"Flying Ace", "Black", "M", "1/02/2006", "", "", "Hi-Way Kennel"}},
        {{"Flying Ace", "Black", "M", "1/02/2006", "", "", "Hi-Way Kennel"},
         {"Gold Rush", "White And Brindle", "F", "7/04/2005", "", "", "Sunshine Kennel"}}},
       "3/05/2008",
       "Evening"},
      {"phoenix_afternoon_old.htm",
       2,
       {2008, 3, 6},
       CardTime::Afternoon,
       {"Thursday March 06 2008 Afternoon Grade D 550"},
       {{{"Desert Storm", "Red", "M", "4/20/2005", "", "", "Cactus Kennel"},
         {"Cholla Cat", "Fawn", "F", "10/11/2005", "", "", "Cactus Kennel"}}},
       "3/06/2008",
       "Afternoon"},
      {"palm_beach_evening.html",
       1,
       kWed,
       CardTime::Evening,
       {"Race   1      Grade: C      Distance: 545", "Race   2      Grade: B      Distance: 660"},
       {{{"Caf\xC3\xA9 Noir", "Dark Brindle", "F", "2/3/2005", "Kiowa Mon Manny", "Noir Belle",
          "Luckys Kennel"},
         {"Palm Breeze", "Fawn", "M", "11/22/2004", "Gable Dodge", "Ocean Spray",
          "Sunshine Kennel"},
         // Post 3 is scratched: the dog of post 4 is the third of the list.
         {"Scratch Next Door", "Black", "M", "5/5/2005", "Craigie Whistler", "Night Owl",
          "Sunshine Kennel"}},
        {{"Palm Breeze", "Fawn", "M", "11/22/2004", "Gable Dodge", "Ocean Spray",
          "Sunshine Kennel"}}},
       "3/5/2008",
       "Evening"},
      {"phoenix_evening_new.htm",
       2,
       {2008, 3, 10},
       CardTime::Evening,
       {"Race   1      Grade: A      Distance: 685"},
       {{{"Sonoran Sun", "Red", "M", "4/20/2005", "Oneco Cufflinks", "Sandy", "Cactus Kennel"},
         {"Saguaro", "Brindle", "F", "9/9/2005", "Gable Dodge", "Tall One", "Mesa Kennel"}}},
       "3/10/2008",
       "Evening"},
      {"gulf_park_matinee.txt",
       3,
       kWed,
       CardTime::Afternoon,
       {"Wednesday March 5, 2008, Grade: AA, Length: 550",
        "Wednesday March 5, 2008, Grade: C, Length: 660"},
       {{{"Texas Two Step", "Red Brindle", "M", "3/15/2005", "Kiowa Mon Manny", "Dancing Queen",
          "Coastal Kennel"},
         {"Galveston Gal", "Fawn", "F", "2/3/2005", "Gable Dodge", "Island Girl", "Bayou Kennel"},
         // Neither "M., " nor "F., ": sex and colour are not stored.
         {"No Sex Shown", "", "", "1/12/2006", "Craigie Whistler", "Dark Night", "Bayou Kennel"}},
        {{"Texas Two Step", "Red Brindle", "M", "3/15/2005", "Kiowa Mon Manny", "Dancing Queen",
          "Coastal Kennel"}}},
       "3/05/2008",
       "Afternoon"},
  };
  return cases;
}

class RaceProgramTest : public testing::HandicapFixture,
                        public ::testing::WithParamInterface<ProgramCase> {
 protected:
  Dog storedDog(std::int64_t id) {
    // Exactly one row is expected per DogID. On any other count the failure is recorded and an
    // empty Dog comes back, so the field comparisons below fail instead of the test stopping.
    const QueryResult r = sql().query("SELECT * FROM Dogs WHERE DogID = ?", {Value(id)});
    EXPECT_EQ(r.rowCount(), 1u) << id;
    if (r.rowCount() != 1) return {};
    const std::string kennelID = r.text(0, "KennelID");
    // The mother's column is named Dame. An empty KennelID gives an empty kennel name.
    return {r.text(0, "Name"),
            r.text(0, "Color"),
            r.text(0, "Sex"),
            r.text(0, "BirthDate"),
            r.text(0, "Sire"),
            r.text(0, "Dame"),
            kennelID.empty() ? "" : GetKennelName(*db_, std::stoll(kennelID))};
  }
};

TEST_P(RaceProgramTest, ReadsEveryRaceAndDog) {
  const ProgramCase& c = GetParam();
  RaceProgram program;
  program.ParseEntries(fixture(c.file), Track(c.track), c.date, c.time, *db_, port_);

  // raceCount counts races from 1, and after parsing the program points at race 1.
  ASSERT_EQ(program.raceCount(), int(c.races.size()));
  EXPECT_EQ(program.CurrentRace, 1);
  const bool layoutB = program.layout == EntriesLayout::B;
  for (std::size_t race = 1; race <= c.races.size(); ++race) {
    SCOPED_TRACE("race " + std::to_string(race));
    EXPECT_EQ(layoutB ? program.RaceInfo[race] : program.RaceHeaders[race], c.headers[race - 1]);
    const std::string& list = program.RaceDogIDs[race];
    std::vector<Dog> dogs;
    std::size_t start = 0;
    // Splits the comma list by hand: each piece up to the next comma is a DogID, the last runs to
    // the end, and an empty list gives no dogs.
    while (!list.empty() && start <= list.size()) {
      const auto comma = list.find(',', start);
      dogs.push_back(storedDog(std::stoll(list.substr(start, comma - start))));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    // Dogs come back in list order, so the nth expected dog must be the nth listed.
    ASSERT_EQ(dogs.size(), c.races[race - 1].size()) << list;
    for (std::size_t i = 0; i < dogs.size(); ++i) {
      const Dog& want = c.races[race - 1][i];
      const Dog& got = dogs[i];
      EXPECT_EQ(got.name, want.name);
      EXPECT_EQ(got.color, want.color) << want.name;
      EXPECT_EQ(got.sex, want.sex) << want.name;
      EXPECT_EQ(got.birthDate, want.birthDate) << want.name;
      EXPECT_EQ(got.sire, want.sire) << want.name;
      EXPECT_EQ(got.dam, want.dam) << want.name;
      EXPECT_EQ(got.kennel, want.kennel) << want.name;
    }
  }
  // A dog met in two races is one dog.
  EXPECT_EQ(sql().query("SELECT count(*) FROM Dogs").scalar(),
            sql().query("SELECT count(DISTINCT Name) FROM Dogs").scalar());
  EXPECT_EQ(sql().query("SELECT count(*) FROM Dogs WHERE Name = 'Never Read'").scalar(), "0");
  EXPECT_TRUE(port_.messages.empty());
}

TEST_P(RaceProgramTest, RaceKeyOfRaceOne) {
  const ProgramCase& c = GetParam();
  // Race 1 is stored under the expected card date and time, so SetRaceKey can find it and take its
  // id as MaxRaceID.
  const std::int64_t stored = addRace(c.cardDate, 1, c.cardTimeOfDay);
  RaceProgram program;
  program.ParseEntries(fixture(c.file), Track(c.track), c.date, c.time, *db_, port_);
  // SetRaceKey works from RaceInfoLabel. For layouts A and C the test copies the header there
  // first, while layout B already has its label from parsing.
  if (program.layout != EntriesLayout::B) program.RaceInfoLabel = program.RaceHeaders[1];
  program.SetRaceKey(1, *db_, port_);

  EXPECT_EQ(program.CardDate, c.cardDate);
  EXPECT_EQ(program.CardTimeOfDay, c.cardTimeOfDay);
  EXPECT_EQ(program.CardRaceNumber, 1);
  EXPECT_EQ(program.MaxRaceID, std::to_string(stored));
  EXPECT_EQ(program.RaceInfoLabel, c.headers[0]);

  // Race 2 is not stored: no bound.
  if (program.raceCount() >= 2) {
    if (program.layout != EntriesLayout::B) program.RaceInfoLabel = program.RaceHeaders[2];
    program.SetRaceKey(2, *db_, port_);
    EXPECT_EQ(program.CardRaceNumber, 2);
    // A race that is not stored gets "999999" as MaxRaceID.
    EXPECT_EQ(program.MaxRaceID, "999999");
  }
  EXPECT_TRUE(port_.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Layouts, RaceProgramTest, ::testing::ValuesIn(programCases()),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so every
                           // other character of the file name becomes '_'.
                           std::string name = info.param.file;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

using RaceProgramEdges = testing::HandicapFixture;

TEST_F(RaceProgramEdges, TildeInThePageCutsAnExtraBlock) {
  std::string page = fixture("derby_lane_evening.htm");
  // The tilde goes just before a phrase of the two-race Derby Lane page, and with it the page
  // reads as three races.
  const auto at = page.find("Bumped 1st turn");
  ASSERT_NE(at, std::string::npos);
  page.insert(at, "~");
  RaceProgram program;
  program.ParseEntries(page, Track(0), kWed, CardTime::Evening, *db_, port_);
  EXPECT_EQ(program.raceCount(), 3);
}

TEST_F(RaceProgramEdges, PageWithoutRaceMarkersHasNoRaces) {
  RaceProgram program;
  // Neither an HTML page nor a plain text page without race markers yields a race.
  program.ParseEntries("<html><body>No program today</body></html>", Track(1), kWed,
                       CardTime::Evening, *db_, port_);
  EXPECT_EQ(program.raceCount(), 0);
  program.ParseEntries("nothing here", Track(3), kWed, CardTime::Evening, *db_, port_);
  EXPECT_EQ(program.raceCount(), 0);
}

TEST_F(RaceProgramEdges, GulfParkCardDateAndTimeFromTheFirstHeader) {
  const struct {
    const char* heading;
    const char* date;
    const char* time;
  } cases[] = {
      {"Gulf Greyhound Park - Wednesday March 5, 2008 - Matinee - Race 1", "3/05/2008",
       "Afternoon"},
      {"Gulf Greyhound Park - Friday December 12, 2008 - Evening - Race 1", "12/12/2008",
       "Evening"},
      {"Gulf Greyhound Park - Saturday May 31, 2008 - Afternoon - Race 1", "5/31/2008",
       "Afternoon"},
  };
  for (const auto& c : cases) {
    // A minimal Gulf Park page: the heading, a distance and grade line, and the trailer line, with
    // CRLF line ends.
    const std::string page = std::string(c.heading) +
                             "\r\n550 Yards                                              Grade: B"
                             "\r\nThis data may be subject to revision prior to post time\r\n";
    RaceProgram program;
    // The heading wins over the date and evening passed in: Matinee reads as Afternoon, and the
    // day is padded to two digits while the month is not.
    program.ParseEntries(page, Track(3), kWed, CardTime::Evening, *db_, port_);
    ASSERT_EQ(program.raceCount(), 1);
    EXPECT_EQ(program.CardDate, c.date) << c.heading;
    EXPECT_EQ(program.CardTimeOfDay, c.time) << c.heading;
    // The race has no dogs, so its list is empty.
    EXPECT_EQ(program.RaceDogIDs[1], "");
  }
}

TEST(RaceProgramHeading, NamesTheCardsDateAndTimeOfDayOnEveryLayout) {
  const struct {
    EntriesLayout layout;
    const char* info;
    const char* time;
    const char* heading;
  } cases[] = {
      // Layout A holds both already.
      {EntriesLayout::A, "Wednesday March 05 2008 Evening Grade: C 550", "Evening",
       "Wednesday March 05 2008 Evening Grade: C 550"},
      // Layout B holds neither.
      {EntriesLayout::B, "Race   1      Grade:   TB      Distance:   660", "Afternoon",
       "3/5/2008 Afternoon   Race   1      Grade:   TB      Distance:   660"},
      // Gulf Park holds the date: the time of day follows it.
      {EntriesLayout::C, "Wednesday June 3, 2009, Grade: AA, Length: 550", "Evening",
       "Wednesday June 3, 2009 Evening, Grade: AA, Length: 550"},
      {EntriesLayout::C, "Wednesday June 3, 2009", "Afternoon", "Wednesday June 3, 2009 Afternoon"},
      // No time of day known: the information as it is.
      {EntriesLayout::C, "Wednesday June 3, 2009, Grade: AA", "",
       "Wednesday June 3, 2009, Grade: AA"},
  };
  for (const auto& c : cases) {
    RaceProgram program;
    program.layout = c.layout;
    program.RaceInfoLabel = c.info;
    // CardDate shows only in the layout B heading, which starts with it.
    program.CardDate = "3/5/2008";
    program.CardTimeOfDay = c.time;
    EXPECT_EQ(program.CardHeading(), c.heading) << c.info;
  }
}

TEST_F(RaceProgramEdges, LayoutAKeyDateTakesTheStoredForm) {
  const struct {
    int track;
    const char* label;
    const char* date;
  } cases[] = {
      {0, "Wednesday March 05 2008 Evening Grade C 550", "3/05/2008"},
      {0, "Wednesday March 5 2008 Evening Grade C 550", "3/05/2008"},
      {2, "Thursday March 06 2008 Evening Grade C 550", "3/06/2008"},
      // Phoenix charts from 3/7/2008 are stored under the calendar date.
      {2, "Saturday March 08 2008 Evening Grade C 550", "3/8/2008"},
      {0, "Grade C 550", "/550/"},
  };
  const auto stored = addRace("3/8/2008", 4, "Evening");
  for (const auto& c : cases) {
    RaceProgram program;
    program.track = Track(c.track);
    program.layout = EntriesLayout::A;
    program.RaceInfoLabel = c.label;
    // SetRaceKey derives CardDate from the label for layout A, and only the 3/8/2008 case matches
    // the stored race 4.
    program.SetRaceKey(4, *db_, port_);
    EXPECT_EQ(program.CardDate, c.date) << c.label;
    if (std::string(c.date) == "3/8/2008") {
      EXPECT_EQ(program.MaxRaceID, std::to_string(stored));
    }
  }
}

TEST_F(RaceProgramEdges, ParsingAgainReplacesTheProgram) {
  RaceProgram program;
  program.ParseEntries(fixture("derby_lane_evening.htm"), Track(0), kWed, CardTime::Evening, *db_,
                       port_);
  // The second parse, a layout B page of one race, must drop the Derby Lane races and headers.
  program.ParseEntries(fixture("phoenix_evening_new.htm"), Track(2), {2008, 3, 10},
                       CardTime::Evening, *db_, port_);
  EXPECT_EQ(program.raceCount(), 1);
  EXPECT_EQ(program.layout, EntriesLayout::B);
  // Both lists hold the placeholder at index 0 plus the one race.
  EXPECT_EQ(program.RaceInfo.size(), 2u);
  EXPECT_EQ(program.RaceHeaders.size(), 2u);
}

// A dog of each layout's program renamed to white space or punctuation of the same width: it is
// left out and counted, every listed dog has an identity of its own, and no nameless dog or
// kennel is stored.
TEST_F(RaceProgramEdges, ADogWithoutANameIsLeftOutAndCounted) {
  const struct {
    const char* file;
    int track;
    CalendarDate date;
    std::string name;
    int listed;  // dogs still listed in race 1 (the renamed one runs there)
  } pages[] = {
      {"derby_lane_evening.htm", 0, kWed, "Flying Ace", 2},
      {"palm_beach_evening.html", 1, kWed, "Palm Breeze", 2},
      {"phoenix_evening_new.htm", 2, {2008, 3, 10}, "Saguaro", 1},
      {"gulf_park_matinee.txt", 3, kWed, "Galveston Gal", 2},
  };
  // The blanks are a tab, a full stop, the byte 0xA0 and a mix of these.
  const std::string blanks[] = {"\t", ".", "\xA0", "-\xA0."};
  for (const auto& page : pages) {
    for (const std::string& blank : blanks) {
      SCOPED_TRACE(std::string(page.file) + " with '" + blank + "'");
      std::string text = fixture(page.file);
      std::string nameless;
      while (nameless.size() < page.name.size()) nameless += blank;
      nameless.resize(page.name.size(), ' ');
      const int occurrences = [&] {
        int n = 0;
        // Each search restarts from the beginning; the loop ends because the replacement never
        // contains the name.
        for (auto at = text.find(page.name); at != std::string::npos; at = text.find(page.name)) {
          text.replace(at, page.name.size(), nameless);
          ++n;
        }
        return n;
      }();
      ASSERT_GT(occurrences, 0);
      RaceProgram program;
      program.ParseEntries(text, Track(page.track), page.date, CardTime::Evening, *db_, port_);
      // RunnersWithoutName counts every replaced occurrence, including a dog listed in more than
      // one race.
      EXPECT_EQ(program.RunnersWithoutName, occurrences);
      std::vector<std::string> ids;
      for (int race = 1; race <= program.raceCount(); ++race)
        for (std::string_view id : split(program.RaceDogIDs[race], ","))
          if (!id.empty()) ids.emplace_back(id);
      // Race 1 lists one dog fewer than the plain page: the nameless one is left out.
      EXPECT_EQ(split(program.RaceDogIDs[1], ",").size(), std::size_t(page.listed));
      // No listed id is zero or negative.
      for (const std::string& id : ids) EXPECT_GT(std::stoll(id), 0);
      // Every stored dog and kennel name must pass namesSomething, so no blank or punctuation-only
      // name is stored.
      for (const char* table : {"Dogs", "Kennels"}) {
        const QueryResult names = sql().query(std::string("SELECT Name FROM ") + table);
        for (std::size_t row = 0; row < names.rowCount(); ++row)
          EXPECT_TRUE(namesSomething(names.text(row, 0))) << table << " '" << names.text(row, 0);
      }
    }
  }
}

class RaceProgramKennel : public testing::HandicapFixture {};

// A kennel name longer than the Kennels table holds (a damaged or hostile page): the dog is
// read and stored without a kennel, and the rest of the program with it.
TEST_F(RaceProgramKennel, ANameTooLongForItsFieldLeavesTheDogWithoutAKennel) {
  std::string page = fixture("phoenix_evening_new.htm");
  const std::string kennel = "Cactus Kennel";
  // Replaces the first "Cactus Kennel", Sonoran Sun's kennel, with 300 letters.
  page.replace(page.find(kennel), kennel.size(), std::string(300, 'K'));
  RaceProgram program;
  program.ParseEntries(page, Track(2), {2008, 3, 10}, CardTime::Evening, *db_, port_);
  ASSERT_EQ(program.raceCount(), 1);
  // One comma means both dogs are still listed.
  EXPECT_EQ(std::count(program.RaceDogIDs[1].begin(), program.RaceDogIDs[1].end(), ','), 1)
      << program.RaceDogIDs[1];
  const QueryResult kennels = sql().query("SELECT Name FROM Kennels ORDER BY KennelID");
  // Only Mesa Kennel is stored, so Sonoran Sun is left without a kennel.
  ASSERT_EQ(kennels.rowCount(), 1u);
  EXPECT_EQ(kennels.text(0, "Name"), "Mesa Kennel");
}

}  // namespace
}  // namespace korvane

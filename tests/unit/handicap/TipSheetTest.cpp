/*
 * Checks the tip sheet writer. PrintToFile rebuilds each race through a ShowRace callback, writes
 * the sheet into the session folder's Picks directory, and reports status, progress and replace
 * questions through the fixture's port. The fixture holds two race cards and a program sized to
 * them. shows() records every race the callback is asked for, so tests can check the rebuild
 * order. TipSheetTitle, TipSheetLines and GeneralDateText are checked directly for the file name,
 * the line layout and the printed time.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "core/base/NumberedError.h"
#include "core/handicap/RaceProgram.h"
#include "core/handicap/TipSheet.h"
#include "unit/handicap/HandicapFixture.h"

namespace korvane {
namespace {

// The separator row between race blocks and under the heading: 89 dashes.
const std::string kDashes(89, '-');

// The nine strings of each dog go in the order Speed, Break, Close, Class, Trouble, PR, Post,
// Name, Kennel.
RaceCard card(int race, const std::string& info,
              const std::vector<std::array<const char*, 9>>& dogs) {
  RaceCard c;
  c.raceNumber = race;
  c.raceLabel = "Race # " + std::to_string(race);
  c.raceInfo = info;
  // An empty row comes before the dogs, so a card of n dogs has n + 1 rows; the expected sheets
  // print only the dog rows.
  c.rows.emplace_back();
  for (const auto& d : dogs) {
    RaceCard::Row row;
    row[RaceCard::Speed] = d[0];
    row[RaceCard::Break] = d[1];
    row[RaceCard::Close] = d[2];
    row[RaceCard::Class] = d[3];
    row[RaceCard::Trouble] = d[4];
    row[RaceCard::PR] = d[5];
    row[RaceCard::Post] = d[6];
    row[RaceCard::Name] = d[7];
    row[RaceCard::Kennel] = d[8];
    c.rows.push_back(row);
  }
  return c;
}

// Builds a time point from local wall-clock fields through mktime, so the printed time reads the
// same fields whatever the machine's time zone.
std::chrono::system_clock::time_point localTime(int year, int month, int day, int hour, int min,
                                                int sec) {
  std::tm t{};
  // tm counts years from 1900 and months from 0, so 2008 and March become 108 and 2.
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = min;
  t.tm_sec = sec;
  // With -1, mktime works out for itself whether daylight saving applies on that date.
  t.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&t));
}

class TipSheetTest : public testing::HandicapFixture {
 protected:
  // Race 1 has two dogs; race 2 has one dog with an empty kennel. The byte-for-byte test expects
  // exactly these strings.
  std::vector<RaceCard> cards = {
      card(1, "3/5/2008 Evening Grade C 550",
           {{"100", "93", "69", "70", "50", "100", "2", "Fast Eddie", "Hare Kennel"},
            {"0", "43", "67", "0", "100", "0", "1", "Slow Poke", "Turtle Kennel"}}),
      card(2, "3/5/2008 Evening Grade D 660",
           {{"40", "0", "0", "0", "0", "400", "1", "Loner", ""}}),
  };

  // A program of as many races as cards, showing race 1.
  RaceProgram program() {
    RaceProgram p;
    // One entry more than there are cards; with two cards PrintToFile walks races 1 and 2.
    p.RaceDogIDs.assign(cards.size() + 1, "");
    p.RaceInfoLabel = cards[0].raceInfo;
    p.CardDate = "3/5/2008";
    p.CardTimeOfDay = "Evening";
    return p;
  }

  // shown is captured by reference and must outlive the callback. cards.at throws for a race
  // outside 1..cards.size().
  ShowRace shows(std::vector<int>& shown) {
    return [this, &shown](int race) -> std::optional<RaceCard> {
      shown.push_back(race);
      return cards.at(race - 1);
    };
  }
};

TEST_F(TipSheetTest, FileLayoutByteForByte) {
  // CRLF line ends, a single space on the blank lines, tabs between columns, and no Kennel column;
  // the race label is padded before the race information.
  const std::string expected =
      "Picks for Derby Lane 3-5-2008 Evening\r\n"
      " \r\n"
      "Printed at time 3/5/2008 7:05:09 PM\r\n"
      " \r\n" +
      kDashes +
      "\r\n"
      "Race # 1       3/5/2008 Evening Grade C 550\r\n"
      "  Speed\tBreak\tClose\tClass\tTroub\tPR\tPost\tDog Name\r\n"
      "  100\t93\t69\t70\t50\t100\t2\tFast Eddie\r\n"
      "  0\t43\t67\t0\t100\t0\t1\tSlow Poke\r\n" +
      kDashes +
      "\r\n"
      "Race # 2       3/5/2008 Evening Grade D 660\r\n"
      "  Speed\tBreak\tClose\tClass\tTroub\tPR\tPost\tDog Name\r\n"
      "  40\t0\t0\t0\t0\t400\t1\tLoner\r\n";

  std::vector<int> shown;
  Session& s = session(Track(0));
  const auto file =
      PrintToFile(s, program(), shows(shown), localTime(2008, 3, 5, 19, 5, 9)).value();
  EXPECT_EQ(file, folder_.path() / "Picks" / "Picks for Derby Lane 3-5-2008 Evening.txt");
  EXPECT_EQ(folder_.read(file), expected);
  // Every race rebuilt in turn, and race 1 shown again at the end.
  EXPECT_EQ(shown, (std::vector<int>{1, 2, 1}));
  EXPECT_EQ(port_.statuses,
            (std::vector<std::string>{"Writing Picks to Picks.txt File...", "Ready..."}));
  // Progress runs 0, 1, 2 out of two races, and then -1, -1 once the writing is done.
  EXPECT_EQ(port_.progressCalls,
            (std::vector<std::pair<int, int>>{{0, 2}, {1, 2}, {2, 2}, {-1, -1}}));

  // Written again: the file holds only the new copy.
  cards.pop_back();
  // Midnight plus one second prints as 12:00:01 AM, not 0:00:01.
  PrintToFile(s, program(), shows(shown), localTime(2008, 3, 5, 0, 0, 1));
  const std::string again = folder_.read(file);
  EXPECT_EQ(again.find("Loner"), std::string::npos);
  EXPECT_NE(again.find("Printed at time 3/5/2008 12:00:01 AM\r\n"), std::string::npos);
  // One race: no dash line after its block.
  EXPECT_TRUE(again.ends_with("\t1\tSlow Poke\r\n"));
}

TEST_F(TipSheetTest, LayoutBSheetIsNamedByTheCardsDateAndTime) {
  // Under layout A this text would title the sheet "Race   1", as the TipSheetTitle cases show;
  // layout B names the sheet by CardDate and CardTimeOfDay instead.
  for (auto& c : cards) c.raceInfo = "Race   1      Grade: C      Distance: 545";
  RaceProgram p = program();
  p.layout = EntriesLayout::B;
  p.RaceInfoLabel = cards[0].raceInfo;
  std::vector<int> shown;
  const auto file = PrintToFile(session(Track(1)), p, shows(shown)).value();
  EXPECT_EQ(file.filename(), "Picks for Palm Beach 3-5-2008 Evening.txt");
  EXPECT_TRUE(folder_.read(file).starts_with("Picks for Palm Beach 3-5-2008 Evening\r\n"));
}

TEST_F(TipSheetTest, RaceLabelsPadToTheSameColumn) {
  // Five heading lines (title, blank, printed time, blank, dashes) put the first label at index 5.
  // Each dogless race takes a label and a column heading, and a dash line comes before the next
  // race, so the second label is at index 8.
  const auto lines = TipSheetLines("T", "now", {card(9, "Info", {}), card(10, "Info", {})});
  EXPECT_EQ(lines[5], "Race # 9       Info");
  EXPECT_EQ(lines[8], "Race # 10      Info");
  EXPECT_EQ(lines[5].find("Info"), lines[8].find("Info"));
}

TEST_F(TipSheetTest, SixDogsGiveSixLines) {
  std::vector<std::array<const char*, 9>> dogs(6, {"1", "2", "3", "4", "5", "6", "7", "Dog", ""});
  const auto lines = TipSheetLines("T", "now", {card(1, "Info", dogs)});
  // Five heading lines, a label, a column heading and one line per dog; no dash line follows the
  // last race.
  EXPECT_EQ(lines.size(), 5u + 2u + 6u);
}

// The title keeps the information text before "Grade", trimmed. Slashes and backslashes become
// dashes and ".." shrinks to ".". CR, LF, tab and DEL are dropped. The card's time of day ends
// each title and is not repeated when the text already ends with it.
TEST(TipSheetTitle, FromTheInformationTextMadeSafe) {
  const struct {
    const char* info;
    const char* title;
  } cases[] = {
      {"3/5/2008 Evening Grade C 550", "Picks for Derby Lane 3-5-2008 Evening"},
      {"  Wednesday March 05 2008 Evening Grade C 550",
       "Picks for Derby Lane Wednesday March 05 2008 Evening"},
      {"../../etc/passwd Grade C", "Picks for Derby Lane .-.-etc-passwd Evening"},
      {"..\\..\\win Grade C", "Picks for Derby Lane .-.-win Evening"},
      {"a\r\nb\tc\x7F Grade", "Picks for Derby Lane abc Evening"},
      {"Race   1      Grade: C      Distance: 545", "Picks for Derby Lane Race   1 Evening"},
      // Without "Grade": the card's date and time.
      {"Race 1 Distance: 545", "Picks for Derby Lane 3-5-2008 Evening"},
      // Gulf Park: no comma left hanging, and the card's time of day named.
      {"Wednesday June 3, 2009, Grade: AA, Length: 550",
       "Picks for Derby Lane Wednesday June 3, 2009 Evening"},
      {"Wednesday June 3, 2009 ,  Grade: AA",
       "Picks for Derby Lane Wednesday June 3, 2009 Evening"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TipSheetTitle("Derby Lane", c.info, "3/5/2008", "Evening"), c.title) << c.info;
  // An empty information text falls back to the card date, which is cleaned the same way: "../x"
  // becomes ".-x".
  EXPECT_EQ(TipSheetTitle("Gulf Park", "", "../x", "Evening"), "Picks for Gulf Park .-x Evening");
}

TEST_F(TipSheetTest, GulfParkAfternoonAndEveningCardsAreTwoFiles) {
  const struct {
    const char* time;
    const char* file;
  } cases[] = {
      {"Afternoon", "Picks for Gulf Park Wednesday June 3, 2009 Afternoon.txt"},
      {"Evening", "Picks for Gulf Park Wednesday June 3, 2009 Evening.txt"},
  };
  Session& s = session(Track(3));
  for (const auto& c : cases) {
    RaceProgram p = program();
    // Layout C with a Gulf Park text: the title keeps the text before ", Grade" and appends
    // CardTimeOfDay, so a day's two cards get different file names.
    p.layout = EntriesLayout::C;
    p.RaceInfoLabel = "Wednesday June 3, 2009, Grade: AA, Length: 550";
    p.CardDate = "6/03/2009";
    p.CardTimeOfDay = c.time;
    std::vector<int> shown;
    const auto file = PrintToFile(s, p, shows(shown));
    ASSERT_TRUE(file) << c.time;
    EXPECT_EQ(file->filename(), c.file);
  }
  // Neither replaced the other, and nobody was asked.
  for (const auto& c : cases)
    EXPECT_TRUE(std::filesystem::exists(folder_.path() / "Picks" / c.file));
  // Different names mean neither write found an existing sheet, so no replace question was raised.
  EXPECT_TRUE(port_.asks.empty());
}

TEST_F(TipSheetTest, ReplacingASheetIsAskedFirst) {
  Session& s = session(Track(0));
  std::vector<int> shown;
  const auto file = PrintToFile(s, program(), shows(shown), localTime(2008, 3, 5, 19, 5, 9));
  ASSERT_TRUE(file);
  const std::string first = folder_.read(*file);
  ASSERT_TRUE(port_.asks.empty());

  // No: the sheet stays as it was, and no race is rebuilt for nothing.
  shown.clear();
  // The port answers the next question with No.
  port_.answers = {Answer::No};
  // A refusal returns an empty result before any race is rebuilt; the empty shown list proves it.
  EXPECT_FALSE(PrintToFile(s, program(), shows(shown), localTime(2008, 3, 6, 8, 0, 0)));
  EXPECT_EQ(folder_.read(*file), first);
  EXPECT_TRUE(shown.empty());
  ASSERT_EQ(port_.asks.size(), 1u);
  EXPECT_EQ(port_.asks[0].text,
            "The tip sheet \"Picks for Derby Lane 3-5-2008 Evening.txt\" is already in the Picks "
            "folder.  Replace it?");
  EXPECT_EQ(port_.asks[0].buttons, Buttons::YesNo);

  // Yes: replaced by the new copy.
  port_.answers = {Answer::Yes};
  ASSERT_TRUE(PrintToFile(s, program(), shows(shown), localTime(2008, 3, 6, 8, 0, 0)));
  EXPECT_NE(folder_.read(*file).find("Printed at time 3/6/2008 8:00:00 AM"), std::string::npos);
  // Each write onto an existing sheet asks once, so the No and the Yes account for two questions.
  EXPECT_EQ(port_.asks.size(), 2u);
}

TEST_F(TipSheetTest, UnwritableFileIsAFailure) {
  Session& s = session(Track(0));
  // A directory at the sheet's path makes opening that path for writing fail.
  std::filesystem::create_directories(folder_.path() / "Picks" /
                                      "Picks for Derby Lane 3-5-2008 Evening.txt");
  std::vector<int> shown;
  EXPECT_THROW(PrintToFile(s, program(), shows(shown)), NumberedError);
  // Even when the write fails, the status is set back to Ready.
  EXPECT_EQ(port_.statuses.back(), "Ready...");
}

TEST(TipSheetTime, GeneralDateForm) {
  // Month and day carry no leading zeros. The clock is 12-hour with an unpadded hour and padded
  // minutes and seconds; 12:30 is PM.
  EXPECT_EQ(GeneralDateText(localTime(2008, 12, 25, 12, 30, 0)), "12/25/2008 12:30:00 PM");
  EXPECT_EQ(GeneralDateText(localTime(2008, 1, 2, 9, 4, 5)), "1/2/2008 9:04:05 AM");
}

}  // namespace
}  // namespace korvane

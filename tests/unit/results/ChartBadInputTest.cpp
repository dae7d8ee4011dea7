/*
 * Feeds broken chart text to SaveRaceInfo and SavePayOuts under every layout and checks that rows
 * stored earlier from good charts do not change. SetUp stores one race from each of three fixtures
 * and takes a text snapshot of their rows. feed stores every junk text under all ten contexts in
 * one committed transaction, then takes the snapshot again. The tests differ only in the junk:
 * random bytes, fixtures cut every seven bytes, lines cut to set widths, a megabyte of noise, and
 * quotes and markup inside fields.
 */
#include <gtest/gtest.h>

#include <random>

#include "core/results/ChartParser.h"
#include "core/results/PayoutParser.h"
#include "unit/TrackDbFixture.h"
#include "unit/results/ChartTestSupport.h"

namespace korvane::testing {
namespace {

// Every layout, on an ordinary and a schooling card.
std::vector<ChartContext> allLayouts() {
  std::vector<ChartContext> contexts;
  // Five track and date pairs; track 2 is given two dates.
  for (const auto& [track, calendar] : std::vector<std::pair<int, std::string>>{
           {0, "3/5/2008"}, {2, "3/6/2008"}, {1, "3/5/2008"}, {2, "3/7/2008"}, {3, "3/5/2008"}}) {
    for (const char* card : {"Evening", "Schooling"}) {
      ChartContext context;
      context.track = Track(track);
      // calendarDate and ChartDate hold the same date, once parsed and once as text.
      context.calendarDate = CalendarDate::parse(calendar).value();
      context.ChartDate = calendar;
      context.ChartTimeOfDay = card;
      contexts.push_back(context);
    }
  }
  return contexts;
}

// Broken pages must not crash, hang, or touch the rows already stored: a good race of each
// layout is stored first and read back after the junk.
class ChartBadInputTest : public TrackDbFixture {
 protected:
  void SetUp() override {
    TrackDbFixture::SetUp();
    for (const char* name : {"dl-evening", "pb-evening", "gp-evening"}) {
      ChartFixture fixture = loadChartFixture(name);
      // Each fixture's block is stored under its own context and race number.
      SaveRaceInfo(*db_, port_, fixture.context, fixture.block, fixture.raceNumber);
    }
    before_ = storedRows();
    // FLYING EAGLE is a name from these fixtures; finding it shows the snapshot holds the stored
    // rows. The snapshot is printed if the check fails.
    ASSERT_NE(before_.find("|FLYING EAGLE|"), std::string::npos) << before_;
  }

  // The rows that stood before the junk, as they stand now.
  std::string storedRows() {
    std::string out;
    // The id limits keep the snapshot to the lowest ids, so rows the junk adds with higher ids
    // leave it unchanged. Ordering by rowid keeps the text stable.
    for (const char* query :
         {"SELECT * FROM Races WHERE RaceID <= 3 ORDER BY rowid",
          "SELECT * FROM DogRaceHistory WHERE RaceID <= 3 ORDER BY rowid",
          "SELECT * FROM Payouts WHERE RaceID <= 3 ORDER BY rowid",
          // A later chart that names a dog may give it new details; the dog stays itself.
          "SELECT DogID, Name FROM Dogs WHERE DogID <= 13 ORDER BY rowid",
          "SELECT * FROM Kennels WHERE KennelID <= 1 ORDER BY rowid"}) {
      const CachedStatement st = sql().prepare(query);
      // The queries take no parameters, so nothing is bound.
      st->bind({});
      while (st->step()) {
        // Each cell is followed by "|", so a row of a and b reads "a|b|"; "--" ends each table.
        for (int i = 0; i < st->columnCount(); ++i) out += cellText(st->column(i)) + "|";
        out += "\n";
      }
      out += "--\n";
    }
    return out;
  }

  // Each text as a block of every layout, within one transaction as the download stores a page.
  void feed(const std::vector<std::string>& texts) {
    Transaction page(sql());
    for (const std::string& text : texts) {
      for (ChartContext context : allLayouts()) {
        // Each text goes in as race 1 and as the payouts of race 999.
        SaveRaceInfo(*db_, port_, context, text, 1);
        SavePayOuts(*db_, port_, context, text, 999);
      }
    }
    // The snapshot is compared after the commit, so it sees what a stored page would leave.
    page.commit();
    EXPECT_EQ(storedRows(), before_);
  }

  std::string before_;
};

TEST_F(ChartBadInputTest, BinaryJunk) {
  // A fixed seed makes the same junk on every run.
  std::mt19937 random(20080305);
  std::vector<std::string> texts = {"", "\r\n", "\n\n\n", "~", "\r", std::string(1, '\0')};
  for (int i = 0; i < 60; ++i) {
    // Lengths run from 0 to 599 bytes.
    std::string text(random() % 600, '\0');
    for (char& c : text) {
      // Mostly printable, with line breaks and digits to reach the runner and payoff rules.
      const unsigned r = random() % 100;
      // Out of 100 draws: 8 LF, 2 CR, 15 digits, 10 spaces, and 65 bytes of any value.
      c = r < 8    ? '\n'
          : r < 10 ? '\r'
          : r < 25 ? static_cast<char>('0' + random() % 10)
          : r < 35 ? ' '
                   : static_cast<char>(random() % 256);
    }
    texts.push_back(std::move(text));
  }
  feed(texts);
}

TEST_F(ChartBadInputTest, ChartsCutOffAnywhere) {
  for (const std::string& name : chartFixtureNames()) {
    const std::string block = loadChartFixture(name).block;
    std::vector<std::string> cuts;
    // Prefixes of 0, 7, 14 and so on bytes, all shorter than the block; the whole block is never
    // fed.
    for (size_t length = 0; length < block.size(); length += 7)
      cuts.push_back(block.substr(0, length));
    feed(cuts);
  }
}

TEST_F(ChartBadInputTest, LinesShorterThanTheColumns) {
  for (const std::string& name : chartFixtureNames()) {
    const std::string block = loadChartFixture(name).block;
    std::vector<std::string> texts;
    for (size_t width : {0, 1, 2, 5, 17, 22, 30, 40, 45, 50, 56, 60, 64, 70, 73, 90}) {
      std::string text;
      size_t start = 0;
      while (start < block.size()) {
        size_t end = block.find("\r\n", start);
        if (end == std::string::npos) end = block.size();
        // Each line is cut to at most width characters and given a CRLF. A last line without CRLF
        // is still kept.
        text += block.substr(start, std::min(width, end - start)) + "\r\n";
        // Skips past the CRLF; past the end of the block the loop stops.
        start = end + 2;
      }
      texts.push_back(std::move(text));
    }
    feed(texts);
  }
}

TEST_F(ChartBadInputTest, AMegabyteOfGarbage) {
  std::mt19937 random(1);
  std::string lines(1 << 20, ' ');
  for (char& c : lines) c = static_cast<char>(random() % 256);
  std::string oneLine = lines;
  // oneLine loses every line feed, so it is one line a megabyte long.
  std::erase(oneLine, '\n');
  // Every 61st byte becomes a line feed, giving lines of 60 random bytes plus any line feeds
  // already drawn.
  for (size_t i = 60; i < lines.size(); i += 61) lines[i] = '\n';
  feed({lines, oneLine});
}

TEST_F(ChartBadInputTest, QuotesAndMarkupAreStoredAsText) {
  // A runner row whose name field holds a quote, a bracket and a semicolon, and whose comments
  // hold quotes, dashes and markup.
  const std::string runner = row({{1, "BOBBY'); DROP TAB"},
                                  {18, "70"},
                                  {22, "1"},
                                  {24, "1"},
                                  {26, "1"},
                                  {31, "1"},
                                  {36, "1"},
                                  {44, "30.00"},
                                  {50, "2.00"},
                                  {56, "\"quoted\" -- ~ ' ; <b>"}});
  const std::string text = block(
      {row({{20, "Wed March 05 2008 Evening"}, {59, "9"}, {71, "A"}, {74, "550"}, {88, "30.00"}}),
       runner, "KENNEL'S BLK M 1/01/2005 S x D", "1"});
  // The first context is track 0 on its Evening card.
  ChartContext derbyLane = allLayouts().front();
  SaveRaceInfo(*db_, port_, derbyLane, text, 0);
  // The comments come back byte for byte, quotes and markup included.
  EXPECT_EQ(sql()
                .query("SELECT Comments FROM DogRaceHistory WHERE DogID = "
                       "(SELECT DogID FROM Dogs WHERE Name = 'BOBBY); DROP TAB')")
                .scalar(),
            "\"quoted\" -- ~ ' ; <b>");
  // Storing this race left the earlier rows as they were.
  EXPECT_EQ(storedRows(), before_);
}

}  // namespace
}  // namespace korvane::testing

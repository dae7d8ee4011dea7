/*
 * Tests downloading a race program. The downloader builds the card's address for the session's
 * track, fetches it through an injected page fetcher, parses it into a RaceProgram and returns an
 * outcome. Status, progress and message text go to the fixture's port. The site helper answers
 * every address with one fixed text and records each address asked, so the tests can check both
 * the request and how failures are told. A failed or unparsable page keeps the earlier program,
 * and a Download started from inside a running one is refused.
 */
#include <gtest/gtest.h>

#include "core/handicap/EntriesDownloader.h"
#include "unit/handicap/HandicapFixture.h"

namespace korvane {
namespace {

class EntriesDownloaderTest : public testing::HandicapFixture {
 protected:
  // A site that answers every address with the same text, and remembers what was asked.
  PageFetcher site(std::string answer) {
    // The lambda captures this to append to asked, so the fixture has to outlive any downloader
    // holding it.
    return [this, answer = std::move(answer)](const std::string& address) {
      asked.push_back(address);
      return answer;
    };
  }

  std::vector<std::string> asked;
  RaceProgram program;
};

TEST_F(EntriesDownloaderTest, DownloadsAndParsesTheProgram) {
  EntriesDownloader downloader(session(Track(0)), program, site(fixture("derby_lane_evening.htm")));
  // Exactly one request is made, and the parsed program starts at race 1 with the requested
  // calendar date copied in.
  EXPECT_EQ(downloader.Download({2008, 3, 5}, CardTime::Evening),
            EntriesDownloader::Outcome::Parsed);
  EXPECT_EQ(asked, (std::vector<std::string>{std::string(kDefaultTrackHost) +
                                             "/EntriesResult/SP03-05-2008eENT.htm"}));
  EXPECT_EQ(program.raceCount(), 2);
  EXPECT_EQ(program.CurrentRace, 1);
  EXPECT_EQ(program.calendarDate, (CalendarDate{2008, 3, 5}));
  EXPECT_TRUE(port_.messages.empty());
  EXPECT_EQ(port_.statuses.front(), "Downloading entries...");
  EXPECT_EQ(port_.statuses.back(), "Ready...");
  // After a successful parse, the last progress call is -1, -1.
  EXPECT_EQ(port_.progressCalls.back(), (std::pair<int, int>{-1, -1}));
}

TEST_F(EntriesDownloaderTest, LayoutBCardKeyFromTheCalendarAndTheChoice) {
  // On this track's layout B page, the card date and time of day come from the requested date and
  // card time.
  EntriesDownloader downloader(session(Track(2)), program,
                               site(fixture("phoenix_evening_new.htm")));
  ASSERT_EQ(downloader.Download({2008, 3, 10}, CardTime::Evening),
            EntriesDownloader::Outcome::Parsed);
  EXPECT_EQ(asked.at(0),
            std::string(kDefaultTrackHost) + "/text/PHOENIX-mar10-Monday-Evening-Program.htm");
  EXPECT_EQ(program.layout, EntriesLayout::B);
  EXPECT_EQ(program.CardDate, "3/10/2008");
  EXPECT_EQ(program.CardTimeOfDay, "Evening");
}

TEST_F(EntriesDownloaderTest, FailedDownloadsTellAndKeepTheProgram) {
  {
    EntriesDownloader first(session(Track(0)), program, site(fixture("derby_lane_evening.htm")));
    ASSERT_EQ(first.Download({2008, 3, 5}, CardTime::Evening), EntriesDownloader::Outcome::Parsed);
  }
  // A 404 title and a page saying the program is not yet available both count as no race. Only the
  // empty answer counts as no connection.
  const struct {
    std::string page;
    EntriesDownloader::Outcome outcome;
    const char* message;
  } cases[] = {
      {"<html><title>404 Not Found</title></html>", EntriesDownloader::Outcome::NotFound,
       "There is no race at that selected date and time"},
      {"", EntriesDownloader::Outcome::NoConnection, "Check your internet connection."},
      {"<html>Program not yet available</html>", EntriesDownloader::Outcome::NotFound,
       "There is no race at that selected date and time"},
  };
  for (const auto& c : cases) {
    port_.messages.clear();
    Session& s = session(Track(0));
    EntriesDownloader downloader(s, program, site(c.page));
    EXPECT_EQ(downloader.Download({2008, 3, 6}, CardTime::Afternoon), c.outcome);
    EXPECT_EQ(port_.messageTexts(), std::vector<std::string>{c.message});
    EXPECT_EQ(program.raceCount(), 2);
    EXPECT_EQ(program.calendarDate, (CalendarDate{2008, 3, 5}));
    // A site that did not answer is named where the person looks after the box.
    EXPECT_EQ(port_.statuses.back(), c.outcome == EntriesDownloader::Outcome::NoConnection
                                         ? NoAnswerStatus(trackHost(s.paths, Track(0)))
                                         : std::string("Ready..."));
  }
}

// A page cut short or junk in place of a program: told as no race, and nothing of it reaches
// the database (no kennels, no dogs).
TEST_F(EntriesDownloaderTest, CutOrJunkPagesStoreNothing) {
  const struct {
    Track track;
    const char* file;
    CalendarDate date;
    CardTime time;
  } programs[] = {
      {kDerbyLane, "derby_lane_evening.htm", {2008, 3, 5}, CardTime::Evening},
      {kPalmBeach, "palm_beach_evening.html", {2008, 3, 5}, CardTime::Evening},
      {kPhoenix, "phoenix_afternoon_old.htm", {2008, 3, 5}, CardTime::Afternoon},
      {kPhoenix, "phoenix_evening_new.htm", {2008, 3, 10}, CardTime::Evening},
      {kGulfPark, "gulf_park_matinee.txt", {2008, 3, 5}, CardTime::Afternoon},
  };
  for (const auto& p : programs) {
    const std::string whole = fixture(p.file);
    const std::string firstLine = whole.substr(0, whole.find('\n'));
    for (const auto& [what, page] : {
             // cut keeps the first third of a real page, and junk is a fixed run of non-text
             // bytes. Each must be refused as no race for every track's page.
             std::pair<std::string, std::string>{"cut", whole.substr(0, whole.size() / 3)},
             {"junk", std::string("\x89PNG\r\n\x1a\n\0\xff", 10) + std::string(500, '\x90')},
         }) {
      SCOPED_TRACE(std::string(p.file) + " " + what);
      port_.messages.clear();
      // A fresh empty program for each case, so any partial parse would show as a race count above
      // zero.
      RaceProgram none;
      EntriesDownloader downloader(session(p.track), none, site(page));
      EXPECT_EQ(downloader.Download(p.date, p.time), EntriesDownloader::Outcome::NotFound);
      EXPECT_EQ(port_.messageTexts(),
                std::vector<std::string>{"There is no race at that selected date and time"});
      EXPECT_EQ(none.raceCount(), 0);
      // Kennel and dog counts stay at zero: nothing from the refused page was written to the
      // database.
      EXPECT_EQ(sql().query("SELECT Count(*) FROM Kennels").scalar(), "0");
      EXPECT_EQ(sql().query("SELECT Count(*) FROM Dogs").scalar(), "0");
    }
  }
}

TEST_F(EntriesDownloaderTest, SecondDownloadWhileOneRunsIsRefused) {
  std::optional<EntriesDownloader::Outcome> inner;
  EntriesDownloader* self = nullptr;
  // The fetcher calls Download again on the same downloader while the outer call is still running,
  // and that inner call must return Busy. Its empty answer makes the outer call end as
  // NoConnection.
  EntriesDownloader downloader(session(Track(0)), program, [&](const std::string&) {
    inner = self->Download({2008, 3, 5}, CardTime::Evening);
    return std::string();
  });
  // self is set after construction, because the lambda cannot name the downloader it is passed
  // into.
  self = &downloader;
  EXPECT_EQ(downloader.Download({2008, 3, 5}, CardTime::Evening),
            EntriesDownloader::Outcome::NoConnection);
  EXPECT_EQ(inner, EntriesDownloader::Outcome::Busy);
  // Once ended, it downloads again.
  EXPECT_EQ(downloader.Download({2008, 3, 5}, CardTime::Evening),
            EntriesDownloader::Outcome::NoConnection);
}

}  // namespace
}  // namespace korvane

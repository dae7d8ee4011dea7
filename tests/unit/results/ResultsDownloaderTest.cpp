#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "core/app/TrackFiles.h"
#include "core/db/DatabaseLifecycle.h"
#include "core/db/Schema.h"
#include "core/db/Session.h"
#include "core/results/ResultsDownloader.h"
#include "support/FakeUserPort.h"
#include "support/ScratchFolder.h"

namespace korvane::testing {
namespace {

// A track site in memory: answers the pages it holds, "404 Not Found" for the rest, and an
// empty text (no connection) while it is down. Records every address asked.
struct FakeSite {
  std::map<std::string, std::string> pages;
  bool down = false;
  std::vector<std::string> asked;

  PageFetcher fetcher() {
    return [this](const std::string& url) -> std::string {
      asked.push_back(url);
      if (down) return "";
      const auto it = pages.find(url);
      return it == pages.end() ? "<html><h1>404 Not Found</h1></html>" : it->second;
    };
  }
};

class ResultsDownloaderTest : public ::testing::Test {
 protected:
  void open(int track, CalendarDate today) {
    std::filesystem::create_directories(paths_.dataFolder());
    std::filesystem::create_directories(paths_.settingsFolder());
    writeTemplateDatabase(paths_.templateDatabase());
    std::ofstream(paths_.handicapTemplate()) << "[HANDICAP]\n";
    std::ofstream(paths_.globalSettings()) << "[HOSTS]\nTRACK" << track << "=http://sim\n";
    session_.clock = today;
    session_.selectTrack(Track(track));
    initTrackFiles(paths_, Track(track));
    ASSERT_EQ(OpenTheDatabase(session_).outcome, OpenOutcome::Opened);
  }

  void storeRace(const std::string& date) {
    Recordset& rs = session_.db->rsRaces;
    rs.AddNew();
    rs.set("Date", date);
    rs.set("TimeofDay", "Evening");
    rs.set("RaceNumber", 1);
    rs.Update();
  }

  ScratchFolder folder_;
  AppPaths paths_{folder_.path()};
  FakeUserPort port_;
  Session session_{paths_, port_, CalendarDate{2008, 3, 10}};
  FakeSite site_;
};

TEST_F(ResultsDownloaderTest, TodayAndLaterAreRefusedWithoutFetching) {
  open(0, {2008, 3, 10});
  ResultsDownloader d(session_, site_.fetcher());
  for (CalendarDate date : {CalendarDate{2008, 3, 10}, CalendarDate{2009, 1, 1}}) {
    port_.messages.clear();
    d.Calendar1 = date;
    d.Download();
    ASSERT_EQ(port_.messages.size(), 1u);
    EXPECT_EQ(port_.messages[0].text, "Can't download today or the future!");
    EXPECT_EQ(port_.messages[0].icon, Icon::Warning);
    EXPECT_EQ(port_.messages[0].title, "Korvane");
    EXPECT_EQ(d.lastOutcome(), ResultsDownloader::Outcome::Future);
  }
  EXPECT_TRUE(site_.asked.empty());
  EXPECT_EQ(port_.statuses.back(), "Ready...");
}

TEST_F(ResultsDownloaderTest, StoredDateIsNotFetchedAgainAndEachTrackSaysSoItsWay) {
  struct Case {
    int track;
    CalendarDate date;
    const char* stored;
    const char* message;
  };
  const std::vector<Case> cases = {
      {0, {2008, 3, 5}, "3/05/2008", "Races from 3/5/2008 are already in database"},
      {1, {2008, 3, 5}, "3/5/2008", "Races from 3/5/2008 are already in the database!"},
      {2, {2008, 3, 6}, "3/06/2008", "Races from 3/6/2008 are already in the database!"},
      {2, {2008, 3, 7}, "3/7/2008", "Races from 3/7/2008 are already in the database!"},
      {3, {2008, 3, 5}, "3/05/2008", "Races from 3/5/2008 are already in database"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    session_.db.reset();
    std::filesystem::remove_all(folder_.path());
    std::filesystem::create_directories(folder_.path());
    port_.messages.clear();
    site_.asked.clear();
    open(c.track, {2008, 3, 10});
    storeRace(c.stored);
    ResultsDownloader d(session_, site_.fetcher());
    d.Calendar1 = c.date;
    d.Download();
    ASSERT_EQ(port_.messageTexts(), std::vector<std::string>{c.message});
    EXPECT_EQ(port_.messages[0].icon, Icon::Information);
    EXPECT_TRUE(site_.asked.empty());
  }
}

TEST_F(ResultsDownloaderTest, UnreachableSiteSaysCheckConnectionPerPageExceptGulfPark) {
  open(1, {2008, 3, 10});
  site_.down = true;
  ResultsDownloader d(session_, site_.fetcher());
  d.Calendar1 = {2008, 3, 5};
  d.Download();
  EXPECT_EQ(port_.messageTexts(), std::vector<std::string>(3, "Check your internet connection."));
  EXPECT_EQ(d.lastOutcome(), ResultsDownloader::Outcome::NoConnection);
  EXPECT_EQ(site_.asked,
            (std::vector<std::string>{
                "http://sim/trackdata/Palm Beach-mar05-Wednesday-Afternoon-Charts.html",
                "http://sim/trackdata/Palm Beach-mar05-Wednesday-Evening-Charts.html",
                "http://sim/trackdata/Palm Beach-mar05-Wednesday-Schooling-Charts.html"}));

  session_.db.reset();
  std::filesystem::remove_all(folder_.path());
  std::filesystem::create_directories(folder_.path());
  port_.messages.clear();
  open(3, {2008, 3, 10});
  ResultsDownloader gulf(session_, site_.fetcher());
  gulf.Calendar1 = {2008, 3, 5};
  gulf.Download();
  EXPECT_TRUE(port_.messages.empty());
}

TEST_F(ResultsDownloaderTest, FillVisitsEachOfTheLast180DaysOnce) {
  open(0, {2008, 3, 10});
  ResultsDownloader d(session_, site_.fetcher());
  port_.statuses.clear();
  port_.progressCalls.clear();
  session_.FillingDatabase = true;
  d.Download();
  // The fill tells each day and steps once a day; nothing of its pages.
  const std::vector<std::string>& labels = port_.statuses;
  ASSERT_EQ(port_.progressCalls.size(), 180u);
  for (int day = 1; day <= 180; ++day)
    EXPECT_EQ(port_.progressCalls[std::size_t(day) - 1], std::make_pair(day, 180));
  ASSERT_EQ(labels.size(), 180u);
  EXPECT_EQ(labels.front(), "Downloading Derby Lane races from 9/12/2007");
  EXPECT_EQ(labels.back(), "Downloading Derby Lane races from 3/9/2008");
  ASSERT_EQ(site_.asked.size(), 540u);
  EXPECT_EQ(site_.asked[0], "http://sim/EntriesResult/SP09-12-2007aRES.htm");
  EXPECT_EQ(site_.asked[1], "http://sim/EntriesResult/SP09-12-2007eRES.htm");
  EXPECT_EQ(site_.asked[2], "http://sim/EntriesResult/SP09-12-2007SRes.htm");
  EXPECT_TRUE(port_.messages.empty());
}

TEST_F(ResultsDownloaderTest, GulfParkFillStopsAtADateAlreadyStored) {
  open(3, {2008, 3, 10});
  storeRace("9/14/2007");
  ResultsDownloader d(session_, site_.fetcher());
  session_.FillingDatabase = true;
  d.Download();
  EXPECT_EQ(site_.asked.size(), 6u) << "9/12 and 9/13 only";
  EXPECT_EQ(port_.messageTexts(),
            std::vector<std::string>{"Races from 9/14/2007 are already in database"});
}

TEST_F(ResultsDownloaderTest, CatchUpStartsAfterTheLastStoredDay) {
  open(2, {2008, 3, 10});
  storeRace("3/06/2008");  // old Phoenix form
  ResultsDownloader d(session_, site_.fetcher());
  d.AutoUpdateDatabase();
  // 3/7, 3/8 and 3/9, three cards each, in the new Phoenix form.
  ASSERT_EQ(site_.asked.size(), 9u);
  EXPECT_EQ(site_.asked[0], "http://sim/text/PHOENIX-mar07-Friday-Afternoon-Charts.htm");
  EXPECT_EQ(site_.asked[8], "http://sim/text/PHOENIX-mar09-Sunday-Schooling-Charts.htm");

  // Stored yesterday: nothing to fetch. Phoenix keeps new dates without a leading zero.
  site_.asked.clear();
  storeRace("3/9/2008");
  d.AutoUpdateDatabase();
  EXPECT_TRUE(site_.asked.empty());
  EXPECT_TRUE(port_.messages.empty());
}

TEST_F(ResultsDownloaderTest, CatchUpOnAnEmptyDatabaseStarts180DaysBackAndStopsWithoutConnection) {
  open(0, {2008, 3, 10});
  site_.down = true;
  ResultsDownloader d(session_, site_.fetcher());
  d.AutoUpdateDatabase();
  EXPECT_EQ(site_.asked.size(), 3u) << "one day tried, then the catch-up stops";
  EXPECT_EQ(site_.asked[0], "http://sim/EntriesResult/SP09-12-2007ARes.htm");
  EXPECT_EQ(port_.messageTexts(), std::vector<std::string>(3, "Check your internet connection."));
}

TEST_F(ResultsDownloaderTest, RefreshAsksThreeTimesAndCancelStopsIt) {
  open(0, {2008, 3, 10});
  storeRace("3/05/2008");
  ResultsDownloader d(session_, site_.fetcher());
  port_.answers = {Answer::OK, Answer::Cancel};
  EXPECT_EQ(d.RefreshDB(), ResultsDownloader::RefreshOutcome::Cancelled);
  EXPECT_EQ(session_.db->dbTrack->query("SELECT Count(*) FROM Races").scalar(), "1");
  ASSERT_EQ(port_.asks.size(), 2u);
  EXPECT_EQ(port_.asks[1].text,
            "This will erase all data in the Derby Lane race database and then download the past "
            "six months of races.  Are you absolutely sure?  ");

  port_.asks.clear();
  port_.answers = {Answer::OK, Answer::OK, Answer::No};
  EXPECT_EQ(d.RefreshDB(), ResultsDownloader::RefreshOutcome::MustEnd);
  EXPECT_EQ(port_.asks.size(), 3u);
  EXPECT_EQ(port_.asks[2].text, "Would you like to erase all your Bet History also?");
  EXPECT_EQ(port_.messages.back().text,
            "The program will now end.  You must restart to reinitialize the program");
  EXPECT_EQ(site_.asked.size(), 540u) << "the refill of 180 days";
  EXPECT_FALSE(session_.db);
  auto db = TrackDatabase::open(paths_.trackDatabase(Track(0)));
  EXPECT_EQ(db->dbTrack->query("SELECT Count(*) FROM Races").scalar(), "0");
  EXPECT_EQ(db->dbTrack->query("SELECT Count(*) FROM Bets").scalar(), "1") << "bets kept";
}

}  // namespace
}  // namespace korvane::testing

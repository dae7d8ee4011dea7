#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

#include "core/app/TrackFiles.h"
#include "core/db/DatabaseLifecycle.h"
#include "core/db/Schema.h"
#include "core/db/Session.h"
#include "core/results/ResultsDownloader.h"
#include "core/results/ResultsUrl.h"
#include "support/FakeUserPort.h"
#include "support/ScratchFolder.h"

namespace korvane::testing {
namespace {

// A track site in memory: answers the pages it holds, "404 Not Found" for the rest, and no
// answer at all while it is down or once it has answered `answersLeft` requests. Records every
// address asked.
struct FakeSite {
  std::map<std::string, std::string> pages;
  bool down = false;
  int answersLeft = -1;  // -1: no limit
  std::vector<std::string> asked;

  PageFetcher fetcher() {
    return [this](const std::string& url) -> FetchedPage {
      asked.push_back(url);
      if (down || answersLeft == 0) return FetchedPage::noAnswer();
      if (answersLeft > 0) --answersLeft;
      const auto it = pages.find(url);
      return FetchedPage::answer(it == pages.end() ? "<html><h1>404 Not Found</h1></html>"
                                                   : it->second);
    };
  }
};

std::string fixture(const std::string& name) {
  std::ifstream in(std::string(KORVANE_FIXTURES_DIR) + "/charts/" + name + "/block.txt",
                   std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A Palm Beach result page of `races` races (the same chart each time).
std::string palmBeachPage(int races) {
  std::string page = "<html><body><pre>\r\n";
  for (int i = 0; i < races; ++i) page += "Grade: " + fixture("pb-evening");
  return page + "</pre></body></html>";
}

// A Gulf Park evening result page of one race on the date.
std::string gulfParkPage(const CalendarDate& d) {
  std::string race = fixture("gp-evening");
  race.replace(race.find("03/05/2008"), 10, d.mmddyyyy().replace(2, 1, "/").replace(5, 1, "/"));
  return "GULF PARK Evening Performance\r\nRACE " + race;
}

std::string urlOf(int track, const CalendarDate& d, ChartCard card, bool filling = false) {
  return ResultsUrl("http://sim", Track(track), d, card, filling);
}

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

  // A new home with a new database for the track, and a port that has seen nothing yet.
  void reopen(int track, CalendarDate today) {
    session_.db.reset();
    std::filesystem::remove_all(folder_.path());
    std::filesystem::create_directories(folder_.path());
    port_.messages.clear();
    open(track, today);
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
    site_.asked.clear();
    reopen(c.track, {2008, 3, 10});
    storeRace(c.stored);
    ResultsDownloader d(session_, site_.fetcher());
    d.Calendar1 = c.date;
    d.Download();
    ASSERT_EQ(port_.messageTexts(), std::vector<std::string>{c.message});
    EXPECT_EQ(port_.messages[0].icon, Icon::Information);
    EXPECT_TRUE(site_.asked.empty());
  }
}

TEST_F(ResultsDownloaderTest, UnreachableSiteSaysCheckConnectionOnceExceptGulfParkAndNamesTheSite) {
  open(1, {2008, 3, 10});
  site_.down = true;
  ResultsDownloader d(session_, site_.fetcher());
  d.Calendar1 = {2008, 3, 5};
  d.Download();
  EXPECT_EQ(port_.messageTexts(), std::vector<std::string>{"Check your internet connection."});
  EXPECT_EQ(d.lastOutcome(), ResultsDownloader::Outcome::NoConnection);
  // The day is taken back whole: its other cards are not tried.
  EXPECT_EQ(site_.asked,
            (std::vector<std::string>{
                "http://sim/trackdata/Palm Beach-mar05-Wednesday-Afternoon-Charts.html"}));
  EXPECT_EQ(port_.statuses.back(), "The site http://sim did not answer.");

  reopen(3, {2008, 3, 10});
  ResultsDownloader gulf(session_, site_.fetcher());
  gulf.Calendar1 = {2008, 3, 5};
  gulf.Download();
  EXPECT_TRUE(port_.messages.empty());
  EXPECT_EQ(port_.statuses.back(), "The site http://sim did not answer.");
}

// A write that fails for want of room inside a download: the caller hears the engine's own
// cause, the day is taken back whole, and a later download stores it.
TEST_F(ResultsDownloaderTest, AFullDiskStopsTheDownloadAndTakesTheDayBack) {
  open(1, {2008, 3, 10});
  std::ifstream in(std::string(KORVANE_FIXTURES_DIR) + "/charts/pb-evening/block.txt",
                   std::ios::binary);
  const std::string block{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::string page = "<pre>Palm Beach Kennel Club\n";
  for (int race = 1; race <= 60; ++race) page += "Grade: " + block;
  site_.pages[ResultsUrl("http://sim", Track(1), {2008, 3, 5}, ChartCard::Evening, false)] =
      page + "</pre>";
  Database& db = *session_.db->dbTrack;
  const auto count = [&db](const char* table) {
    return db.query(std::string("SELECT Count(*) FROM ") + table).scalar();
  };
  db.executeNative("PRAGMA max_page_count = " +
                   db.query("SELECT page_count FROM pragma_page_count()").scalar());

  ResultsDownloader d(session_, site_.fetcher());
  d.Calendar1 = {2008, 3, 5};
  try {
    d.Download();
    ADD_FAILURE() << "the download went on past a full disk";
  } catch (const DbError& e) {
    EXPECT_EQ(e.description(), "database or disk is full");
  }
  EXPECT_EQ(count("Races"), "0");
  EXPECT_EQ(count("Dogs"), "0");
  EXPECT_EQ(count("DogRaceHistory"), "0");

  db.executeNative("PRAGMA max_page_count = 1073741823");
  d.Download();
  EXPECT_EQ(d.lastOutcome(), ResultsDownloader::Outcome::Stored);
  EXPECT_EQ(count("Races"), "60");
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
  EXPECT_EQ(site_.asked.size(), 1u) << "one page tried, then the catch-up stops";
  EXPECT_EQ(site_.asked[0], "http://sim/EntriesResult/SP09-12-2007ARes.htm");
  EXPECT_EQ(port_.messageTexts(),
            (std::vector<std::string>{"Check your internet connection.",
                                      "The download of Derby Lane races stopped at 9/12/2007: the "
                                      "site did not answer.  The next start will resume from "
                                      "9/12/2007."}));
  EXPECT_EQ(port_.statuses.back(), "The site http://sim did not answer.");
}

int storedRaces(Session& s) {
  return std::stoi(s.db->dbTrack->query("SELECT Count(*) FROM Races").scalar());
}

TEST_F(ResultsDownloaderTest, FillPassesOverWhatIsStoredAndSaysWhatItDid) {
  open(1, {2008, 3, 10});
  for (CalendarDate d = {2008, 3, 7}; d < CalendarDate{2008, 3, 10}; d = d.addDays(1))
    site_.pages[urlOf(1, d, ChartCard::Evening, true)] = palmBeachPage(2);
  storeRace("3/8/2008");  // one day already there, from a one-date download
  session_.FillingDatabase = true;
  ResultsDownloader d(session_, site_.fetcher());
  d.fillDays = 3;
  d.Download();
  EXPECT_EQ(storedRaces(session_), 5);
  EXPECT_EQ(fillSummaryText(d.lastReport()),
            "Stored 4 races from 2 dates; passed over 1 date already in the database.");
  EXPECT_EQ(site_.asked.size(), 6u) << "the stored date is not fetched";

  // Repeated or widened, a fill stores nothing twice.
  d.fillDays = 4;
  d.Download();
  EXPECT_EQ(storedRaces(session_), 5);
  EXPECT_EQ(fillSummaryText(d.lastReport()),
            "Stored 0 races from 0 dates; passed over 3 dates already in the database.");
  EXPECT_EQ(session_.db->dbTrack
                ->query("SELECT Count(*) FROM (SELECT 1 FROM Races GROUP BY Date, TimeofDay, "
                        "RaceNumber HAVING Count(*) > 1)")
                .scalar(),
            "0");
  EXPECT_TRUE(port_.messages.empty());
}

TEST_F(ResultsDownloaderTest, AnEmptyCutOrJunkPageIsPassedOverAndTheOtherCardsAreStored) {
  const std::string whole = palmBeachPage(2);
  const struct {
    const char* what;
    std::string page;
  } cases[] = {
      {"empty", ""},
      {"cut in the middle of a table", whole.substr(0, whole.size() / 2)},
      {"cut before the closing marker", whole.substr(0, whole.rfind("</pre>"))},
      {"junk", std::string("\x89PNG\r\n\x1a\n\0\0\x01Grade: \xff\xfe", 20)},
      {"a page without the layout's markers", "<html><body>Closed for the season</body></html>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    reopen(1, {2008, 3, 10});
    const CalendarDate day{2008, 3, 5};
    site_.pages = {{urlOf(1, day, ChartCard::Afternoon), c.page},
                   {urlOf(1, day, ChartCard::Evening), whole}};
    ResultsDownloader d(session_, site_.fetcher());
    d.Calendar1 = day;
    d.Download();
    EXPECT_TRUE(port_.messages.empty()) << port_.messages.front().text;
    EXPECT_EQ(d.lastOutcome(), ResultsDownloader::Outcome::Stored);
    EXPECT_EQ(session_.db->dbTrack
                  ->query("SELECT Count(*) FROM Races WHERE TimeofDay = "
                          "'Evening' AND RaceNumber >= 1")
                  .scalar(),
              "2");
    EXPECT_EQ(storedRaces(session_), 2) << "nothing of the bad page";
    EXPECT_EQ(port_.statuses.back(), "Stored 2 races from 3/5/2008.");
  }
}

// A site that stops answering in the middle of the catch-up: the day it failed on is taken
// back whole, the catch-up says where it stopped, and the next start resumes from that day.
TEST_F(ResultsDownloaderTest, CatchUpStoppedBySiteSaysWhereAndTheNextStartResumesThere) {
  for (int track : {1, 3}) {
    SCOPED_TRACE(track);
    port_ = FakeUserPort();
    reopen(track, {2008, 3, 10});
    storeRace(track == 1 ? "3/5/2008" : "3/05/2008");
    site_ = FakeSite();
    const auto page = [track](const CalendarDate& d) {
      return track == 1 ? palmBeachPage(2) : gulfParkPage(d);
    };
    site_.pages[urlOf(track, {2008, 3, 6}, ChartCard::Evening)] = page({2008, 3, 6});
    site_.pages[urlOf(track, {2008, 3, 7}, ChartCard::Afternoon)] = page({2008, 3, 7});
    site_.answersLeft = 4;  // 3/6 whole, then the first card of 3/7
    ResultsDownloader d(session_, site_.fetcher());
    d.AutoUpdateDatabase();

    const std::string stop =
        "The download of " + session_.TrackName +
        " races stopped at 3/7/2008: the site did not answer.  The next start will resume from "
        "3/7/2008.";
    if (track == 1)
      EXPECT_EQ(port_.messageTexts(),
                (std::vector<std::string>{"Check your internet connection.", stop}));
    else
      EXPECT_EQ(port_.messageTexts(), std::vector<std::string>{stop}) << "Gulf Park too";
    EXPECT_EQ(site_.asked.size(), 5u) << "nothing after the page that failed";
    EXPECT_EQ(d.catchUpStart(), (CalendarDate{2008, 3, 7}));
    const std::string stored3_7 = track == 1 ? "3/7/2008" : "3/07/2008";
    EXPECT_EQ(
        session_.db->dbTrack->query("SELECT Count(*) FROM Races WHERE Date = ?", {Value(stored3_7)})
            .scalar(),
        "0")
        << "the failed day is not kept in part";

    // Progress by day: the status names each day, the bar counts the four days.
    EXPECT_EQ(port_.statuses[0], "Downloading " + session_.TrackName + " races from 3/6/2008");
    EXPECT_EQ(port_.statuses[1], "Downloading " + session_.TrackName + " races from 3/7/2008");
    EXPECT_EQ(port_.progressCalls.front(), std::make_pair(0, 4));
    EXPECT_EQ(port_.progressCalls[1], std::make_pair(1, 4));

    // The next start: the site is back, and the catch-up begins at the day it stopped at.
    site_.asked.clear();
    site_.answersLeft = -1;
    port_.messages.clear();
    d.AutoUpdateDatabase();
    ASSERT_FALSE(site_.asked.empty());
    EXPECT_EQ(site_.asked.front(), urlOf(track, {2008, 3, 7}, ChartCard::Afternoon));
    EXPECT_EQ(site_.asked.size(), 9u) << "3/7, 3/8 and 3/9";
    EXPECT_TRUE(port_.messages.empty());
  }
}

// Left open past midnight, the program works on the new day.
TEST_F(ResultsDownloaderTest, TodayFollowsTheClockWhenItIsNotFixed) {
  CalendarDate now{2008, 3, 10};
  open(1, now);
  session_.clock = DayClock([&now] { return now; });
  ResultsDownloader d(session_, site_.fetcher());
  d.Calendar1 = {2008, 3, 10};
  d.Download();
  EXPECT_EQ(d.lastOutcome(), ResultsDownloader::Outcome::Future);
  EXPECT_EQ(d.catchUpStart(), (CalendarDate{2008, 3, 10}.addDays(-180)));

  now = {2008, 3, 11};
  port_.messages.clear();
  d.Download();
  EXPECT_EQ(d.lastOutcome(), ResultsDownloader::Outcome::Stored);
  EXPECT_EQ(site_.asked.size(), 3u);
  EXPECT_EQ(d.catchUpStart(), (CalendarDate{2008, 3, 11}.addDays(-180)));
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

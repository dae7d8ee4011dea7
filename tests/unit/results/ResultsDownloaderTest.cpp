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
  // Keyed by exact address; any other address gets the 404 page, which is an answer and not a
  // failed fetch.
  std::map<std::string, std::string> pages;
  bool down = false;
  // Counts down per answered request and refuses all once at 0, so answersLeft = 4 answers four
  // requests and refuses the fifth.
  int answersLeft = -1;  // -1: no limit
  std::vector<std::string> asked;

  PageFetcher fetcher() {
    // The lambda captures this, so the downloader reads the site's state live. Assigning site_ =
    // FakeSite() later replaces the state inside the same object, and a fetcher already handed out
    // sees it.
    return [this](const std::string& url) -> FetchedPage {
      // Recorded before the down and limit checks, so refused requests are counted too.
      asked.push_back(url);
      if (down || answersLeft == 0) return FetchedPage::noAnswer();
      // Only a limited count is decreased; -1 stays -1.
      if (answersLeft > 0) --answersLeft;
      const auto it = pages.find(url);
      return FetchedPage::answer(it == pages.end() ? "<html><h1>404 Not Found</h1></html>"
                                                   : it->second);
    };
  }
};

std::string fixture(const std::string& name) {
  // Binary mode keeps the fixture's line ends exactly as they are in the file.
  std::ifstream in(std::string(KORVANE_FIXTURES_DIR) + "/charts/" + name + "/block.txt",
                   std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A Palm Beach result page of `races` races (the same chart each time).
std::string palmBeachPage(int races) {
  std::string page = "<html><body><pre>\r\n";
  // The same fixture chart behind a Grade: prefix, once per race, inside one pre block; in these
  // tests a page of 2 races stores 2 races.
  for (int i = 0; i < races; ++i) page += "Grade: " + fixture("pb-evening");
  return page + "</pre></body></html>";
}

// A Gulf Park evening result page of one race on the date.
std::string gulfParkPage(const CalendarDate& d) {
  std::string race = fixture("gp-evening");
  // The ten characters of the fixture's first 03/05/2008 are replaced by d's mmddyyyy text with
  // its third and sixth characters set to slashes, so one fixture serves any date.
  race.replace(race.find("03/05/2008"), 10, d.mmddyyyy().replace(2, 1, "/").replace(5, 1, "/"));
  return "GULF PARK Evening Performance\r\nRACE " + race;
}

std::string urlOf(int track, const CalendarDate& d, ChartCard card, bool filling = false) {
  // The base matches the host that open writes for the track. filling selects the fill form of the
  // address, so pages must be keyed under the form the run under test uses.
  return ResultsUrl("http://sim", Track(track), d, card, filling);
}

class ResultsDownloaderTest : public ::testing::Test {
 protected:
  // ASSERT_EQ in a void helper returns only from the helper, so a failed open lets the calling
  // test go on. The session clock is fixed to today before the track is selected and opened.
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
    // The database is closed before its folder is deleted. Only messages are cleared, so statuses,
    // questions and the site persist unless a test resets them.
    session_.db.reset();
    std::filesystem::remove_all(folder_.path());
    std::filesystem::create_directories(folder_.path());
    port_.messages.clear();
    open(track, today);
  }

  std::string dumpRaces() {
    // One line per race in RaceID order; RaceNumber is queried but not printed. Used to show that
    // a refresh left the races unchanged.
    std::string out;
    const QueryResult r = session_.db->dbTrack->query(
        "SELECT RaceID, Date, TimeofDay, RaceNumber FROM Races ORDER BY RaceID");
    for (std::size_t i = 0; i < r.rowCount(); ++i)
      out += r.text(i, "RaceID") + " " + r.text(i, "Date") + " " + r.text(i, "TimeofDay") + "\n";
    return out;
  }

  void storeRace(const std::string& date) {
    // The date text is stored as given, so a test writes it in the form the track keeps, such as
    // 3/05/2008 or 3/5/2008.
    Recordset& rs = session_.db->rsRaces;
    rs.AddNew();
    rs.set("Date", date);
    rs.set("TimeofDay", "Evening");
    rs.set("RaceNumber", 1);
    rs.Update();
  }

  // Members are built in declaration order: paths_ needs folder_'s path, and session_ needs paths_
  // and port_, so this order must stay.
  ScratchFolder folder_;
  AppPaths paths_{folder_.path()};
  FakeUserPort port_;
  Session session_{paths_, port_, CalendarDate{2008, 3, 10}};
  FakeSite site_;
};

// Today and any later date each get one warning before any fetch; lastOutcome is Future and the
// status returns to Ready....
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

// Each track recognises a stored date in its own form and answers in its own wording, without
// fetching; track 2 recognises both 3/06/2008 and 3/7/2008.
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
  // The first address, the afternoon card, gets no answer. The run gives one connection message,
  // asks none of the day's other cards, and names the host in the status. For track 3, only the
  // status is set.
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
      page + "</pre></body></html>";
  Database& db = *session_.db->dbTrack;
  const auto count = [&db](const char* table) {
    return db.query(std::string("SELECT Count(*) FROM ") + table).scalar();
  };
  // SQLite's max_page_count is set to the file's current page count, so any write needing a new
  // page fails with the engine's database or disk is full.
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

  // With the limit raised, the same date downloads again and stores all 60 races, so the day taken
  // back is not treated as stored.
  db.executeNative("PRAGMA max_page_count = 1073741823");
  d.Download();
  EXPECT_EQ(d.lastOutcome(), ResultsDownloader::Outcome::Stored);
  EXPECT_EQ(count("Races"), "60");
}

TEST_F(ResultsDownloaderTest, FillVisitsEachOfTheLast180DaysOnce) {
  // The site has no pages, so every address gets 404 and nothing is stored, yet no message is
  // raised. 180 days back from 3/10/2008 run from 9/12/2007 to 3/9/2008. At three cards a day that
  // is 540 addresses, and progress is reported as (day, 180) counting from 1.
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
  // Track 3's fill stops at a stored date. It asks 9/12 and 9/13 at three cards each, and 9/14
  // ends the run with a message. The track 1 fill below passes over stored dates instead.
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
  // Catch-up starts the day after the newest stored date, here in the older 3/06/2008 form, and
  // runs to yesterday: 3/7 to 3/9 at three cards a day gives 9 addresses.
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
  // The same downloader is reused; with yesterday stored there is no day left to fetch.
  d.AutoUpdateDatabase();
  EXPECT_TRUE(site_.asked.empty());
  EXPECT_TRUE(port_.messages.empty());
}

TEST_F(ResultsDownloaderTest, CatchUpOnAnEmptyDatabaseStarts180DaysBackAndStopsWithoutConnection) {
  // With no stored race, catch-up starts 180 days back at 9/12/2007. The first address gets no
  // answer, so the run stops there and says where the next start resumes.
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
  // Pages are keyed under the fill form: two races per evening card from 3/7 to 3/9, with 3/8
  // already stored. The fill stores 4 races from the other two dates, 5 in all. Two dates at three
  // cards each give 6 addresses.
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
  // Widened to four days, 3/6 has no pages and stores nothing, and the three stored dates are
  // passed over. The query after finds no date, time of day and race number stored twice.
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
  // Each case serves a bad afternoon card beside a whole evening card for 3/5/2008. The evening's
  // 2 races are stored, and the afternoon card is named with its reason.
  const std::string whole = palmBeachPage(2);
  const std::string cut = "was not stored: the page was cut short or was no result page.";
  const struct {
    const char* what;
    std::string page;
    std::string why;
  } cases[] = {
      {"empty", "", "was not stored: the page came back empty."},
      {"cut in the middle of a table", whole.substr(0, whole.size() / 2), cut},
      {"cut before the closing marker", whole.substr(0, whole.rfind("</pre>")), cut},
      {"cut before the close of the document", whole.substr(0, whole.rfind("</body>")), cut},
      {"junk", std::string("\x89PNG\r\n\x1a\n\0\0\x01Grade: \xff\xfe", 20), cut},
      {"a page without the layout's markers", "<html><body>Closed for the season</body></html>",
       cut},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    reopen(1, {2008, 3, 10});
    const CalendarDate day{2008, 3, 5};
    // Keyed under the single-date address form, since these are one-date downloads.
    site_.pages = {{urlOf(1, day, ChartCard::Afternoon), c.page},
                   {urlOf(1, day, ChartCard::Evening), whole}};
    ResultsDownloader d(session_, site_.fetcher());
    d.Calendar1 = day;
    d.Download();
    // The card left out is named, with why.
    EXPECT_EQ(port_.messageTexts(),
              std::vector<std::string>{"The Afternoon card of 3/5/2008 " + c.why +
                                       "\nIt is asked for again by the next download of the "
                                       "date, fill or catch-up."});
    // The report lists the one card left out, while the outcome is still Stored.
    ASSERT_EQ(d.lastReport().cardsLeftOut.size(), 1u);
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
  // For tracks 1 and 3, catch-up runs 3/6 to 3/9 after the stored 3/5. Four answers cover 3/6's
  // three cards and 3/7's afternoon card. 3/7's evening card gets no answer, so 5 addresses are
  // asked and 3/7 is taken back. Track 1 also shows the connection message.
  for (int track : {1, 3}) {
    SCOPED_TRACE(track);
    // Port and site are reset whole, since reopen clears only messages.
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
    // catchUpStart reports 3/7, the day the next start resumes from.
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
    // Progress starts at 0 of 4 before the first day and steps by one per day.
    EXPECT_EQ(port_.progressCalls.front(), std::make_pair(0, 4));
    EXPECT_EQ(port_.progressCalls[1], std::make_pair(1, 4));

    // The next start: the site is back, and the catch-up begins at the day it stopped at.
    site_.asked.clear();
    // With answers unlimited again, the resumed catch-up asks 3/7 to 3/9, three cards each,
    // starting with 3/7's afternoon card.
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
  // The clock reads now by reference, so changing now moves the session's today. On 3/10 the date
  // is today and refused. On 3/11 the same date is past, its three cards are asked, and the
  // outcome is Stored although each page answers 404. catchUpStart stays 180 days before the
  // current today.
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
  // The second question is cancelled, so the one stored race stays and nothing is fetched; the 540
  // addresses checked later all come from the second run.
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
  // The site has nothing: the refreshed database holds fewer dates, and the person agrees.
  port_.answers = {Answer::OK, Answer::OK, Answer::No, Answer::Yes};
  // Answers are taken in order: OK, OK, No to erasing bet history, then Yes to replacing with
  // fewer dates. The session's database is closed, and the new file holds no races but keeps the
  // Bets row.
  EXPECT_EQ(d.RefreshDB(), ResultsDownloader::RefreshOutcome::MustEnd);
  EXPECT_EQ(port_.asks.size(), 4u);
  EXPECT_EQ(port_.asks[2].text, "Would you like to erase all your Bet History also?");
  EXPECT_EQ(port_.asks[3].text,
            "The refreshed race database holds races of 0 dates, fewer than the 1 date of the "
            "one in use.  Replace the race database with it?");
  EXPECT_EQ(port_.messages.back().text,
            "The program will now end.  You must restart to reinitialize the program");
  EXPECT_EQ(site_.asked.size(), 540u) << "the refill of 180 days";
  EXPECT_FALSE(session_.db);
  auto db = TrackDatabase::open(paths_.trackDatabase(Track(0)));
  EXPECT_EQ(db->dbTrack->query("SELECT Count(*) FROM Races").scalar(), "0");
  EXPECT_EQ(db->dbTrack->query("SELECT Count(*) FROM Bets").scalar(), "1") << "bets kept";
}

std::string countOf(Session& s, const std::string& sql, const std::vector<Value>& params = {}) {
  // Runs a scalar query with bound parameters on the session's track database.
  return s.db->dbTrack->query(sql, params).scalar();
}

// A card whose page came back bad, on a date whose other card was stored, is fetched again by
// whichever run comes next, and nothing of the date is stored twice.
TEST_F(ResultsDownloaderTest, ACardNotReadIsFetchedAgainByTheNextDownloadFillOrCatchUp) {
  // Each case serves a bad afternoon card for 3/5/2008 and both cards whole for the week before,
  // under both address forms because the next run may be a fill. After both dates are downloaded,
  // 3/5 holds only its evening's 2 races. A 404 where the week before held the card leaves
  // cardsLeftOut empty. An empty, cut or junk page leaves one entry.
  const CalendarDate today{2008, 3, 10};
  const CalendarDate day{2008, 3, 5};
  const CalendarDate weekBefore = day.addDays(-7);
  const std::string whole = palmBeachPage(2);
  const std::string notFound = "<html><h1>404 Not Found</h1></html>";
  enum class Next { Download, Fill, CatchUp };
  const struct {
    const char* what;
    std::string bad;
    Next next;
  } cases[] = {
      {"empty, then a download", "", Next::Download},
      {"cut, then a fill", whole.substr(0, whole.size() / 2), Next::Fill},
      {"junk, then a catch-up", std::string("\x89PNG\r\n\x1a\n\0\0", 10), Next::CatchUp},
      {"not found where the week holds it, then a catch-up", notFound, Next::CatchUp},
      {"not found where the week holds it, then a fill", notFound, Next::Fill},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    reopen(1, today);
    site_ = FakeSite();
    for (bool filling : {false, true}) {
      // The week before raced both cards: the track's pattern holds an afternoon card.
      site_.pages[urlOf(1, weekBefore, ChartCard::Afternoon, filling)] = whole;
      site_.pages[urlOf(1, weekBefore, ChartCard::Evening, filling)] = whole;
      site_.pages[urlOf(1, day, ChartCard::Afternoon, filling)] = c.bad;
      site_.pages[urlOf(1, day, ChartCard::Evening, filling)] = whole;
    }
    ResultsDownloader d(session_, site_.fetcher());
    for (CalendarDate date : {weekBefore, day}) {
      d.Calendar1 = date;
      d.Download();
    }
    EXPECT_EQ(countOf(session_, "SELECT Count(*) FROM Races WHERE Date = '3/5/2008'"), "2");
    // A page not read is named; a card not found is asked for again without a word, as a
    // cancelled one would be.
    const bool askedAgainQuietly = c.bad == notFound;
    ASSERT_EQ(d.lastReport().cardsLeftOut.size(), askedAgainQuietly ? 0u : 1u);
    if (!askedAgainQuietly) {
      EXPECT_EQ(d.lastReport().cardsLeftOut[0].card, ChartCard::Afternoon);
    }

    // The site is mended; the next run completes the date and asks only for the missing card.
    for (bool filling : {false, true})
      site_.pages[urlOf(1, day, ChartCard::Afternoon, filling)] = whole;
    // Once the card is served whole, the next run asks its address exactly once, in that run's
    // form, and never the stored evening card. 3/5 ends with 4 races and no message, so a catch-up
    // also goes back for the incomplete date.
    site_.asked.clear();
    port_.messages.clear();
    switch (c.next) {
      case Next::Download:
        d.Calendar1 = day;
        d.Download();
        EXPECT_EQ(d.lastOutcome(), ResultsDownloader::Outcome::Stored);
        break;
      case Next::Fill:
        session_.FillingDatabase = true;
        // Five fill days back from 3/10 reach 3/5.
        d.fillDays = 5;
        d.Download();
        // Reset so the session is not left filling in the next case.
        session_.FillingDatabase = false;
        break;
      case Next::CatchUp:
        d.AutoUpdateDatabase();
        break;
    }
    EXPECT_EQ(std::count(site_.asked.begin(), site_.asked.end(),
                         urlOf(1, day, ChartCard::Afternoon, c.next == Next::Fill)),
              1);
    EXPECT_EQ(std::count(site_.asked.begin(), site_.asked.end(),
                         urlOf(1, day, ChartCard::Evening, c.next == Next::Fill)),
              0)
        << "the stored card is not fetched again";
    EXPECT_EQ(countOf(session_, "SELECT Count(*) FROM Races WHERE Date = '3/5/2008'"), "4");
    EXPECT_EQ(countOf(session_,
                      "SELECT Count(*) FROM Races WHERE Date = '3/5/2008' AND TimeofDay = "
                      "'Afternoon'"),
              "2");
    EXPECT_TRUE(d.lastReport().cardsLeftOut.empty());
    EXPECT_TRUE(port_.messages.empty()) << port_.messages.front().text;
  }
}

// Dark days and the cards a track does not run on a weekday are no holes: a fill of a site
// that has them reports nothing missing, and the next fill asks for nothing again.
TEST_F(ResultsDownloaderTest, DarkDaysAndCardsNotHeldAreNoHoles) {
  // Over the 28 days before 3/31/2008, weekday 0 has no pages and weekday 3 adds an afternoon
  // card. The fill leaves no card out and raises no message. A second fill asks only the four
  // weekday-0 days, three addresses each, so days with a stored evening are not revisited for an
  // afternoon card.
  const CalendarDate today{2008, 3, 31};
  open(1, today);
  // Evenings every day but a dark Sunday; afternoons on Wednesdays only.
  for (CalendarDate d = today.addDays(-28); d < today; d = d.addDays(1)) {
    if (d.weekday() == 0) continue;
    site_.pages[urlOf(1, d, ChartCard::Evening, true)] = palmBeachPage(1);
    if (d.weekday() == 3) site_.pages[urlOf(1, d, ChartCard::Afternoon, true)] = palmBeachPage(1);
  }
  session_.FillingDatabase = true;
  ResultsDownloader d(session_, site_.fetcher());
  d.fillDays = 28;
  d.Download();
  EXPECT_TRUE(d.lastReport().cardsLeftOut.empty());
  EXPECT_TRUE(port_.messages.empty()) << port_.messages.front().text;

  site_.asked.clear();
  d.Download();
  EXPECT_EQ(site_.asked.size(), 4u * 3) << "only the four dark Sundays";
  EXPECT_TRUE(d.lastReport().cardsLeftOut.empty());
}

bool hasFile(const std::filesystem::path& file) {
  // Used to check that the temporary refresh file is gone.
  return std::filesystem::exists(file);
}

// A refresh fills a new database beside the one in use and puts it in place only when it holds
// at least as many dates, or the person agrees; otherwise nothing changes.
TEST_F(ResultsDownloaderTest, RefreshReplacesTheDatabaseOnlyWithOneThatHoldsAsMuch) {
  // Two dates are stored and one bet is added beside the Bets row already present, giving 2. The
  // site answers for the newest datesOnSite days, evening cards in the fill form. The answers are
  // OK, OK and No to erasing bet history. A fourth reply to replacing is asked only when the
  // refill holds fewer dates than the 2 in use, so the site-down case lists none.
  const CalendarDate today{2008, 3, 10};
  const struct {
    const char* what;
    bool siteDown;
    int datesOnSite;  // the newest dates the site answers for
    std::vector<Answer> answers;
    ResultsDownloader::RefreshOutcome outcome;
    bool replaced;
  } cases[] = {
      {"site down",
       true,
       0,
       {Answer::OK, Answer::OK, Answer::No},
       ResultsDownloader::RefreshOutcome::Failed,
       false},
      {"fewer dates, kept",
       false,
       1,
       {Answer::OK, Answer::OK, Answer::No, Answer::No},
       ResultsDownloader::RefreshOutcome::Failed,
       false},
      {"fewer dates, replaced on request",
       false,
       1,
       {Answer::OK, Answer::OK, Answer::No, Answer::Yes},
       ResultsDownloader::RefreshOutcome::MustEnd,
       true},
      {"as many dates",
       false,
       2,
       {Answer::OK, Answer::OK, Answer::No},
       ResultsDownloader::RefreshOutcome::MustEnd,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    port_ = FakeUserPort();
    reopen(1, today);
    site_ = FakeSite();
    storeRace("3/5/2008");
    storeRace("3/6/2008");
    session_.db->dbTrack->execute(
        "INSERT INTO Bets (BetAmount, BetTypeID, Date, Bankroll) VALUES (5, 0, '3/5/2008', -5)");
    for (int back = 1; back <= c.datesOnSite; ++back)
      site_.pages[urlOf(1, today.addDays(-back), ChartCard::Evening, true)] = palmBeachPage(2);
    site_.down = c.siteDown;
    const std::string before = dumpRaces();
    port_.answers.assign(c.answers.begin(), c.answers.end());
    ResultsDownloader d(session_, site_.fetcher());
    // In every case the session stops filling and the refresh file beside the database is removed.
    EXPECT_EQ(d.RefreshDB(), c.outcome);
    EXPECT_FALSE(session_.FillingDatabase);
    EXPECT_FALSE(hasFile(paths_.trackBase(Track(1), " refresh.mdb")));
    // Kept: the database stays open with its races and both bets unchanged.
    if (!c.replaced) {
      ASSERT_TRUE(session_.db) << "the database in use stays open";
      EXPECT_EQ(dumpRaces(), before);
      EXPECT_EQ(countOf(session_, "SELECT Count(*) FROM Bets"), "2");
      continue;
    }
    // Replaced: the session's database is closed, the new file holds datesOnSite dates and both
    // bets, and the old file with its 2 races is the backup.
    EXPECT_FALSE(session_.db);
    auto fresh = TrackDatabase::open(paths_.trackDatabase(Track(1)));
    EXPECT_EQ(fresh->dbTrack->query("SELECT Count(DISTINCT Date) FROM Races").scalar(),
              std::to_string(c.datesOnSite));
    EXPECT_EQ(fresh->dbTrack->query("SELECT Count(*) FROM Bets").scalar(), "2") << "bets kept";
    // The database it replaced is the backup.
    auto backup = TrackDatabase::open(paths_.trackBackup(Track(1)));
    EXPECT_EQ(backup->dbTrack->query("SELECT Count(*) FROM Races").scalar(), "2");
  }
}

TEST_F(ResultsDownloaderTest, RefreshedRaceIdsFollowDateOrder) {
  const CalendarDate today{2008, 3, 10};
  // The race stored first, on 3/9, has the lowest RaceID. The refill of 4 days, two cards of 2
  // races each, holds 16 races, so that race is not carried over. RaceIDs rise with date.
  open(1, today);
  storeRace("3/9/2008");  // stored first, with the lowest RaceID
  for (int back = 1; back <= 4; ++back) {
    site_.pages[urlOf(1, today.addDays(-back), ChartCard::Afternoon, true)] = palmBeachPage(2);
    site_.pages[urlOf(1, today.addDays(-back), ChartCard::Evening, true)] = palmBeachPage(2);
  }
  port_.answers = {Answer::OK, Answer::OK, Answer::No};
  ResultsDownloader d(session_, site_.fetcher());
  ASSERT_EQ(d.RefreshDB(), ResultsDownloader::RefreshOutcome::MustEnd);
  auto db = TrackDatabase::open(paths_.trackDatabase(Track(1)));
  const QueryResult r = db->dbTrack->query("SELECT RaceID, Date FROM Races ORDER BY RaceID");
  ASSERT_EQ(r.rowCount(), 16u);
  for (std::size_t i = 1; i < r.rowCount(); ++i)
    EXPECT_LE(CalendarDate::parse(r.text(i - 1, "Date")).value(),
              CalendarDate::parse(r.text(i, "Date")).value())
        << r.text(i, "RaceID");
}

}  // namespace
}  // namespace korvane::testing

#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/base/CalendarDate.h"
#include "core/base/JobGate.h"
#include "core/results/ChartContext.h"
#include "core/results/DownloadReport.h"
#include "core/results/PageFetch.h"
#include "core/results/ResultsUrl.h"

namespace korvane {

struct Session;

// The start of the question a refresh asks when the new database holds fewer dates.
inline constexpr const char* kRefreshSmallerQuestionStart =
    "The refreshed race database holds races of ";

// Keeps the track database supplied with result charts: one chosen date, the start-up
// catch-up, the fill of a new database, and the refresh. Each date's pages are stored in one
// transaction, so a date lands whole or not at all.
//
// Each of the three jobs starts through the session's job gate and is refused (does nothing)
// while another job runs; the forms taking a Job run inside a job the caller holds (a window
// that keeps its commands off meanwhile, the creation of a new database). A fill and a catch-up
// tell each day through the job, with a progress step per day, and nothing of its pages; the
// download of one date tells each page in the status and its races in the progress bar, and
// ends by saying how many races it stored.
//
// A page the site did not answer leaves its date undone: the date is taken back whole, and a
// fill or catch-up stops there and says so, naming the date the next start resumes from. A page
// that came back empty, cut short, or as no result page is passed over like a missing one, and
// the date's other cards are stored. A fill passes over the dates already stored, and no race
// is stored twice under its date, card and number.
//
// Dates count as stored per card (CardLedger): a card that was not read is fetched again by the
// next fill, catch-up or download of its date, and each run ends by naming the cards its dates
// are still without, and why (lastReport().cardsLeftOut).
class ResultsDownloader {
 public:
  explicit ResultsDownloader(Session& s, PageFetcher fetch = FetchPage);

  // The date being worked on (the results window's calendar).
  CalendarDate Calendar1;
  // How many days a fill reaches back.
  int fillDays = 180;

  // The "&Download" handler: fills while a new database is being filled, else downloads the
  // calendar's date.
  void Download();
  void Download(Job& job);
  // Downloads every day missing since the last stored race, up to yesterday.
  void AutoUpdateDatabase();
  void AutoUpdateDatabase(Job& job);

  // Failed: nothing changed, the database in use is open as it was (the site did not answer,
  // or the person kept the database in use rather than a refreshed one with fewer dates).
  enum class RefreshOutcome { Cancelled, MustEnd, Refused, Failed };
  // Fills a new database with the last six months of races (with the bets unless the person
  // erases them) and puts it in place of the one in use, which becomes the backup. The new one
  // takes its place only when it holds at least as many dates, or the person agrees.
  RefreshOutcome RefreshDB();
  RefreshOutcome RefreshDB(Job& job);

  // Cuts one page into race blocks and stores each: how many races it stored, and how many it
  // passed over as stored already.
  struct PageTally {
    int stored = 0;
    int alreadyStored = 0;
    int runnersWithoutName = 0;
  };
  PageTally SplitChartPage(const std::string& page, ChartContext& context);
  // Whether Races holds a race of the date (MM-DD-YYYY or month/day/year text).
  bool RacesExistForDate(std::string text);

  // Where the catch-up of a start begins: the day after the last stored race found looking
  // back from today (a year at most), or as far back as a fill reaches when there is none.
  CalendarDate catchUpStart();

  // How the last download of one date ended, for callers that report it (the command line).
  enum class Outcome { Stored, Future, Duplicate, NoConnection, Busy };
  Outcome lastOutcome() const { return lastOutcome_; }

  // What the last fill, catch-up or one-date download did.
  const DownloadReport& lastReport() const { return report_; }

  // A fill or catch-up that stops early says so in a box. The creation of a new database turns
  // this off: it says so in its own closing words.
  bool tellEarlyStop = true;

 private:
  enum class DayOutcome { Stored, NoConnection };
  DayOutcome downloadDay(const CalendarDate& date, bool filling,
                         const std::vector<ChartCard>& cards = kAllCards);
  // Fetches the cards of a stored date that are missing; false when none is.
  bool completeDate(const CalendarDate& date, bool filling, DayOutcome& outcome);
  // Names the cards the run's dates are left without, and tells them.
  void reportCardsLeftOut();
  void downloadOneDate();
  void fill(Job& job);
  void finish();
  bool duplicateDate(const CalendarDate& date);
  void stopEarly(const CalendarDate& firstUndone, const CalendarDate& today, bool requested);

  Session& s_;
  PageFetcher fetch_;
  ChartContext context_;
  bool reportPages_ = true;  // off in a fill and a catch-up: they tell days, not pages
  bool stopCatchUp_ = false;
  Outcome lastOutcome_ = Outcome::Stored;
  DownloadReport report_;
  int lastDayStored_ = 0;              // races the last date's download stored
  std::set<CalendarDate> datesAsked_;  // the dates whose pages this run fetched

  static inline const std::vector<ChartCard> kAllCards = {ChartCard::Afternoon, ChartCard::Evening,
                                                          ChartCard::Schooling};
};

}  // namespace korvane

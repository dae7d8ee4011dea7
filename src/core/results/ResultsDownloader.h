#pragma once

#include <functional>
#include <string>

#include "core/base/CalendarDate.h"
#include "core/base/JobGate.h"
#include "core/results/ChartContext.h"
#include "core/results/PageFetch.h"
#include "core/results/ResultsUrl.h"

namespace korvane {

struct Session;

// Keeps the track database supplied with result charts: one chosen date, the start-up
// catch-up, the fill of a new database, and the refresh. Each date's pages are stored in one
// transaction, so a date lands whole or not at all.
//
// Each of the three jobs starts through the session's job gate and is refused (does nothing)
// while another job runs; the forms taking a Job run inside a job the caller holds (a window
// that keeps its commands off meanwhile, the creation of a new database). A fill tells each day
// through the job, with a progress step per day, and nothing of its pages; the other downloads
// tell each page in the status and its races in the progress bar.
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

  enum class RefreshOutcome { Cancelled, MustEnd, Refused };
  // Empties the race tables (and the bets if the person agrees) and fills them again.
  RefreshOutcome RefreshDB();
  RefreshOutcome RefreshDB(Job& job);

  // Cuts one page into race blocks and stores each.
  void SplitChartPage(const std::string& page, ChartContext& context);
  // Whether Races holds a race of the date (MM-DD-YYYY or month/day/year text).
  bool RacesExistForDate(std::string text);

  // How the last download of one date ended, for callers that report it (the command line);
  // after a fill, NoConnection when a day of it could not be fetched.
  enum class Outcome { Stored, Future, Duplicate, NoConnection, Busy };
  Outcome lastOutcome() const { return lastOutcome_; }

 private:
  enum class DayOutcome { Stored, NoConnection };
  DayOutcome downloadDay(const CalendarDate& date, bool filling);
  void downloadOneDate();
  void fill(Job& job);
  void finish();
  bool duplicateDate(const CalendarDate& date);

  Session& s_;
  PageFetcher fetch_;
  ChartContext context_;
  bool reportPages_ = true;  // off while filling: the fill tells days, not pages
  bool stopCatchUp_ = false;
  Outcome lastOutcome_ = Outcome::Stored;
};

}  // namespace korvane

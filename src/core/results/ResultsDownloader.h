#pragma once

#include <functional>
#include <string>

#include "core/base/CalendarDate.h"
#include "core/results/ChartContext.h"
#include "core/results/PageFetch.h"
#include "core/results/ResultsUrl.h"

namespace korvane {

struct Session;

// Keeps the track database supplied with result charts: one chosen date, the start-up
// catch-up, the fill of a new database, and the refresh. Each date's pages are stored in one
// transaction, so a date lands whole or not at all.
class ResultsDownloader {
 public:
  explicit ResultsDownloader(Session& s, PageFetcher fetch = FetchPage);

  // The date being worked on (the results window's calendar).
  CalendarDate Calendar1;
  // How many days a fill reaches back.
  int fillDays = 180;

  // The creation window's label and progress step while a new database fills.
  std::function<void(const std::string&)> fillStatus;
  std::function<void()> fillStep;

  // The "&Download" handler: fills while a new database is being filled, else downloads the
  // calendar's date. Refused (does nothing) while another download runs.
  void Download();
  // Downloads every day missing since the last stored race, up to yesterday.
  void AutoUpdateDatabase();

  enum class RefreshOutcome { Cancelled, MustEnd };
  // Empties the race tables (and the bets if the person agrees) and fills them again.
  RefreshOutcome RefreshDB();

  // Cuts one page into race blocks and stores each.
  void SplitChartPage(const std::string& page, ChartContext& context);
  // Whether Races holds a race of the date (MM-DD-YYYY or month/day/year text).
  bool RacesExistForDate(std::string text);

  bool busy() const { return busy_; }

  // How the last download of one date ended, for callers that report it (the command line).
  enum class Outcome { Stored, Future, Duplicate, NoConnection, Busy };
  Outcome lastOutcome() const { return lastOutcome_; }

 private:
  enum class DayOutcome { Stored, NoConnection };
  DayOutcome downloadDay(const CalendarDate& date, bool filling);
  void downloadOneDate();
  void fill();
  void finish();
  bool duplicateDate(const CalendarDate& date);

  Session& s_;
  PageFetcher fetch_;
  ChartContext context_;
  bool busy_ = false;
  bool stopCatchUp_ = false;
  Outcome lastOutcome_ = Outcome::Stored;
};

}  // namespace korvane

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/base/CalendarDate.h"
#include "core/results/CardLedger.h"

namespace korvane {

// What a fill or a catch-up did, for the words it ends with.
struct DownloadReport {
  int datesStored = 0;  // dates of which races were stored
  int racesStored = 0;
  int datesPassedOver = 0;     // dates already in the database: not fetched again
  int racesPassedOver = 0;     // races a page gave under a key already stored
  int pagesNotRead = 0;        // pages that came back empty, cut short, or were no result page
  int runnersWithoutName = 0;  // runners left out of the stored races: no dog without a name
  // The cards of the dates this run fetched whose pages could not be read, with why.
  std::vector<LeftOutCard> cardsLeftOut;

  // An early stop: the first day it left undone, whether the person asked for it (otherwise
  // the site did not answer), how many days it left undone up to yesterday, and where the
  // catch-up of the next start begins.
  std::optional<CalendarDate> stoppedAt;
  bool stopRequested = false;
  int daysMissing = 0;
  CalendarDate resumeFrom;
};

// "Stored 812 races from 58 dates; passed over 30 dates already in the database."
std::string fillSummaryText(const DownloadReport& report);

// What a download passed over while reading its pages, each a sentence after two blanks:
// "  1 page was empty, cut short or no result page, and not read.  1 runner without a name
// left out."; empty when nothing was.
std::string readingNotesText(const DownloadReport& report);

// "Stored 13 races from 3/5/2008.": what a one-date download stored.
std::string dateStoredText(int races, const CalendarDate& date);

// An early stop of a fill or catch-up, naming the date the next start resumes from.
std::string earlyStopText(const DownloadReport& report, const std::string& trackName);

// The cards a run left out, one line each, and that the next run asks for them again; empty
// when none was.
std::string cardsLeftOutText(const DownloadReport& report);

// The closing words of a new database's creation whose fill stopped early.
std::string missingDaysText(const DownloadReport& report);

}  // namespace korvane

#include "core/results/ResultsDownloader.h"

#include <algorithm>

#include "core/base/Text.h"
#include "core/base/UserPort.h"
#include "core/db/Conversions.h"
#include "core/db/DatabaseLifecycle.h"
#include "core/db/Session.h"
#include "core/results/ChartPage.h"
#include "core/results/ChartParser.h"

namespace korvane {

namespace {

constexpr int kLookBackDays = 365;
constexpr const char* kReady = "Ready...";

}  // namespace

ResultsDownloader::ResultsDownloader(Session& s, PageFetcher fetch)
    : Calendar1(s.today().addDays(-1)), s_(s), fetch_(std::move(fetch)) {}

void ResultsDownloader::finish() {
  if (!reportPages_) return;
  s_.port->status(kReady);
  s_.port->progress(-1, -1);
}

bool ResultsDownloader::RacesExistForDate(std::string text) {
  if (text.starts_with('0')) text.erase(0, 1);
  std::replace(text.begin(), text.end(), '-', '/');
  text = std::string(trimSpaces(text));
  Recordset& races = s_.db->rsRaces;
  if (races.empty()) return false;
  return races.FindLast({{"Date", text}});
}

void ResultsDownloader::Download() {
  auto job = s_.jobs.start(kResultsDownloadJob, *s_.port);
  if (!job) {
    lastOutcome_ = Outcome::Busy;
    return;
  }
  Download(*job);
}

void ResultsDownloader::Download(Job& job) {
  if (!s_.db) {
    lastOutcome_ = Outcome::Busy;
    return;
  }
  lastOutcome_ = Outcome::Stored;
  if (s_.FillingDatabase) {
    fill(job);
    return;
  }
  reportPages_ = true;
  report_ = {};
  s_.port->status("Downloading files...");
  s_.port->progress(0, 1);
  downloadOneDate();
}

void ResultsDownloader::fill(Job& job) {
  reportPages_ = false;
  report_ = {};
  const Track track = s_.track();
  const CalendarDate today = s_.today();
  CalendarDate d = today.addDays(-fillDays);
  int day = 0;
  while (d < today) {
    if (track.fillEndsAtStoredDay() && RacesExistForDate(d.mmddyyyy())) {
      s_.port->message("Races from " + d.text() + " are already in database", Icon::Information);
      break;
    }
    // The check of a one-date download: a fill repeated or widened stores nothing twice.
    if (RacesExistForDate(track.storedDateText(d))) {
      ++report_.datesPassedOver;
    } else if (downloadDay(d, true) == DayOutcome::NoConnection) {
      // Going on would leave a gap that no catch-up fills: the fill stops where it failed.
      lastOutcome_ = Outcome::NoConnection;
      stopEarly(d, today, false);
      break;
    }
    job.status("Downloading " + s_.TrackName + " races from " + d.text());
    d = d.addDays(1);
    job.progress(++day, fillDays);
    if (job.stopRequested()) {
      if (d < today) stopEarly(d, today, true);
      break;
    }
  }
  reportPages_ = true;
}

void ResultsDownloader::stopEarly(const CalendarDate& firstUndone, const CalendarDate& today,
                                  bool requested) {
  report_.stoppedAt = firstUndone;
  report_.stopRequested = requested;
  report_.daysMissing = firstUndone.daysUntil(today);
  report_.resumeFrom = catchUpStart();
  // A stop the person asked for (leaving the program) needs no box of its own.
  if (tellEarlyStop && !requested)
    s_.port->message(earlyStopText(report_, s_.TrackName), Icon::Warning);
}

bool ResultsDownloader::duplicateDate(const CalendarDate& d) {
  const Track track = s_.track();
  if (!RacesExistForDate(track.storedDateText(d))) return false;
  s_.port->message(track.alreadyStoredMessage(d), Icon::Information);
  return true;
}

void ResultsDownloader::downloadOneDate() {
  const CalendarDate d = Calendar1;
  lastDayStored_ = 0;
  if (!(d < s_.today())) {
    s_.port->status("ERROR...");
    s_.port->message("Can't download today or the future!", Icon::Warning, s_.AppTitle);
    lastOutcome_ = Outcome::Future;
    finish();
    return;
  }
  if (duplicateDate(d)) {
    lastOutcome_ = Outcome::Duplicate;
    finish();
    return;
  }
  if (downloadDay(d, false) == DayOutcome::NoConnection) {
    stopCatchUp_ = true;
    lastOutcome_ = Outcome::NoConnection;
  }
  finish();
  if (reportPages_ && lastDayStored_ > 0) s_.port->status(dateStoredText(lastDayStored_, d));
}

ResultsDownloader::DayOutcome ResultsDownloader::downloadDay(const CalendarDate& date,
                                                             bool filling) {
  const Track track = s_.track();
  const std::string host = trackHost(s_.paths, track);
  context_.track = track;
  context_.calendarDate = date;
  bool noConnection = false;
  PageTally tally;
  int pagesNotRead = 0;
  Transaction day(*s_.db->dbTrack);
  for (ChartCard card : {ChartCard::Afternoon, ChartCard::Evening, ChartCard::Schooling}) {
    const std::string url = ResultsUrl(host, track, date, card, filling);
    if (track.chartDateFromDownload()) {
      context_.ChartDate = date.text();
      context_.ChartTimeOfDay = cardName(card);
    }
    const FetchedPage fetched = fetch_(url);
    switch (kindOf(fetched)) {
      case PageKind::NotFound:
        continue;
      case PageKind::NoConnection:
        noConnection = true;
        if (!filling && track.toldOfNoConnection())
          s_.port->message("Check your internet connection.", Icon::None);
        continue;
      case PageKind::Empty:
        ++pagesNotRead;
        continue;
      case PageKind::Page:
        break;
    }
    // A page cut short, or junk in place of a chart, is not read: told as an empty one.
    if (!isWholeChartPage(fetched.text, context_)) {
      ++pagesNotRead;
      continue;
    }
    const bool withAddress = filling || track.statusShowsAddress();
    if (reportPages_) {
      switch (card) {
        case ChartCard::Afternoon:
          s_.port->status("Downloading Afternoon Races..." + (withAddress ? url : std::string()));
          break;
        case ChartCard::Evening:
          s_.port->status("Downloading Evening Races..." + (withAddress ? url : std::string()));
          break;
        default:
          s_.port->status("Downloading Schooling Races...");
          break;
      }
    }
    s_.port->pumpEvents();
    const PageTally page = SplitChartPage(fetched.text, context_);
    tally.stored += page.stored;
    tally.alreadyStored += page.alreadyStored;
    tally.runnersWithoutName += page.runnersWithoutName;
    s_.port->pumpEvents();
  }
  // A date whose pages could not all be fetched is not kept in part: it would count as stored
  // and never be completed. Without it, a later download or catch-up fetches it whole.
  if (noConnection) {
    day.rollback();
    return DayOutcome::NoConnection;
  }
  day.commit();
  lastDayStored_ = tally.stored;
  report_.racesStored += tally.stored;
  if (tally.stored > 0) ++report_.datesStored;
  report_.racesPassedOver += tally.alreadyStored;
  report_.runnersWithoutName += tally.runnersWithoutName;
  report_.pagesNotRead += pagesNotRead;
  return DayOutcome::Stored;
}

ResultsDownloader::PageTally ResultsDownloader::SplitChartPage(const std::string& page,
                                                               ChartContext& context) {
  const ChartPageForm form = chartPageForm(context);
  std::string text = replaceAll(chartPageText(page, form), form.marker, "~");
  std::vector<std::string> blocks;
  size_t start = 0;
  while (true) {
    const size_t tilde = text.find('~', start);
    blocks.push_back(
        text.substr(start, tilde == std::string::npos ? std::string::npos : tilde - start));
    if (tilde == std::string::npos) break;
    start = tilde + 1;
  }
  if (context.layout() == ChartLayout::Three) {
    const std::string& head = blocks.front();
    if (head.find("Matinee") != std::string::npos) context.ChartTimeOfDay = "Afternoon";
    if (head.find("Evening") != std::string::npos) context.ChartTimeOfDay = "Evening";
    if (head.find("Schooling") != std::string::npos) context.ChartTimeOfDay = "Schooling";
  }
  const int count = static_cast<int>(blocks.size()) - 1;
  if (reportPages_) s_.port->progress(0, std::max(count, 1));
  PageTally tally;
  const int withoutNameBefore = context.runnersWithoutName;
  for (int i = 1; i <= count; ++i) {
    std::string& block = blocks[static_cast<size_t>(i)];
    block = replaceAll(block, "\r\n\r\n", "\r\n");
    switch (SaveRaceInfo(*s_.db, *s_.port, context, block, form.numbered ? i : 0)) {
      case RaceBlockOutcome::Stored:
        ++tally.stored;
        break;
      case RaceBlockOutcome::AlreadyStored:
        ++tally.alreadyStored;
        break;
      case RaceBlockOutcome::NotARace:
        break;
    }
    if (reportPages_) s_.port->progress(i, std::max(count, 1));
    s_.port->pumpEvents();
  }
  tally.runnersWithoutName = context.runnersWithoutName - withoutNameBefore;
  return tally;
}

void ResultsDownloader::AutoUpdateDatabase() {
  if (auto job = s_.jobs.start(kCatchUpJob, *s_.port)) AutoUpdateDatabase(*job);
}

CalendarDate ResultsDownloader::catchUpStart() {
  const CalendarDate today = s_.today();
  Recordset& races = s_.db->rsRaces;
  if (!races.empty()) {
    CalendarDate d = today;
    for (int i = 0; i < kLookBackDays; ++i) {
      d = d.addDays(-1);
      if (races.FindLast({{"Date", s_.track().storedDateText(d)}})) {
        if (const auto last = CalendarDate::parse(races.text("Date"))) return last->addDays(1);
      }
    }
  }
  // Nothing stored within reach: start where a new database's fill would.
  return today.addDays(-fillDays);
}

void ResultsDownloader::AutoUpdateDatabase(Job& job) {
  if (!s_.db) return;
  report_ = {};
  lastOutcome_ = Outcome::Stored;
  const CalendarDate today = s_.today();
  const CalendarDate start = catchUpStart();
  const int days = std::max(0, start.daysUntil(today));
  int done = 0;
  stopCatchUp_ = false;
  // The person watches the days go by, not the pages of each.
  reportPages_ = false;
  CalendarDate d = start;
  while (d < today) {
    job.status("Downloading " + s_.TrackName + " races from " + d.text());
    job.progress(done, days);
    Calendar1 = d;
    downloadOneDate();
    job.progress(++done, days);
    // Without a connection every further day would only repeat the same message.
    if (stopCatchUp_) {
      stopEarly(d, today, false);
      break;
    }
    d = Calendar1.addDays(1);
    if (job.stopRequested()) {
      if (d < today) stopEarly(d, today, true);
      break;
    }
  }
  reportPages_ = true;
  s_.port->status(kReady);
  s_.port->progress(-1, -1);
  s_.port->pumpEvents();
}

ResultsDownloader::RefreshOutcome ResultsDownloader::RefreshDB() {
  auto job = s_.jobs.start(kRefreshJob, *s_.port);
  if (!job) return RefreshOutcome::Refused;
  return RefreshDB(*job);
}

ResultsDownloader::RefreshOutcome ResultsDownloader::RefreshDB(Job& job) {
  UserPort& port = *s_.port;
  if (port.ask("Are you sure you would like to refresh the database?", Buttons::OKCancel,
               Icon::Critical) != Answer::OK)
    return RefreshOutcome::Cancelled;
  if (port.ask("This will erase all data in the " + s_.TrackName +
                   " race database and then download the past six months of races.  Are you "
                   "absolutely sure?  ",
               Buttons::OKCancel, Icon::Critical) != Answer::OK)
    return RefreshOutcome::Cancelled;
  port.pumpEvents();
  Database& db = *s_.db->dbTrack;
  for (const char* table : {"Races", "Payouts", "Dogs", "Kennels", "DogRaceHistory"})
    db.execute(std::string("DELETE * FROM ") + table);
  if (port.ask("Would you like to erase all your Bet History also?", Buttons::YesNo,
               Icon::Critical) == Answer::Yes)
    db.execute("DELETE * From Bets");
  CloseTheDatabase(s_);
  s_.FillingDatabase = true;
  port.pumpEvents();
  if (OpenTheDatabase(s_).outcome == OpenOutcome::Opened) Download(job);
  s_.FillingDatabase = false;
  port.message("The program will now end.  You must restart to reinitialize the program",
               Icon::Critical);
  if (s_.db) CloseTheDatabase(s_);
  port.pumpEvents();
  return RefreshOutcome::MustEnd;
}

}  // namespace korvane

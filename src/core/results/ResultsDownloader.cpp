#include "core/results/ResultsDownloader.h"

#include <algorithm>

#include "core/base/Text.h"
#include "core/base/UserPort.h"
#include "core/db/Conversions.h"
#include "core/db/DatabaseLifecycle.h"
#include "core/db/Session.h"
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
  s_.port->status("Downloading files...");
  s_.port->progress(0, 1);
  downloadOneDate();
}

void ResultsDownloader::fill(Job& job) {
  reportPages_ = false;
  const CalendarDate today = s_.today();
  CalendarDate d = today.addDays(-fillDays);
  int day = 0;
  while (d < today) {
    if (s_.track().fillEndsAtStoredDay() && RacesExistForDate(d.mmddyyyy())) {
      s_.port->message("Races from " + d.text() + " are already in database", Icon::Information);
      break;
    }
    downloadDay(d, true);
    job.status("Downloading " + s_.TrackName + " races from " + d.text());
    d = d.addDays(1);
    job.progress(++day, fillDays);
    if (job.stopRequested()) break;
  }
  reportPages_ = true;
}

bool ResultsDownloader::duplicateDate(const CalendarDate& d) {
  const Track track = s_.track();
  if (!RacesExistForDate(track.storedDateText(d))) return false;
  s_.port->message(track.alreadyStoredMessage(d), Icon::Information);
  return true;
}

void ResultsDownloader::downloadOneDate() {
  const CalendarDate d = Calendar1;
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
}

ResultsDownloader::DayOutcome ResultsDownloader::downloadDay(const CalendarDate& date,
                                                             bool filling) {
  const Track track = s_.track();
  const std::string host = trackHost(s_.paths, track);
  context_.track = track;
  context_.calendarDate = date;
  bool noConnection = false;
  Transaction day(*s_.db->dbTrack);
  for (ChartCard card : {ChartCard::Afternoon, ChartCard::Evening, ChartCard::Schooling}) {
    const std::string url = ResultsUrl(host, track, date, card, filling);
    if (track.chartDateFromDownload()) {
      context_.ChartDate = date.text();
      context_.ChartTimeOfDay = cardName(card);
    }
    const std::string page = fetch_(url);
    switch (classifyPage(page)) {
      case PageKind::NotFound:
        continue;
      case PageKind::Empty:
        noConnection = true;
        if (!filling && track.toldOfNoConnection())
          s_.port->message("Check your internet connection.", Icon::None);
        continue;
      case PageKind::Page:
        break;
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
    SplitChartPage(page, context_);
    s_.port->pumpEvents();
  }
  // A date whose pages could not all be fetched is not kept in part: it would count as stored
  // and never be completed. Without it, a later download or catch-up fetches it whole.
  if (noConnection) {
    day.rollback();
    return DayOutcome::NoConnection;
  }
  day.commit();
  return DayOutcome::Stored;
}

void ResultsDownloader::SplitChartPage(const std::string& page, ChartContext& context) {
  std::string text;
  std::string marker;
  bool numbered = false;
  const Track track = context.track;
  if (track == kDerbyLane) {
    text = ExtractPreText(page);
    marker = "DERBY LANE";
  } else if (track == kPhoenix && context.layout() == ChartLayout::One) {
    text = ExtractPreText(page);
    marker = "Phoenix" + std::string(10, ' ');
  } else if (context.layout() == ChartLayout::Two) {
    text = ExtractPreText(page);
    marker = "Grade: ";
    numbered = true;
  } else {
    text = page;
    std::erase(text, '_');
    text = std::string(trimSpaces(text));
    marker = "RACE ";
  }
  text = replaceAll(text, marker, "~");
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
  for (int i = 1; i <= count; ++i) {
    std::string& block = blocks[static_cast<size_t>(i)];
    block = replaceAll(block, "\r\n\r\n", "\r\n");
    SaveRaceInfo(*s_.db, *s_.port, context, block, numbered ? i : 0);
    if (reportPages_) s_.port->progress(i, std::max(count, 1));
    s_.port->pumpEvents();
  }
}

void ResultsDownloader::AutoUpdateDatabase() {
  if (auto job = s_.jobs.start(kCatchUpJob, *s_.port)) AutoUpdateDatabase(*job);
}

void ResultsDownloader::AutoUpdateDatabase(Job& job) {
  const CalendarDate today = s_.today();
  Calendar1 = today;
  std::optional<CalendarDate> last;
  Recordset& races = s_.db->rsRaces;
  if (!races.empty()) {
    for (int i = 0; i < kLookBackDays; ++i) {
      Calendar1 = Calendar1.addDays(-1);
      if (races.FindLast({{"Date", s_.track().storedDateText(Calendar1)}})) {
        last = CalendarDate::parse(races.text("Date"));
        break;
      }
    }
  }
  // Nothing stored within reach: start where a new database's fill would.
  CalendarDate d = last ? last->addDays(1) : today.addDays(-fillDays);
  stopCatchUp_ = false;
  while (d < today) {
    Calendar1 = d;
    Download(job);
    // Without a connection every further day would only repeat the same message.
    if (stopCatchUp_ || job.stopRequested()) break;
    d = Calendar1.addDays(1);
  }
  s_.port->status(kReady);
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

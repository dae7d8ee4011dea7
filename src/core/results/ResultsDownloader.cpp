#include "core/results/ResultsDownloader.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <variant>

#include "core/base/DiscardQuestion.h"
#include "core/base/DurableFiles.h"
#include "core/base/Markup.h"
#include "core/base/Text.h"
#include "core/base/UserPort.h"
#include "core/db/Conversions.h"
#include "core/db/DatabaseLifecycle.h"
#include "core/db/ResultCardStore.h"
#include "core/db/Session.h"
#include "core/results/CardLedger.h"
#include "core/results/ChartPage.h"
#include "core/results/ChartParser.h"

namespace korvane {

namespace {

constexpr int kLookBackDays = 365;
constexpr const char* kReady = "Ready...";

namespace fs = std::filesystem;

// Where a refresh builds the new database: beside the one in use, under a name no rotation uses.
fs::path refreshFile(const fs::path& database) {
  fs::path file = database;
  file.replace_filename(database.stem().string() + " refresh" + database.extension().string());
  return file;
}

int storedDates(Database& db) {
  const CachedStatement st = db.prepare("SELECT Count(DISTINCT Date) FROM Races");
  st->bind({});
  st->step();
  return static_cast<int>(std::get<std::int64_t>(st->column(0)));
}

// The person's bets, kept through a refresh: the new database's opening row gives way to them.
void copyBets(Database& from, Database& to) {
  to.executeNative("DELETE FROM Bets");
  const CachedStatement read = from.prepare("SELECT * FROM Bets ORDER BY BetID");
  read->bind({});
  std::string insert;
  while (read->step()) {
    std::vector<Value> values;
    for (int i = 0; i < read->columnCount(); ++i) values.push_back(read->column(i));
    if (insert.empty()) {
      std::string names, marks;
      for (int i = 0; i < read->columnCount(); ++i) {
        names += (i ? ", " : "") + read->columnName(i);
        marks += i ? ", ?" : "?";
      }
      insert = "INSERT INTO Bets (" + names + ") VALUES (" + marks + ")";
    }
    const CachedStatement write = to.prepare(insert);
    write->bind(values);
    write->step();
  }
}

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
  datesAsked_.clear();
  s_.port->status("Downloading files...");
  s_.port->progress(0, 1);
  downloadOneDate();
  reportCardsLeftOut();
}

void ResultsDownloader::reportCardsLeftOut() {
  const CardLedger ledger(*s_.db->dbTrack);
  for (const CalendarDate& date : datesAsked_)
    for (ChartCard card : ledger.missingCards(date))
      if (ledger.notRead(date, card))
        report_.cardsLeftOut.push_back({date, card, ledger.why(date, card)});
  if (tellEarlyStop && !report_.cardsLeftOut.empty())
    s_.port->message(cardsLeftOutText(report_), Icon::Warning);
}

bool ResultsDownloader::completeDate(const CalendarDate& date, bool filling, DayOutcome& outcome) {
  std::vector<ChartCard> cards = CardLedger(*s_.db->dbTrack).missingCards(date);
  if (cards.empty()) return false;
  // Named in the report even when the site does not answer this time.
  datesAsked_.insert(date);
  std::vector<ChartCard> asked;
  while (!cards.empty()) {
    outcome = downloadDay(date, filling, cards);
    if (outcome == DayOutcome::NoConnection) break;
    // A card read now can make another of the date missing (the track raced that day after
    // all): that one is asked for too, once.
    asked.insert(asked.end(), cards.begin(), cards.end());
    cards = CardLedger(*s_.db->dbTrack).missingCards(date);
    std::erase_if(cards, [&](ChartCard c) {
      return std::find(asked.begin(), asked.end(), c) != asked.end();
    });
  }
  return true;
}

void ResultsDownloader::fill(Job& job) {
  reportPages_ = false;
  report_ = {};
  datesAsked_.clear();
  const Track track = s_.track();
  const CalendarDate today = s_.today();
  CalendarDate d = today.addDays(-fillDays);
  int day = 0;
  while (d < today) {
    DayOutcome outcome = DayOutcome::Stored;
    // A stored date is completed first: a card of it that was not read is fetched again.
    const bool completing =
        RacesExistForDate(track.storedDateText(d)) && completeDate(d, true, outcome);
    if (!completing && track.fillEndsAtStoredDay() && RacesExistForDate(d.mmddyyyy())) {
      s_.port->message("Races from " + d.text() + " are already in database", Icon::Information);
      break;
    }
    // The check of a one-date download: a fill repeated or widened stores nothing twice.
    if (completing) {
    } else if (RacesExistForDate(track.storedDateText(d))) {
      ++report_.datesPassedOver;
    } else {
      outcome = downloadDay(d, true);
    }
    if (outcome == DayOutcome::NoConnection) {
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
  reportCardsLeftOut();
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
  DayOutcome outcome = DayOutcome::Stored;
  if (!completeDate(d, false, outcome)) {
    if (duplicateDate(d)) {
      lastOutcome_ = Outcome::Duplicate;
      finish();
      return;
    }
    outcome = downloadDay(d, false);
  }
  if (outcome == DayOutcome::NoConnection) {
    stopCatchUp_ = true;
    lastOutcome_ = Outcome::NoConnection;
  }
  finish();
  if (reportPages_ && lastDayStored_ > 0) s_.port->status(dateStoredText(lastDayStored_, d));
  if (reportPages_ && lastOutcome_ == Outcome::NoConnection)
    s_.port->status(NoAnswerStatus(trackHost(s_.paths, s_.track())));
}

ResultsDownloader::DayOutcome ResultsDownloader::downloadDay(const CalendarDate& date, bool filling,
                                                             const std::vector<ChartCard>& cards) {
  const Track track = s_.track();
  const std::string host = trackHost(s_.paths, track);
  context_.track = track;
  context_.calendarDate = date;
  bool noConnection = false;
  PageTally tally;
  int pagesNotRead = 0;
  Transaction day(*s_.db->dbTrack);
  ResultCardStore asked(*s_.db->dbTrack);
  const std::string storedDate = track.storedDateText(date);
  for (ChartCard card : cards) {
    const std::string url = ResultsUrl(host, track, date, card, filling);
    if (track.chartDateFromDownload()) {
      context_.ChartDate = date.text();
      context_.ChartTimeOfDay = cardName(card);
    }
    const FetchedPage fetched = fetch_(url);
    switch (kindOf(fetched)) {
      case PageKind::NotFound:
        asked.record(storedDate, cardName(card), CardState::NotFound);
        continue;
      case PageKind::NoConnection:
        noConnection = true;
        if (!filling && track.toldOfNoConnection())
          s_.port->message("Check your internet connection.", Icon::None);
        break;
      case PageKind::Empty:
        ++pagesNotRead;
        asked.record(storedDate, cardName(card), CardState::Empty);
        continue;
      case PageKind::Page:
        break;
    }
    // The day is taken back whole without an answer: its other cards would only be told again
    // (and wait out their time-outs).
    if (noConnection) break;
    // A page cut short, or junk in place of a chart, is not read: told as an empty one.
    if (!isWholeChartPage(fetched.text, context_)) {
      ++pagesNotRead;
      asked.record(storedDate, cardName(card), CardState::Unreadable);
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
    asked.record(storedDate, cardName(card), CardState::Read);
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
  datesAsked_.insert(date);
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
  std::string text = replaceAll(chartPageText(withCrLf(page), form), form.marker, "~");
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
  datesAsked_.clear();
  // Stored dates with a card that was not read, within the look-back: completed after the
  // missing days.
  const std::vector<CalendarDate> holes =
      CardLedger(*s_.db->dbTrack).datesWithMissingCards(today.addDays(-kLookBackDays), start);
  const int allDays = days + static_cast<int>(holes.size());
  CalendarDate d = start;
  bool stopped = false;
  while (d < today) {
    job.status("Downloading " + s_.TrackName + " races from " + d.text());
    job.progress(done, allDays);
    Calendar1 = d;
    downloadOneDate();
    job.progress(++done, allDays);
    // Without a connection every further day would only repeat the same message.
    if (stopCatchUp_) {
      stopEarly(d, today, false);
      stopped = true;
      break;
    }
    d = Calendar1.addDays(1);
    if (job.stopRequested()) {
      if (d < today) stopEarly(d, today, true);
      stopped = true;
      break;
    }
  }
  for (const CalendarDate& date : holes) {
    if (stopped) break;
    job.status("Downloading " + s_.TrackName + " races from " + date.text());
    Calendar1 = date;
    downloadOneDate();
    job.progress(++done, allDays);
    if (stopCatchUp_) {
      lastOutcome_ = Outcome::NoConnection;
      break;
    }
    stopped = job.stopRequested();
  }
  reportPages_ = true;
  const bool noAnswer = report_.stoppedAt && !report_.stopRequested;
  reportCardsLeftOut();
  s_.port->status(noAnswer ? NoAnswerStatus(trackHost(s_.paths, s_.track())) : kReady);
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
  if (!s_.db) return RefreshOutcome::Refused;
  if (AskToDiscard(port, "Are you sure you would like to refresh the database?", Buttons::OKCancel,
                   Icon::Critical) != Answer::OK)
    return RefreshOutcome::Cancelled;
  if (AskToDiscard(port,
                   "This will erase all data in the " + s_.TrackName +
                       " race database and then download the past six months of races.  Are you "
                       "absolutely sure?  ",
                   Buttons::OKCancel, Icon::Critical) != Answer::OK)
    return RefreshOutcome::Cancelled;
  port.pumpEvents();
  const bool eraseBets = AskToDiscard(port, "Would you like to erase all your Bet History also?",
                                      Buttons::YesNo, Icon::Critical) == Answer::Yes;

  // The races are downloaded into a new database beside the one in use, which stays as it is
  // until the new one has proved itself: a site that does not answer, or answers with less,
  // costs nothing.
  const fs::path current = s_.trackDatabaseFile();
  const fs::path fresh = refreshFile(current);
  std::error_code ec;
  // What a refresh stopped part way left: its file and the engine's files beside it.
  for (const char* ending : {"", "-wal", "-shm", "-journal"})
    fs::remove(fresh.string() + ending, ec);
  fs::copy_file(s_.paths.templateDatabase(), fresh, ec);
  if (ec) {
    port.message("The " + s_.TrackName +
                     " race database could not be refreshed: " + fresh.string() +
                     " could not be made (" + ec.message() + ").  The race database is as it was.",
                 Icon::Critical);
    return RefreshOutcome::Failed;
  }
  std::unique_ptr<TrackDatabase> kept = std::move(s_.db);
  const auto restore = [&] {
    s_.FillingDatabase = false;
    s_.db = std::move(kept);
    std::error_code ignored;
    fs::remove(fresh, ignored);
  };
  int keptDates = 0;
  int freshDates = 0;
  try {
    s_.db = TrackDatabase::open(fresh);
    if (!eraseBets) copyBets(*kept->dbTrack, *s_.db->dbTrack);
    s_.FillingDatabase = true;
    port.pumpEvents();
    Download(job);
    s_.FillingDatabase = false;
    keptDates = storedDates(*kept->dbTrack);
    freshDates = storedDates(*s_.db->dbTrack);
    s_.db.reset();
  } catch (...) {
    s_.db.reset();
    restore();
    throw;
  }

  if (lastOutcome_ == Outcome::NoConnection) {
    restore();
    port.message("The " + s_.TrackName +
                     " race database was not refreshed: the site did not answer.  The race "
                     "database is as it was.",
                 Icon::Critical);
    return RefreshOutcome::Failed;
  }
  // Fewer dates than before may be a site that has dropped its older pages: the person decides,
  // and the answer that keeps everything is the one given without a word.
  if (freshDates < keptDates &&
      AskToDiscard(port,
                   kRefreshSmallerQuestionStart + counted(freshDates, "date", "dates") +
                       ", fewer than the " + counted(keptDates, "date", "dates") +
                       " of the one in use.  Replace the race database with it?",
                   Buttons::YesNo, Icon::Warning) != Answer::Yes) {
    restore();
    port.message("The " + s_.TrackName + " race database is as it was.", Icon::Information);
    return RefreshOutcome::Failed;
  }

  // The one in use becomes the backup, as at every close; then the new one takes its place.
  s_.db = std::move(kept);
  if (!CloseTheDatabase(s_)) {
    if (!s_.db && fs::exists(current, ec)) OpenTheDatabase(s_);
    std::error_code ignored;
    fs::remove(fresh, ignored);
    return RefreshOutcome::Failed;
  }
  renameDurably(fresh, current);
  port.message("The program will now end.  You must restart to reinitialize the program",
               Icon::Critical);
  port.pumpEvents();
  return RefreshOutcome::MustEnd;
}

}  // namespace korvane

#include "core/handicap/EntriesDownloader.h"

#include "core/base/Text.h"
#include "core/base/UserPort.h"
#include "core/db/Session.h"

namespace korvane {

EntriesDownloader::EntriesDownloader(Session& s, RaceProgram& program, PageFetcher fetch)
    : s_(s), program_(program), fetch_(std::move(fetch)) {}

EntriesDownloader::Outcome EntriesDownloader::Download(const CalendarDate& date, CardTime time) {
  // Pending events run during the download: a second click must not start another.
  auto job = s_.jobs.start(kEntriesDownloadJob, *s_.port);
  if (!job) return Outcome::Busy;
  return Download(*job, date, time);
}

EntriesDownloader::Outcome EntriesDownloader::Download(Job& job, const CalendarDate& date,
                                                       CardTime time) {
  const Outcome outcome = fetchAndParse(job, date, time);
  // Told once in its box; the status bar keeps the address that failed.
  if (outcome == Outcome::NoConnection) job.status(NoAnswerStatus(trackHost(s_.paths, s_.track())));
  return outcome;
}

EntriesDownloader::Outcome EntriesDownloader::fetchAndParse(Job& job, const CalendarDate& date,
                                                            CardTime time) {
  UserPort& port = job.port();
  ReadyWhenDone rest(job);
  job.status("Downloading entries...");
  job.progress(0, 0);

  lastAddress_ = EntriesUrl(trackHost(s_.paths, s_.track()), s_.track(), date, time);
  const FetchedPage fetched = fetch_(lastAddress_);
  const EntriesLayout layout = s_.track().entriesLayout(date);
  switch (kindOf(fetched)) {
    case PageKind::NoConnection:
      port.message(kNoConnectionMessage, Icon::None);
      return Outcome::NoConnection;
    case PageKind::Page:
      // Junk or a page cut short is no program: told as a missing one, and nothing is stored.
      if (isEntriesPage(fetched.text, s_.track(), layout)) break;
      [[fallthrough]];
    case PageKind::NotFound:
    case PageKind::Empty:
      port.message(kNoRaceMessage, Icon::Information);
      return Outcome::NotFound;
  }
  port.pumpEvents();
  RaceProgram parsed = program_;
  parsed.ParseEntries(fetched.text, s_.track(), date, time, *s_.db, port);
  // A page without a single race marker holds no program to show.
  if (parsed.raceCount() == 0) {
    port.message(kNoRaceMessage, Icon::Information);
    return Outcome::NotFound;
  }
  if (parsed.RunnersWithoutName > 0)
    port.message(
        counted(parsed.RunnersWithoutName, "runner", "runners") + " without a name left out.",
        Icon::Information);
  program_ = std::move(parsed);
  return Outcome::Parsed;
}

}  // namespace korvane

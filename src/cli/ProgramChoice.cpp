/*
 * Turns the typed date and card text into a ProgramChoice, throwing CommandFailed that quotes the
 * bad text. It also downloads a chosen program, counting only a Parsed outcome as success.
 */
#include "cli/ProgramChoice.h"

#include "cli/CliContext.h"

namespace korvane {

ProgramChoice choiceOf(const std::string& date, const std::string& tod) {
  const auto parsedDate = CalendarDate::parse(date);
  if (!parsedDate) throw CommandFailed("'" + date + "' is not a date (M/D/YYYY).");
  const auto time = parseCardTime(tod);
  if (!time) throw CommandFailed("'" + tod + "' is not a card (Afternoon or Evening).");
  return {*parsedDate, *time};
}

bool downloadProgram(Session& s, RaceProgram& program, const ProgramChoice& c) {
  EntriesDownloader downloader(s, program);
  // Any outcome other than Parsed returns false.
  return downloader.Download(c.date, c.time) == EntriesDownloader::Outcome::Parsed;
}

}  // namespace korvane

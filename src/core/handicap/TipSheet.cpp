/*
 * Builds the tip sheet file from a race program. TipSheetTitle turns the race information, or the
 * card's date, into the file's name. TipSheetLines lays out a header and a tab-separated block for
 * each race. PrintToFile joins these steps: it asks before replacing an existing file, rebuilds
 * each race's card through the showRace callback while reporting progress, then writes the lines
 * with CRLF breaks under the home folder's Picks folder. The first PrintToFile overload only
 * obtains a job from the session's gate and hands off to the second.
 */
#include "core/handicap/TipSheet.h"

#include <ctime>
#include <system_error>

#include "core/base/AppPaths.h"
#include "core/base/Text.h"
#include "core/base/UserPort.h"
#include "core/db/Conversions.h"
#include "core/db/Session.h"
#include "core/handicap/RaceProgram.h"

namespace korvane {

namespace {

// The rule line between the header and the first race and between races: 89 dashes.
const std::string kDashes(89, '-');

// Text from a page made fit for a file name: separators become "-", control characters go,
// and no ".." is left to climb out of the Picks folder.
std::string safeForFileName(std::string text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\') {
      out += '-';
    } else if (byte < 0x20 || byte == 0x7F) {
      continue;
    } else if (c == '.' && !out.empty() && out.back() == '.') {
      continue;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::string TipSheetTitle(const std::string& trackName, const std::string& raceInfo,
                          const std::string& cardDate, const std::string& cardTimeOfDay) {
  // Example: "Wednesday June 3, 2009, Grade: A" is cut to "Wednesday June 3, 2009" once the
  // trailing comma is dropped. An empty raceInfo, as layout B passes, has no "Grade", so a
  // cardDate of "6/3/2009" with "Evening" ends as "6-3-2009 Evening".
  const auto grade = raceInfo.find("Grade");
  std::string d(grade != std::string::npos ? trimSpaces(std::string_view(raceInfo).substr(0, grade))
                                           : trimSpaces(cardDate));
  // Gulf Park's information reads "Wednesday June 3, 2009, Grade: ...": no comma left hanging.
  while (!d.empty() && (d.back() == ',' || d.back() == ' ')) d.pop_back();
  // Afternoon and evening cards of one day must not share a file.
  if (!d.contains("Afternoon") && !d.contains("Evening") && !cardTimeOfDay.empty())
    d = trimSpaces(d + " " + cardTimeOfDay);
  d = replaceAll(d, "/", "-");
  return "Picks for " + trackName + " " + safeForFileName(d);
}

std::string TipSheetReplaceQuestion(const std::string& title) {
  return "The tip sheet \"" + title + ".txt\" is already in the Picks folder.  Replace it?";
}

std::filesystem::path TipSheetPath(const AppPaths& paths, const std::string& title) {
  return paths.picksFolder() / (title + ".txt");
}

std::string GeneralDateText(std::chrono::system_clock::time_point when) {
  const std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  localtime_r(&t, &local);
  // tm_hour 0 gives 12 AM, 12 gives 12 PM, 13 gives 1 PM.
  const int hour12 = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
  char buffer[64];
  // tm_mon counts from 0 and tm_year from 1900. Month, day and hour carry no leading zero; minutes
  // and seconds always have two digits.
  std::snprintf(buffer, sizeof buffer, "%d/%d/%d %d:%02d:%02d %s", local.tm_mon + 1, local.tm_mday,
                local.tm_year + 1900, hour12, local.tm_min, local.tm_sec,
                local.tm_hour < 12 ? "AM" : "PM");
  return buffer;
}

std::vector<std::string> TipSheetLines(const std::string& title, const std::string& printedAt,
                                       const std::vector<RaceCard>& races) {
  std::vector<std::string> lines = {title, " ", "Printed at time " + printedAt, " ", kDashes};
  for (std::size_t i = 0; i < races.size(); ++i) {
    const RaceCard& card = races[i];
    const std::string label = "Race # " + std::to_string(card.raceNumber);
    // The information starts at the same column for one- and two-digit race numbers.
    lines.push_back(label + std::string(label.size() == 8 ? 7 : 6, ' ') + card.raceInfo);
    lines.push_back("  Speed\tBreak\tClose\tClass\tTroub\tPR\tPost\tDog Name");
    // Row 0 of a card is skipped; runner rows start at 1.
    for (std::size_t r = 1; r < card.rows.size(); ++r) {
      const RaceCard::Row& row = card.rows[r];
      std::string line = "  ";
      // Seven columns, each followed by a tab, in the order of the heading line above. The name
      // comes last with no tab after it.
      for (RaceCard::Column c : {RaceCard::Speed, RaceCard::Break, RaceCard::Close, RaceCard::Class,
                                 RaceCard::Trouble, RaceCard::PR, RaceCard::Post})
        line += row[c] + "\t";
      lines.push_back(line + row[RaceCard::Name]);
    }
    if (i + 1 < races.size()) lines.push_back(kDashes);
  }
  return lines;
}

std::optional<std::filesystem::path> PrintToFile(Session& s, const RaceProgram& program,
                                                 const ShowRace& showRace,
                                                 std::chrono::system_clock::time_point now) {
  // When another job holds the gate, start gives nothing and no title is built, nothing is asked
  // and nothing is written.
  auto job = s.jobs.start(kTipSheetJob, *s.port);
  if (!job) return std::nullopt;
  return PrintToFile(*job, s, program, showRace, now);
}

std::optional<std::filesystem::path> PrintToFile(Job& job, Session& s, const RaceProgram& program,
                                                 const ShowRace& showRace,
                                                 std::chrono::system_clock::time_point now) {
  // A layout B information text holds no date ("Race   1      Grade: C ..."): the sheet is named
  // by the card's date and time instead, or every day's sheet would replace the last one.
  const std::string info = program.layout == EntriesLayout::B ? "" : program.RaceInfoLabel;
  const std::string title =
      TipSheetTitle(s.TrackName, info, program.CardDate, program.CardTimeOfDay);
  const std::filesystem::path file = TipSheetPath(s.paths, title);
  std::error_code absent;
  // The error_code form does not throw; a check that fails counts as no file, so no question is
  // asked.
  if (std::filesystem::exists(file, absent) &&
      job.port().ask(TipSheetReplaceQuestion(title), Buttons::YesNo, Icon::Question) != Answer::Yes)
    return std::nullopt;

  ReadyWhenDone rest(job);
  const int races = program.raceCount();
  job.status("Writing Picks to Picks.txt File...");
  // The bar runs from 0 to the race count and moves one step after each race is rebuilt.
  job.progress(0, races);
  std::vector<RaceCard> cards;
  for (int race = 1; race <= races; ++race) {
    // A race whose card cannot be rebuilt is left out of the sheet, so the race numbers in it may
    // skip.
    if (auto card = showRace(race)) cards.push_back(std::move(*card));
    job.progress(race, races);
  }
  // The loop leaves the last race on screen, so race 1 is shown again. With one race the loop
  // already ended on it.
  if (races > 1) showRace(1);

  std::string text;
  for (const std::string& line : TipSheetLines(title, GeneralDateText(now), cards)) {
    // Line breaks go between lines only; the text does not end with one.
    if (!text.empty()) text += "\r\n";
    text += line;
  }
  std::error_code ignored;
  // Any error here is ignored and left to the write that follows.
  std::filesystem::create_directories(s.paths.picksFolder(), ignored);
  WriteToFile(text, std::filesystem::path("Picks") / (title + ".txt"), false, s.paths.home());
  return file;
}

}  // namespace korvane

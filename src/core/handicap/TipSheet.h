#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/base/JobGate.h"
#include "core/handicap/RaceCard.h"

namespace korvane {

class AppPaths;
class RaceProgram;
struct Session;

// The tip sheet: the handicapped card of every race of the program, as a text file in the
// Picks folder ("Print to File"); the window prints the same file ("Print to Printer").

// "Picks for " + track + " " + the race information text cut before its first "Grade"
// (trimmed, without a trailing comma, "/" as "-"). Without "Grade" the card's date stands in
// its place. The card's time of day is added where that text does not name it, so that the
// afternoon and evening sheets of a day are two files. Made safe as a file name: no path
// separator, "..", or control character from the page.
std::string TipSheetTitle(const std::string& trackName, const std::string& raceInfo,
                          const std::string& cardDate, const std::string& cardTimeOfDay);

// Asked before a tip sheet replaces one of the same name.
std::string TipSheetReplaceQuestion(const std::string& title);

// Picks folder / title + ".txt".
std::filesystem::path TipSheetPath(const AppPaths& paths, const std::string& title);

// "3/5/2008 7:05:09 PM": the date and time form of the "Printed at time" line.
std::string GeneralDateText(std::chrono::system_clock::time_point when);

// The file's lines: the title, the time it was printed, and a block per race.
std::vector<std::string> TipSheetLines(const std::string& title, const std::string& printedAt,
                                       const std::vector<RaceCard>& races);

// "Print to File": rebuilds every race's card through showRace (race 1 first, then each next
// race, then race 1 again, as the window shows them), and writes the file. A file of the same
// name is replaced only when the person agrees; otherwise nothing is rebuilt or written and the
// result is nullopt. The title comes from the race shown when it starts (for layout B, whose
// information holds no date, from the card's date and time). Returns the file written.
// A failure to write throws NumberedError (the WriteToFile failure). Runs as a job of the
// session's gate (its own, or the caller's when given); refused while another job runs, with
// nullopt and nothing written.
using ShowRace = std::function<std::optional<RaceCard>(int race)>;
std::optional<std::filesystem::path> PrintToFile(
    Session& s, const RaceProgram& program, const ShowRace& showRace,
    std::chrono::system_clock::time_point now = std::chrono::system_clock::now());
std::optional<std::filesystem::path> PrintToFile(
    Job& job, Session& s, const RaceProgram& program, const ShowRace& showRace,
    std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

}  // namespace korvane

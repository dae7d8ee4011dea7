#pragma once

#include "core/base/CalendarDate.h"
#include "core/base/JobGate.h"
#include "core/handicap/EntriesUrl.h"
#include "core/handicap/RaceProgram.h"
#include "core/results/PageFetch.h"

namespace korvane {

struct Session;

// The download of a race program ("&Download" of the main window's download frame): fetches
// the track's entries for a date and card and parses them into the program. The caller clears
// the card before and shows race 1 after a Parsed outcome. It runs as a job of the session's
// gate (its own, or the caller's when given: the window holds one over the card's build too).
class EntriesDownloader {
 public:
  EntriesDownloader(Session& s, RaceProgram& program, PageFetcher fetch = FetchPage);

  enum class Outcome {
    Parsed,        // the program holds the new races; CurrentRace is 1
    NotFound,      // told "There is no race at that selected date and time"
    NoConnection,  // told "Check your internet connection."; the status names the site
    Busy,          // another job is running: refused without a word
  };

  Outcome Download(const CalendarDate& date, CardTime time);
  Outcome Download(Job& job, const CalendarDate& date, CardTime time);

  // The address last requested.
  const std::string& lastAddress() const { return lastAddress_; }

 private:
  Outcome fetchAndParse(Job& job, const CalendarDate& date, CardTime time);

  Session& s_;
  RaceProgram& program_;
  PageFetcher fetch_;
  std::string lastAddress_;
};

inline constexpr const char* kNoRaceMessage = "There is no race at that selected date and time";
inline constexpr const char* kNoConnectionMessage = "Check your internet connection.";

}  // namespace korvane

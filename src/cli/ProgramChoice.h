#pragma once

#include <string>

#include "core/base/CalendarDate.h"
#include "core/handicap/EntriesDownloader.h"

namespace korvane {

struct Session;
class RaceProgram;

// A race program chosen on the command line: its date and card.
struct ProgramChoice {
  CalendarDate date;
  CardTime time;
};

// The date (M/D/YYYY) and card (Afternoon or Evening) as typed; CommandFailed when either is not.
ProgramChoice choiceOf(const std::string& date, const std::string& tod);

// Downloads the chosen program; false when the program has told why not.
bool downloadProgram(Session& s, RaceProgram& program, const ProgramChoice& c);

}  // namespace korvane

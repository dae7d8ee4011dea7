#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/results/ChartContext.h"

namespace korvane {

struct TrackDatabase;
class UserPort;

// Readers of one race block of a result page: the single-byte text after the page's race
// marker, lines broken by CR LF (a bare LF is taken as well). The layout follows from the
// context's track and calendar date. Columns are cut on the bytes and every piece is stored as
// UTF-8. A step that cannot be done (a piece that does not read, a field the database refuses)
// is passed over and the reading goes on; nothing here shows a message except the lookups it
// calls and GetWinningDogInfo.

// What became of a race block.
enum class RaceBlockOutcome {
  Stored,         // the race was added (its runners and payouts as far as they read)
  AlreadyStored,  // a race of the same date, card and number is stored: nothing was added
  NotARace,       // no race number, no date or no runner line: nothing was added
};

// Adds the race of the block to Races, then its runners (SaveDogHistory) and, unless it is a
// schooling race, its payouts (SavePayOuts). Sets context.ChartDate from the chart in layouts
// 1 and 3. raceNumber is the block's number on the page in layout 2, 0 otherwise.
//
// A block without a race number (1 or more), a date or a runner line is no race and stores
// nothing; neither does a block of a race already stored under its date, card and number, so a
// page read twice stores each race once.
RaceBlockOutcome SaveRaceInfo(TrackDatabase& db, UserPort& port, ChartContext& context,
                              std::string_view block, int raceNumber);

// How many runner lines the block holds by its layout's rule: lines 1 to n, where the line that
// ends the runners (and the lines the layout keeps below them) decide n. 0 when no line ends
// the runners.
int RunnerLineCount(std::string_view block, const ChartContext& context);

// Adds one DogRaceHistory row per runner line of the block, creating dogs as needed; in layouts
// 2 and 3 the first runner line's time becomes the race's WinningTime. A runner whose name is
// only white space and punctuation is left out (no dog, no history). Returns how many were.
int SaveDogHistory(TrackDatabase& db, UserPort& port, const ChartContext& context,
                   std::string_view block, std::int64_t raceID);

// Reads the winner's pedigree line (single-byte text: kennel, colour, sex, whelping date, sire
// " x " dam) into the dog's Dogs row and its kennel. dogName is UTF-8; a dog or kennel whose name
// names nothing (namesSomething) is not added. A failure shows the
// procedure's box and stops the reading.
void GetWinningDogInfo(TrackDatabase& db, UserPort& port, std::string_view pedigreeLine,
                       std::string dogName);

}  // namespace korvane

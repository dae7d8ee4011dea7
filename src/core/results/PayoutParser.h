#pragma once

#include <cstdint>
#include <string_view>

#include "core/results/ChartContext.h"

namespace korvane {

struct TrackDatabase;
class UserPort;

// Reads the payoffs of one race block (single-byte text, lines broken by CR LF or LF) and adds
// its Payouts row under raceID. The layout and the bet labels follow from the context's track
// and calendar date. Nothing is reported: a piece that does not read leaves its amount as it
// was, and a row the database refuses (a race that already has one) is simply not added; a
// block that holds nothing but white space adds none. In
// layout 1 the winner's pedigree line goes to GetWinningDogInfo.
void SavePayOuts(TrackDatabase& db, UserPort& port, const ChartContext& context,
                 std::string_view block, std::int64_t raceID);

}  // namespace korvane

#pragma once

#include <string>
#include <string_view>

#include "core/tote/ToteBoard.h"

namespace korvane {

// The log of tote snapshots: comma-separated, one line per runner per snapshot.
inline constexpr std::string_view kToteLogHeader =
    "Time,Race,MTP,Post,Odds,Win %,Place %,Show %,Win Total,Place Total,Show Total\n";

// One snapshot's lines, every runner found in the capture, each ending in a line break: built
// whole, so that it is appended in one write.
std::string ToteLogRows(const WpsCapture& capture, std::string_view time);

// Why a log stops after a snapshot: the race went off or the tote moved to another race.
enum class ToteLogStop { None, Post, RaceChanged };
ToteLogStop ToteLogStopAfter(const WpsCapture& first, const WpsCapture& latest);

}  // namespace korvane

#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/tote/ToteGrid.h"

namespace korvane {

class UserPort;
struct RaceCard;

// The viewer the tote is read from (Options > "Tote Board to Use").
enum class ToteSource { Link2Tote = 0, RacingChannel = 1 };

// Which chances give the top pick's values (Options > "Odds").
enum class OddsChoice { MyOdds = 0, CrowdOdds = 1 };

// The text a viewer's window title must contain.
std::string_view ToteWindowTitle(ToteSource source);

// What the tote board shows: the three tables, the two labels, and the race and minutes to
// post of the last capture read. Beside the win/place/show table, the expected return of a
// dollar bet to place and to show on each runner.
struct ToteBoard {
  static constexpr int kWpsRows = 10, kWpsColumns = 8;
  static constexpr int kProbableRows = 9, kProbableColumns = 9;
  static constexpr int kReturnColumns = 3;

  ToteGrid GridWPS{kWpsRows, kWpsColumns};
  ToteGrid GridPerfecta{kProbableRows, kProbableColumns};
  ToteGrid GridQuinela{kProbableRows, kProbableColumns};
  ToteGrid GridReturn{kWpsRows, kReturnColumns};
  std::string lblRaceNumber = "Race ";
  std::string lblMTP = "MTP: ";
  int ToteRaceNumber = 0;
  int MinutesToPost = 0;
};

// What the parsers read from the rest of the program.
struct ToteContext {
  ToteSource source = ToteSource::RacingChannel;
  OddsChoice odds = OddsChoice::MyOdds;
  std::int16_t Takeout = 0;
  UserPort* port = nullptr;
  // Steps the main window to the tote's race; empty when there is none to follow.
  std::function<void(int toteRace)> SyncMainRace;
  // The main window's race card as it stands (after following the tote); null when none is
  // shown.
  std::function<const RaceCard*()> raceCard;
};

}  // namespace korvane

#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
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

// The win/place/show capture as numbers: what the log writes and the odds lines draw. The
// board's table keeps only whole percentages.
struct WpsCapture {
  static constexpr int kRunners = 8;
  enum Pool { Win = 0, Place, Show };

  int race = 0;
  int minutesToPost = 0;
  std::array<std::string, kRunners> odds;  // as captured; empty where the runner was not found
  std::array<std::array<std::optional<double>, 3>, kRunners> pools;
  std::array<std::int64_t, 3> totals{};

  bool found(int post) const { return !odds.at(std::size_t(post - 1)).empty(); }
  // No runner found: nothing was read.
  bool empty() const {
    for (const std::string& o : odds)
      if (!o.empty()) return false;
    return true;
  }
  // The runner's share of a pool in percent; nullopt without its pool or without money in it.
  std::optional<double> share(int post, Pool pool) const;
};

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
  // The last win/place/show capture read into GridWPS.
  WpsCapture wps;
};

// What the parsers read from the rest of the program.
struct ToteContext {
  ToteSource source = ToteSource::RacingChannel;
  OddsChoice odds = OddsChoice::MyOdds;
  std::int16_t Takeout = 0;
  // Only the win/place/show view is read (the log's snapshots); the probables are left alone.
  bool wpsOnly = false;
  UserPort* port = nullptr;
  // Steps the main window to the tote's race; empty when there is none to follow.
  std::function<void(int toteRace)> SyncMainRace;
  // The main window's race card as it stands (after following the tote); null when none is
  // shown.
  std::function<const RaceCard*()> raceCard;
};

}  // namespace korvane

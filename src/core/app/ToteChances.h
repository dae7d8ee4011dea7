#pragma once

#include <optional>
#include <string>

#include <vector>

#include "core/bets/Money.h"
#include "core/chances/WinChances.h"
#include "core/tote/ToteGrid.h"

namespace korvane {

struct Session;
struct RaceCard;
struct WpsCapture;

// The win chances beside the tote board: for each runner its chance, the fair odds of that
// chance, its edge against the crowd's win odds (chance x (odds + 1) - 1), marked when positive
// and above the set threshold, and a stake. Row 0 the headings, rows 1-8 posts 1-8.
inline constexpr int kToteChanceRows = 9, kToteChanceColumns = 5;
enum ToteChanceColumn { ChancePost = 0, ChanceOf, ChanceFairOdds, ChanceEdge, ChanceStake };

// A quarter of the Kelly fraction (edge / odds) of the bankroll, rounded down to the amounts the
// bet window offers, in whole dollars; nullopt when the edge or the odds are not above 0, the
// bankroll is not above 0 or the stake falls short of the least amount.
std::optional<int> KellyStake(double edge, double odds, Cents bankroll);

// The table from chances by post (nullopt where a runner has none), the capture's crowd odds, the
// edge threshold in percent and the bankroll (none: no stakes).
ToteGrid ToteChanceTable(const std::vector<RunnerChance>& chances, const WpsCapture& wps,
                         double edgePercent, std::optional<Cents> bankroll);

// The table for the card's race from the fit stored for the track and the bankroll of the bet
// records; nullopt without an open database, without a stored fit, or when the card is not of
// the captured race.
std::optional<ToteGrid> ToteChances(Session& s, const RaceCard& card, const WpsCapture& wps,
                                    double edgePercent);

}  // namespace korvane

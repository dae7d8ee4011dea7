#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/base/HandicapSettings.h"

namespace korvane {

class Database;
struct RaceCard;
struct ReplayDog;

// The five factors of a runner as the backtest's replay computes them from the history before
// the race: speed score (rescaled over the field), break, close, class, trouble.
inline constexpr std::size_t kChanceFactors = 5;
using ChanceFactors = std::array<double, kChanceFactors>;

ChanceFactors chanceFactorsOf(const ReplayDog& dog);

// A fitted model: P(i wins) = exp(b.x_i) / sum_j exp(b.x_j) over the runners of a race, with x
// the five factors (each per 100 points) and, in the combined model, the logarithm of the
// crowd's chance from its odds.
struct ChanceModel {
  ChanceFactors factors{};                                         // the factors-only model
  std::optional<std::array<double, kChanceFactors + 1>> combined;  // last: the crowd's log chance
  std::int64_t fromRace = 0, toRace = 0;                           // the races it was fitted on
  std::string fittedOn;  // the date of the fit, month/day/year
  int races = 0;         // races the fit used
};

// The model last stored for the track; nullopt when none is stored.
std::optional<ChanceModel> loadChanceModel(Database& db);

// The crowd's chances from odds-to-one: 1 / (odds + 1), normalised over the field.
std::vector<double> crowdChances(const std::vector<double>& odds);

// The chances of a field, in its order. With crowd odds for every runner and a combined model,
// the combined model; otherwise the factors-only model. An empty field gives none.
std::vector<double> winChances(const ChanceModel& model, const std::vector<ChanceFactors>& field,
                               const std::vector<std::optional<double>>& crowdOdds = {});

// The odds-to-one that pay exactly the chance: (1 - p) / p.
double fairOdds(double p);
// fairOdds to one decimal ("4.3"); "-" for a chance of 0.
std::string fairOddsText(double p);
// What a dollar bet to win returns beyond its stake at these odds-to-one: p * (odds + 1) - 1.
double edge(double p, double odds);

// One runner of a card race with its chance.
struct RunnerChance {
  int post = 0;
  std::int64_t dogID = 0;
  double chance = 0;
};

// The chances of the dogs of a handicapped card (the main window's, the tote board's, the
// shell's), in post order: each dog's factors as the replay computes them from its history
// below the card's MaxRaceID, with the crowd's odds-to-one by post when given for every dog.
// Scratched posts run in no field: they are left out, and the others' chances are over the
// dogs that run. The same path serves the tote board and the shell's card. A failure of the
// database, or a speed adjustment that is no number, reaches the caller.
std::vector<RunnerChance> chancesOfCard(Database& db, const RaceCard& card,
                                        const HandicapSettings& settings, const ChanceModel& model,
                                        const std::map<int, double>& crowdOddsByPost = {},
                                        const std::set<int>& scratched = {});

}  // namespace korvane

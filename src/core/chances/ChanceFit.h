#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "core/backtest/RaceFacts.h"
#include "core/chances/ChanceEvaluation.h"
#include "core/chances/WinChances.h"
#include "core/handicap/PowerRatings.h"

namespace korvane {

// One race as the fit and the scoring read it: the field's factors and crowd odds (odds-to-one
// where stored), the winner and the power rating's top pick (the backtest's first slot; none
// for a field without a post), as places in the field.
struct ChanceRace {
  std::int64_t raceID = 0;
  std::int64_t raceOrder = 0;  // its place in race order; the fit takes the earlier races
  std::vector<ChanceFactors> field;
  std::vector<std::optional<double>> odds;
  std::size_t winner = 0;
  std::vector<std::size_t> topPicks;
};

// What was left out of a fit's races, and why.
struct LeftOutRaces {
  int schooling = 0;   // schooling races
  int noFinisher = 0;  // no runner of the field finished first (or two did)
  int oneDog = 0;      // a field of one dog (after the dogs without odds, when odds count)
  int dogsWithoutOdds = 0;
};

// The replayed races as the fit reads them: schooling races, races without a single winner and
// one-dog fields left out; with odds, the dogs without stored odds leave the field first. The
// power rating's top pick is the backtest's with these weights: a tie goes to the lower post.
std::vector<ChanceRace> chanceRacesOf(const std::vector<RaceFacts>& replayed,
                                      const FactorWeights& weights, bool withOdds,
                                      LeftOutRaces& leftOut);

// The likelihood of a conditional logit with a ridge penalty: each race a field of feature rows
// and its winner. Features are as the model reads them (factors per 100 points, the crowd's log
// chance).
struct LogitRace {
  std::vector<std::vector<double>> x;
  std::size_t winner = 0;
};
struct LogitObjective {
  double value = 0;              // log-likelihood - ridge/2 * |b|^2
  std::vector<double> gradient;  // its gradient
  std::vector<double> hessian;   // its Hessian, row by row
};
LogitObjective logitObjective(const std::vector<LogitRace>& races, const std::vector<double>& b,
                              double ridge);

struct FitOptions {
  double ridge = 0.01;  // small: keeps the Newton step defined on a degenerate range
  int maxIterations = 50;
  double tolerance = 1e-8;  // the largest coefficient step that counts as converged
};
struct LogitFit {
  std::vector<double> coefficients;
  int iterations = 0;
  bool converged = false;
};
// Maximum (penalised) likelihood by Newton steps, halved while a step lowers the objective.
LogitFit fitConditionalLogit(const std::vector<LogitRace>& races, std::size_t features,
                             const FitOptions& options = {});

// What one fit asks for: the range of races, whether the crowd's odds come in, the later share
// of the range kept for scoring.
struct ChanceFitRequest {
  std::int64_t from = 0, to = 0;
  bool withOdds = false;
  double scoredShare = 0.3;
  FitOptions options;
};

// A fit with its honest evaluation: fitted on the earlier races of the range, scored on the
// later ones.
struct ChanceReport {
  ChanceModel model;
  std::int64_t scoredFrom = 0, scoredTo = 0;
  int scoredRaces = 0;
  ChanceEvaluation evaluation;
  LeftOutRaces leftOut;
};

// The fewest usable races a fit takes: fewer would fit noise.
inline constexpr int kFewestFitRaces = 50;

// Fits and scores the usable races (in RaceID order) of a request. A range with too few usable
// races, or a fit that did not converge, is refused with the person's message.
std::expected<ChanceReport, std::string> fitChances(const std::vector<ChanceRace>& races,
                                                    const ChanceFitRequest& request,
                                                    const std::string& today,
                                                    const LeftOutRaces& leftOut = {});

}  // namespace korvane

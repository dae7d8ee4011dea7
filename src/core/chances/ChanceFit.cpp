/*
 * Turns replayed races into chance races, fits a conditional logit of the win on them and scores
 * it. chanceRacesOf filters the races and the dogs, records the winner and the backtest's top
 * pick, and counts what it left out. fitChances sorts the races in the requested range by race
 * order and fits on the earlier ones with fitConditionalLogit, a Newton ascent on logitObjective.
 * It then scores the model on the later races beside the crowd, the combined model, the power
 * rating's pick and uniform chances.
 */
#include "core/chances/ChanceFit.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>

#include "core/backtest/BacktestRace.h"
#include "core/db/RaceOrder.h"

namespace korvane {

namespace {

// A grade that begins with S or s marks a schooling race.
bool schooling(const RaceFacts& race) {
  return !race.grade.empty() && (race.grade.front() == 'S' || race.grade.front() == 's');
}

}  // namespace

std::vector<ChanceRace> chanceRacesOf(const std::vector<RaceFacts>& replayed,
                                      const FactorWeights& weights, bool withOdds,
                                      LeftOutRaces& leftOut) {
  std::vector<ChanceRace> races;
  for (const RaceFacts& facts : replayed) {
    if (schooling(facts)) {
      ++leftOut.schooling;
      continue;
    }
    // The field is copied and then refilled so dogs can be dropped while facts keeps the full
    // field. odds stays parallel to race.field.
    RaceFacts race = facts;
    std::vector<std::optional<double>> odds;
    race.field.clear();
    for (const ReplayDog& dog : facts.field) {
      const RunnerOdds o = facts.oddsOfPost(dog.post);
      // Only a numeric, non-negative price counts. Without withOdds every dog stays, and one
      // without a price gets nullopt.
      const bool hasOdds = o.state == RunnerOdds::State::Number && o.value >= 0;
      if (withOdds && !hasOdds) {
        ++leftOut.dogsWithoutOdds;
        continue;
      }
      race.field.push_back(dog);
      odds.push_back(hasOdds ? std::optional(o.value) : std::nullopt);
    }
    const auto winners = std::count_if(race.field.begin(), race.field.end(),
                                       [](const ReplayDog& d) { return d.finish == 1; });
    // This runs after the dogs without odds are dropped, so a winner without a price makes the
    // race count as noFinisher.
    if (winners != 1) {
      ++leftOut.noFinisher;
      continue;
    }
    if (race.field.size() < 2) {
      ++leftOut.oneDog;
      continue;
    }
    ChanceRace out;
    out.raceID = race.raceID;
    out.raceOrder = race.raceOrder;
    for (std::size_t d = 0; d < race.field.size(); ++d) {
      out.field.push_back(chanceFactorsOf(race.field[d]));
      if (race.field[d].finish == 1) out.winner = d;
    }
    out.odds = std::move(odds);
    // The power rating's pick is the backtest's: a tie goes to the lower post.
    const PickList picks = BacktestRace(race, weights);
    // A first post of 0 means the backtest made no pick, and topPicks stays empty.
    for (std::size_t d = 0; d < race.field.size(); ++d)
      if (picks.post[0] != 0 && race.field[d].post == picks.post[0]) {
        out.topPicks.push_back(d);
        break;
      }
    races.push_back(std::move(out));
  }
  return races;
}

// Each race adds the log of the winner's softmax share: score(w) - top - log(sum), with top
// subtracted so exp cannot overflow. Example: scores 2 and 0 with the first winning add 0 - ln(1 +
// e^-2) = -0.127. The gradient adds the winner's row less the p-weighted mean row, and the Hessian
// subtracts the p-weighted covariance of the rows. All three start from the ridge terms.
LogitObjective logitObjective(const std::vector<LogitRace>& races, const std::vector<double>& b,
                              double ridge) {
  const std::size_t k = b.size();
  const Eigen::Map<const Eigen::VectorXd> beta(b.data(), Eigen::Index(k));
  double value = -0.5 * ridge * beta.squaredNorm();
  Eigen::VectorXd gradient = -ridge * beta;
  Eigen::MatrixXd hessian = -ridge * Eigen::MatrixXd::Identity(Eigen::Index(k), Eigen::Index(k));
  for (const LogitRace& race : races) {
    const Eigen::Index n = Eigen::Index(race.x.size());
    Eigen::MatrixXd x(n, Eigen::Index(k));
    for (Eigen::Index i = 0; i < n; ++i)
      for (std::size_t j = 0; j < k; ++j) x(i, Eigen::Index(j)) = race.x[std::size_t(i)][j];
    const Eigen::VectorXd score = x * beta;
    const double top = score.maxCoeff();
    const Eigen::ArrayXd e = (score.array() - top).exp();
    const double sum = e.sum();
    const Eigen::VectorXd p = (e / sum).matrix();
    const Eigen::Index w = Eigen::Index(race.winner);
    value += score(w) - top - std::log(sum);
    const Eigen::VectorXd mean = x.transpose() * p;
    gradient += x.row(w).transpose() - mean;
    const Eigen::MatrixXd centred = x.rowwise() - mean.transpose();
    hessian -= centred.transpose() * p.asDiagonal() * centred;
  }
  LogitObjective out;
  out.value = value;
  // The Hessian is symmetric, so flattening it row by row gives the same order as the column-major
  // map that fitConditionalLogit reads it back with.
  out.gradient.assign(gradient.data(), gradient.data() + k);
  for (Eigen::Index r = 0; r < Eigen::Index(k); ++r)
    for (Eigen::Index c = 0; c < Eigen::Index(k); ++c) out.hessian.push_back(hessian(r, c));
  return out;
}

LogitFit fitConditionalLogit(const std::vector<LogitRace>& races, std::size_t features,
                             const FitOptions& options) {
  LogitFit fit;
  fit.coefficients.assign(features, 0.0);
  const Eigen::Index k = Eigen::Index(features);
  // Zero coefficients give every dog in a race the same chance.
  LogitObjective at = logitObjective(races, fit.coefficients, options.ridge);
  while (fit.iterations < options.maxIterations) {
    ++fit.iterations;
    const Eigen::Map<const Eigen::VectorXd> g(at.gradient.data(), k);
    const Eigen::Map<const Eigen::MatrixXd> h(at.hessian.data(), k, k);
    // The objective is concave, and the ridge makes it strictly so. Without a ridge a range the
    // factors separate drives the coefficients off to infinity, where -H fades to nothing: that
    // is no optimum, so the fit ends there unsettled.
    const Eigen::LDLT<Eigen::MatrixXd> curvature(-h);
    // The fit stops, unconverged, when -H fails to factor or its smallest pivot is near zero. That
    // is where the curvature has faded too far to give a step.
    if (curvature.info() != Eigen::Success || curvature.vectorD().minCoeff() <= 1e-12) break;
    const Eigen::VectorXd step = curvature.solve(g);
    if (!step.allFinite()) break;
    double scale = 1.0;
    std::vector<double> next(features);
    LogitObjective there;
    bool rose = false;
    // Up to 30 halvings of the Newton step. A step is kept once the objective is finite and not
    // lower than before beyond 1e-12; otherwise the fit ends unconverged.
    for (int halvings = 0; halvings < 30 && !rose; ++halvings) {
      if (halvings > 0) scale /= 2;
      for (std::size_t j = 0; j < features; ++j)
        next[j] = fit.coefficients[j] + scale * step(Eigen::Index(j));
      there = logitObjective(races, next, options.ridge);
      rose = std::isfinite(there.value) && there.value >= at.value - 1e-12;
    }
    if (!rose) break;
    fit.coefficients = next;
    at = std::move(there);
    // The step is applied before this test, so the converged coefficients include the last small
    // step.
    if ((scale * step).cwiseAbs().maxCoeff() < options.tolerance) {
      fit.converged = true;
      break;
    }
  }
  return fit;
}

namespace {

std::vector<double> factorRow(const ChanceFactors& f) {
  std::vector<double> row;
  // Factors are scaled per 100 points, the same scale logitObjective and the model read them on.
  for (double v : f) row.push_back(v / 100.0);
  return row;
}

std::vector<double> crowdOf(const ChanceRace& race) {
  std::vector<double> odds;
  // A missing price reads as 0. Crowd chances are taken only when withOdds holds, and then
  // fitChances has kept only races whose every dog has a price.
  for (const auto& o : race.odds) odds.push_back(o.value_or(0));
  return crowdChances(odds);
}

bool everyOdds(const ChanceRace& race) {
  return std::all_of(race.odds.begin(), race.odds.end(),
                     [](const auto& o) { return o.has_value(); });
}

LogitRace logitRace(const ChanceRace& race, bool withCrowd) {
  LogitRace out;
  out.winner = race.winner;
  const std::vector<double> crowd = withCrowd ? crowdOf(race) : std::vector<double>{};
  for (std::size_t d = 0; d < race.field.size(); ++d) {
    out.x.push_back(factorRow(race.field[d]));
    // The crowd's log chance is the last feature, which is why the combined fit has kChanceFactors
    // + 1 features.
    if (withCrowd) out.x.back().push_back(std::log(crowd[d]));
  }
  return out;
}

std::vector<LogitRace> logitRaces(const std::vector<ChanceRace>& races, bool withCrowd) {
  std::vector<LogitRace> out;
  for (const ChanceRace& race : races) out.push_back(logitRace(race, withCrowd));
  return out;
}

std::string notConverged(const LogitFit& fit) {
  return "The fit did not settle after " + std::to_string(fit.iterations) +
         " steps; nothing was stored.";
}

}  // namespace

std::expected<ChanceReport, std::string> fitChances(const std::vector<ChanceRace>& all,
                                                    const ChanceFitRequest& request,
                                                    const std::string& today,
                                                    const LeftOutRaces& leftOut) {
  if (request.from > request.to)
    return std::unexpected("The range of races is empty: " + std::to_string(request.from) +
                           " is after " + std::to_string(request.to) + ".");
  std::vector<ChanceRace> races;
  for (const ChanceRace& r : all)
    if (r.raceID >= request.from && r.raceID <= request.to && (!request.withOdds || everyOdds(r)))
      races.push_back(r);
  // Fitted on the races run first and scored on those run after them, whatever the order of
  // their download.
  std::sort(races.begin(), races.end(), [](const ChanceRace& a, const ChanceRace& b) {
    return RacePlace{a.raceOrder, a.raceID} < RacePlace{b.raceOrder, b.raceID};
  });

  // The scored share rounds down. Example: 80 races at 0.3 give 24 scored and 56 fitted, which
  // passes because 56 is at least 50 and at least one race is scored.
  const auto scored = std::size_t(std::floor(double(races.size()) * request.scoredShare));
  const std::size_t fitted = races.size() - scored;
  if (fitted < std::size_t(kFewestFitRaces) || scored < 1)
    return std::unexpected(
        "Races " + std::to_string(request.from) + " to " + std::to_string(request.to) + " hold " +
        std::to_string(races.size()) + " usable races; a fit needs at least " +
        std::to_string(kFewestFitRaces) + " to fit on and one more to score on.");
  const std::vector<ChanceRace> early(races.begin(), races.begin() + std::ptrdiff_t(fitted));
  const std::vector<ChanceRace> late(races.begin() + std::ptrdiff_t(fitted), races.end());

  ChanceReport report;
  report.leftOut = leftOut;
  ChanceModel& model = report.model;
  const LogitFit factors =
      fitConditionalLogit(logitRaces(early, false), kChanceFactors, request.options);
  if (!factors.converged) return std::unexpected(notConverged(factors));
  std::copy(factors.coefficients.begin(), factors.coefficients.end(), model.factors.begin());
  if (request.withOdds) {
    const LogitFit combined =
        fitConditionalLogit(logitRaces(early, true), kChanceFactors + 1, request.options);
    if (!combined.converged) return std::unexpected(notConverged(combined));
    model.combined.emplace();
    std::copy(combined.coefficients.begin(), combined.coefficients.end(), model.combined->begin());
  }
  // The model records the races it was fitted on, and the report records the races it was scored
  // on.
  model.fromRace = early.front().raceID;
  model.toRace = early.back().raceID;
  model.fittedOn = today;
  model.races = int(early.size());
  report.scoredFrom = late.front().raceID;
  report.scoredTo = late.back().raceID;
  report.scoredRaces = int(late.size());

  // Without combined coefficients winChances uses the factors alone, so the Factors score ignores
  // the odds even when the model holds both.
  ChanceModel factorsOnly = model;
  factorsOnly.combined.reset();
  const auto fieldOf = [](const ChanceRace& r) { return r.field; };
  std::vector<ModelScore>& scores = report.evaluation.models;
  scores.push_back(scoreChances(kFactorsModel, late, [&](const ChanceRace& r) {
    return winChances(factorsOnly, fieldOf(r));
  }));
  if (request.withOdds) {
    scores.push_back(scoreChances(kCrowdModel, late, crowdOf));
    scores.push_back(scoreChances(kCombinedModel, late, [&](const ChanceRace& r) {
      return winChances(model, fieldOf(r), r.odds);
    }));
  }
  scores.push_back(scoreTopPick(kPowerRatingModel, late));
  // Uniform chances of 1/n per dog give the baseline that every source is compared against.
  scores.push_back(scoreChances(kUniformModel, late, [](const ChanceRace& r) {
    return std::vector<double>(r.field.size(), 1.0 / double(r.field.size()));
  }));
  return report;
}

}  // namespace korvane

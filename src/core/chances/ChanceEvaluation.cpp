/*
 * Scores one source of chances on a set of races and fills its ModelScore. For each race,
 * scoreChances takes the mean log loss and Brier score of the chances and counts a top-pick win.
 * It also drops each runner's chance into a calibration band cut at calibrationEdges, averaging
 * each band only once every race has been added. scoreTopPick counts only top-pick wins, so its
 * logLoss, brier and bands stay empty.
 */
#include "core/chances/ChanceEvaluation.h"

#include <algorithm>
#include <cmath>

#include "core/chances/ChanceFit.h"

namespace korvane {

// An empty band has no error, so withinError holds for it only because both its means stay 0.
// Example: predicted 0.2 over 100 runners gives 2 * sqrt(0.16 / 100) = 0.08.
double CalibrationBand::error() const {
  if (runners == 0) return 0;
  return 2.0 * std::sqrt(predicted * (1.0 - predicted) / runners);
}

bool CalibrationBand::withinError() const {
  return std::abs(observed - predicted) <= error();
}

const ModelScore* ChanceEvaluation::find(const std::string& model) const {
  for (const ModelScore& m : models)
    if (m.model == model) return &m;
  return nullptr;
}

const std::vector<double>& calibrationEdges() {
  static const std::vector<double> edges = {0, 0.05, 0.1, 0.15, 0.2, 0.25, 0.3, 0.4, 0.5, 1.0};
  return edges;
}

namespace {

std::vector<CalibrationBand> emptyBands() {
  const std::vector<double>& edges = calibrationEdges();
  std::vector<CalibrationBand> bands;
  for (std::size_t b = 0; b + 1 < edges.size(); ++b) bands.push_back({edges[b], edges[b + 1]});
  return bands;
}

// The bands rise in order, so the first band whose high exceeds p holds it: 0.12 falls in [0.1,
// 0.15). A chance of 1 or more exceeds no high and goes to the last band.
CalibrationBand& bandOf(std::vector<CalibrationBand>& bands, double p) {
  for (CalibrationBand& band : bands)
    if (p < band.high) return band;
  return bands.back();  // a chance of exactly 1
}

}  // namespace

ModelScore scoreChances(const std::string& model, const std::vector<ChanceRace>& races,
                        const std::function<std::vector<double>(const ChanceRace&)>& chances) {
  ModelScore score;
  score.model = model;
  score.bands = emptyBands();
  double logLoss = 0, brier = 0;
  for (const ChanceRace& race : races) {
    const std::vector<double> p = chances(race);
    // A race whose chances do not match its field is skipped and not counted in races, so the
    // means cover only the races that were scored.
    if (p.size() != race.field.size() || p.empty()) continue;
    ++score.races;
    // The smallest double keeps a chance of 0 for the winner a large loss, not an infinite one.
    logLoss -= std::log(std::max(p[race.winner], 1e-300));
    for (std::size_t d = 0; d < p.size(); ++d) {
      const double won = d == race.winner ? 1.0 : 0.0;
      brier += (p[d] - won) * (p[d] - won);
      CalibrationBand& band = bandOf(score.bands, p[d]);
      ++band.runners;
      band.predicted += p[d];
      band.observed += won;
    }
    // A tie on top shares the win: the stored order must not pick (it is the finishing order).
    const double best = *std::max_element(p.begin(), p.end());
    // Example: two dogs share the top chance and one of them won, so this adds 0.5.
    if (p[race.winner] == best)
      score.topPickWins += 1.0 / double(std::count(p.begin(), p.end(), best));
  }
  // Until here predicted and observed hold sums over the band's runners; they become means only
  // after every race is in.
  for (CalibrationBand& band : score.bands)
    if (band.runners) {
      band.predicted /= band.runners;
      band.observed /= band.runners;
    }
  if (score.races) {
    score.logLoss = logLoss / score.races;
    score.brier = brier / score.races;
  }
  return score;
}

// A race without a top pick still counts in races but can never add a win.
ModelScore scoreTopPick(const std::string& model, const std::vector<ChanceRace>& races) {
  ModelScore score;
  score.model = model;
  for (const ChanceRace& race : races) {
    ++score.races;
    const auto& top = race.topPicks;
    if (std::find(top.begin(), top.end(), race.winner) != top.end())
      score.topPickWins += 1.0 / double(top.size());
  }
  return score;
}

}  // namespace korvane

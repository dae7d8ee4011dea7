#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace korvane {

struct ChanceRace;

// Predicted chances in one band against how often those runners won.
struct CalibrationBand {
  double low = 0, high = 0;  // the band of predicted chance, [low, high)
  int runners = 0;
  double predicted = 0;  // mean predicted chance of its runners
  double observed = 0;   // their win rate
  // Two standard errors of the win rate if the chances were right: sqrt(p(1 - p) / n).
  double error() const;
  bool withinError() const;
};

// How one source of chances did on the scored races.
struct ModelScore {
  std::string model;
  int races = 0;
  std::optional<double> logLoss;  // mean -ln(chance of the winner); none for a pick alone
  std::optional<double> brier;    // mean over races of sum (chance - won)^2
  // Races the top pick won; k dogs tied on top share a win as 1/k each.
  double topPickWins = 0;
  std::vector<CalibrationBand> bands;
  double topPickRate() const { return races ? topPickWins / races : 0; }
};

// The sources side by side on the same races.
struct ChanceEvaluation {
  std::vector<ModelScore> models;
  const ModelScore* find(const std::string& model) const;
};

// The names of the sources.
inline constexpr const char* kFactorsModel = "Factors";
inline constexpr const char* kCrowdModel = "Crowd";
inline constexpr const char* kCombinedModel = "Combined";
inline constexpr const char* kPowerRatingModel = "Power rating";
inline constexpr const char* kUniformModel = "Uniform";

// The band edges of the calibration table.
const std::vector<double>& calibrationEdges();

// Scores chances given per race (in field order) on the races.
ModelScore scoreChances(const std::string& model, const std::vector<ChanceRace>& races,
                        const std::function<std::vector<double>(const ChanceRace&)>& chances);
// Only the top picks: the power rating's.
ModelScore scoreTopPick(const std::string& model, const std::vector<ChanceRace>& races);

}  // namespace korvane

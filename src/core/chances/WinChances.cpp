/*
 * Computes win chances as a softmax over a linear score of each runner's five factors, with the
 * crowd's log chance from its odds added in the combined model. It also turns chances into fair
 * odds and a betting edge. chancesOfCard builds a field from a race card: it reads posts and dog
 * IDs, drops scratched posts, sorts by post, loads each dog's history below the card's MaxRaceID,
 * replays the field for its factors and scores it with winChances.
 */
#include "core/chances/WinChances.h"

#include <algorithm>
#include <cmath>

#include "core/backtest/ReplayLoader.h"
#include "core/base/Numbers.h"
#include "core/handicap/RaceCard.h"

namespace korvane {

ChanceFactors chanceFactorsOf(const ReplayDog& dog) {
  return {dog.speedScore, dog.breakAverage, dog.closeAverage, dog.classRating, dog.troubleRating};
}

std::vector<double> crowdChances(const std::vector<double>& odds) {
  std::vector<double> chances;
  double sum = 0;
  for (double o : odds) {
    // For example, odds 3 give 0.25 and odds 1 give 0.5; dividing each by their sum of 0.75 gives
    // 1/3 and 2/3.
    chances.push_back(1.0 / (o + 1.0));
    sum += chances.back();
  }
  for (double& c : chances) c /= sum;
  return chances;
}

namespace {

// exp(score) / sum exp(scores), shifted by the largest score so that nothing overflows.
std::vector<double> softmax(std::vector<double> scores) {
  if (scores.empty()) return scores;
  const double top = *std::max_element(scores.begin(), scores.end());
  double sum = 0;
  // Subtracting the top score makes the largest term exp(0) = 1, so the sum is at least 1 and
  // never zero.
  for (double& s : scores) sum += (s = std::exp(s - top));
  for (double& s : scores) s /= sum;
  return scores;
}

}  // namespace

std::vector<double> winChances(const ChanceModel& model, const std::vector<ChanceFactors>& field,
                               const std::vector<std::optional<double>>& crowdOdds) {
  // The combined coefficients are used only when the model has them, odds come for every runner
  // and each is non-negative; otherwise every runner uses the factors-only coefficients.
  const bool everyOdds =
      model.combined && crowdOdds.size() == field.size() &&
      std::all_of(crowdOdds.begin(), crowdOdds.end(), [](const auto& o) { return o && *o >= 0; });
  std::vector<double> crowd;
  if (everyOdds) {
    std::vector<double> odds;
    for (const auto& o : crowdOdds) odds.push_back(*o);
    crowd = crowdChances(odds);
  }
  std::vector<double> scores;
  for (std::size_t d = 0; d < field.size(); ++d) {
    double s = 0;
    for (std::size_t k = 0; k < kChanceFactors; ++k)
      s += (everyOdds ? (*model.combined)[k] : model.factors[k]) * field[d][k] / 100.0;
    // The log is finite because odds of 0 or more give each crowd chance a value above 0.
    if (everyOdds) s += (*model.combined)[kChanceFactors] * std::log(crowd[d]);
    scores.push_back(s);
  }
  return softmax(std::move(scores));
}

double fairOdds(double p) {
  // For example, p = 0.2 gives 0.8 / 0.2 = 4.
  return (1.0 - p) / p;
}

std::string fairOddsText(double p) {
  // The negated test also catches NaN, so "-" covers zero, negative and NaN chances.
  if (!(p > 0)) return "-";
  return FormatFixed(fairOdds(p), 1);
}

double edge(double p, double odds) {
  // For example, p = 0.25 at odds 4 gives 0.25 × 5 − 1 = 0.25.
  return p * (odds + 1.0) - 1.0;
}

std::vector<RunnerChance> chancesOfCard(Database& db, const RaceCard& card,
                                        const HandicapSettings& settings, const ChanceModel& model,
                                        const std::map<int, double>& crowdOddsByPost,
                                        const std::set<int>& scratched) {
  // A missing or unreadable MaxRaceID gives 0 as the history bound.
  const std::int64_t bound = readWholeNumber(card.MaxRaceID).value_or(0);
  std::vector<RunnerChance> runners;
  // Starts at row 1, so row 0 is never read as a runner; rows without a readable dog or post, or
  // with a scratched post, are skipped.
  for (std::size_t r = 1; r < card.rows.size(); ++r) {
    const auto dogID = readWholeNumber(card.cell(r, RaceCard::DogID));
    const auto post = readWholeNumber(card.cell(r, RaceCard::Post));
    if (dogID && post && !scratched.contains(int(*post)))
      runners.push_back({int(*post), *dogID, 0});
  }
  // After sorting, runners, entries, odds and the replayed field share one index order, and the
  // final loop matches chances to runners by that position.
  std::sort(runners.begin(), runners.end(),
            [](const RunnerChance& a, const RunnerChance& b) { return a.post < b.post; });

  std::vector<ReplayEntry> entries;
  std::vector<std::optional<double>> odds;
  for (const RunnerChance& r : runners) {
    entries.push_back({r.post, DogHistory::Load(db, r.dogID, bound)});
    const auto o = crowdOddsByPost.find(r.post);
    odds.push_back(o == crowdOddsByPost.end() ? std::nullopt : std::optional(o->second));
  }
  std::vector<ChanceFactors> field;
  for (const ReplayDog& dog :
       ReplayField(entries, lengthClassOf(lengthTextOf(card.raceInfo)), settings))
    field.push_back(chanceFactorsOf(dog));
  const std::vector<double> chances = winChances(model, field, odds);
  for (std::size_t d = 0; d < runners.size(); ++d) runners[d].chance = chances[d];
  return runners;
}

}  // namespace korvane

#include <gtest/gtest.h>

#include <cmath>

#include "core/chances/ChanceFit.h"

namespace korvane::testing {
namespace {

// Two races of two dogs, one feature: the first dog wins both.
std::vector<LogitRace> twoRaces() {
  return {{{{1.0}, {0.0}}, 0}, {{{0.0}, {2.0}}, 0}};
}

TEST(LogitObjective, AtZeroEveryDogIsEquallyLikely) {
  const LogitObjective o = logitObjective(twoRaces(), {0.0}, 0.0);
  EXPECT_NEAR(o.value, 2 * std::log(0.5), 1e-12);
  // Winner's feature less the field's mean: 0.5 in the first race, -1 in the second.
  ASSERT_EQ(o.gradient.size(), 1u);
  EXPECT_NEAR(o.gradient[0], -0.5, 1e-12);
  // Minus the variance of the feature in each field: 0.25 and 1.
  EXPECT_NEAR(o.hessian[0], -1.25, 1e-12);
}

TEST(LogitObjective, GradientAndHessianMatchFiniteDifferences) {
  const std::vector<LogitRace> races = {{{{0.3, 1.0}, {0.9, 0.2}, {0.1, 0.5}}, 2},
                                        {{{0.5, 0.5}, {0.8, 0.1}}, 1},
                                        {{{1.0, 0.0}, {0.2, 0.7}, {0.6, 0.6}, {0.0, 1.0}}, 0}};
  const std::vector<double> b = {0.7, -1.3};
  const double ridge = 0.2, h = 1e-6;
  const LogitObjective at = logitObjective(races, b, ridge);
  for (std::size_t j = 0; j < b.size(); ++j) {
    std::vector<double> up = b, down = b;
    up[j] += h;
    down[j] -= h;
    const LogitObjective u = logitObjective(races, up, ridge);
    const LogitObjective d = logitObjective(races, down, ridge);
    EXPECT_NEAR(at.gradient[j], (u.value - d.value) / (2 * h), 1e-6);
    for (std::size_t i = 0; i < b.size(); ++i)
      EXPECT_NEAR(at.hessian[i * b.size() + j], (u.gradient[i] - d.gradient[i]) / (2 * h), 1e-5);
  }
}

TEST(ConditionalLogit, TheRidgeKeepsASeparableRangeFinite) {
  // The dog with the larger feature always wins: without a penalty the likelihood rises for
  // ever, and the fit cannot settle.
  std::vector<LogitRace> races;
  for (int r = 0; r < 20; ++r) races.push_back({{{0.2 + r * 0.01}, {0.1}, {0.0}}, 0});
  EXPECT_FALSE(fitConditionalLogit(races, 1, {0.0, 50, 1e-8}).converged);

  const LogitFit small = fitConditionalLogit(races, 1, {0.01, 50, 1e-8});
  const LogitFit large = fitConditionalLogit(races, 1, {1.0, 50, 1e-8});
  ASSERT_TRUE(small.converged);
  ASSERT_TRUE(large.converged);
  EXPECT_GT(small.coefficients[0], large.coefficients[0]);
  EXPECT_GT(large.coefficients[0], 0);
  // At the optimum the penalised gradient vanishes.
  EXPECT_NEAR(logitObjective(races, small.coefficients, 0.01).gradient[0], 0, 1e-6);
}

TEST(ConditionalLogit, RecoversTheCoefficientOfAKnownModel) {
  // Fields drawn from a known model with b = 2: the fit lands near it.
  std::vector<LogitRace> races;
  unsigned seed = 7;
  const auto uniform = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return double((seed >> 8) % 10000) / 10000.0;
  };
  for (int r = 0; r < 3000; ++r) {
    LogitRace race;
    std::vector<double> weight;
    double sum = 0;
    for (int d = 0; d < 6; ++d) {
      race.x.push_back({uniform()});
      weight.push_back(std::exp(2.0 * race.x.back()[0]));
      sum += weight.back();
    }
    double pick = uniform() * sum;
    for (std::size_t d = 0; d < weight.size(); ++d)
      if ((pick -= weight[d]) <= 0 || d + 1 == weight.size()) {
        race.winner = d;
        break;
      }
    races.push_back(race);
  }
  const LogitFit fit = fitConditionalLogit(races, 1);
  ASSERT_TRUE(fit.converged);
  EXPECT_NEAR(fit.coefficients[0], 2.0, 0.25);
  EXPECT_LT(fit.iterations, 15);
}

// A replayed race: each dog (post, speed score, finish, odds text).
struct Dog {
  int post;
  double speed;
  int finish;
  const char* odds;
};

RaceFacts replayed(std::int64_t id, std::vector<Dog> dogs, std::string grade = "A") {
  RaceFacts race;
  race.raceID = id;
  race.grade = std::move(grade);
  for (const Dog& d : dogs) {
    ReplayDog dog;
    dog.post = d.post;
    dog.speedScore = d.speed;
    dog.breakAverage = 50;
    dog.finish = d.finish;
    race.field.push_back(dog);
    RunnerOdds odds;
    if (std::string(d.odds) != "----") odds = {RunnerOdds::State::Number, std::stod(d.odds)};
    race.oddsByPost.emplace_back(d.post, odds);
  }
  return race;
}

TEST(ChanceRaces, LeaveOutWhatTheFitCannotRead) {
  const std::vector<RaceFacts> races = {
      replayed(1, {{1, 100, 2, "2.5"}, {2, 0, 1, "1.2"}, {3, 50, 3, "4"}}),
      replayed(2, {{1, 100, 1, "2"}, {2, 0, 2, "3"}}, "Scl"),              // schooling
      replayed(3, {{1, 100, 0, "2"}, {2, 0, 0, "3"}}),                     // no finisher
      replayed(4, {{1, 100, 1, "2"}, {2, 0, 1, "3"}}),                     // dead heat
      replayed(5, {{1, 100, 1, "2"}}),                                     // one dog
      replayed(6, {{1, 100, 1, "----"}, {2, 0, 2, "3"}, {3, 0, 3, "5"}}),  // winner without odds
      replayed(7, {{1, 100, 1, "2"}, {2, 0, 2, "----"}}),                  // one dog with odds
      replayed(8, {{2, 50, 1, "3"}, {1, 50, 2, "2"}}),  // rated alike, stored as they finished
  };
  const FactorWeights speedOnly{1, 0, 0, 0, 0};

  LeftOutRaces without;
  const std::vector<ChanceRace> all = chanceRacesOf(races, speedOnly, false, without);
  ASSERT_EQ(all.size(), 4u);  // races 1, 6, 7 and 8
  EXPECT_EQ(all[0].raceID, 1);
  EXPECT_EQ(all[0].winner, 1u);
  EXPECT_EQ(all[0].topPicks, std::vector<std::size_t>{0});  // the fastest
  EXPECT_EQ(all[0].odds[1], 1.2);
  EXPECT_FALSE(all[1].odds[0]);
  // A tie on the power rating goes to the lower post, not to the winner stored first.
  EXPECT_EQ(all[3].topPicks, (std::vector<std::size_t>{1}));
  EXPECT_EQ(without.schooling, 1);
  EXPECT_EQ(without.noFinisher, 2);
  EXPECT_EQ(without.oneDog, 1);
  EXPECT_EQ(without.dogsWithoutOdds, 0);

  LeftOutRaces with;
  const std::vector<ChanceRace> priced = chanceRacesOf(races, speedOnly, true, with);
  ASSERT_EQ(priced.size(), 2u);
  EXPECT_EQ(priced[0].raceID, 1);
  EXPECT_EQ(priced[1].raceID, 8);
  EXPECT_EQ(with.dogsWithoutOdds, 2);
  EXPECT_EQ(with.noFinisher, 3);  // race 6 lost its winner with its odds
  EXPECT_EQ(with.oneDog, 2);
}

// n races in which the faster dog of two wins two times in three, the crowd's favourite too.
std::vector<ChanceRace> simpleRaces(int n) {
  std::vector<ChanceRace> races;
  for (int r = 1; r <= n; ++r) {
    ChanceRace race;
    race.raceID = r;
    race.field = {{100, 50, 50, 50, 50}, {0, 50, 50, 50, 50}};
    race.odds = {1.0, 2.0};
    race.winner = r % 3 == 0 ? 1 : 0;
    race.topPicks = {0};
    races.push_back(race);
  }
  return races;
}

TEST(FitChances, RefusesRangesTooSmallToFit) {
  ChanceFitRequest request;
  request.from = 10;
  request.to = 9;
  EXPECT_EQ(fitChances(simpleRaces(100), request, "6/1/2008").error(),
            "The range of races is empty: 10 is after 9.");
  request.from = 1;
  request.to = 30;
  EXPECT_EQ(fitChances(simpleRaces(100), request, "6/1/2008").error(),
            "Races 1 to 30 hold 30 usable races; a fit needs at least 50 to fit on and one more "
            "to score on.");
  request.to = 1000;
  EXPECT_EQ(fitChances({}, request, "6/1/2008").error(),
            "Races 1 to 1000 hold 0 usable races; a fit needs at least 50 to fit on and one more "
            "to score on.");
}

TEST(FitChances, RefusesAFitThatDidNotSettle) {
  ChanceFitRequest request;
  request.from = 1;
  request.to = 100;
  request.options.maxIterations = 1;
  EXPECT_EQ(fitChances(simpleRaces(100), request, "6/1/2008").error(),
            "The fit did not settle after 1 steps; nothing was stored.");
}

TEST(FitChances, FitsTheEarlierRacesAndScoresTheLaterOnes) {
  ChanceFitRequest request;
  request.from = 1;
  request.to = 100;
  request.withOdds = true;
  const auto report = fitChances(simpleRaces(100), request, "6/1/2008");
  ASSERT_TRUE(report) << report.error();
  EXPECT_EQ(report->model.fromRace, 1);
  EXPECT_EQ(report->model.toRace, 70);
  EXPECT_EQ(report->model.races, 70);
  EXPECT_EQ(report->model.fittedOn, "6/1/2008");
  EXPECT_EQ(report->scoredFrom, 71);
  EXPECT_EQ(report->scoredTo, 100);
  ASSERT_TRUE(report->model.combined);
  // Two wins in three for the faster dog: exp(b) = 2, b per 100 points of speed ~ ln 2.
  EXPECT_NEAR(report->model.factors[0], std::log(2.0), 0.05);

  const ChanceEvaluation& e = report->evaluation;
  for (const char* model :
       {kFactorsModel, kCrowdModel, kCombinedModel, kPowerRatingModel, kUniformModel}) {
    const ModelScore* m = e.find(model);
    ASSERT_TRUE(m) << model;
    EXPECT_EQ(m->races, 30) << model;
  }
  EXPECT_NEAR(*e.find(kUniformModel)->logLoss, std::log(2.0), 1e-12);
  EXPECT_NEAR(*e.find(kUniformModel)->brier, 0.5, 1e-12);
  EXPECT_EQ(e.find(kUniformModel)->topPickWins, 15);  // every race a tie of two
  EXPECT_LT(*e.find(kFactorsModel)->logLoss, std::log(2.0));
  EXPECT_FALSE(e.find(kPowerRatingModel)->logLoss);
  EXPECT_EQ(e.find(kPowerRatingModel)->topPickWins, 20);  // races 71..100 not divisible by 3
}

}  // namespace
}  // namespace korvane::testing

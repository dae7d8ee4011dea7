// Win chances on a track's 180 days from the simulated site: a fit with the crowd's odds, scored
// on the later races, against the crowd and the uniform chance; what is refused and what is
// stored; and the shell's report and card with chances.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>

#include "TrackSim.h"
#include "core/app/PrepareHome.h"
#include "core/app/TrackCreation.h"
#include "core/backtest/RaceSpan.h"
#include "core/chances/ChanceJob.h"
#include "core/chances/ChanceStore.h"
#include "core/chances/ChanceTexts.h"
#include "core/db/Session.h"
#include "e2e/CliInProcess.h"
#include "e2e/SimProcess.h"
#include "support/FakeUserPort.h"
#include "support/ScratchFolder.h"

namespace korvane::testing {
namespace {

const CalendarDate kToday{2008, 6, 1};

class ChancesE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    prepareHome(paths_, KORVANE_BIN_DIR);
    std::ofstream(paths_.globalSettings(), std::ios::trunc)
        << "[HOSTS]\nTRACK0=" << sim_.host() << "\n";
    session_.selectTrack(Track(0));
    ASSERT_EQ(StartFill(session_, FetchPage).outcome, CreationOutcome::Created);
    span_ = ReadRaceSpan(*session_.db->dbTrack);
  }

  std::expected<ChanceReport, std::string> fit(std::int64_t from, std::int64_t to,
                                               int maxIterations = 50) {
    ChanceFitRequest request;
    request.from = from;
    request.to = to;
    request.withOdds = true;
    request.options.maxIterations = maxIterations;
    auto job = session_.jobs.start(kWinChancesJob, port_);
    EXPECT_TRUE(job);
    return FitWinChances(session_, *job, request);
  }

  CliResult cli(std::vector<std::string> args) {
    args.insert(args.begin(),
                {"--home", paths_.home().string(), "--track", "0", "--today", kToday.text()});
    // The command is another program on the track: this one lets go of it first.
    session_.db.reset();
    session_.trackLock.reset();
    return runInProcess(args);
  }

  SimProcess sim_{kToday.text()};
  ScratchFolder folder_;
  AppPaths paths_{folder_.path()};
  FakeUserPort port_;
  Session session_{paths_, port_, kToday};
  RaceSpan span_;
};

// The first race program of the track from today on.
std::pair<CalendarDate, std::string> firstProgram() {
  const tracksim::TrackSim sim(1);
  for (int d = 0; d < 10; ++d) {
    const CalendarDate date = kToday.addDays(d);
    const auto simDate = tracksim::Date::fromYmd(date.year, date.month, date.day);
    for (const auto card : {tracksim::Card::Evening, tracksim::Card::Afternoon})
      if (sim.entriesPage(0, simDate, card)) return {date, tracksim::cardName(card)};
  }
  return {kToday, "Evening"};
}

void print(const ChanceTable& table) {
  for (const auto& row : table) {
    for (const auto& cell : row) std::printf("%-14s", cell.c_str());
    std::printf("\n");
  }
}

TEST_F(ChancesE2E, TheFitBeatsTheCrowdOutOfSampleAndIsStored) {
  // Refused, and nothing stored: a tiny range, and a fit cut short before it settled.
  const auto tiny = fit(span_.first, span_.first + 20);
  ASSERT_FALSE(tiny);
  EXPECT_TRUE(tiny.error().starts_with("Races " + std::to_string(span_.first) + " to "))
      << tiny.error();
  const auto unsettled = fit(span_.first, span_.last, 1);
  ASSERT_FALSE(unsettled);
  EXPECT_EQ(unsettled.error(), "The fit did not settle after 1 steps; nothing was stored.");
  EXPECT_FALSE(loadChanceReport(*session_.db->dbTrack));

  const auto report = fit(span_.first, span_.last);
  ASSERT_TRUE(report) << report.error();
  std::printf("%s\n%s\n", fitSummary(*report).c_str(), leftOutText(report->leftOut).c_str());
  print(coefficientTable(report->model));
  print(evaluationTable(report->evaluation));
  print(calibrationTable(report->evaluation));

  const ChanceEvaluation& e = report->evaluation;
  const ModelScore* factors = e.find(kFactorsModel);
  const ModelScore* crowd = e.find(kCrowdModel);
  const ModelScore* combined = e.find(kCombinedModel);
  const ModelScore* uniform = e.find(kUniformModel);
  ASSERT_TRUE(factors && crowd && combined && uniform);
  EXPECT_GT(report->scoredRaces, 500);
  EXPECT_LT(*combined->logLoss, *crowd->logLoss);
  EXPECT_LT(*factors->logLoss, *uniform->logLoss);
  // Calibration: every runner scored falls in a band. The combined model's bands of at least
  // 200 runners lie within their error of the diagonal; the factors-only model's lowest bands
  // do not on this site (they ask too much of the outsiders), which the report shows as "No".
  const auto runners = [](const ModelScore* m) {
    int n = 0;
    for (const CalibrationBand& band : m->bands) n += band.runners;
    return n;
  };
  for (const ModelScore* m : {factors, crowd, combined})
    EXPECT_EQ(runners(m), runners(uniform)) << m->model;
  for (const CalibrationBand& band : combined->bands) {
    if (band.runners >= 200) {
      EXPECT_TRUE(band.withinError())
          << band.low << "-" << band.high << ": predicted " << band.predicted << ", observed "
          << band.observed << " of " << band.runners;
    }
  }

  const auto stored = loadChanceReport(*session_.db->dbTrack);
  ASSERT_TRUE(stored);
  ASSERT_TRUE(stored->model.combined);
  for (std::size_t k = 0; k <= kChanceFactors; ++k)
    EXPECT_NEAR((*stored->model.combined)[k], (*report->model.combined)[k], 1e-12);
  EXPECT_EQ(stored->model.fittedOn, kToday.text());
  EXPECT_EQ(stored->evaluation.models.size(), e.models.size());
  EXPECT_EQ(stored->leftOut.schooling, report->leftOut.schooling);

  // The shell reads the same fit, and puts chances on the day's card.
  const CliResult printed = cli({"chances", "report"});
  ASSERT_EQ(printed.code, 0) << printed.err;
  EXPECT_NE(printed.out.find(fitSummary(*report)), std::string::npos) << printed.out;
  const auto [date, time] = firstProgram();
  const CliResult card =
      cli({"card", "--date", date.text(), "--tod", time, "--race", "1", "--csv", "--chances"});
  ASSERT_EQ(card.code, 0) << date.text() << " " << time << ": " << card.err << card.out;
  std::istringstream lines(card.out);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(
      line,
      "Race,Information,Post,Speed,Break,Close,Class,Trouble,PR,Chance,Fair Odds,Name,Kennel");
  double sum = 0;
  int dogs = 0;
  while (std::getline(lines, line)) {
    // Race, information (quoted, with commas maybe), post, six factors, chance, fair odds, ...
    const std::size_t afterInfo = line.rfind('"') == std::string::npos ? 0 : line.rfind('"');
    std::vector<std::string> cells;
    std::stringstream rest(line.substr(afterInfo));
    for (std::string cell; std::getline(rest, cell, ',');) cells.push_back(cell);
    const std::size_t chance = afterInfo ? 8 : 9;
    const double p = std::stod(cells.at(chance));
    EXPECT_EQ(cells.at(chance + 1), fairOddsText(p));
    sum += p;
    ++dogs;
  }
  EXPECT_GE(dogs, 2);
  EXPECT_NEAR(sum, 1.0, 0.001 * dogs);
}

}  // namespace
}  // namespace korvane::testing
